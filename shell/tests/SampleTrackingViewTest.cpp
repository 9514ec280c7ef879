// The sample tracking view from "Örnek Takip (Yeni)" of the started program,
// on a site of five files: what each search finds and how the rows are
// coloured, the single hit that opens the file's results, details and
// printing (for the central laboratory and for a health centre's user), the
// receipt at the central laboratory through the database's procedure, the
// bulk messages and the test picker, and the keys, sizes and closing.
#include "ListRows.h"
#include "MainWindowFixture.h"
#include "lab/samples/LabOrnekTakipGenel.h"
#include "lab/samples/LabOrnekTakipView.h"
#include "lab/samples/LabOrnekleriTeslimAlma.h"
#include "shell/MesajListesi.h"
#include "shell/PratikTetkikGruplari.h"
#include "platform/gdi/TestPrinters.h"
#include "platform/system/System.h"

using mexor_test::TestHost;
using shell_site::CheapHash;
using shell_site::MainWindowTest;
using shell_site::Site;

namespace {
typedef std::vector<int> TvForms;
typedef std::vector<CString> TvTexts;

const COleDateTime kTvNow(2026, 3, 9, 12, 0, 0);
// The files: four handed over today (two of the centre 012), one of an earlier day.
enum { kV1 = 101, kV2 = 102, kV3 = 103, kV4 = 104, kV5 = 105 };
const UINT kTvStatementFailed = 9000;  // the data-access layer's failure report
const UINT kTvPrintChoice = 1538;      // the shared printer choice
const char kTvCheckRefused[] = "Girilen [ 1,a ] Değeri Doğru Değil.Düzeltip Tekrar Deneyiniz";

class TrackingViewTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        mexor_clock::SetClock(kTvNow);
        Exec("INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('012', 'Yenimahalle ASM'), "
             "('034', 'Kale ASM')");
        Exec("SET IDENTITY_INSERT LAB_TUPLERI ON INSERT INTO LAB_TUPLERI (TUP_ID, ADI, IPTAL_FLG) VALUES "
             "(5, 'BİYOKİMYA', NULL), (7, 'HEMOGRAM', 'H'), (173, 'TALASEMİ HPLC', NULL), "
             "(175, 'HB ELEKTROFOREZ', NULL), (9, 'ESKİ TÜP', 'E') SET IDENTITY_INSERT LAB_TUPLERI OFF");
        Exec("INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI) VALUES (501, 'AHMET', 'YILMAZ')");
        Exec("INSERT INTO HASTA (HASTA_ID, ADI, SOYADI, DOGUM_TARIHI, CINSIYET, TEL, TC_NO) VALUES "
             "(1001, 'MEHMET', 'ÖZTÜRK', '1990-05-10 00:00:00', 'E', '0374 111 22 33', '11111111111'), "
             "(1002, 'AYŞE', 'KAYA', '2017-01-01 00:00:00', 'K', NULL, '22222222222'), "
             "(1003, 'O''NEIL', 'ŞAHİN', '1950-03-03 00:00:00', 'E', NULL, NULL), "
             "(1004, 'ZEYNEP', 'ÇELİK', '2000-01-01 00:00:00', 'K', NULL, NULL)");
        File(kV1, "000", 1001, "2026-03-09 09:00:00");
        File(kV2, "000", 1002, "2026-03-09 09:30:00");
        File(kV3, "012", 1003, "2026-03-09 10:00:00");
        File(kV4, "012", 1001, "2026-03-09 10:30:00");
        File(kV5, "034", 1004, "2026-03-01 09:00:00");
        // V1: a tube approved, a thalassaemia tube with its result, a tube without: 3
        const int s15 = Sample(kV1, "000", 1001, 15, 5, "2026-03-09 09:10:00");
        Item(s15, "000", 101, 5, "'5,4'", "GETDATE()");
        Item(s15, "000", 102, 5, "'1'", "GETDATE()");
        Item(Sample(kV1, "000", 1001, 16, 173, "2026-03-09 09:10:00"), "000", 103, 173, "'HbA2 2,5'", "NULL");
        Item(Sample(kV1, "000", 1001, 17, 7, "2026-03-09 09:10:00"), "000", 104, 7, "NULL", "NULL");
        // V2: one result of two: 3; bound to the barcode 7001
        s20 = Sample(kV2, "000", 1002, 20, 5, "2026-03-09 09:40:00");
        Item(s20, "000", 101, 5, "'3'", "NULL");
        Item(s20, "000", 102, 5, "NULL", "NULL");
        Exec("INSERT INTO LAB_ORNEKLERI_BARKOD (BARKOD_NO, ORNEK_ID, BIRIM_KOD) VALUES (7001, " + Num(s20) + ", '000')");
        // V3: approved: 22
        Item(Sample(kV3, "012", 1003, 30, 5, "2026-03-09 10:10:00"), "012", 101, 5, "'4'", "GETDATE()");
        Item(Sample(kV3, "012", 1003, 31, 175, "2026-03-09 10:10:00"), "012", 105, 175, "'A2'", "GETDATE()");
        // V4: nothing yet: 0
        Item(Sample(kV4, "012", 1001, 40, 7, "2026-03-09 10:40:00"), "012", 104, 7, "NULL", "NULL");
        // V5, an earlier day: a panic value: 1
        Item(Sample(kV5, "034", 1004, 50, 5, "2026-03-01 09:10:00"), "034", 101, 5, "'99'", "NULL", "'H'");
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        mexor_clock::ResetClock();
    }
    static std::string Num(int n) { return std::to_string(n); }
    static void Exec(const std::string& sql) { ASSERT_TRUE(Site::Run(sql)); }
    static void File(int form, const char* unit, int patient, const char* at) {
        Exec("SET IDENTITY_INSERT HASTA_FORM ON INSERT INTO HASTA_FORM (FORM_ID, BIRIM_KOD, HASTA_ID, TARIH, DOKTOR_ID, "
             "ACIK_KAPALI, FORM_TIP) VALUES (" + Num(form) + ", '" + unit + "', " + Num(patient) + ", '" + at +
             "', 501, 'A', 'P') SET IDENTITY_INSERT HASTA_FORM OFF");
    }
    static int Sample(int form, const char* unit, int patient, int number, int tube, const char* handed) {
        Exec("INSERT INTO LAB_ORNEKLERI (BIRIM_KOD, ID, HASTA_ID, FORM_ID, TUP_ID, TESLIM_TARIH) VALUES ('" +
             std::string(unit) + "', " + Num(number) + ", " + Num(patient) + ", " + Num(form) + ", " + Num(tube) +
             ", '" + handed + "')");
        return atoi(Site::Column("SELECT MAX(ORNEK_ID) FROM LAB_ORNEKLERI").at(0));
    }
    static void Item(int ornek, const char* unit, int test, int tube, const char* bulgu, const char* approved,
                     const char* panik = "NULL") {
        Exec("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, TUP_ID, BULGU, ONAY_TARIHI, PANIK) "
             "VALUES (" + Num(ornek) + ", '" + unit + "', " + Num(test) + ", " + Num(tube) + ", " + bulgu + ", " +
             approved + ", " + panik + ")");
    }

    // The view as the user opens it from the menu.
    CLabOrnekTakipView* Open() {
        const size_t before = Children().size();
        if (!TestHost::ChooseFromMenuBar(*frame, "Laboratuar", "Örnek Takip (Yeni)")) return nullptr;
        TestHost::Pump();
        if (Children().size() != before + 1) return nullptr;
        return dynamic_cast<CLabOrnekTakipView*>(Children().back()->GetActiveView());
    }
    // The files the list shows, top to bottom, the totals row left out.
    static TvForms Found(CLabOrnekTakipView& v) {
        TvForms out;
        for (int r = 0; r < v.m_List.GetItemCount(); ++r) {
            CFListCtrl::CItem* item = v.m_List.GetRowItem(r);
            if (item && item->m_bTotals) continue;
            int form = 0;
            v.m_List.GetItemValue(r, CString("FORM_ID"), form);
            out.push_back(form);
        }
        return out;
    }
    static int RowOf(CLabOrnekTakipView& v, int form) {
        for (int r = 0; r < v.m_List.GetItemCount(); ++r) {
            int f = 0;
            v.m_List.GetItemValue(r, CString("FORM_ID"), f);
            if (f == form) return r;
        }
        return -1;
    }
    static CString Cell(CLabOrnekTakipView& v, int form, const char* field) {
        const int row = RowOf(v, form);
        return row < 0 ? CString("(none)") : v.m_List.GetItemText(row, v.m_List.FindColumn(field));
    }
    static int ComboIndex(CLabOrnekTakipView& v, int id, const char* text) {
        return static_cast<CComboBox*>(v.GetDlgItem(id))->FindStringExact(-1, text);
    }

    // The criteria of one search; unset ones as a cleared view has them.
    struct Criteria {
        const char *ornekNo = "", *barkod = "", *hastaNo = "", *formNo = "";
        const char *adi = "", *soyadi = "", *tc = "", *test = "";
        const char *yasBas = "0", *yasBit = "0";
        const char *numune = "Tümü", *asm_ = nullptr, *sex = nullptr;
        bool talesemi = false;
        int radio = IDC_LOTV_TUM_ORNEKLER;
    };
    static void Apply(CLabOrnekTakipView& v, const Criteria& c) {
        const struct {
            int id;
            const char* text;
        } texts[] = {{IDC_LOTV_ORNEK_NO, c.ornekNo}, {IDC_LOTV_MANUEL_BARKOD, c.barkod}, {IDC_LOTV_HASTA_NO, c.hastaNo},
                     {IDC_LOTV_FORM_NO, c.formNo},   {IDC_LOTV_ADI, c.adi},              {IDC_LOTV_SOYADI, c.soyadi},
                     {IDC_LOTV_TC_NO, c.tc},         {IDC_LOTV_TEST, c.test},            {IDC_LOTV_YAS_BAS, c.yasBas},
                     {IDC_LOTV_YAS_BIT, c.yasBit}};
        for (const auto& t : texts) TestHost::SetText(v, t.id, t.text);
        TestHost::Choose(v, IDC_LOTV_NUMUNE, ComboIndex(v, IDC_LOTV_NUMUNE, c.numune));
        if (c.asm_) TestHost::Choose(v, IDC_LOTV_ASM, ComboIndex(v, IDC_LOTV_ASM, c.asm_));
        else v.m_cmbAsm.SetCurSel(-1);
        if (c.sex) TestHost::Choose(v, IDC_LOTV_CINSIYET, ComboIndex(v, IDC_LOTV_CINSIYET, c.sex));
        else v.m_cmbCinsiyet.SetCurSel(-1);
        TestHost::Check(v, IDC_LOTV_SADECE_TALESEMI, c.talesemi);
        TestHost::Check(v, c.radio, true);
    }
    static TvForms Search(CLabOrnekTakipView& v, const Criteria& c) {
        Apply(v, c);
        TestHost::Press(v, IDC_LOTV_ARA);
        return Found(v);
    }

    // The result dialogs the view opens, as it sets them up; each is closed.
    struct Opened {
        int form = 0;
        CString unit, mode;
        int tube = 0;  // the one tube the grid shows, 0 for several
        BOOL readOnly = FALSE;
        CFListCtrl* list = nullptr;
    };
    // The tube the dialog took from its caller reaches its grid (the dialog
    // clears its own member once it has loaded that tube).
    static int ShownTube(CLabOrnekTakipGenel& d) {
        const int column = d.m_Grid.FindColumn("TUP_ID");
        int tube = -1;
        for (int r = 0; r < d.m_Grid.GetItemCount(); ++r) {
            const int t = atoi(d.m_Grid.GetItemText(r, column));
            if (tube != -1 && t != tube) return 0;
            tube = t;
        }
        return tube < 0 ? 0 : tube;
    }
    void RecordResults(std::vector<Opened>& opened, int count, std::function<void()> during = nullptr) {
        for (int i = 0; i < count; ++i)
            host.OnModal<CLabOrnekTakipGenel>([&opened, during](CLabOrnekTakipGenel& d) {
                opened.push_back({d.FORM_ID, d.BIRIM_KOD, d.m_strMod, ShownTube(d), d.m_bReadOnly, d.m_pOrnekList});
                if (during) during();
                TestHost::Press(d, IDCANCEL);
            });
    }

    // The print mode loads the file and prints before it shows: what the
    // view handed it is seen at the printer choice (the tests' queue
    // installed), which is cancelled.
    void RecordPrint(std::vector<Opened>& opened) {
        ASSERT_EQ(mexor_test::SpoolerProblem(), "");
        queue = std::make_unique<mexor_test::TestQueue>();
        ASSERT_EQ(queue->Error(), "");
        host.OnModal(kTvPrintChoice, [&opened](CDialog& choice) {
            if (CLabOrnekTakipGenel* d = CLabOrnekTakipGenel::s_pOpen)
                opened.push_back({d->FORM_ID, d->BIRIM_KOD, d->m_strMod, ShownTube(*d), d->m_bReadOnly, d->m_pOrnekList});
            TestHost::Press(choice, IDCANCEL);
        });
    }

    int s20 = 0;
    std::unique_ptr<mexor_test::TestQueue> queue;
};
}  // namespace

