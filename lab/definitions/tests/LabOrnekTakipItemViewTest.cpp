// The per-test tracking on a fixture of two samples of the day and one of
// another day: what each search finds (by specimen, file or patient alone,
// by state, panic values, lists and names), the columns as shown, the
// grouped summary, sending tests to an outside laboratory, the high/low
// pictures, and the result dialog opened for details and printing.
#include "LabSite.h"
#include "LabViewHost.h"
#include "lab/definitions/LabOrnekTakipItemView.h"
#include "controls/PrinterDC.h"
#include "lab/samples/LabOrnekTakipGenel.h"
#include "platform/gdi/TestPrinters.h"
#include "shell/PratikTetkikGruplari.h"
#include <functional>
#include <map>

using namespace lab_site;

namespace {
// the shared printer choice
const UINT kPrintChoice = 1538, kPrintChoicePrinter = 1139;
const UINT kKurumArama = 134, kKurumListe = 1037, kKurumsuz = 1039, kCheckListForm = 9095, kCheckListList = 9016;
const COleDateTime kToday(2024, 6, 14, 10, 0, 0);

class TrackingView : public LabSite {
protected:
    void SetUp() override {
        LabSite::SetUp();
        if (HasFatalFailure()) return;
        mexor_clock::SetClock(kToday);
        Run("UPDATE PARAMETRELER SET AKTIF_BUT_FIYAT_LISTESI_ID = 7");
        Run("INSERT INTO SERVIS_GRUP (GRUP_SERVIS_ID, GRUP_ADI, HIZMET_ID) VALUES (5, 'DAHİLİ BİRİMLER', 1)");
        Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP, TELEFON, SERVIS_GRUP_ID) VALUES "
            "(30, 'DAHİLİYE', 'P', '0312 555 12 12', 5)");
        Run("INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI) VALUES (1, 'SGK'), (9, 'DIŞ LABORATUVARLAR')");
        Run("INSERT INTO ANLASMALI_KURUM (ANA_KURUM_ID, KURUM_KOD, KURUM_ADI) VALUES (1, 'SGK1', 'SGK ÇALIŞAN')");
        sgk = LastId("ANLASMALI_KURUM", "KURUM_ID");
        Run("INSERT INTO ANLASMALI_KURUM (ANA_KURUM_ID, KURUM_KOD, KURUM_ADI) VALUES (9, 'ML1', 'MERKEZ LAB')");
        merkezLab = LastId("ANLASMALI_KURUM", "KURUM_ID");
        Run("INSERT INTO LAB_TUPLERI (ADI, SIRA) VALUES ('SARI KAPAK', 1)");
        Run("INSERT INTO LAB_TUPLERI (ADI, SIRA) VALUES ('MOR KAPAK', 2)");
        cobas = AddAnalyser("COBAS");
        glu = AddTest("GLU", "GLUKOZ", "Glu");
        ure = AddTest("URE", "ÜRE");
        hgb = AddTest("HGB", "HEMOGRAM", "Hgb");
        Run("INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (7, " + SqlInt(glu) + ", 12.5)");
        AddPatient(2001, "MEHMET", "DEMİR", "11111111111");
        Run("UPDATE HASTA SET DOGUM_TARIHI = '2000-06-15 00:00:00' WHERE HASTA_ID = 2001");
        AddPatient(2002, "O'Brien", "KAYA", "22222222222");
        // the day's samples, and one of another day
        s1 = AddSample(501, 2001, "2024-06-14 09:00:00", "H");
        s2 = AddSample(502, 2002, "2024-06-14 11:00:00", "E");
        s3 = AddSample(503, 2001, "2024-06-10 08:00:00", nullptr);
        for (const auto& n : {std::pair<int, int>{9001, 501}, {9002, 502}, {9003, 502}, {9004, 501}, {9005, 503}})
            AddSpecimen(n.first, n.second);
        const CString done = ", SONUC_TARIH, ONAY_USER, ONAY_TARIHI", doneValues = ", GETDATE(), 'ADMIN', GETDATE()";
        i1 = AddItem(501, 9001, 1, glu, 1,
                     ", BULGU, PANIK_MIN, HL, MINIMUM, ISLEME_SAYISI, CIHAZ_ID, ITEM_ID" + done,
                     ", '2', '3', 'L', '70.5', 1, " + SqlInt(cobas) + ", 77" + doneValues);
        i2 = AddItem(501, 9001, 2, ure, 1, "", "");
        i5 = AddItem(501, 9004, 3, hgb, 2, ", BULGU, SONUC_TARIH", ", 'OK', GETDATE()");
        i3 = AddItem(502, 9002, 1, glu, 1, ", BULGU, PANIK_MIN, PANIK_MAX, HL, MIKTAR, SONUC_TARIH",
                     ", '2', '3', 'abc', 'H', 3, GETDATE()");
        i4 = AddItem(502, 9003, 2, hgb, 2, ", BULGU" + done, ", 'OK'" + doneValues);
        i6 = AddItem(503, 9005, 1, ure, 1, ", BULGU", ", '40'");
        AddSubResult(501, hgb, 1, "5", "2", "9");
        AddSubResult(502, hgb, 1, "1,5", "2", "9");
        AddSubResult(502, hgb, 2, "abc", "2", "9");
    }
    void TearDown() override {
        views.reset();
        LabSite::TearDown();
    }
    int AddSample(int ornek, int hasta, const char* received, const char* printed) {
        const int form = AddFile(hasta, kToday, "P", "A");
        CString sql;
        sql.Format("SET IDENTITY_INSERT LAB_ORNEKLERI ON "
                   "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, HASTA_ID, FORM_ID, KURUM_ID, ISTEYEN_DOKTOR_ID, "
                   "ISTEYEN_SERVIS_ID, KABUL_TARIHI, TESLIM_TARIH, YAZDIRILDI) VALUES (%d, '012', %d, %d, %d, %d, 30, "
                   "'%s', '%s', %s) "
                   "SET IDENTITY_INSERT LAB_ORNEKLERI OFF",
                   ornek, hasta, form, sgk, admission_site::kDoktor, received, received, Quoted(printed).GetString());
        Run(sql);
        return form;
    }
    static void AddSpecimen(int id, int ornek) {
        CString sql;
        sql.Format("SET IDENTITY_INSERT LAB_ORNEKLERI_NUMUNE ON INSERT INTO LAB_ORNEKLERI_NUMUNE (ID, ORNEK_ID) "
                   "VALUES (%d, %d) SET IDENTITY_INSERT LAB_ORNEKLERI_NUMUNE OFF",
                   id, ornek);
        Run(sql);
    }
    static int AddItem(int ornek, int numune, int sira, int test, int tube, const CString& columns,
                       const CString& values) {
        CString sql;
        sql.Format("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, NUMUNE_ID, SIRANO, HIZMET_ID, TUP_ID%s) "
                   "VALUES (%d, '012', %d, %d, %d, %d%s)",
                   columns.GetString(), ornek, numune, sira, test, tube, values.GetString());
        Run(sql);
        return LastId("LAB_ORNEKLERI_ITEM", "ORNEKITEMID");
    }
    static void AddSubResult(int ornek, int test, int sub, const char* bulgu, const char* min, const char* max) {
        CString sql;
        sql.Format("INSERT INTO LAB_ORNEKLERI_ALTGRUP (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ALT_GRUP_ID, BULGU, PANIK_MIN, "
                   "PANIK_MAX) VALUES (%d, '012', %d, %d, %s, %s, %s)",
                   ornek, test, sub, Quoted(bulgu).GetString(), Quoted(min).GetString(), Quoted(max).GetString());
        Run(sql);
    }

    CLabOrnekTakipItemView& View() {
        if (!view) {
            views = std::make_unique<ViewHost<CLabOrnekTakipItemView>>();
            view = views->Open(CLabOrnekTakipItemView::IDD, RUNTIME_CLASS(CLabOrnekTakipItemView));
        }
        return *view;
    }
    void SetDates(const COleDateTime& from, const COleDateTime& to) {
        static_cast<CDateTimeCtrl*>(View().GetDlgItem(IDC_LOTI_BAS_TARIH))->SetTime(from);
        static_cast<CDateTimeCtrl*>(View().GetDlgItem(IDC_LOTI_BIT_TARIH))->SetTime(to);
    }
    // The search with the criteria as set; the tests' keys of the rows found,
    // the totals row left out.
    std::vector<int> Search() {
        TestHost::Press(View(), IDC_LOTI_ARA);
        return Found();
    }
    std::vector<int> Found() {
        std::vector<int> ids;
        CFListCtrl& list = View().m_List;
        if (list.FindColumn("ORNEKITEMID") < 0) return ids;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            int id = 0;
            list.GetItemValue(r, CString("ORNEKITEMID"), id);
            if (id > 0) ids.push_back(id);
        }
        return ids;
    }
    // A list cell's shown text, by the test's key.
    CString Cell(int item, const char* field) {
        CFListCtrl& list = View().m_List;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            int id = 0;
            list.GetItemValue(r, CString("ORNEKITEMID"), id);
            if (id == item) return list.GetItemText(r, list.FindColumn(field));
        }
        return "(none)";
    }
    int RowOf(int item) {
        CFListCtrl& list = View().m_List;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            int id = 0;
            list.GetItemValue(r, CString("ORNEKITEMID"), id);
            if (id == item) return r;
        }
        return -1;
    }
    void Select(std::initializer_list<int> items) {
        CFListCtrl& list = View().m_List;
        list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int item : items) list.SetItemState(RowOf(item), LVIS_SELECTED, LVIS_SELECTED);
    }
    // MexorDLL's institution choice answered with the institution of that list text.
    void ChooseInstitution(const char* text) {
        host.OnModal(kKurumArama, [text](CDialog& d) {
            auto* list = static_cast<CComboBox*>(d.GetDlgItem(kKurumListe));
            TestHost::Choose(d, kKurumListe, list->FindStringExact(-1, text));
            TestHost::Press(d, IDOK);
        });
    }

    TestHost host;
    std::unique_ptr<ViewHost<CLabOrnekTakipItemView>> views;
    CLabOrnekTakipItemView* view = nullptr;
    int sgk = 0, merkezLab = 0, cobas = 0, glu = 0, ure = 0, hgb = 0;
    int s1 = 0, s2 = 0, s3 = 0;
    int i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0, i6 = 0;
};
}  // namespace

