// The institutions' bundle screen as the main program opens it (MexorDLL's
// template in the host's frame): the site's bundling rules, each checked in
// BALYA and HASTA_FORM; taking files out; the scan of a file number; the
// filters; two workstations and failing statements, after which every
// bundle counts its own files; the other buttons.
#include "BundleSite.h"
#include "data/FaturaKesBilgi.h"
#include "invoicing/resource.h"
#include "platform/system/Paths.h"
#include <map>

namespace bundle_site {
namespace {
const UINT kErrorWindow = 9000;
const UINT kKurumArama = 134;
const UINT kSozlesmeSecimi = 135;
const int kKurumListe = 1037, kKurumsuzButton = 1039, kSozlesmeListe = 1006;

class BalyaForm : public BundleSite {
protected:
    void SetUp() override {
        BundleSite::SetUp();
        if (HasFatalFailure()) return;
        view = Open(kBalyaTemplate);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        Close(view);
        view = nullptr;
        BundleSite::TearDown();
    }
    // The files added by "Balyaya Ekle", listed and chosen first.
    void Add(std::initializer_list<int> forms) {
        Show(*view);
        Select(*view, forms);
        TestHost::Press(*view, IDC_BLY_BALYAYA_EKLE);
    }
    CView* view = nullptr;
};

// Each case on files of its own: the settings as the site writes them (an
// absent one takes its default), the files added one "Balyaya Ekle" each,
// and the bundles made, the files' bundles and units, or the refusal.
TEST_F(BalyaForm, TheSiteRulesChooseTheBundle) {
    struct Case {
        const char* name;
        std::map<const char*, const char*> settings;
        std::function<std::vector<int>()> files;
        std::vector<CString> bundles;  // BALYA_ID left out: KURUM|SOZLESME|PERSONEL|MAX|SAY|USER
        std::vector<int> bundleOf;     // by file, counted from the case's first new bundle (1); 0 none
        const char* message;
    } cases[] = {
        {"main institution 3 goes to institution 29737", {}, [] { return std::vector<int>{LinedFile("001", kBelediye)}; },
         {"29737|-1|NULL|1000000|1|ADMIN"}, {1}, nullptr},
        {"an institution under an upper one goes to the upper one's bundle", {},
         [] { return std::vector<int>{LinedFile("001", kSube), LinedFile("001", kUst)}; },
         {"10|-1|NULL|1000000|2|ADMIN"}, {1, 1}, nullptr},
        {"two contracts of one institution, one bundle", {},
         [] { return std::vector<int>{LinedFile("001", kUst, 1), LinedFile("001", kUst, 2)}; },
         {"10|-1|NULL|1000000|2|ADMIN"}, {1, 1}, nullptr},
        {"the contract setting empty: each contract its bundle", {{"BALYA_SOZLESME_ID", ""}},
         [] { return std::vector<int>{LinedFile("001", kUst, 1), LinedFile("001", kUst, 2)}; },
         {"10|1|NULL|1000000|1|ADMIN", "10|2|NULL|1000000|1|ADMIN"}, {1, 2}, nullptr},
        {"at most 2: the third file starts a new bundle", {{"BALYA_MAX_FORM", "2"}},
         [] { return std::vector<int>{LinedFile("001", kUst), LinedFile("001", kUst), LinedFile("001", kUst)}; },
         {"10|-1|NULL|2|2|ADMIN", "10|-1|NULL|2|1|ADMIN"}, {1, 1, 2}, nullptr},
        {"the maximum empty: the institution's own", {{"BALYA_MAX_FORM", ""}},
         [] { return std::vector<int>{LinedFile("001", kBelediye)}; }, {"29737|-1|NULL|5|1|ADMIN"}, {1}, nullptr},
        {"the maximum empty and none for the institution", {{"BALYA_MAX_FORM", "  "}},
         [] { return std::vector<int>{LinedFile("001", kUst, 0)}; }, {}, {0},
         "SGK İl Müdürlüğü İçin Maximum Form Sayısı Belirtilmemiş"},
        {"the mapping switched off by an empty setting", {{"BALYA_ESLEME_ANA_KURUM_ID", ""}},
         [] { return std::vector<int>{LinedFile("001", kBelediye)}; }, {"20|-1|NULL|1000000|1|ADMIN"}, {1}, nullptr},
        {"a contract setting that is no number: the file's", {{"BALYA_SOZLESME_ID", "1; DROP TABLE BALYA"}},
         [] { return std::vector<int>{LinedFile("001", kUst, 2)}; }, {"10|2|NULL|1000000|1|ADMIN"}, {1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetBundleSettings();
        for (const auto& s : c.settings) ASSERT_TRUE(CInstallSettings::Set(s.first, s.second));
        Run({"DELETE FROM HASTA_FORM_ITEM", "DELETE FROM HASTA_FORM", "DELETE FROM BALYA"});
        const std::vector<int> files = c.files();
        const size_t boxes = host.BoxTexts().size();
        for (int form : files) Add({form});
        const std::vector<CString> all = host.BoxTexts();
        EXPECT_EQ(std::vector<CString>(all.begin() + (long)boxes, all.end()),
                  c.message ? std::vector<CString>{c.message} : std::vector<CString>{});
        std::vector<CString> made;
        std::vector<int> ids;
        for (const CString& row : Bundles()) {
            ids.push_back(atoi(row.Left(row.Find('|'))));
            made.push_back(row.Mid(row.Find('|') + 1));
        }
        EXPECT_EQ(made, c.bundles);
        std::vector<int> in;
        for (int form : files) {
            const auto at = std::find(ids.begin(), ids.end(), BundleOf(form));
            in.push_back(at == ids.end() ? 0 : (int)(at - ids.begin()) + 1);
            // the row shows its bundle
            EXPECT_EQ(Cell(*view, RowOf(*view, form), 10), SqlInt(BundleOf(form)));
        }
        EXPECT_EQ(in, c.bundleOf);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM HASTA_FORM WHERE BALYA_ID > 0 AND BALYA_TARIH <> '2026-03-10 10:00:00'"), 0);
        ExpectCountsHold();
    }
    EXPECT_TRUE(host.Unexpected().empty());
}

// The doctor of the setting moves from another unit to "042" with his lines,
// and the row names the file by its new key; a file already there stays.
TEST_F(BalyaForm, TheDoctorOfTheSettingMovesToHisUnit) {
    const int moved = File("001", kAli, kUst, 1, kTasinan);
    Line(moved, "001", kMuayene);
    Line(moved, "001", kHemogram, 2, "20", "E");
    const int stays = LinedFile("042", kUst, 1, kTasinan);
    const int other = LinedFile("001", kUst, 1, kDoktor);
    Add({moved, stays, other});
    EXPECT_TRUE(host.BoxTexts().empty());
    const int bundle = BundleOf(moved);
    ASSERT_GT(bundle, 0);
    EXPECT_EQ(mexor_site::Stored(("SELECT FORM_ID, BIRIM_KOD, BALYA_ID FROM HASTA_FORM WHERE FORM_ID IN (" +
                                  SqlInt(moved) + ", " + SqlInt(stays) + ", " + SqlInt(other) + ") ORDER BY FORM_ID")
                                     .GetString(),
                                 {"FORM_ID", "BIRIM_KOD", "BALYA_ID"}),
              (std::vector<CString>{SqlInt(moved) + "|042|" + SqlInt(bundle), SqlInt(stays) + "|042|" + SqlInt(bundle),
                                    SqlInt(other) + "|001|" + SqlInt(bundle)}));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM HASTA_FORM_ITEM WHERE FORM_ID = " + SqlInt(moved) + " AND BIRIM_KOD = '042'"), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM HASTA_FORM_ITEM WHERE BIRIM_KOD = '001' AND FORM_ID = " + SqlInt(moved)), 0);
    const int row = RowOf(*view, moved);
    EXPECT_EQ(Cell(*view, row, 2), "042");
    EXPECT_EQ(Cell(*view, row, 5), "Kuzey ASM");
    // and out again by that key
    Select(*view, {moved});
    TestHost::Press(*view, IDC_BLY_BALYADAN_CIKART);
    EXPECT_EQ(BundleOf(moved), 0);
    EXPECT_EQ(Cell(*view, row, 10), "0");
    ExpectCountsHold();
}

// Out of a bundle: the count goes down, the file keeps its bundling time,
// the last file deletes the bundle; a file of an invoiced bundle stays.
TEST_F(BalyaForm, TakingOutCountsDownAndTheLastFileDeletesTheBundle) {
    const int a = LinedFile("001", kUst), b = LinedFile("001", kUst), c = LinedFile("001", kBelediye);
    Add({a, b, c});
    const int bundle = BundleOf(a);
    ASSERT_EQ(Bundles(("BALYA_ID = " + SqlInt(bundle)).GetString()).size(), 1u);
    Select(*view, {a});
    TestHost::Press(*view, IDC_BLY_BALYADAN_CIKART);
    EXPECT_EQ(Int("SELECT FORM_SAY FROM BALYA WHERE BALYA_ID = " + SqlInt(bundle)), 1);
    EXPECT_EQ(mexor_site::Stored(("SELECT BALYA_ID, BALYA_TARIH FROM HASTA_FORM WHERE FORM_ID = " + SqlInt(a)).GetString(),
                                 {"BALYA_ID", "BALYA_TARIH"}),
              (std::vector<CString>{"0|2026-03-10 10:00:00"}));
    EXPECT_EQ(Cell(*view, RowOf(*view, a), 10), "0");
    Select(*view, {b});
    TestHost::Press(*view, IDC_BLY_BALYADAN_CIKART);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM BALYA WHERE BALYA_ID = " + SqlInt(bundle)), 0);
    EXPECT_EQ(BundleOf(b), 0);
    // an invoiced bundle keeps its files, also when the list has not seen the invoice yet
    const int invoiced = BundleOf(c);
    Run({("UPDATE BALYA SET FATURA_ID = 77 WHERE BALYA_ID = " + SqlInt(invoiced)).GetString()});
    Select(*view, {c});
    TestHost::Press(*view, IDC_BLY_BALYADAN_CIKART);
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Faturası Kesilmiş"}));
    EXPECT_EQ(BundleOf(c), invoiced);
    EXPECT_EQ(Cell(*view, RowOf(*view, c), 11), "77");
    TestHost::Press(*view, IDC_BLY_BALYADAN_CIKART);
    EXPECT_EQ(host.BoxTexts().size(), 2u);
    EXPECT_EQ(BundleOf(c), invoiced);
    ExpectCountsHold();
}

// "Kontrol Et": the number read as the file id and the unit, the file's row
// at the top and the only one selected, "Form No:" ready for the next scan;
// what is refused, and the bundling in "Balya Oluştur".
TEST_F(BalyaForm, AScanPutsTheFileAtTheTopAndMayBundleIt) {
    const int a = LinedFile("042", kUst), b = LinedFile("001", kUst), invoiced = LinedFile("001", kUst);
    Add({invoiced});
    Run({("UPDATE BALYA SET FATURA_ID = 5 WHERE BALYA_ID = " + SqlInt(BundleOf(invoiced))).GetString()});
    Show(*view);
    ASSERT_EQ(List(*view).GetItemCount(), 3);
    host.BoxTexts();
    struct Case {
        CString number;
        const char* message;  // null: none
        std::vector<int> top;  // the first rows afterwards
        int rows;
    } cases[] = {
        {Key(a, "042"), nullptr, {a}, 3},
        {Key(a, "042"), nullptr, {a}, 3},  // the same file again: still one row, at the top
        {Key(b, "001"), nullptr, {b, a}, 3},
        {"42", "Hatalı Form Numarası", {b, a}, 3},
        {Key(a, "001"), "Form Bulunamadı", {b, a}, 3},
        {"9999999999", "Lütfen bir tamsayı girin.", {b, a}, 3},
        {"Dosya", "Lütfen bir tamsayı girin.", {b, a}, 3},
        {"-5", nullptr, {b, a}, 3},
        {"0", nullptr, {b, a}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.GetString());
        const size_t before = host.BoxTexts().size();
        Scan(*view, c.number);
        const std::vector<CString> all = host.BoxTexts();
        EXPECT_EQ(std::vector<CString>(all.begin() + (long)before, all.end()),
                  c.message ? std::vector<CString>{c.message} : std::vector<CString>{});
        const std::vector<int> forms = Forms(*view);
        EXPECT_EQ(std::vector<int>(forms.begin(), forms.begin() + (long)c.top.size()), c.top);
        EXPECT_EQ((int)forms.size(), c.rows);
        if (!c.message && c.number.GetLength() > 3) {
            EXPECT_EQ(SelectedForms(*view), std::vector<int>{c.top[0]});
            EXPECT_EQ(Text(*view, IDC_BLY_SATIR_SAYISI), "Toplam = 3");
        }
    }
    EXPECT_EQ(BundleOf(a), 0);
    // "Balya Oluştur", by Enter in "Form No:": the file goes into the bundle
    TestHost::Check(*view, IDC_BLY_BALYA_OLUSTUR, true);
    TestHost::SetText(*view, IDC_BLY_FORM_NO, Key(a, "042"));
    view->GetDlgItem(IDC_BLY_FORM_NO)->SetFocus();
    TestHost::KeyPress(VK_RETURN);
    EXPECT_GT(BundleOf(a), 0);
    EXPECT_EQ(Cell(*view, 0, 10), SqlInt(BundleOf(a)));
    // an invoiced file is named and its row goes
    const size_t before = host.BoxTexts().size();
    Scan(*view, Key(invoiced, "001"));
    EXPECT_EQ(host.BoxTexts().size(), before + 1);
    EXPECT_EQ(host.BoxTexts().back(), "Faturası Kesilmiş");
    EXPECT_EQ(RowOf(*view, invoiced), -1);
    EXPECT_EQ(Text(*view, IDC_BLY_SATIR_SAYISI), "Toplam = 2");
    ExpectCountsHold();
}

// The filters, each case from the screen as it opens: the files listed, in
// the bundles' order.
TEST_F(BalyaForm, TheFiltersPickTheFiles) {
    // f1 bundled (by ADMIN), f2 invoiced (by O'Neil[%_), f3 open, f4 dental of 11, f5 of main institution 0,
    // f6 examination only and given, f7 two lines, f8 cancelled lines only, f9 uninsured
    const int f1 = LinedFile("001", kUst), f2 = LinedFile("042", kSube, 2, kDoktor);
    const int f3 = File("001", kAyse, kBelediye, 1, 0, "2026-03-01 23:59:59");
    Line(f3, "001", kHemogram, 1, "20");
    const int f4 = LinedFile("001", kBaskanlik, 0, 0, kDisMuayene);
    const int f5 = File("001", kAli, kKurumsuz);
    Line(f5, "001", kMuayene, 1, "10", "H", 0);  // not given
    const int f6 = File("001", kAli, kBaskanlik, 0);
    Line(f6, "001", kMuayene, 1, "10", "H", 1);
    Line(f6, "001", kHemogram, 1, "20", "E");
    const int f7 = File("001", kAli, kBaskanlik, 0);
    Line(f7, "001", kMuayene);
    Line(f7, "001", kHemogram);
    const int f8 = File("001", kAli, kUst);
    Line(f8, "001", kMuayene, 1, "10", "E");
    const int f9 = LinedFile("001", 0, 0);
    Add({f1});
    m_session.UserName = "AYSE";
    Add({f2});
    m_session.UserName = "ADMIN";
    const int b2 = BundleOf(f2);
    Run({("UPDATE BALYA SET FATURA_ID = 9, USERNAME = 'O''Neil[%_', TARIH = '2026-02-27 12:00:00' WHERE BALYA_ID = " +
          SqlInt(b2)).GetString()});
    const int b1 = BundleOf(f1);
    (void)f8;
    struct Case {
        const char* name;
        std::function<void()> set;
        std::vector<int> listed;
    } cases[] = {
        {"none", [] {}, {f3, f4, f5, f6, f7, f1, f2}},
        {"in a bundle", [&] { TestHost::Check(*view, IDC_BLY_BALYALI, true); }, {f1, f2}},
        {"not in a bundle", [&] { TestHost::Check(*view, IDC_BLY_BALYASIZ, true); }, {f3, f4, f5, f6, f7}},
        {"both bundle boxes",
         [&] {
             TestHost::Check(*view, IDC_BLY_BALYALI, true);
             TestHost::Check(*view, IDC_BLY_BALYASIZ, true);
         },
         {f3, f4, f5, f6, f7, f1, f2}},
        {"invoiced", [&] { TestHost::Check(*view, IDC_BLY_FATURALI, true); }, {f2}},
        {"not invoiced", [&] { TestHost::Check(*view, IDC_BLY_FATURASIZ, true); }, {f3, f4, f5, f6, f7, f1}},
        {"both invoice boxes",
         [&] {
             TestHost::Check(*view, IDC_BLY_FATURALI, true);
             TestHost::Check(*view, IDC_BLY_FATURASIZ, true);
         },
         {f3, f4, f5, f6, f7, f1, f2}},
        {"the bundle number, whatever else", [&] {
             TestHost::SetText(*view, IDC_BLY_BALYA_NO, SqlInt(b1));
             TestHost::Check(*view, IDC_BLY_FATURALI, true);
             TestHost::Check(*view, IDC_BLY_FORM_TARIH_KONTROL, true);
         }, {f1}},
        {"the invoice number, whatever else", [&] {
             TestHost::SetText(*view, IDC_BLY_FATURA_NO, "9");
             TestHost::Check(*view, IDC_BLY_BALYASIZ, true);
         }, {f2}},
        {"the user, a name of quotes and patterns", [&] { ChooseText(*view, IDC_BLY_KULLANICI, "O'Neil[%_"); }, {f2}},
        {"the doctor", [&] { ChooseText(*view, IDC_BLY_DOKTOR, "Veli Yılmaz"); }, {f2}},
        {"the health centre", [&] { ChooseText(*view, IDC_BLY_SAGLIK_OCAGI, "Kuzey ASM"); }, {f2}},
        {"the main institution", [&] { ChooseText(*view, IDC_BLY_ANA_KURUM, "SGK"); }, {f1, f2}},
        {"the file dates: the last day whole", [&] {
             TestHost::Check(*view, IDC_BLY_FORM_TARIH_KONTROL, true);
             auto* to = static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_BLY_FORM_TARIH2));
             auto* from = static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_BLY_FORM_TARIH1));
             from->SetTime(COleDateTime(2026, 2, 1, 0, 0, 0));
             to->SetTime(COleDateTime(2026, 3, 1, 0, 0, 0));
         }, {f3}},
        {"the bundle dates", [&] {
             TestHost::Check(*view, IDC_BLY_BALYA_TARIH_KONTROL, true);
             auto* from = static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_BLY_BALYA_TARIH1));
             from->SetTime(COleDateTime(2026, 2, 27, 0, 0, 0));
             auto* to = static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_BLY_BALYA_TARIH2));
             to->SetTime(COleDateTime(2026, 2, 27, 0, 0, 0));
         }, {f2}},
        {"the dental contract of main institution 11", [&] { ChooseText(*view, IDC_BLY_SOZLESME, "SGK BAŞKANLIĞI DİŞ"); },
         {f4}},
        {"a contract the filter does not know: main institution 0",
         [&] { ChooseText(*view, IDC_BLY_SOZLESME, "BİLİNMEYEN SÖZLEŞME"); }, {f5}},
        {"the examination alone, given", [&] { TestHost::Check(*view, IDC_BLY_SADECE_MUAYENE, true); },
         {f4, f6, f1, f2}},
        {"the examination and more", [&] { TestHost::Check(*view, IDC_BLY_MUAYENE_VE_DIGER, true); }, {f7}},
        {"without social security", [&] { TestHost::Check(*view, IDC_BLY_SOSYAL_GUVENCESIZ, true); }, {f9}},
        {"at most 2 rows", [&] { TestHost::SetText(*view, IDC_BLY_TOPLAM_SATIR, "2"); }, {f3, f4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Close(view);
        view = Open(kBalyaTemplate);
        ASSERT_NE(view, nullptr);
        c.set();
        Show(*view);
        std::vector<int> listed = Forms(*view);
        EXPECT_EQ(listed, c.listed);
        CString count;
        count.Format("Toplam = %d", (int)c.listed.size());
        EXPECT_EQ(Text(*view, IDC_BLY_SATIR_SAYISI), count);
    }
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.Unexpected().empty());
    // the contracts offered: those not cancelled
    auto* contracts = static_cast<CComboBox*>(view->GetDlgItem(IDC_BLY_SOZLESME));
    EXPECT_EQ(contracts->FindStringExact(-1, "İPTAL EDİLMİŞ"), -1);
}

