// The doctors' bundle screen as the main program opens it: each doctor's
// one bundle without invoice, whoever adds to it; the list at the doctors'
// prices without the left-out service; the doctor's invoice; the
// institution change that prices the file again.
#include "BundleSite.h"
#include "platform/system/Paths.h"

namespace bundle_site {
namespace {
const UINT kDoctorErrorWindow = 9000;
const UINT kDoctorKurumArama = 134, kDoctorSozlesmeSecimi = 135;
const int kDoctorKurumListe = 1037, kDoctorSozlesmeListe = 1006;

class DoktorBalya : public BundleSite {
protected:
    void SetUp() override {
        BundleSite::SetUp();
        if (HasFatalFailure()) return;
        view = Open(kDoktorBalyaTemplate);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        Close(view);
        view = nullptr;
        BundleSite::TearDown();
    }
    void Add(std::initializer_list<int> forms) {
        Show(*view);
        Select(*view, forms);
        TestHost::Press(*view, IDC_BLY_BALYAYA_EKLE);
    }
    CView* view = nullptr;
};

// Two users fill the doctor's one bundle; a bundled row is passed over
// without a word, an invoiced one is refused; once the bundle is invoiced
// the doctor's next file starts a new one; no setting of the institutions'
// bundles applies.
TEST_F(DoktorBalya, EachDoctorHasOneOpenBundleWhoeverAdds) {
    ASSERT_TRUE(CInstallSettings::Set("BALYA_MAX_FORM", "1"));
    const int a = LinedFile("001", kUst, 1, kDoktor), b = LinedFile("001", kBelediye, 2, kDoktor);
    const int moved = LinedFile("001", kUst, 1, kTasinan);
    Add({a});
    m_session.UserName = "AYSE";
    Add({b, a});
    Add({moved});
    m_session.UserName = "ADMIN";
    EXPECT_TRUE(host.BoxTexts().empty());
    const int bundle = BundleOf(a);
    ASSERT_GT(bundle, 0);
    EXPECT_EQ(BundleOf(b), bundle);
    EXPECT_EQ(Bundles(), (std::vector<CString>{SqlInt(bundle) + "|0|0|71|0|2|ADMIN",
                                               SqlInt(BundleOf(moved)) + "|0|0|274000|0|1|AYSE"}));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM HASTA_FORM WHERE BIRIM_KOD = '001' AND FORM_ID = " + SqlInt(moved)), 1);
    EXPECT_EQ(Cell(*view, RowOf(*view, b), 10), SqlInt(bundle));
    // invoiced: the next file of the doctor starts a new bundle, by a scan
    Run({("UPDATE BALYA SET FATURA_ID = 12 WHERE BALYA_ID = " + SqlInt(bundle)).GetString()});
    const int c = LinedFile("042", kUst, 1, kDoktor);
    TestHost::Check(*view, IDC_BLY_BALYA_OLUSTUR, true);
    Scan(*view, Key(c, "042"));
    EXPECT_GT(BundleOf(c), BundleOf(moved));
    EXPECT_EQ(Bundles(("BALYA_ID = " + SqlInt(BundleOf(c))).GetString()),
              (std::vector<CString>{SqlInt(BundleOf(c)) + "|0|0|71|0|1|ADMIN"}));
    Show(*view);
    Select(*view, {a});
    TestHost::Press(*view, IDC_BLY_BALYAYA_EKLE);
    EXPECT_TRUE(host.BoxTexts().empty());  // in a bundle: nothing said
    EXPECT_EQ(BundleOf(a), bundle);
    // bundled since the list was read: passed over as quietly, nothing counted
    const int open = BundleOf(c), stale = LinedFile("001", kUst, 1, kDoktor);
    Show(*view);
    Run({("UPDATE HASTA_FORM SET BALYA_ID = " + SqlInt(open) + " WHERE FORM_ID = " + SqlInt(stale)).GetString(),
         ("UPDATE BALYA SET FORM_SAY = 2 WHERE BALYA_ID = " + SqlInt(open)).GetString()});
    Select(*view, {stale});
    TestHost::Press(*view, IDC_BLY_BALYAYA_EKLE);
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_EQ(BundleOf(stale), open);
    ExpectCountsHold();
    // taking out of the invoiced bundle is refused
    Select(*view, {b});
    TestHost::Press(*view, IDC_BLY_BALYADAN_CIKART);
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Faturası Kesilmiş"}));
    EXPECT_EQ(BundleOf(b), bundle);
    EXPECT_TRUE(host.Unexpected().empty());
}

// The doctor's files with their total at the doctors' prices (main
// institution 2) less the left-out service, which alone does not make a file
// listable; the setting left empty leaves nothing out.
TEST_F(DoktorBalya, TheListTotalsAtTheDoctorsPricesWithoutTheLeftOutService) {
    const int priced = File("001", kAyse, kUst, 1, kDoktor);
    Line(priced, "001", kMuayene, 2, "1");
    Line(priced, "001", kHemogram, 1, "1", "H", 1, kLaboratuar);
    Line(priced, "001", kHaric, 3, "1");
    const int onlyLeftOut = File("001", kAli, kUst, 1, kDoktor);
    Line(onlyLeftOut, "001", kHaric, 1, "1");
    Line(onlyLeftOut, "001", kMuayene, 1, "1", "E");
    File("001", kAli, kUst, 1, 0);  // no doctor
    Show(*view);
    EXPECT_EQ(Forms(*view), std::vector<int>{priced});
    EXPECT_EQ(List(*view).GetHeaderCtrl()->GetItemCount(), 14);
    EXPECT_EQ(Cell(*view, 0, 8), "Veli Yılmaz");
    EXPECT_EQ(Cell(*view, 0, 9), "Ayşe Demir");
    EXPECT_EQ(Cell(*view, 0, 12), "32,50");
    EXPECT_EQ(Text(*view, IDC_BLY_TOPLAM), "32,50");
    EXPECT_TRUE(view->GetDlgItem(IDC_BLY_FORM_TARIH1)->IsWindowEnabled());
    EXPECT_FALSE(view->GetDlgItem(IDC_BLY_BALYA_TARIH1)->IsWindowEnabled());
    EXPECT_EQ(view->GetDlgItem(IDC_BLY_ANA_KURUM), nullptr);
    main->MoveWindow(0, 0, 1010, 720);
    TestHost::Pump();
    EXPECT_TRUE(TestHost::SavePng(*main, mexor_paths::ProgramFolder() + "/BalyaFormDoktorView.png"));
    ASSERT_TRUE(CInstallSettings::Set("DOKTOR_BALYA_HARIC_HIZMET_ID", ""));
    Show(*view);
    EXPECT_EQ(Forms(*view), (std::vector<int>{priced, onlyLeftOut}));
    EXPECT_EQ(Cell(*view, 0, 12), "47,50");  // 3 x the list price 5,00
    EXPECT_TRUE(host.BoxTexts().empty());
}

// "Fatura Oluştur" invoices the bundle to its doctor; "Fatura Detay" opens
// the invoice as an institution's and reads no row again after a cancel.
// "Kurum Değiştir" prices the file again for its new institution, or
// changes nothing.
TEST_F(DoktorBalya, TheDoctorsInvoiceAndTheInstitutionChange) {
    const int a = File("001", kAli, kBelediye, 1, kDoktor);
    Line(a, "001", kMuayene, 1, "0");
    Add({a});
    CString customer;
    host.OnModal(IDD_FATURA, [&](CDialog& d) {
        d.GetDlgItemText(IDC_FAT_MUSTERI, customer);
        TestHost::Press(d, IDCANCEL);
    });
    Select(*view, {a});
    TestHost::Press(*view, IDC_BLY_FATURA_OLUSTUR);
    EXPECT_EQ(customer, "Veli Yılmaz  - ");
    Run({"INSERT INTO FATURA (CARI_MUSTERI_TIP, CARI_MUSTERI_ID, TARIH, FAT_TUTAR, FAT_KDV, FAT_KDV_TEVKIFATI, "
         "FAT_GENEL_TOPLAM, USERNAME, BALYA_ID, MUDURLUK_ID) VALUES ('P', 71, '2026-03-09 12:00:00', 8, 0, 0, 8, "
         "'ADMIN', 1, 1)"});
    const int invoice = Int("SELECT MAX(FATURA_ID) FROM FATURA");
    Run({("UPDATE BALYA SET FATURA_ID = " + SqlInt(invoice)).GetString()});
    Show(*view);
    host.OnModal(IDD_FATURA, [&](CDialog& d) {
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_FAT_IPTAL);
        TestHost::Press(d, IDCANCEL);
    });
    Select(*view, {a});
    TestHost::Press(*view, IDC_BLY_FATURA_DETAY);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA"), 0);
    EXPECT_EQ(Cell(*view, RowOf(*view, a), 11), SqlInt(invoice));