// Each search as the user sets it: the key numbers in their order, each
// replacing the period, the names, the other criteria and the state radios,
// while "ASM", "Numune" and "Test" still hold; typed text never breaks the
// statement.
TEST_F(TrackingViewTest, SearchesFindTheFilesTheirCriteriaName) {
    CLabOrnekTakipView* view = Open();
    ASSERT_NE(view, nullptr);
    CLabOrnekTakipView& v = *view;
    // a single file found by its sample number opens; the others open nothing
    std::vector<Opened> opened;
    RecordResults(opened, 2);
    const std::string longName(200, 'Ş');
    struct Case {
        const char* what;
        Criteria criteria;
        TvForms found;
    };
    auto with = [](std::function<void(Criteria&)> set) {
        Criteria c;
        set(c);
        return c;
    };
    const Case cases[] = {
        {"today's files by their time", Criteria(), {kV1, kV2, kV3, kV4}},
        {"a sample number, the name ignored", with([](Criteria& c) { c.ornekNo = "15"; c.adi = "XYZ"; }), {kV1}},
        {"a sample number and another centre", with([](Criteria& c) { c.ornekNo = "15"; c.asm_ = "Kale ASM"; }), {}},
        {"a sample number and another tube", with([](Criteria& c) { c.ornekNo = "15"; c.numune = "HEMOGRAM"; }), {}},
        {"a sample number and a test of another tube", with([](Criteria& c) { c.ornekNo = "15"; c.test = "103"; }), {}},
        {"a sample number and its tests", with([](Criteria& c) { c.ornekNo = "15"; c.test = "101,102"; }), {kV1}},
        {"a bound barcode before the sample number", with([](Criteria& c) { c.barkod = "7001"; c.ornekNo = "15"; }),
         {kV2}},
        {"a patient, any day", with([](Criteria& c) { c.hastaNo = "1004"; }), {kV5}},
        {"a patient of two files", with([](Criteria& c) { c.hastaNo = "1001"; c.radio = IDC_LOTV_ONAYLANMIS; }),
         {kV1, kV4}},
        {"a file over its patient", with([](Criteria& c) { c.formNo = "103"; c.hastaNo = "1001"; }), {kV3}},
        {"a file number beyond int names none", with([](Criteria& c) { c.formNo = "99999999999"; }),
         {kV1, kV2, kV3, kV4}},
        {"a centre", with([](Criteria& c) { c.asm_ = "Yenimahalle ASM"; }), {kV3, kV4}},
        {"a tube", with([](Criteria& c) { c.numune = "BİYOKİMYA"; }), {kV1, kV2, kV3}},
        {"the thalassaemia tubes", with([](Criteria& c) { c.talesemi = true; }), {kV1, kV3}},
        {"ages 0 and 0", with([](Criteria& c) { c.yasBas = "0"; c.yasBit = "0"; }), {kV1, kV2, kV3, kV4}},
        {"from 18", with([](Criteria& c) { c.yasBas = "18"; }), {kV1, kV3, kV4}},
        {"up to 18", with([](Criteria& c) { c.yasBit = "18"; }), {kV2}},
        {"a sex", with([](Criteria& c) { c.sex = "E:Erkek"; }), {kV1, kV3, kV4}},
        {"the other sex", with([](Criteria& c) { c.sex = "K:Kadın"; }), {kV2}},
        {"a national id", with([](Criteria& c) { c.tc = " 11111111111 "; }), {kV1, kV4}},
        {"a surname without its Turkish letters", with([](Criteria& c) { c.soyadi = "ozturk"; }), {kV1, kV4}},
        {"a name's beginning", with([](Criteria& c) { c.adi = " mehm"; c.soyadi = "ÖZ"; }), {kV1, kV4}},
        {"an apostrophe in a name", with([](Criteria& c) { c.adi = "o'n"; c.soyadi = "sah"; }), {kV3}},
        {"an apostrophe alone", with([](Criteria& c) { c.adi = "'"; }), {}},
        {"a bracket", with([](Criteria& c) { c.adi = "["; }), {}},
        {"a per cent sign", with([](Criteria& c) { c.soyadi = "%"; }), {}},
        {"an underscore", with([](Criteria& c) { c.soyadi = "_ZTÜRK"; }), {}},
        {"a long name", [&] { Criteria c; c.adi = longName.c_str(); return c; }(), {}},
        {"tests with stray commas", with([](Criteria& c) { c.test = "104,,"; }), {kV1, kV4}},
        {"waiting", with([](Criteria& c) { c.radio = IDC_LOTV_BEKLEMEDE; }), {kV4}},
        {"being worked", with([](Criteria& c) { c.radio = IDC_LOTV_CALISILIYOR; }), {kV1, kV2}},
        {"awaiting approval: a tube with every result", with([](Criteria& c) { c.radio = IDC_LOTV_ONAY_BEKLIYOR; }),
         {kV1}},
        {"approved", with([](Criteria& c) { c.radio = IDC_LOTV_ONAYLANMIS; }), {kV3}},
        {"approved in the chosen tube",
         with([](Criteria& c) { c.numune = "BİYOKİMYA"; c.radio = IDC_LOTV_ONAYLANMIS; }), {kV1, kV3}},
        {"being worked in the chosen tube",
         with([](Criteria& c) { c.numune = "BİYOKİMYA"; c.radio = IDC_LOTV_CALISILIYOR; }), {kV2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Search(v, c.criteria), c.found);
    }
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts()[0].GetString();
    ASSERT_EQ(opened.size(), 2u);
    for (const Opened& o : opened) {
        EXPECT_EQ(o.form, kV1);
        EXPECT_EQ(o.unit, "000");
        EXPECT_EQ(o.mode, "");
        EXPECT_EQ(o.tube, 0);
        EXPECT_FALSE(o.readOnly);
        EXPECT_EQ(o.list, &v.m_List);
    }

    // refused before the search: the list keeps the last one's rows
    const struct {
        Criteria criteria;
        const char* said;
    } refused[] = {
        {with([](Criteria& c) { c.barkod = "7999"; c.ornekNo = "15"; }), "Barkod No Sistemde Kayıtlı Değil"},
        {with([](Criteria& c) { c.barkod = "99999999999"; }), "Barkod No Sistemde Kayıtlı Değil"},
        {with([](Criteria& c) { c.test = "1,a"; }), kTvCheckRefused},
    };
    for (const auto& r : refused) {
        TestHost boxes;
        EXPECT_EQ(Search(v, r.criteria), (TvForms{kV2})) << r.said;
        EXPECT_EQ(boxes.BoxTexts(), TvTexts{r.said});
    }
    EXPECT_TRUE(host.Unexpected().empty());
}

// The columns as shown: "ID" and "Merkez Teslim Tarihi" only with a tube or
// the thalassaemia tubes, then of the file's first such sample; each row in
// the colour of its state (of the chosen tube's, or of the thalassaemia
// tubes'); the totals row under them.
TEST_F(TrackingViewTest, TheColumnsAndColoursFollowTheTubeChoice) {
    Exec("UPDATE LAB_ORNEKLERI SET MERKEZ_TESLIM_TARIHI = '2026-03-09 11:15:00' WHERE ID = 31");
    CLabOrnekTakipView* view = Open();
    ASSERT_NE(view, nullptr);
    CLabOrnekTakipView& v = *view;
    TvTexts tubes;
    for (int i = 0; i < v.m_cmbNumune.GetCount(); ++i) {
        CString t;
        v.m_cmbNumune.GetLBText(i, t);
        tubes.push_back(t);
    }
    EXPECT_EQ(tubes, (TvTexts{"Tümü", "BİYOKİMYA", "HB ELEKTROFOREZ", "HEMOGRAM", "TALASEMİ HPLC"}));
    EXPECT_EQ(v.IsDlgButtonChecked(IDC_LOTV_TUM_ORNEKLER), (UINT)BST_CHECKED);
    EXPECT_EQ(v.m_List.m_Legend.GetCount(), 6);

    struct Case {
        const char* what;
        Criteria criteria;
        int idWidth, dateWidth;
        std::vector<std::pair<int, int>> colours;  // file, state
        std::vector<std::pair<int, const char*>> ids;
    };
    Criteria tube, thalassaemia;
    tube.numune = "BİYOKİMYA";
    thalassaemia.talesemi = true;
    const Case cases[] = {
        {"every tube", Criteria(), 0, 0, {{kV1, 3}, {kV2, 3}, {kV3, 22}, {kV4, 0}}, {{kV1, "0"}}},
        {"a tube", tube, 80, 115, {{kV1, 22}, {kV2, 3}, {kV3, 22}}, {{kV1, "15"}, {kV2, "20"}, {kV3, "30"}}},
        {"the thalassaemia tubes", thalassaemia, 80, 115, {{kV1, 21}, {kV3, 22}}, {{kV1, "16"}, {kV3, "31"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Search(v, c.criteria);
        EXPECT_EQ(v.m_List.GetColumnWidth(0), c.idWidth);
        EXPECT_EQ(v.m_List.GetColumnWidth(1), c.dateWidth);
        for (const auto& colour : c.colours) EXPECT_EQ(v.m_List.GetItemColor(RowOf(v, colour.first)), colour.second);
        for (const auto& id : c.ids) EXPECT_EQ(Cell(v, id.first, "ID"), id.second);
    }
    if (const char* dir = getenv("MEXOR_PNG_DIR"))
        TestHost::SavePng(*frame, (CString(dir) + "/sample-tracking-view-main.png").GetString());
    EXPECT_EQ(Cell(v, kV3, "MERKEZ_TESLIM_TARIHI"), "09.03.2026 11:15:00");
    EXPECT_EQ(Cell(v, kV1, "MERKEZ_TESLIM_TARIHI"), "");
    Search(v, Criteria());
    EXPECT_EQ(Cell(v, kV1, "HASTA"), "MEHMET ÖZTÜRK");
    EXPECT_EQ(Cell(v, kV1, "DOKTOR"), "AHMET YILMAZ");
    EXPECT_EQ(Cell(v, kV1, "ASM"), shell_site::kSiteName);
    EXPECT_EQ(Cell(v, kV3, "ASM"), "Yenimahalle ASM");
    EXPECT_EQ(Cell(v, kV1, "CINSIYET"), "Erkek");
    EXPECT_EQ(Cell(v, kV2, "CINSIYET"), "Kadın");
    EXPECT_EQ(Cell(v, kV1, "TARIH"), "09.03.2026 09:00:00");
    EXPECT_EQ(Cell(v, kV1, "TEL"), "0374 111 22 33");
    EXPECT_EQ(Cell(v, kV1, "HASTA_ID"), "1001");
    const int totals = v.m_List.GetItemCount() - 1;
    ASSERT_EQ(totals, 4);
    EXPECT_TRUE(v.m_List.GetRowItem(totals)->m_bTotals);
    // the panic state of the earlier day's file
    Criteria patient;
    patient.hastaNo = "1004";
    Search(v, patient);
    EXPECT_EQ(v.m_List.GetItemColor(RowOf(v, kV5)), 1);
    EXPECT_TRUE(host.BoxTexts().empty());
}

// "&Detay" and a double click open the file's results on the view's list
// with the chosen tube, "&Yazdır" in the print mode; the row is read again
// afterwards. The central laboratory's user changes what he sees there.
TEST_F(TrackingViewTest, DetailAndPrintOpenTheResultsAndReadTheRowAgain) {
    CLabOrnekTakipView* view = Open();
    ASSERT_NE(view, nullptr);
    CLabOrnekTakipView& v = *view;
    Criteria tube;
    tube.numune = "BİYOKİMYA";
    Search(v, tube);
    // nothing selected, or the totals row: nothing opens
    const int modals = host.ModalCount();
    TestHost::Press(v, IDC_LOTV_DETAY);
    v.m_List.SetItemState(v.m_List.GetItemCount() - 1, LVIS_SELECTED, LVIS_SELECTED);
    TestHost::Press(v, IDC_LOTV_YAZDIR);
    EXPECT_EQ(host.ModalCount(), modals);

    std::vector<Opened> opened;
    RecordResults(opened, 1, [] { ASSERT_TRUE(Site::Run("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = GETDATE()")); });
    RecordResults(opened, 1);
    ASSERT_NO_FATAL_FAILURE(RecordPrint(opened));
    shell_site::ClickRow(v.m_List, RowOf(v, kV2));
    TestHost::Press(v, IDC_LOTV_DETAY);
    EXPECT_EQ(v.m_List.GetItemColor(RowOf(v, kV2)), 22) << "read again";
    EXPECT_EQ(Found(v), (TvForms{kV1, kV2, kV3}));
    TestHost::DoubleClick(v.m_List, shell_site::CellPoint(v.m_List, RowOf(v, kV3), 3));
    TestHost::Pump();
    shell_site::ClickRow(v.m_List, RowOf(v, kV1));
    Exec("UPDATE LAB_ORNEKLERI SET YAZDIRILDI = 'E' WHERE FORM_ID = " + Num(kV1) + " AND TUP_ID = 5");
    TestHost::Press(v, IDC_LOTV_YAZDIR);
    ASSERT_EQ(opened.size(), 3u);
    const struct {
        int form;
        const char* unit;
        const char* mode;
    } expected[] = {{kV2, "000", ""}, {kV3, "012", ""}, {kV1, "000", "YAZDIR"}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(opened[i].form, expected[i].form);
        EXPECT_EQ(opened[i].unit, expected[i].unit);
        EXPECT_EQ(opened[i].mode, expected[i].mode);
        EXPECT_EQ(opened[i].tube, 5);
        EXPECT_FALSE(opened[i].readOnly);
        EXPECT_EQ(opened[i].list, &v.m_List);
    }
    EXPECT_EQ(v.m_List.GetItemColor(RowOf(v, kV1)), 23) << "printed";
    EXPECT_EQ(Cell(v, kV1, "ID"), "15");
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.Unexpected().empty());
}

// A health centre's user sees his unit's files only, opens only approved
// ones and only to view them: details and printing both hand the dialog the
// read-only flag.
TEST_F(TrackingViewTest, AHealthCentresUserViewsHisUnitsApprovedFilesOnly) {
    Exec("INSERT INTO GRUP_BIRIM (GRUP_ID, GRUP_ADI) VALUES (30021, 'LAB')");
    Exec("INSERT INTO GRUP_BIRIM_MENU (GRUP_ID, MENU_ID, BIRIM_KOD) VALUES (30021, 32847, '012')");
    Exec(std::string("INSERT INTO GRUP_BIRIM_USER (USERNAME, PASSWORD, BIRIM_KOD, GRUP_ID) VALUES ('ASMLAB', '") +
         CheapHash("x").GetString() + "', '012', 30021)");
    ASSERT_TRUE(LogsIn("ASMLAB", "x"));
    ASSERT_STREQ(TheMexorApp().m_Session.BIRIM_KOD, "012");
    CLabOrnekTakipView* view = Open();
    ASSERT_NE(view, nullptr);
    CLabOrnekTakipView& v = *view;
    EXPECT_TRUE(v.m_bReadOnly);
    EXPECT_EQ(Search(v, Criteria()), (TvForms{kV3, kV4}));
    Criteria other;
    other.hastaNo = "1004";
    EXPECT_EQ(Search(v, other), TvForms{});
    other.hastaNo = "1001";
    EXPECT_EQ(Search(v, other), TvForms{kV4});

    Search(v, Criteria());
    std::vector<Opened> opened;
    ASSERT_NO_FATAL_FAILURE(RecordPrint(opened));
    RecordResults(opened, 1);
    shell_site::ClickRow(v.m_List, RowOf(v, kV4));
    TestHost::Press(v, IDC_LOTV_DETAY);
    EXPECT_EQ(host.BoxTexts(), TvTexts{"Henüz Onaylı Olmadığı İçin Detayını Göremezsiniz"});
    EXPECT_TRUE(opened.empty());
    TestHost::Press(v, IDC_LOTV_YAZDIR);
    shell_site::ClickRow(v.m_List, RowOf(v, kV3));
    TestHost::Press(v, IDC_LOTV_DETAY);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].form, kV4);
    EXPECT_EQ(opened[0].mode, "YAZDIR");
    EXPECT_EQ(opened[1].form, kV3);
    EXPECT_EQ(opened[1].mode, "");
    for (const Opened& o : opened) EXPECT_TRUE(o.readOnly) << o.form;
    EXPECT_EQ(host.BoxTexts().size(), 1u);
}

// "&Örnek Teslim Alma" runs the receipt dialog again and again, each number
// it took stamped through the database's procedure, until it is cancelled;
// "&Toplu Mesaj Gönderme" opens the messages; "..." takes the quick
// picker's ticked tests and resets their marks.
TEST_F(TrackingViewTest, ReceiptMessagesAndTheTestPicker) {
    CLabOrnekTakipView* view = Open();
    ASSERT_NE(view, nullptr);
    CLabOrnekTakipView& v = *view;
    std::vector<CString> taken;
    auto receive = [&](const char* number, const COleDateTime& at) {
        host.OnModal<CLabOrnekleriTeslimAlma>([&taken, number, at](CLabOrnekleriTeslimAlma& b) {
            mexor_clock::SetClock(at);
            TestHost::SetText(b, IDC_LTA_BARKOD, number);
            TestHost::Press(b, IDOK);
            EXPECT_TRUE(TestHost::FireTimer(b, CLabOrnekleriTeslimAlma::kShowTimer));
            taken.push_back(number);
        });
    };
    receive("7001", COleDateTime(2026, 3, 9, 12, 5, 0));  // the barcode of the sample 20
    receive("16", COleDateTime(2026, 3, 9, 12, 6, 0));
    host.OnModal<CLabOrnekleriTeslimAlma>([](CLabOrnekleriTeslimAlma& b) { TestHost::Press(b, IDCANCEL); });
    TestHost::Press(v, IDC_LOTV_TESLIM_ALMA);
    EXPECT_EQ(taken, (TvTexts{"7001", "16"}));
    EXPECT_EQ(Site::Column("SELECT CONVERT(VARCHAR(10), ID) + ' ' + ISNULL(CONVERT(VARCHAR(20), MERKEZ_TESLIM_TARIHI, "
                           "120), '-') FROM LAB_ORNEKLERI WHERE ID IN (15, 16, 20) ORDER BY ID"),
              (TvTexts{"15 -", "16 2026-03-09 12:06:00", "20 2026-03-09 12:05:00"}));
    EXPECT_TRUE(host.BoxTexts().empty());
    // a sample gone while its tube shows: the procedure's failure is reported
    // and ends the loop
    host.OnModal<CLabOrnekleriTeslimAlma>([](CLabOrnekleriTeslimAlma& b) {
        TestHost::SetText(b, IDC_LTA_BARKOD, "17");
        TestHost::Press(b, IDOK);
        ASSERT_TRUE(Site::Run("DELETE FROM LAB_ORNEKLERI WHERE ID = 17"));
        EXPECT_TRUE(TestHost::FireTimer(b, CLabOrnekleriTeslimAlma::kShowTimer));
    });
    int failures = 0;
    host.OnModal(kTvStatementFailed, [&](CDialog& e) {
        ++failures;
        e.EndDialog(IDOK);
    });
    TestHost::Press(v, IDC_LOTV_TESLIM_ALMA);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Site::Column("SELECT MESAJ FROM SQL_HATA_LOGLARI WHERE SQL LIKE '%NumuneTeslimAlma] ''17''%'"),
              TvTexts{"17 Numaralı Örnek Sistemde Kayıtlı Değil"});
    for (auto& b : host.BoxTexts()) ADD_FAILURE() << b.GetString();
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected()[0].GetString();

    bool messages = false;
    host.OnModal<CMesajListesi>([&](CMesajListesi& d) {
        messages = true;
        TestHost::Press(d, IDCANCEL);
    });
    TestHost::Press(v, IDC_LOTV_TOPLU_MESAJ);
    EXPECT_TRUE(messages);

    Exec("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI) VALUES (20, 'BİYOKİMYA LAB')");
    Exec("SET IDENTITY_INSERT HIZMETLER ON INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI) VALUES (103, 'HBA2', "
         "'HbA2'), (104, 'HGB', 'Hemoglobin') SET IDENTITY_INSERT HIZMETLER OFF");
    Exec("INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (20, 103), (20, 104)");
    Exec("INSERT INTO HIZLI_TETKIKSEC_GRUP (GRUP_ADI) VALUES ('Panel')");
    Exec("INSERT INTO HIZLI_TETKIKSEC_ITEM (GRUP_ID, SERVIS_ID, HIZMET_ID, KISA_ADI) SELECT MAX(GRUP_ID), 20, 104, "
         "'HGB' FROM HIZLI_TETKIKSEC_GRUP");
    Exec("INSERT INTO HIZLI_TETKIKSEC_ITEM (GRUP_ID, SERVIS_ID, HIZMET_ID, KISA_ADI) SELECT MAX(GRUP_ID), 20, 103, "
         "'HBA2' FROM HIZLI_TETKIKSEC_GRUP");
    // the program's tables are read on their first use: this run's rows
    TheMexorApp().m_HizliTetkikGrupTable.m_bLoaded = FALSE;
    TheMexorApp().m_HizliTetkikItemTable.m_bLoaded = FALSE;
    TestHost::SetText(v, IDC_LOTV_ADI, "MEH");
    host.OnModal<CPratikTetkikGruplari>([](CPratikTetkikGruplari& p) {
        TestHost::Press(p, IDC_PRATIK_TUMUNU_SEC);
        TestHost::Press(p, IDOK);
    });
    TestHost::Press(v, IDC_LOTV_TEST_SEC);
    CString text;
    v.GetDlgItemText(IDC_LOTV_TEST, text);
    EXPECT_EQ(text, "103,104") << "in the picker's order";
    CTable& items = TheMexorApp().m_HizliTetkikItemTable;
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        POSITION at = pos;
        items.GetNext(pos);
        int ticked = -1;
        items.GetItem(at, CPratikTetkikGruplari::kCheckDurum, ticked);
        EXPECT_EQ(ticked, 0);
    }
    TestHost::Press(v, IDC_LOTV_ARA);
    EXPECT_EQ(Found(v), (TvForms{kV1, kV4}));
    EXPECT_TRUE(host.Unexpected().empty());
}