// The view opens on the server's day from 00:00:00 to 23:59:59 with the
// provisional headings and "Tüm Örnekler"; a specimen number names its tests
// alone, whatever the file, dates or state say; a file or a patient names
// theirs; the same number in the grouped summary is a sample.
TEST_F(TrackingView, ASpecimenFileOrPatientNamesItsTestsAlone) {
    CLabOrnekTakipItemView& v = View();
    EXPECT_EQ(v.m_BasTarih, COleDateTime(2024, 6, 14, 0, 0, 0));
    EXPECT_EQ(v.m_BasSaat.Format("%H:%M:%S"), "00:00:00");
    EXPECT_EQ(v.m_BitSaat.Format("%H:%M:%S"), "23:59:59");
    EXPECT_EQ(v.IsDlgButtonChecked(IDC_LOTI_TUMU), (UINT)BST_CHECKED);
    EXPECT_EQ(v.m_List.GetColumnCount(), 27);
    EXPECT_EQ(CLabOrnekTakipItemView::s_pView, &v);
    // the centring runs once, 100 ms after the opening (on a loaded machine
    // the opening may have taken longer, and it has run already)
    const int centring = TestHost::TimerInterval(v, CLabOrnekTakipItemView::kCenterTimer);
    EXPECT_TRUE(centring == 100 || centring == -1) << centring;
    if (centring == 100) EXPECT_TRUE(TestHost::FireTimer(v, CLabOrnekTakipItemView::kCenterTimer));
    EXPECT_EQ(TestHost::TimerInterval(v, CLabOrnekTakipItemView::kCenterTimer), -1);

    EXPECT_EQ(Search(), (std::vector<int>{i1, i2, i5, i3, i4})) << "the day's tests by receipt, then order";
    // the state radio and the period belong to the period's search only
    const struct {
        const char* what;
        const char* ornek;
        int form;
        const char* hasta;
        bool otherDays;
        std::vector<int> found;
    } cases[] = {
        {"a specimen over the file, the period and the state", "9003", s1, "", true, {i4}},
        {"a specimen of another day, unapproved", "9005", 0, "", false, {i6}},
        {"a file over the patient", "", s3, "2002", false, {i6}},
        {"a patient, every day", "", 0, "2001", false, {i6, i1, i2, i5}},
        {"a sample's number is no specimen", "501", 0, "", false, {}},
        {"no number: the period's approved", "abc", 0, "", false, {i1, i4}},
    };
    TestHost::Check(v, IDC_LOTI_ONAYLANMIS, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherDays) SetDates(COleDateTime(2024, 6, 1, 0, 0, 0), COleDateTime(2024, 6, 2, 0, 0, 0));
        else SetDates(COleDateTime(2024, 6, 14, 0, 0, 0), COleDateTime(2024, 6, 14, 0, 0, 0));
        TestHost::SetText(v, IDC_LOTI_ORNEK_NO, c.ornek);
        TestHost::SetText(v, IDC_LOTI_FORM_NO, c.form ? std::to_string(c.form).c_str() : "");
        TestHost::SetText(v, IDC_LOTI_HASTA_NO, c.hasta);
        EXPECT_EQ(Search(), c.found);
    }
    // grouped, 501 is the sample: its three tests, whatever the day
    TestHost::SetText(v, IDC_LOTI_ORNEK_NO, "501");
    TestHost::SetText(v, IDC_LOTI_FORM_NO, "");
    TestHost::SetText(v, IDC_LOTI_HASTA_NO, "");
    SetDates(COleDateTime(2024, 6, 1, 0, 0, 0), COleDateTime(2024, 6, 2, 0, 0, 0));
    TestHost::Check(v, IDC_LOTI_GRUPLU, true);
    TestHost::Press(v, IDC_LOTI_ARA);
    EXPECT_EQ(Texts(v, IDC_LOTI_LISTE, "KOD_TEXT"), (Strings{"GLU", "HGB", "URE", "<<Toplam>> 3 Satır"}));
    EXPECT_EQ(Texts(v, IDC_LOTI_LISTE, "TOPLAM"), (Strings{"2", "1", "1", "4"}));
    EXPECT_TRUE(host.BoxTexts().empty());
}