// What the list shows of a file: the institution's name, the money total of
// the listed files, the dates' defaults and the pickers' boxes; the picture.
TEST_F(BalyaForm, TheListShowsTheFilesAndTheirTotal) {
    const int a = File("001", kAyse, kBelediye, 0);
    Line(a, "001", kMuayene, 1, "1234.5");
    Line(a, "001", kHemogram, 1, "10");
    LinedFile("042", kSube, 2, kDoktor);
    Show(*view);
    ASSERT_EQ(List(*view).GetItemCount(), 2);
    const int row = RowOf(*view, a);
    EXPECT_EQ(Cell(*view, row, 8), "O'Neil %50 [Belediye]");
    EXPECT_EQ(Cell(*view, row, 9), "Ayşe Demir");
    EXPECT_EQ(Cell(*view, row, 5), "Merkez ASM");
    EXPECT_EQ(Cell(*view, row, 7), "PR-502");
    EXPECT_EQ(Cell(*view, row, 17), "1.244,50");
    EXPECT_EQ(Cell(*view, 1 - row, 8), "Emekli");  // the contract's name before the institution's
    EXPECT_EQ(Text(*view, IDC_BLY_SATIR_SAYISI), "Toplam = 2");
    EXPECT_EQ(Text(*view, IDC_BLY_TOPLAM), "1.254,50");
    COleDateTime from, to;
    static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_BLY_FORM_TARIH1))->GetTime(from);
    static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_BLY_FORM_TARIH2))->GetTime(to);
    EXPECT_EQ(from.Format("%d.%m.%Y"), "09.03.2026");
    EXPECT_EQ(to.Format("%d.%m.%Y"), "11.03.2026");
    EXPECT_FALSE(view->GetDlgItem(IDC_BLY_FORM_TARIH1)->IsWindowEnabled());
    EXPECT_FALSE(view->GetDlgItem(IDC_BLY_BALYA_TARIH2)->IsWindowEnabled());
    TestHost::Check(*view, IDC_BLY_BALYA_TARIH_KONTROL, true);
    EXPECT_TRUE(view->GetDlgItem(IDC_BLY_BALYA_TARIH2)->IsWindowEnabled());
    EXPECT_FALSE(view->GetDlgItem(IDC_BLY_FORM_TARIH2)->IsWindowEnabled());
    EXPECT_EQ(view->IsDlgButtonChecked(IDC_BLY_SADECE_KONTROL), (UINT)BST_CHECKED);
    Select(*view, {a});
    main->MoveWindow(0, 0, 1010, 720);
    TestHost::Pump();
    EXPECT_TRUE(TestHost::SavePng(*main, mexor_paths::ProgramFolder() + "/BalyaFormView.png"));
}

