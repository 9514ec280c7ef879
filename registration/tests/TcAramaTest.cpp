// MexorDLL's national-ID form "TCSorgulama" through the binder's dlopen of
// libMexorDLL.so: the installation's default province and district, the
// districts of the chosen province, the checks of both "Sorgula" buttons in
// their orders, Enter, and the names given back however the form ended.
#include "MexorSite.h"
#include "data/InstallSettings.h"
#include "data/TCSorgulama.h"
#include "registration/resource.h"
#include <vector>

using mexor_site::ComboChosen;
using mexor_site::ComboItems;
using mexor_test::TestHost;

namespace {
enum { IDD_TC = 258 };

int FocusedId() {
    CWnd* focus = CWnd::GetFocus();
    // a combo box's edit has the focus inside its combo box
    while (focus && focus->GetDlgCtrlID() == 0 && focus->GetParent()) focus = focus->GetParent();
    return focus ? focus->GetDlgCtrlID() : 0;
}

class TcArama : public MexorSite {
protected:
    void SetUp() override {
        MexorSite::SetUp();
        if (HasFatalFailure()) return;
        // the setup tool wrote "none" for both
        EXPECT_EQ(CInstallSettings::Get(CInstallSettings::kDefaultProvince), "0");
        EXPECT_EQ(CInstallSettings::Get(CInstallSettings::kDefaultDistrict), "0");
        Run({"INSERT INTO ILLER (KOD_ID, ADI) VALUES (34, 'İstanbul')",
             "INSERT INTO ILLER (KOD_ID, ADI) VALUES (6, 'Ankara')",
             "INSERT INTO ILLER (KOD_ID, ADI) VALUES (35, 'İzmir')",
             "INSERT INTO ILCELER (ILCE_ID, IL_ID, ADI) VALUES (1, 34, 'Kadıköy')",
             "INSERT INTO ILCELER (ILCE_ID, IL_ID, ADI) VALUES (2, 34, 'Üsküdar')",
             "INSERT INTO ILCELER (ILCE_ID, IL_ID, ADI) VALUES (3, 6, 'Çankaya')",
             "INSERT INTO ILCELER (ILCE_ID, IL_ID, ADI) VALUES (4, 35, 'Karşıyaka')"});
        Defaults("34", "2");
    }
    void TearDown() override {
        Defaults("0", "0");
        MexorSite::TearDown();
    }
    static void Defaults(const char* province, const char* district) {
        ASSERT_TRUE(CInstallSettings::Set(CInstallSettings::kDefaultProvince, province));
        ASSERT_TRUE(CInstallSettings::Set(CInstallSettings::kDefaultDistrict, district));
    }
    // Everything of the right-hand and left-hand queries given.
    static void FillAll(CDialog& d) {
        for (int id : {IDC_TC_ADI, IDC_TC_SOYADI, IDC_TC_ANNE_ADI, IDC_TC_BABA_ADI, IDC_TC_AILE_SIRA_NO,
                       IDC_TC_CILT_NO, IDC_TC_KUTUK_NO})
            TestHost::SetText(d, id, "x");
        TestHost::Choose(d, IDC_TC_CINSIYET, 0);
    }
};
}  // namespace