    // the institution change prices the lines: institution 10 pays the list price
    const int b = File("001", kAli, 0, 0, kDoktor);
    Line(b, "001", kMuayene, 1, "0");
    Line(b, "001", kHemogram, 1, "0", "H", 1, kLaboratuar);
    Show(*view);
    auto choose = [&] {
        host.OnModal(kDoctorKurumArama, [](CDialog& d) {
            auto* list = static_cast<CComboBox*>(d.GetDlgItem(kDoctorKurumListe));
            TestHost::Choose(d, kDoctorKurumListe, list->FindString(-1, "SGK İl Müdürlüğü"));
            TestHost::Press(d, IDOK);
        });
        host.OnModal(kDoctorSozlesmeSecimi, [](CDialog& d) {
            mexor_site::SelectRow(d, kDoctorSozlesmeListe, 0);
            TestHost::Press(d, IDOK);
        });
    };
    auto lines = [&] {
        return mexor_site::Stored(("SELECT KURUM_TUTAR = CONVERT(VARCHAR(30), KURUM_TUTAR) FROM HASTA_FORM_ITEM "
                                   "WHERE FORM_ID = " + SqlInt(b) + " ORDER BY ITEM_ID").GetString(),
                                  {"KURUM_TUTAR"});
    };
    // a line that cannot be priced: the file keeps its institution too
    Tools::Raw("CREATE TRIGGER MX_REFUSE BEFORE UPDATE OF KURUM_TUTAR ON HASTA_FORM_ITEM "
               "WHEN NEW.HIZMET_ID = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    host.OnModal(kDoctorErrorWindow, [](CDialog& e) { e.EndDialog(IDOK); });
    choose();
    Select(*view, {b});
    TestHost::Press(*view, IDC_BLY_KURUM_DEGISTIR);
    Tools::Raw("DROP TRIGGER MX_REFUSE");
    EXPECT_EQ(Int("SELECT KURUM_ID FROM HASTA_FORM WHERE FORM_ID = " + SqlInt(b)), 0);
    EXPECT_EQ(lines(), (std::vector<CString>{"0.00", "0.00"}));
    choose();
    Select(*view, {b});
    TestHost::Press(*view, IDC_BLY_KURUM_DEGISTIR);
    EXPECT_EQ(Int("SELECT KURUM_ID FROM HASTA_FORM WHERE FORM_ID = " + SqlInt(b)), (int)kUst);
    EXPECT_EQ(lines(), (std::vector<CString>{"10.00", "20.00"}));
    EXPECT_TRUE(host.Unexpected().empty());
}
}  // namespace
}  // namespace bundle_site