// Two workstations list the same file: the second one's stale row adds it
// nowhere. A failing count, or move, leaves the file out of every bundle
// and no bundle made; "Balyaya Eklenmiş" of a row that shows its bundle.
TEST_F(BalyaForm, TwoWorkstationsAndFailingStatementsLeaveOneBundlePerFile) {
    const int a = LinedFile("001", kUst);
    CView* other = Open(kBalyaTemplate);
    ASSERT_NE(other, nullptr);
    Show(*other);
    Add({a});
    const int bundle = BundleOf(a);
    ASSERT_GT(bundle, 0);
    for (const char* user : {"ADMIN", "AYSE"}) {
        SCOPED_TRACE(user);
        m_session.UserName = user;
        Select(*other, {a});
        TestHost::Press(*other, IDC_BLY_BALYAYA_EKLE);
        EXPECT_EQ(host.BoxTexts().back(), "Balyaya Eklenmiş");
    }
    m_session.UserName = "ADMIN";
    EXPECT_EQ(Bundles(), (std::vector<CString>{SqlInt(bundle) + "|10|-1|NULL|1000000|1|ADMIN"}));
    EXPECT_EQ(BundleOf(a), bundle);
    // the row that shows its bundle is refused before anything runs
    const size_t said = host.BoxTexts().size();
    Select(*view, {a});
    TestHost::Press(*view, IDC_BLY_BALYAYA_EKLE);
    EXPECT_EQ(host.BoxTexts().size(), said + 1);
    Close(other);

    // failing statements: the count, the file's bundle, the doctor's move
    const int b = LinedFile("001", kUst), moved = LinedFile("001", kUst, 1, kTasinan);
    struct Refusal {
        const char* name;
        const char* trigger;
        int form;
    } refusals[] = {
        {"the count", "BEFORE UPDATE OF FORM_SAY ON BALYA", b},
        {"a new bundle's count", "BEFORE UPDATE OF FORM_SAY ON BALYA", b},
        {"the file", "BEFORE UPDATE OF BALYA_ID ON HASTA_FORM", b},
        {"the move of the lines", "BEFORE UPDATE OF BIRIM_KOD ON HASTA_FORM_ITEM", moved},
    };
    Show(*view);
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        if (std::string(r.name) == "a new bundle's count")
            Run({("UPDATE BALYA SET MAX_FORM = 1 WHERE BALYA_ID = " + SqlInt(bundle)).GetString()});
        const std::string before = Tools::AllTables();
        Tools::Raw(std::string("CREATE TRIGGER MX_REFUSE ") + r.trigger +
                           " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        bool errorShown = false;
        host.OnModal(kErrorWindow, [&](CDialog& e) {
            errorShown = true;
            e.EndDialog(IDOK);
        });
        Select(*view, {r.form});
        TestHost::Press(*view, IDC_BLY_BALYAYA_EKLE);
        Tools::Raw("DROP TRIGGER MX_REFUSE");
        EXPECT_TRUE(errorShown);
        EXPECT_EQ(Tools::Changes(before, Tools::AllTables()), "");
        EXPECT_EQ(Cell(*view, RowOf(*view, r.form), 10), "0");
    }
    // and then each goes in
    Select(*view, {b, moved});
    TestHost::Press(*view, IDC_BLY_BALYAYA_EKLE);
    EXPECT_GT(BundleOf(b), 0);
    EXPECT_GT(BundleOf(moved), 0);
    ExpectCountsHold();
}