// Enter searches and goes on; "&Temizle" empties only its six criteria;
// the first size fits the frame and puts the size grip in the corner, a
// drag stops at 280 x 250; Escape closes the view with its frame.
TEST_F(TrackingViewTest, KeysClearingSizeAndClosing) {
    CLabOrnekTakipView* view = Open();
    ASSERT_NE(view, nullptr);
    CLabOrnekTakipView& v = *view;
    ASSERT_EQ(v.m_ControlMap.Entries().size(), 2u) << "the size grip and the end";
    EXPECT_EQ(v.m_ControlMap.Entries()[0].nCtrlId, 59936);
    EXPECT_FALSE(v.m_ControlMap.IsFirstSize());

    v.GetDlgItem(IDC_LOTV_SOYADI)->SetFocus();
    TestHost::Pump();
    TestHost::Type("KAYA");
    TestHost::KeyPress(VK_RETURN);
    TestHost::Pump();
    EXPECT_EQ(Found(v), (TvForms{kV2}));
    ASSERT_NE(CWnd::GetFocus(), nullptr);
    EXPECT_EQ(CWnd::GetFocus()->m_hWnd, v.GetDlgItem(IDC_LOTV_SOYADI)->m_hWnd) << "the Enter went on to the edit";

    Criteria all;
    all.ornekNo = "20";
    all.hastaNo = "1";
    all.formNo = "2";
    all.adi = "A";
    all.test = "9";
    all.tc = "5";
    all.barkod = "7";
    all.yasBas = "3";
    all.sex = "K:Kadın";
    all.numune = "HEMOGRAM";
    all.talesemi = true;
    all.radio = IDC_LOTV_ONAYLANMIS;
    Apply(v, all);
    TestHost::Press(v, IDC_LOTV_TEMIZLE);
    const struct {
        int id;
        const char* text;
    } after[] = {{IDC_LOTV_ORNEK_NO, ""}, {IDC_LOTV_HASTA_NO, ""}, {IDC_LOTV_FORM_NO, ""},  {IDC_LOTV_ADI, ""},
                 {IDC_LOTV_SOYADI, ""},   {IDC_LOTV_TEST, ""},     {IDC_LOTV_TC_NO, "5"},   {IDC_LOTV_MANUEL_BARKOD, "7"},
                 {IDC_LOTV_YAS_BAS, "3"}, {IDC_LOTV_NUMUNE, "HEMOGRAM"}, {IDC_LOTV_CINSIYET, "K:Kadın"}};
    for (const auto& a : after) {
        CString shown;
        v.GetDlgItemText(a.id, shown);
        EXPECT_EQ(shown, a.text) << a.id;
    }
    EXPECT_EQ(v.IsDlgButtonChecked(IDC_LOTV_TUM_ORNEKLER), (UINT)BST_CHECKED);
    EXPECT_EQ(v.IsDlgButtonChecked(IDC_LOTV_ONAYLANMIS), (UINT)BST_UNCHECKED);
    EXPECT_EQ(v.IsDlgButtonChecked(IDC_LOTV_SADECE_TALESEMI), (UINT)BST_CHECKED);

    // "Form No" taking the focus selects its text
    TestHost::SetText(v, IDC_LOTV_FORM_NO, "12345");
    v.GetDlgItem(IDC_LOTV_FORM_NO)->SetFocus();
    TestHost::Pump();
    int from = -1, to = -1;
    static_cast<CEdit*>(v.GetDlgItem(IDC_LOTV_FORM_NO))->GetSel(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 5);

    // dragged smaller than the least size, the edge stops there
    const CRect dragged = TestHost::DragEdge(v, WMSZ_BOTTOMRIGHT, -3000, -3000);
    EXPECT_EQ(dragged.Width(), 280);
    EXPECT_EQ(dragged.Height(), 250);
    const CRect left = TestHost::DragEdge(v, WMSZ_TOPLEFT, 3000, 3000);
    EXPECT_EQ(left.Width(), 280);
    EXPECT_EQ(left.Height(), 250);

    if (const char* dir = getenv("MEXOR_PNG_DIR")) {
        Search(v, Criteria());
        Children().back()->MoveWindow(0, 0, 1100, 620);
        TestHost::Pump();
        TestHost::SavePng(*Children().back(), (CString(dir) + "/sample-tracking-view.png").GetString());
    }
    ASSERT_EQ(Children().size(), 1u);
    v.m_List.SetFocus();
    TestHost::Pump();
    // only while "Kapat" is enabled
    v.GetDlgItem(IDC_LOTV_KAPAT)->EnableWindow(FALSE);
    TestHost::KeyPress(VK_ESCAPE);
    TestHost::Pump();
    ASSERT_EQ(Children().size(), 1u);
    v.GetDlgItem(IDC_LOTV_KAPAT)->EnableWindow(TRUE);
    TestHost::KeyPress(VK_ESCAPE);
    TestHost::Pump();
    EXPECT_EQ(Children().size(), 0u);
    EXPECT_TRUE(host.BoxTexts().empty());
}