// Opening: the record's names and birth date, the default province and its
// districts with the default district; another province refills the
// districts, and a default district of another province is not chosen.
TEST_F(TcArama, OpensOnTheDefaultProvinceAndDistrict) {
    TestHost host;
    std::vector<CString> districts, ankara, provinces;
    CString caption, province, district, ankaraChosen, adi, anne, birth, tcNo, gender;
    host.OnModal(IDD_TC, [&](CDialog& d) {
        d.GetWindowText(caption);
        provinces = ComboItems(d, IDC_TC_IL);
        province = ComboChosen(d, IDC_TC_IL);
        districts = ComboItems(d, IDC_TC_ILCE);
        district = ComboChosen(d, IDC_TC_ILCE);
        d.GetDlgItemText(IDC_TC_ADI, adi);
        d.GetDlgItemText(IDC_TC_ANNE_ADI, anne);
        d.GetDlgItemText(IDC_TC_DOGUM_TARIHI, birth);
        d.GetDlgItemText(IDC_TC_KIMLIK_NO, tcNo);
        d.GetDlgItemText(IDC_TC_CINSIYET, gender);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/TCSorgulama.png"));
        TestHost::Choose(d, IDC_TC_IL, 1);
        ankara = ComboItems(d, IDC_TC_ILCE);
        ankaraChosen = ComboChosen(d, IDC_TC_ILCE);
        // no district: the first check
        TestHost::Press(d, IDOK);
        EXPECT_TRUE(d.IsModalRunning());
        EXPECT_EQ(FocusedId(), IDC_TC_ILCE);
        TestHost::Press(d, IDCANCEL);
    });
    CTCSorgulama record;
    record.ADI = "O'Brien";
    record.SOYADI = "Şükrüoğlu";
    record.ANNE_ADI = "Ayşe";
    record.BABA_ADI = "Ömer";
    record.DOGUM_TARIHI = COleDateTime(1980, 3, 4, 0, 0, 0);
    EXPECT_TRUE(CFnkDll::FormCagir("TCSorgulama", &record));
    EXPECT_EQ(caption, "T.C. Kimlik Sorgulama Ekranı");
    EXPECT_EQ(provinces, (std::vector<CString>{"İstanbul", "Ankara", "İzmir"}));
    EXPECT_EQ(province, "İstanbul");
    EXPECT_EQ(districts, (std::vector<CString>{"Kadıköy", "Üsküdar"}));
    EXPECT_EQ(district, "Üsküdar");
    EXPECT_EQ(ankara, (std::vector<CString>{"Çankaya"}));
    EXPECT_EQ(ankaraChosen, "");
    EXPECT_EQ(adi, "O'Brien");
    EXPECT_EQ(anne, "Ayşe");
    EXPECT_EQ(birth, "04.03.1980");
    EXPECT_EQ(tcNo, "");
    EXPECT_EQ(gender, "");
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Hastanın İl ve İlçesini Belirtiniz"}));
    EXPECT_TRUE(host.Unexpected().empty());

    // a default district outside the default province: none chosen; no birth
    // date: the edit stays cleared (the date edit's cleared value)
    Defaults("35", "2");
    TestHost again;
    again.OnModal(IDD_TC, [&](CDialog& d) {
        province = ComboChosen(d, IDC_TC_IL);
        districts = ComboItems(d, IDC_TC_ILCE);
        district = ComboChosen(d, IDC_TC_ILCE);
        d.GetDlgItemText(IDC_TC_DOGUM_TARIHI, birth);
        TestHost::Press(d, IDCANCEL);
    });
    CTCSorgulama empty;
    EXPECT_TRUE(CFnkDll::FormCagir("TCSorgulama", &empty));
    EXPECT_EQ(province, "İzmir");
    EXPECT_EQ(districts, (std::vector<CString>{"Karşıyaka"}));
    EXPECT_EQ(district, "");
    EXPECT_EQ(birth, "01.01.1900");
}

// Each button's checks in its order: the first missing value's message, the
// focus on its control and the form left open; blanks count as missing.
// With everything given the form stays open without a message.
TEST_F(TcArama, BothQueriesCheckTheirFieldsInTheirOrder) {
    struct Check {
        int id;
        const char* message;
    };
    const std::vector<Check> byName = {{IDC_TC_ADI, "Adını Giriniz"},
                                       {IDC_TC_SOYADI, "Soyadını Giriniz"},
                                       {IDC_TC_ANNE_ADI, "Anne Adını Giriniz"},
                                       {IDC_TC_BABA_ADI, "Baba Adını Giriniz"},
                                       {IDC_TC_CINSIYET, "Cinsiyetini Giriniz"}};
    const std::vector<Check> byEntry = {{IDC_TC_ADI, "Adını Giriniz"},
                                        {IDC_TC_SOYADI, "Soyadını Giriniz"},
                                        {IDC_TC_AILE_SIRA_NO, "Aile Sırano Giriniz"},
                                        {IDC_TC_CILT_NO, "Cilt No Giriniz"},
                                        {IDC_TC_KUTUK_NO, "Kütük No Giriniz"}};
    struct Button {
        int id;
        const std::vector<Check>* checks;
    } buttons[] = {{IDOK, &byName}, {IDC_TC_SORGULA_KUTUK, &byEntry}};
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.id);
        // the fields from the i-th on missing: the i-th is named; i == size: none
        for (size_t i = 0; i <= b.checks->size(); ++i) {
            SCOPED_TRACE(i);
            TestHost host;
            int focused = 0;
            bool open = false;
            host.OnModal(IDD_TC, [&](CDialog& d) {
                FillAll(d);
                for (size_t k = i; k < b.checks->size(); ++k) {
                    const int id = (*b.checks)[k].id;
                    if (id == IDC_TC_CINSIYET) static_cast<CComboBox*>(d.GetDlgItem(id))->SetCurSel(-1);
                    else TestHost::SetText(d, id, "  ");
                }
                d.GetDlgItem(IDCANCEL)->SetFocus();
                TestHost::Press(d, b.id);
                open = d.IsModalRunning();
                focused = FocusedId();
                TestHost::Press(d, IDCANCEL);
            });
            CTCSorgulama record;
            EXPECT_TRUE(CFnkDll::FormCagir("TCSorgulama", &record));
            EXPECT_TRUE(open);
            if (i < b.checks->size()) {
                EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{(*b.checks)[i].message}));
                EXPECT_EQ(focused, (*b.checks)[i].id);
            } else {
                EXPECT_TRUE(host.BoxTexts().empty());
            }
            EXPECT_TRUE(record.TC_NO.IsEmpty());
        }
    }
}