// "Kurum Değiştir": the chosen institution and contract, the provision
// emptied, the row read again; a bundled file keeps its own (also when
// only the database knows it is bundled); cancelled, nothing.
TEST_F(BalyaForm, AnotherInstitutionForTheChosenFiles) {
    const int a = LinedFile("001", kBelediye, 1), bundled = LinedFile("001", kBelediye), late = LinedFile("001", kBelediye);
    Add({bundled});
    Show(*view);
    Run({("UPDATE HASTA_FORM SET BALYA_ID = " + SqlInt(BundleOf(bundled)) + " WHERE FORM_ID = " + SqlInt(late))
             .GetString(),
         ("UPDATE BALYA SET FORM_SAY = 2 WHERE BALYA_ID = " + SqlInt(BundleOf(bundled))).GetString()});
    // cancelled: nothing
    host.OnModal(kKurumArama, [](CDialog& d) { TestHost::Press(d, IDCANCEL); });
    Select(*view, {a});
    TestHost::Press(*view, IDC_BLY_KURUM_DEGISTIR);
    EXPECT_EQ(Int("SELECT KURUM_ID FROM HASTA_FORM WHERE FORM_ID = " + SqlInt(a)), (int)kBelediye);
    host.OnModal(kKurumArama, [](CDialog& d) {
        auto* list = static_cast<CComboBox*>(d.GetDlgItem(kKurumListe));
        TestHost::Choose(d, kKurumListe, list->FindString(-1, "SGK İl Müdürlüğü"));
        TestHost::Press(d, IDOK);
    });
    host.OnModal(kSozlesmeSecimi, [](CDialog& d) {
        mexor_site::SelectRow(d, kSozlesmeListe, 1);  // "Emekli", after "Çalışan"
        TestHost::Press(d, IDOK);
    });
    Select(*view, {a, bundled, late});
    TestHost::Press(*view, IDC_BLY_KURUM_DEGISTIR);
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Balyaya Eklenmiş Devam Edemezsiniz",
                                                    "Balyaya Eklenmiş Devam Edemezsiniz"}));
    EXPECT_EQ(mexor_site::Stored(("SELECT KURUM_ID, SOZLESME_ID, PROVIZYON_NO FROM HASTA_FORM WHERE FORM_ID IN (" +
                                  SqlInt(a) + ", " + SqlInt(bundled) + ", " + SqlInt(late) + ") ORDER BY FORM_ID")
                                     .GetString(),
                                 {"KURUM_ID", "SOZLESME_ID", "PROVIZYON_NO"}),
              (std::vector<CString>{"10|2|", "20|1|PR-501", "20|1|PR-501"}));
    const int row = RowOf(*view, a);
    EXPECT_EQ(Cell(*view, row, 8), "Emekli");
    EXPECT_EQ(Cell(*view, row, 7), "");
    EXPECT_TRUE(SelectedForms(*view).empty());
    EXPECT_TRUE(host.Unexpected().empty());
    // Kurumsuz: the file has no institution now
    host.OnModal(kKurumArama, [](CDialog& d) { TestHost::Press(d, kKurumsuzButton); });
    Select(*view, {a});
    TestHost::Press(*view, IDC_BLY_KURUM_DEGISTIR);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM HASTA_FORM WHERE KURUM_ID = 0 AND SOZLESME_ID = 0 AND FORM_ID = " + SqlInt(a)),
              1);
}