// Each state radio, and the panic values: a number under its lower limit
// when every limit is a number, or a sub-parameter so for "OK".
TEST_F(TrackingView, TheStatesAndThePanicValues) {
    CLabOrnekTakipItemView& v = View();
    const struct {
        int radio;
        bool panic;
        std::vector<int> found;
    } cases[] = {
        {IDC_LOTI_TUMU, false, {i1, i2, i5, i3, i4}},
        {IDC_LOTI_ONAYLANMIS, false, {i1, i4}},
        {IDC_LOTI_CALISILMAMIS, false, {i2}},
        {IDC_LOTI_ONAYLANMAMIS, false, {i5, i3}},
        {IDC_LOTI_YAZDIRILMIS, false, {i3, i4}},
        {IDC_LOTI_YAZDIRILMAMIS, false, {i1}},
        // "2" under "3" is a panic value; with "abc" as the upper limit it is not
        // one; "OK" with a low sub-parameter is, with sound ones it is not
        {IDC_LOTI_TUMU, true, {i1, i4}},
        {IDC_LOTI_ONAYLANMIS, true, {i1, i4}},
        {IDC_LOTI_YAZDIRILMIS, true, {i4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        TestHost::Check(v, c.radio, true);
        TestHost::Check(v, IDC_LOTI_PANIK, c.panic);
        EXPECT_EQ(Search(), c.found);
    }
    // a text result alone is a result
    Run("UPDATE LAB_ORNEKLERI_ITEM SET TEXT_BULGU = 'Hemolizli' WHERE ORNEKITEMID = " + SqlInt(i2));
    TestHost::Check(v, IDC_LOTI_PANIK, false);
    TestHost::Check(v, IDC_LOTI_CALISILMAMIS, true);
    EXPECT_EQ(Search(), std::vector<int>{});
    TestHost::Check(v, IDC_LOTI_ONAYLANMAMIS, true);
    EXPECT_EQ(Search(), (std::vector<int>{i2, i5, i3}));
}

// The columns as shown: the short name, the age in whole years by months
// crossed, points as commas, the price from the active list, the row colour
// by printed, approved and result; the totals row holds no sums of counts.
TEST_F(TrackingView, TheColumnsAsShown) {
    CLabOrnekTakipItemView& v = View();
    Search();
    EXPECT_EQ(Cell(i1, "ADI"), "Glu");
    EXPECT_EQ(Cell(i2, "ADI"), "ÜRE");
    EXPECT_EQ(Cell(i1, "HASTA"), "MEHMET DEMİR");
    EXPECT_EQ(Cell(i1, "NUMUNE_ID"), "9001");
    EXPECT_EQ(Cell(i1, "ORNEK_ID"), "501");
    EXPECT_EQ(Cell(i1, "HASTA_YASI"), "24") << "born 15.06.2000, received 14.06.2024";
    EXPECT_EQ(Cell(i1, "MINIMUM"), "70,5");
    EXPECT_EQ(Cell(i1, "CIHAZ"), "COBAS");
    EXPECT_EQ(Cell(i2, "CIHAZ"), "");
    EXPECT_EQ(Cell(i1, "DOKTOR"), "AHMET YILMAZ");
    EXPECT_EQ(Cell(i1, "ISYEYENSERVIS"), "DAHİLİYE");
    EXPECT_EQ(Cell(i1, "SERVISTEL"), "0312 555 12 12");
    EXPECT_EQ(Cell(i1, "RERUN"), "1");
    EXPECT_EQ(Cell(i1, "KABUL_TARIHI"), "14.06.2024 09:00:00");
    EXPECT_EQ(Cell(i1, "SUT_FIYATI"), "12,50") << "no quantity: one";
    EXPECT_EQ(Cell(i3, "SUT_FIYATI"), "37,50") << "three of it";
    EXPECT_EQ(Cell(i2, "SUT_FIYATI"), "0,00") << "not on the list";
    const std::map<int, int> colours = {{i1, 22}, {i2, 0}, {i5, 3}, {i3, 23}, {i4, 23}};
    for (const auto& c : colours) EXPECT_EQ(v.m_List.GetItemColor(RowOf(c.first)), c.second) << c.first;
    const int totals = v.m_List.GetItemCount() - 1;
    EXPECT_EQ(v.m_List.GetItemText(totals, v.m_List.FindColumn("HASTA")), "<<Toplam>> 5 Satır");
    EXPECT_EQ(v.m_List.GetItemText(totals, v.m_List.FindColumn("SUT_FIYATI")), "50,00");
    EXPECT_EQ(v.m_List.GetItemText(totals, v.m_List.FindColumn("RERUN")), "0") << "no sums of counts";
    // the active list is the first parameter row's; none prices nothing
    Run("UPDATE PARAMETRELER SET AKTIF_BUT_FIYAT_LISTESI_ID = NULL");
    Search();
    EXPECT_EQ(Cell(i1, "SUT_FIYATI"), "0,00");
    if (const char* dir = getenv("MEXOR_PNG_DIR")) {
        // the whole form in sight
        views->Child()->MoveWindow(0, 0, 1000, 420);
        TestHost::Pump();
        TestHost::SavePng(*views->Child(), CString(dir) + "/tracking-list.png");
    }
}

// The comma lists: cleaned before use, the tubes trimmed, anything else
// refused with the list left empty; the lists of tubes, analysers, tests,
// institutions and unit groups; "İşlem No" a whole number.
TEST_F(TrackingView, TheCommaListsAndTheOperationNumber) {
    CLabOrnekTakipItemView& v = View();
    const struct {
        int field;
        const char* text;
        std::vector<int> found;
        const char* refused;  // the text the message names
    } cases[] = {
        {IDC_LOTI_TUP, "1,,2,", {i1, i2, i5, i3, i4}, nullptr},
        {IDC_LOTI_TUP, " ,2 ", {i5, i4}, nullptr},
        {IDC_LOTI_TUP, "1,a", {}, "1,a"},
        {IDC_LOTI_CIHAZ, ",,", {}, ",,"},
        {IDC_LOTI_CIHAZ, "1", {i1}, nullptr},
        {IDC_LOTI_KURUM, "1", {i1, i2, i5, i3, i4}, nullptr},
        {IDC_LOTI_KURUM, "9", {}, nullptr},
        {IDC_LOTI_KURUM, "1;DELETE FROM HASTA", {}, "1;DELETE FROM HASTA"},
        {IDC_LOTI_SERVIS, "5,6", {i1, i2, i5, i3, i4}, nullptr},
        {IDC_LOTI_SERVIS, "6", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TestHost host;
        for (int field : {IDC_LOTI_TUP, IDC_LOTI_CIHAZ, IDC_LOTI_KURUM, IDC_LOTI_SERVIS, IDC_LOTI_TEST})
            TestHost::SetText(v, field, "");
        TestHost::SetText(v, c.field, c.text);
        EXPECT_EQ(Search(), c.found);
        if (!c.refused) {
            EXPECT_TRUE(host.BoxTexts().empty());
            continue;
        }
        EXPECT_EQ(host.BoxTexts(), Strings{CString("Girilen [ ") + c.refused + " ] Değeri Doğru Değil.Düzeltip Tekrar Deneyiniz"});
        EXPECT_EQ(v.m_List.GetItemCount(), 0);
    }
    EXPECT_EQ(Count("HASTA"), 3);
    TestHost::SetText(v, IDC_LOTI_KURUM, "");
    TestHost::SetText(v, IDC_LOTI_SERVIS, "");
    TestHost::SetText(v, IDC_LOTI_TEST, (std::to_string(ure) + "," + std::to_string(hgb)).c_str());
    EXPECT_EQ(Search(), (std::vector<int>{i2, i5, i4}));
    TestHost::SetText(v, IDC_LOTI_TEST, "");
    // "İşlem No" with a specimen too
    TestHost::SetText(v, IDC_LOTI_ISLEM_NO, "77");
    EXPECT_EQ(Search(), std::vector<int>{i1});
    TestHost::SetText(v, IDC_LOTI_ORNEK_NO, "9002");
    EXPECT_EQ(Search(), std::vector<int>{});
    TestHost::SetText(v, IDC_LOTI_ORNEK_NO, "");
    TestHost host;
    TestHost::SetText(v, IDC_LOTI_ISLEM_NO, "7x");
    Search();
    EXPECT_EQ(host.BoxTexts(), Strings{kNoInteger});
}

// A typed name is the beginning of the names it finds, its apostrophes and
// pattern characters standing for themselves.
TEST_F(TrackingView, NamesBeginWithTheTextAsTyped) {
    AddPatient(2003, "%ALİ", "[BEY", "33333333333");
    AddPatient(2004, "_ALİ", "BEY", "44444444444");
    AddPatient(2005, "ALİ", "XBEY", "55555555555");
    int sample = 510, specimen = 9100;
    std::map<int, int> itemOf;
    for (int patient : {2001, 2002, 2003, 2004, 2005}) {
        if (patient > 2002) AddSample(sample, patient, "2024-06-14 12:00:00", "H");
        AddSpecimen(specimen, patient > 2002 ? sample : 0);
        if (patient > 2002) itemOf[patient] = AddItem(sample, specimen, 1, glu, 1, "", "");
        ++sample;
        ++specimen;
    }
    CLabOrnekTakipItemView& v = View();
    const struct {
        const char* adi;
        const char* soyadi;
        std::vector<int> found;
    } cases[] = {
        {"O'Brien", "", {i3, i4}},
        {"o'b", "", {i3, i4}},
        {"%", "", {itemOf[2003]}},
        {"_", "", {itemOf[2004]}},
        {"", "[", {itemOf[2003]}},
        {"ALİ", "", {itemOf[2005]}},
        {"", "X", {itemOf[2005]}},
        {"[", "", {}},
        {"MEH", "dem", {i1, i2, i5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.adi) + "/" + c.soyadi);
        TestHost::SetText(v, IDC_LOTI_ADI, c.adi);
        TestHost::SetText(v, IDC_LOTI_SOYADI, c.soyadi);
        EXPECT_EQ(Search(), c.found);
    }
    EXPECT_TRUE(host.BoxTexts().empty());
}

// Per test and state: the approved count and its reruns, the unapproved and
// the empty, and a total of counts and every state's reruns; a totals row
// with the sums.
TEST_F(TrackingView, TheGroupedSummaryCountsPerTestAndState) {
    const int krea = AddTest("KRE", "KREATİNİN");
    AddItem(501, 9001, 4, krea, 1, ", ISLEME_SAYISI, SONUC_TARIH, ONAY_USER, ONAY_TARIHI",
            ", 1, GETDATE(), 'ADMIN', GETDATE()");
    AddItem(502, 9002, 4, krea, 1, ", ISLEME_SAYISI, SONUC_TARIH, ONAY_USER, ONAY_TARIHI",
            ", 2, GETDATE(), 'ADMIN', GETDATE()");
    AddItem(502, 9002, 5, krea, 1, ", SONUC_TARIH", ", GETDATE()");
    AddItem(501, 9001, 5, krea, 1, ", ISLEME_SAYISI", ", 0");
    Run("UPDATE LAB_ORNEKLERI_ITEM SET ISLEME_SAYISI = 2 WHERE ORNEKITEMID = " + SqlInt(i5));
    CLabOrnekTakipItemView& v = View();
    TestHost::Check(v, IDC_LOTI_GRUPLU, true);
    TestHost::Press(v, IDC_LOTI_ARA);
    EXPECT_TRUE(v.m_bGrupluListe);
    EXPECT_EQ(Texts(v, IDC_LOTI_LISTE, "ADI"), (Strings{"Glu", "Hgb", "KREATİNİN", "ÜRE", ""}));
    EXPECT_EQ(Texts(v, IDC_LOTI_LISTE, "KOD_TEXT"), (Strings{"GLU", "HGB", "KRE", "URE", "<<Toplam>> 4 Satır"}));
    const char* const columns[] = {"ONAYLANDI", "RERUN", "SONUCTAMAM", "SONUCYOK", "TOPLAM"};
    const Strings expected[] = {
        {"1", "1", "1", "0", "3"},  // Glu: approved with a rerun, a result
        {"1", "0", "1", "0", "4"},  // Hgb: the result's 2 reruns count in the total only
        {"2", "3", "1", "1", "7"},  // reruns 1 and 2
        {"0", "0", "0", "1", "1"},
        {"4", "4", "3", "2", "15"},
    };
    for (int row = 0; row < 5; ++row) {
        Strings shown;
        for (const char* c : columns) shown.push_back(v.m_List.GetItemText(row, v.m_List.FindColumn(c)));
        EXPECT_EQ(shown, expected[row]) << row;
    }
    // details and print are the list's
    v.m_List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    TestHost::Press(v, IDC_LOTI_DETAY);
    TestHost::Press(v, IDC_LOTI_YAZDIR);
    EXPECT_EQ(host.BoxTexts(), Strings{"Gruplu Seçildiğinde Yazdıramazsınız"});
    EXPECT_TRUE(host.Unexpected().empty());
    // the next list search clears the grouped flag
    TestHost::Check(v, IDC_LOTI_GRUPLU, false);
    EXPECT_EQ(Search().size(), 9u);
    EXPECT_FALSE(v.m_bGrupluListe);
}

// Selected tests are sent to the chosen institution: their rows written
// with the user and the server's time, their cells named, deselected; the
// institution "none" cancels the sending alike; no selection asks for one,
// a cancelled choice does nothing.
TEST_F(TrackingView, SendingTestsToAnOutsideLaboratory) {
    CLabOrnekTakipItemView& v = View();
    Search();
    TestHost::Press(v, IDC_LOTI_DIS_GONDER);
    EXPECT_EQ(host.BoxTexts(), Strings{"Dış Kuruma Gönderileçek Testleri Seçiniz"});
    host.OnModal(kKurumArama, [](CDialog& d) { TestHost::Press(d, IDCANCEL); });
    Select({i1});
    TestHost::Press(v, IDC_LOTI_DIS_GONDER);
    EXPECT_EQ(host.BoxTexts().size(), 1u);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM LAB_ORNEKLERI_ITEM WHERE DIS_KURUM_ID IS NOT NULL"), 0);

    mexor_clock::SetClock(COleDateTime(2024, 6, 14, 10, 30, 0));
    ChooseInstitution("MERKEZ LAB [ML1]");
    Select({i1, i3});
    TestHost::Press(v, IDC_LOTI_DIS_GONDER);
    EXPECT_EQ(host.BoxTexts().back(), "Dış Kuruma Gönderildi");
    EXPECT_EQ(Cell(i1, "DIS_KURUM_ADI"), "MERKEZ LAB");
    EXPECT_EQ(Cell(i3, "DIS_KURUM_ADI"), "MERKEZ LAB");
    EXPECT_EQ(Cell(i2, "DIS_KURUM_ADI"), "");
    EXPECT_EQ(v.m_List.GetSelectedCount(), 0u);
    EXPECT_EQ(Values("SELECT CONVERT(VARCHAR(10), DIS_KURUM_ID) + '|' + DIS_KURUM_GONDEREN_USERNAME + '|' + "
                     "CONVERT(VARCHAR(20), DIS_KURUMA_GONDERME_TARIHI, 120) FROM LAB_ORNEKLERI_ITEM "
                     "WHERE DIS_KURUM_ID IS NOT NULL ORDER BY ORNEKITEMID"),
              (Strings{std::to_string(merkezLab).c_str() + CString("|ADMIN|2024-06-14 10:30:00"),
                       std::to_string(merkezLab).c_str() + CString("|ADMIN|2024-06-14 10:30:00")}));
    // the sent ones, and those of one laboratory chosen by typing its name
    TestHost::Check(v, IDC_LOTI_DIS_GONDERILMIS, true);
    EXPECT_EQ(Search(), (std::vector<int>{i1, i3}));
    EXPECT_EQ(Cell(i1, "DIS_KURUM_ADI"), "MERKEZ LAB");
    TestHost::Check(v, IDC_LOTI_DIS_GONDERILMIS, false);
    ChooseInstitution("MERKEZ LAB [ML1]");
    v.GetDlgItem(IDC_LOTI_DIS_KURUM)->SetFocus();
    TestHost::Pump();
    TestHost::Type("M");
    CString shown;
    v.GetDlgItemText(IDC_LOTI_DIS_KURUM, shown);
    EXPECT_EQ(shown, "MERKEZ LAB");
    EXPECT_EQ(v.m_nDisKurumId, merkezLab);
    EXPECT_EQ(Search(), (std::vector<int>{i1, i3}));
    host.OnModal(kKurumArama, [](CDialog& d) { TestHost::Press(d, IDCANCEL); });
    v.GetDlgItem(IDC_LOTI_DIS_KURUM)->SetFocus();
    TestHost::Pump();
    TestHost::Type("x");
    v.GetDlgItemText(IDC_LOTI_DIS_KURUM, shown);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(v.m_nDisKurumId, 0);
    EXPECT_EQ(Search().size(), 5u);

    // "none": the same writing, the cells emptied, the cancel message
    mexor_clock::SetClock(COleDateTime(2024, 6, 14, 11, 0, 0));
    host.OnModal(kKurumArama, [](CDialog& d) { TestHost::Press(d, kKurumsuz); });
    Select({i1});
    TestHost::Press(v, IDC_LOTI_DIS_GONDER);
    EXPECT_EQ(host.BoxTexts().back(), "Dış Kuruma Gönderilme İPTAL Edildi");
    EXPECT_EQ(Cell(i1, "DIS_KURUM_ADI"), "");
    EXPECT_EQ(Values("SELECT CONVERT(VARCHAR(10), DIS_KURUM_ID) + '|' + DIS_KURUM_GONDEREN_USERNAME + '|' + "
                     "CONVERT(VARCHAR(20), DIS_KURUMA_GONDERME_TARIHI, 120) FROM LAB_ORNEKLERI_ITEM "
                     "WHERE ORNEKITEMID = " + SqlInt(i1)),
              Strings{"0|ADMIN|2024-06-14 11:00:00"});
    // the totals row stops the walk quietly
    const size_t said = host.BoxTexts().size();
    ChooseInstitution("MERKEZ LAB [ML1]");
    v.m_List.SetItemState(-1, 0, LVIS_SELECTED);
    v.m_List.SetItemState(v.m_List.GetItemCount() - 1, LVIS_SELECTED, LVIS_SELECTED);
    TestHost::Press(v, IDC_LOTI_DIS_GONDER);
    EXPECT_EQ(host.BoxTexts().size(), said);
}

// "H" shows the upward, "L" the downward triangle in column 4; "&Detay" and
// a double click open the file's result dialog on the list, "&Yazdır" in its
// print mode, and the printed row is read again from its sample.
TEST_F(TrackingView, PicturesDetailsAndPrint) {
    CLabOrnekTakipItemView& v = View();
    Search();
    TestHost::Pump();
    auto pixel = [&](int item) {
        CFListCtrl& list = v.m_List;
        const CPoint at = CellPoint(list, RowOf(item), 4);
        return TestHost::PixelAt(list, at.x, at.y);
    };
    EXPECT_EQ(pixel(i3), RGB(255, 0, 0)) << "H: the upward triangle";
    EXPECT_EQ(pixel(i1), RGB(0, 0, 255)) << "L: the downward triangle";
    const COLORREF none = pixel(i2);
    EXPECT_NE(none, RGB(255, 0, 0));
    EXPECT_NE(none, RGB(0, 0, 255));

    // nothing selected: nothing opens
    TestHost::Press(v, IDC_LOTI_DETAY);
    TestHost::Press(v, IDC_LOTI_YAZDIR);
    EXPECT_EQ(host.ModalCount(), 0);
    // The result dialog of the file: what the view handed it, and the
    // patient it shows from that.
    struct Opened {
        int form;
        CString unit, mode;
        int tube;
        CString patient;
        CFListCtrl* list;
    };
    std::vector<Opened> opened;
    auto record = [&](CLabOrnekTakipGenel& d) {
        CString patient;
        for (int r = 0; r < d.m_Info.GetItemCount(); ++r)
            if (d.m_Info.GetItemText(r, 0) == "Adı") patient = d.m_Info.GetItemText(r, 1);
        opened.push_back({d.FORM_ID, d.BIRIM_KOD, d.m_strMod, d.m_nTupId, patient, d.m_pOrnekList});
        if (opened.size() == 1 && getenv("MEXOR_PNG_DIR"))
            TestHost::SavePng(d, CString(getenv("MEXOR_PNG_DIR")) + "/tracking-detail.png");
        TestHost::Press(d, IDCANCEL);
    };
    for (int i = 0; i < 2; ++i) host.OnModal<CLabOrnekTakipGenel>(record);
    Select({i3});
    TestHost::Press(v, IDC_LOTI_DETAY);
    // a double click on a shown cell (the first column's bounds are the whole row's)
    TestHost::DoubleClick(v.m_List, CellPoint(v.m_List, RowOf(i1), v.m_List.FindColumn("HASTA")));
    TestHost::Pump();
    // Printing: the dialog loads, prints the file's approved results on the
    // printer chosen and ends before it is shown.
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    CPrinterDC::Kept().device.Empty();
    host.OnModal(kPrintChoice, [&](CDialog& p) {
        if (CLabOrnekTakipGenel* d = CLabOrnekTakipGenel::s_pOpen)
            opened.push_back({d->FORM_ID, d->BIRIM_KOD, d->m_strMod, d->m_nTupId, "", d->m_pOrnekList});
        auto* printers = static_cast<CComboBox*>(p.GetDlgItem(kPrintChoicePrinter));
        TestHost::Choose(p, kPrintChoicePrinter, printers->FindStringExact(-1, queue.Name()));
        TestHost::Press(p, IDOK);
    });
    Select({i1});
    TestHost::Press(v, IDC_LOTI_YAZDIR);
    ASSERT_EQ(queue.Jobs().size(), 1u);
    ASSERT_EQ(queue.WaitForOutput(), "");
    const std::string pdf = mexor_test::PdfText(queue.OutputFile());
    EXPECT_NE(pdf.find("MEHMET DEMİR"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("GLUKOZ"), std::string::npos) << pdf;
    CPrinterDC::Kept().device.Empty();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].form, s2);
    EXPECT_EQ(opened[0].unit, "012");
    EXPECT_EQ(opened[0].mode, "");
    EXPECT_EQ(opened[0].tube, 0);
    EXPECT_EQ(opened[0].list, &v.m_List);
    EXPECT_EQ(opened[0].patient, "O'Brien");
    EXPECT_EQ(opened[1].form, s1);
    EXPECT_EQ(opened[2].form, s1);
    EXPECT_EQ(opened[2].mode, "YAZDIR");
    EXPECT_EQ(CLabOrnekTakipGenel::s_pOpen, nullptr);
    // read again from its delivered sample: the patient with his number, the
    // sample's colour; the result cells keep their text
    EXPECT_EQ(Cell(i1, "HASTA"), "MEHMET DEMİR [2001]");
    EXPECT_EQ(v.m_List.GetItemColor(RowOf(i1)), 3);
    EXPECT_EQ(Cell(i1, "BULGU"), "2");
    EXPECT_EQ(Cell(i1, "ISYEYENSERVIS"), "DAHİLİYE");
    EXPECT_TRUE(host.BoxTexts().empty());
}

// The pickers: a check list's ticked ids into their edit, the quick
// picker's marked tests into "Test"; "&Temizle" empties the criteria; Esc
// closes the view.
TEST_F(TrackingView, PickersClearAndClose) {
    CLabOrnekTakipItemView& v = View();
    Strings offered;
    host.OnModal(kCheckListForm, [&](CDialog& d) {
        CListCtrl& list = *static_cast<CListCtrl*>(d.GetDlgItem(kCheckListList));
        for (int r = 0; r < list.GetItemCount(); ++r) offered.push_back(list.GetItemText(r, 2));
        CRect cell;
        list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell);
        TestHost::Click(list, cell.CenterPoint());
        TestHost::Press(d, IDOK);
    });
    TestHost::SetText(v, IDC_LOTI_ADI, "MEH");
    TestHost::Press(v, IDC_LOTI_TUP_SEC);
    EXPECT_EQ(offered, (Strings{"MOR KAPAK", "SARI KAPAK"}));
    CString text;
    v.GetDlgItemText(IDC_LOTI_TUP, text);
    EXPECT_EQ(text, "1");
    v.GetDlgItemText(IDC_LOTI_ADI, text);
    EXPECT_EQ(text, "MEH") << "the values were taken first";

    Run("INSERT INTO HIZLI_TETKIKSEC_GRUP (GRUP_ADI) VALUES ('Panel')");
    Run("INSERT INTO HIZLI_TETKIKSEC_ITEM (GRUP_ID, SERVIS_ID, HIZMET_ID, KISA_ADI) VALUES (1, 20, " + SqlInt(ure) +
        ", 'ÜRE'), (1, 20, " + SqlInt(hgb) + ", 'HGB')");
    host.OnModal<CPratikTetkikGruplari>([](CPratikTetkikGruplari& p) {
        TestHost::Press(p, IDC_PRATIK_TUMUNU_SEC);
        TestHost::Press(p, IDOK);
    });
    TestHost::Press(v, IDC_LOTI_TEST_SEC);
    v.GetDlgItemText(IDC_LOTI_TEST, text);
    EXPECT_EQ(text, (std::to_string(hgb) + "," + std::to_string(ure)).c_str()) << "in the picker's order";
    EXPECT_EQ(Search(), std::vector<int>{i2}) << "tube 1, the two tests, MEH...";

    TestHost::SetText(v, IDC_LOTI_FORM_NO, "12");
    TestHost::Press(v, IDC_LOTI_TEMIZLE);
    for (int field : {IDC_LOTI_ADI, IDC_LOTI_TUP, IDC_LOTI_TEST, IDC_LOTI_FORM_NO}) {
        v.GetDlgItemText(field, text);
        EXPECT_EQ(text, "") << field;
    }
    EXPECT_EQ(Search().size(), 5u);
    EXPECT_TRUE(host.BoxTexts().empty());

    ASSERT_EQ(views->Children(), 1u);
    v.m_List.SetFocus();
    TestHost::Pump();
    TestHost::KeyPress(VK_ESCAPE);
    TestHost::Pump();
    EXPECT_EQ(views->Children(), 0u);
    view = nullptr;
}