// "Çık" gives back the names as typed, apostrophes and Turkish letters
// included, and FormCagir answers 1; the national id stays empty.
TEST_F(TcArama, TheNamesComeBackAsTypedAfterCik) {
    TestHost host;
    host.OnModal(IDD_TC, [&](CDialog& d) {
        TestHost::SetText(d, IDC_TC_ADI, "Gül'şen ");
        TestHost::SetText(d, IDC_TC_SOYADI, "D'Ağıstan");
        TestHost::SetText(d, IDC_TC_ANNE_ADI, "İpek");
        TestHost::SetText(d, IDC_TC_BABA_ADI, "Çağrı");
        TestHost::Press(d, IDCANCEL);
    });
    CTCSorgulama record;
    record.ADI = "Eski";
    record.TC_NO = "99999999999";
    record.DOGUM_YILI = 1970;
    EXPECT_EQ(CFnkDll::FormCagir("TCSorgulama", &record), 1);
    EXPECT_EQ(record.ADI, "Gül'şen ");
    EXPECT_EQ(record.SOYADI, "D'Ağıstan");
    EXPECT_EQ(record.ANNE_ADI, "İpek");
    EXPECT_EQ(record.BABA_ADI, "Çağrı");
    EXPECT_EQ(record.TC_NO, "");
    EXPECT_EQ(record.DOGUM_YILI, 1970);
    EXPECT_TRUE(host.Unexpected().empty());
}

// Enter on a field moves to the next control and does not query; Enter on a
// button presses it.
TEST_F(TcArama, EnterMovesOnExceptOnAButton) {
    TestHost host;
    std::vector<int> path;
    bool openAfterFields = false;
    host.OnModal(IDD_TC, [&](CDialog& d) {
        d.GetDlgItem(IDC_TC_ADI)->SetFocus();
        for (int k = 0; k < 3; ++k) {
            TestHost::KeyPress(VK_RETURN);
            TestHost::Pump();
            path.push_back(FocusedId());
        }
        openAfterFields = d.IsModalRunning();
        d.GetDlgItem(IDOK)->SetFocus();
        TestHost::KeyPress(VK_RETURN);
        TestHost::Pump();
        d.GetDlgItem(IDCANCEL)->SetFocus();
        TestHost::KeyPress(VK_RETURN);
        TestHost::Pump();
        if (d.IsModalRunning()) {
            ADD_FAILURE() << "Enter on \"Çık\" left the form open";
            TestHost::Press(d, IDCANCEL);
        }
    });
    CTCSorgulama record;
    EXPECT_TRUE(CFnkDll::FormCagir("TCSorgulama", &record));
    EXPECT_EQ(path, (std::vector<int>{IDC_TC_SOYADI, IDC_TC_BABA_ADI, IDC_TC_ANNE_ADI}));
    EXPECT_TRUE(openAfterFields);
    // Enter on the right-hand "Sorgula" ran its first check
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Adını Giriniz"}));
}