// "Fiyat Düzenle" prices every live line of each chosen file again, for
// its institution, all or none; an invoiced file ends the run.
TEST_F(BalyaForm, PricesAgainEveryLineOrNone) {
    const int a = File("001", kAli, kUst), b = File("001", kAli, kUst), invoiced = LinedFile("001", kUst);
    const int later = File("001", kAli, kBelediye);
    Line(a, "001", kMuayene, 1, "1");
    Line(a, "001", kHemogram, 2, "1", "H", 1, kLaboratuar);
    Line(b, "001", kMuayene, 1, "1");
    Line(b, "001", kHemogram, 1, "1", "H", 1, kLaboratuar);
    Line(later, "001", kMuayene, 1, "1");
    Add({invoiced});
    Add({later});
    Run({("UPDATE BALYA SET FATURA_ID = 3 WHERE BALYA_ID = " + SqlInt(BundleOf(invoiced))).GetString()});
    Show(*view);
    auto amounts = [](int form) {
        return mexor_site::Stored(("SELECT KURUM_TUTAR = CONVERT(VARCHAR(30), KURUM_TUTAR) FROM HASTA_FORM_ITEM "
                                   "WHERE FORM_ID = " + SqlInt(form) + " ORDER BY ITEM_ID").GetString(),
                                  {"KURUM_TUTAR"});
    };
    // the second line's update fails: the first keeps its old amount
    Tools::Raw("CREATE TRIGGER MX_REFUSE BEFORE UPDATE OF KURUM_TUTAR ON HASTA_FORM_ITEM "
                       "WHEN NEW.HIZMET_ID = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    host.OnModal(kErrorWindow, [](CDialog& e) { e.EndDialog(IDOK); });
    Select(*view, {b, a});
    TestHost::Press(*view, IDC_BLY_FIYAT_DUZENLE);
    Tools::Raw("DROP TRIGGER MX_REFUSE");
    EXPECT_EQ(amounts(a), (std::vector<CString>{"1.00", "1.00"}));
    EXPECT_EQ(amounts(b), (std::vector<CString>{"1.00", "1.00"}));
    // in the list's order: the files before the invoiced one, then the end
    Select(*view, {later, invoiced, b, a});
    TestHost::Press(*view, IDC_BLY_FIYAT_DUZENLE);
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Fatura Eklenmiş Devam Edemezsiniz"}));
    EXPECT_EQ(amounts(a), (std::vector<CString>{"10.00", "40.00"}));
    EXPECT_EQ(amounts(b), (std::vector<CString>{"10.00", "20.00"}));
    EXPECT_EQ(amounts(later), (std::vector<CString>{"1.00"}));
    EXPECT_EQ(Cell(*view, RowOf(*view, a), 17), "50,00");
}

// The invoice of a bundle and its detail, opened on the first selected row;
// an invoice cancelled in its dialog shows as gone on every row of its
// bundle. The patient and the file's detail.
TEST_F(BalyaForm, TheInvoiceThePatientAndTheFileOfTheFirstRow) {
    const int loose = LinedFile("001", kUst), a = LinedFile("001", kUst), b = LinedFile("001", kUst);
    Add({a, b});
    const int bundle = BundleOf(a);
    struct Opened {
        bool shown = false;
        CString balyaNo, faturaNo;
    } opened;
    auto expectInvoice = [&](std::function<void(CDialog&)> work = nullptr) {
        opened = Opened();
        host.OnModal(IDD_FATURA, [&, work](CDialog& d) {
            opened.shown = true;
            d.GetDlgItemText(IDC_FAT_BALYA_NO, opened.balyaNo);
            d.GetDlgItemText(IDC_FAT_FATURA_NO, opened.faturaNo);
            if (work) work(d);
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
    };
    struct Case {
        int form;
        int button;
        const char* message;
    } refusals[] = {
        {loose, IDC_BLY_FATURA_OLUSTUR, "Balya Oluşturulmamış"},
        {loose, IDC_BLY_FATURA_DETAY, "Balya Oluşturulmamış"},
        {a, IDC_BLY_FATURA_DETAY, "Faturası Zaten Oluşturulmamış"},
    };
    for (const Case& c : refusals) {
        Select(*view, {c.form});
        TestHost::Press(*view, c.button);
        EXPECT_EQ(host.BoxTexts().back(), c.message);
    }
    EXPECT_EQ(host.ModalCount(), 0);
    // the bundle's invoice, saved in the dialog
    expectInvoice([](CDialog& d) {
        auto* office = static_cast<CComboBox*>(d.GetDlgItem(IDC_FAT_MUDURLUK));
        TestHost::Choose(d, IDC_FAT_MUDURLUK, office->FindStringExact(-1, "Döner Sermaye Müdürlüğü"));
        TestHost::Press(d, IDOK);
    });
    Select(*view, {b, a});
    TestHost::Press(*view, IDC_BLY_FATURA_OLUSTUR);
    ASSERT_TRUE(opened.shown);
    EXPECT_EQ(opened.balyaNo, SqlInt(bundle));
    const int invoice = Int("SELECT FATURA_ID FROM BALYA WHERE BALYA_ID = " + SqlInt(bundle));
    ASSERT_GT(invoice, 0);
    EXPECT_EQ(Cell(*view, RowOf(*view, a), 11), "0");  // not read again
    Show(*view);
    Select(*view, {a});
    TestHost::Press(*view, IDC_BLY_FATURA_OLUSTUR);
    EXPECT_EQ(host.BoxTexts().back(), "Faturası Zaten Oluşturulmuş");
    // its detail, and the cancel there
    expectInvoice([&](CDialog& d) {
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_FAT_IPTAL);
    });
    Select(*view, {b});
    TestHost::Press(*view, IDC_BLY_FATURA_DETAY);
    ASSERT_TRUE(opened.shown);
    EXPECT_EQ(opened.faturaNo, SqlInt(invoice));
    EXPECT_EQ(Cell(*view, RowOf(*view, a), 11), "0");
    EXPECT_EQ(Cell(*view, RowOf(*view, b), 11), "0");
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA"), 0);

    // the patient of the first selected row, and its file's lines
    CString patient;
    host.OnModal(130, [&](CDialog& d) {
        d.GetDlgItemText(1007, patient);
        TestHost::Press(d, IDCANCEL);
    });
    Select(*view, {a});
    TestHost::Press(*view, IDC_BLY_HASTA_BILGISI);
    EXPECT_EQ(patient, "501");
    int lines = -1;
    host.OnModal(IDD_FORM_DETAY, [&](CDialog& d) {
        lines = static_cast<CListCtrl*>(d.GetDlgItem(IDC_FRD_LISTE))->GetItemCount();
        TestHost::Press(d, IDCANCEL);
    });
    TestHost::Press(*view, IDC_BLY_FORM_DETAY);
    EXPECT_EQ(lines, 1);
    // "Temizle" takes rows off the list only; "Provizyon Al" does nothing
    Select(*view, {a, loose});
    TestHost::Press(*view, IDC_BLY_TEMIZLE);
    EXPECT_EQ(Forms(*view), std::vector<int>{b});
    TestHost::Press(*view, IDC_BLY_PROVIZYON_AL);
    EXPECT_EQ(BundleOf(a), bundle);
    EXPECT_TRUE(host.Unexpected().empty());
}

// Typing in "Kurum" opens the institution choice: its choice filters the
// files, a cancel empties the field; the screen's own writing opens nothing.
TEST_F(BalyaForm, TheInstitutionFieldAsksForTheInstitution) {
    const int mine = LinedFile("001", kUst);
    LinedFile("001", kBelediye);
    int asked = 0;
    host.OnModal(kKurumArama, [&](CDialog& d) {
        ++asked;
        TestHost::Press(d, IDCANCEL);
    });
    TestHost::SetText(*view, IDC_BLY_KURUM, "O'");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Text(*view, IDC_BLY_KURUM), "");
    host.OnModal(kKurumArama, [&](CDialog& d) {
        ++asked;
        auto* list = static_cast<CComboBox*>(d.GetDlgItem(kKurumListe));
        TestHost::Choose(d, kKurumListe, list->FindString(-1, "SGK İl Müdürlüğü"));
        TestHost::Press(d, IDOK);
    });
    host.OnModal(kSozlesmeSecimi, [](CDialog& d) {
        mexor_site::SelectRow(d, kSozlesmeListe, 0);
        TestHost::Press(d, IDOK);
    });
    TestHost::SetText(*view, IDC_BLY_KURUM, "[%'");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Text(*view, IDC_BLY_KURUM), "SGK İl Müdürlüğü");
    Show(*view);
    EXPECT_EQ(Forms(*view), std::vector<int>{mine});
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.Unexpected().empty());
}
}  // namespace
}  // namespace bundle_site
