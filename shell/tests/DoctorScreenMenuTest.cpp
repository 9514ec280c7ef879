// "Muayene İşlemleri" through the real start-up: the doctor screen opens for
// the operator's own doctor record at once, a secretary chooses among his
// doctors first, and a patient taken into examination is examined.
#include "MainWindowFixture.h"
#include "admission/DoktorForm.h"
#include "admission/DoktorSecim.h"
#include "admission/DoktorHastaIlkIslem.h"

using mexor_test::TestHost;
using shell_site::MainWindowTest;

namespace {
// The tests write their rows before they pick the menu item. The handlers run while the modal form
// is up, so they copy what they see into locals that are checked after RunFromMenu returns.
class DoctorScreenFromTheMenu : public MainWindowTest {
protected:
    // The user argument enters the statement unquoted, so callers pass a quoted literal such as
    // "'ADMIN'" or the bare word NULL. The two names are quoted here and must hold no apostrophe.
    // A failed insert marks the test failed but returns only from this helper, so the caller runs
    // on.
    static void Doctor(int id, const char* adi, const char* soyadi, const char* user) {
        char sql[300];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO PERSONEL (PERSONEL_ID, BIRIM_KOD, ADI, SOYADI, GOREV_DISINDA, AKTIF, USERNAME) "
                      "VALUES (%d, '000', '%s', '%s', 'H', 'E', %s)",
                      id, adi, soyadi, user);
        ASSERT_TRUE(shell_site::Site::Run(sql));
    }
};

TEST_F(DoctorScreenFromTheMenu, TheOperatorsOwnDoctorRecordOpensAtOnce) {
    Doctor(91, "SELİM", "TUNA", "'ADMIN'");
    CString title;
    ASSERT_TRUE(RunFromMenu<CDoktorForm>("Doktor İşlemleri", "Muayene İşlemleri", [&](CDoktorForm& d) {
        d.GetWindowText(title);
        // The title is read before this press, because Cancel ends the modal form and its window.
        TestHost::Press(d, IDCANCEL);
    }));
    EXPECT_EQ(title, "Dr. SELİM TUNA");
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    EXPECT_TRUE(host.BoxTexts().empty());
}

TEST_F(DoctorScreenFromTheMenu, ASecretaryOfTwoSeesBothSorted) {
    // ZEKİ goes in first and with the lower id, so neither insertion order nor id order gives the
    // sorted list expected below. NULL keeps both records from being the operator's own.
    Doctor(92, "ZEKİ", "ARAS", "NULL");
    Doctor(93, "AHMET", "SOY", "NULL");
    ASSERT_TRUE(shell_site::Site::Run("INSERT INTO DOKTOR_SEKRETERI (DOKTOR_ID, USERNAME) VALUES (92, 'ADMIN')"));
    ASSERT_TRUE(shell_site::Site::Run("INSERT INTO DOKTOR_SEKRETERI (DOKTOR_ID, USERNAME) VALUES (93, 'ADMIN')"));
    std::vector<CString> offered;
    // The handler is set before the menu is used, because the chooser comes up before the doctor
    // form does.
    host.OnModal<CDoktorSecim>([&](CDoktorSecim& s) {
        auto* names = dynamic_cast<CComboBox*>(s.GetDlgItem(IDC_DS_DOKTOR));
        ASSERT_NE(names, nullptr);
        for (int i = 0; i < names->GetCount(); ++i) {
            CString n;
            names->GetLBText(i, n);
            offered.push_back(n);
        }
        // Index 1 of the sorted names is ZEKİ ARAS. Taking the second entry shows that the title
        // follows the choice and not the first name in the list.
        TestHost::Choose(s, IDC_DS_DOKTOR, 1);
        TestHost::Press(s, IDOK);
    });
    CString title;
    ASSERT_TRUE(RunFromMenu<CDoktorForm>("Doktor İşlemleri", "Muayene İşlemleri", [&](CDoktorForm& d) {
        d.GetWindowText(title);
        TestHost::Press(d, IDCANCEL);
    }));
    EXPECT_EQ(offered, (std::vector<CString>{"AHMET SOY", "ZEKİ ARAS"}));
    EXPECT_EQ(title, "Dr. ZEKİ ARAS");
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}
// A waiting patient taken into examination opens the examination page on
// his line; what is typed there is saved when the screen closes.
TEST_F(DoctorScreenFromTheMenu, ATakeIntoExaminationOpensTheExamination) {
    Doctor(91, "SELİM", "TUNA", "'ADMIN'");
    // The order matters: the last statement finds its form and service through MAX(FORM_ID) and
    // MAX(KOD_ID), so both rows must exist by then. Doctor 91 on that item ties the patient to the
    // record inserted above.
    for (const char* sql : {
             "INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (41, 'MY')",
             "INSERT INTO HIZMETLER (KOD_TEXT, ADI, TUR_ID, FIYATI) VALUES ('M1', 'MUAYENE', 41, 12)",
             "INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, CINSIYET, DOGUM_TARIHI) "
             "VALUES (7001, '000', 'ALİ', 'VELİ', 'E', '1980-01-01 00:00:00')",
             "INSERT INTO HASTA_FORM (BIRIM_KOD, HASTA_ID, TARIH, KURUM_ID, ACIK_KAPALI, FORM_TIP) "
             "VALUES ('000', 7001, GETDATE(), 0, 'A', 'P')",
             "INSERT INTO HASTA_FORM_ITEM (BIRIM_KOD, FORM_ID, TARIH, HIZMET_ID, SERVIS_ID, MIKTAR, HIZMET_VERILDI, "
             "UYGULAYAN_DOKTOR_ID, SIRANO, IPTAL_FLG) SELECT '000', MAX(FORM_ID), GETDATE(), "
             "(SELECT MAX(KOD_ID) FROM HIZMETLER), 0, 1, 0, 91, 1, 'H' FROM HASTA_FORM",
         })
        ASSERT_TRUE(shell_site::Site::Run(sql));
    // Both start at values that fail the checks below, in case the handler leaves early.
    int tab = -1;
    bool examining = false;
    ASSERT_TRUE(RunFromMenu<CDoktorForm>("Doktor İşlemleri", "Muayene İşlemleri", [&](CDoktorForm& d) {
        CFListCtrl& waiting = d.m_DoktorHastalari.m_lstBekleyen;
        ASSERT_EQ(waiting.GetItemCount(), 1);
        waiting.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        TestHost::Press(d.m_DoktorHastalari, IDC_DH_MUAYENEYE_AL);
        TestHost::Pump();
        tab = d.m_Tab.GetCurSel();
        CDoktorHastaIlkIslem& page = d.m_DoktorHastaIlkIslem;
        // The page is a member of the form and exists before any patient is taken, so its being
        // there proves nothing. It must be the tab's page 1, be visible and hold an item id above
        // zero.
        examining = d.m_Tab.GetPage(1) == &page && page.IsWindowVisible() && page.ITEM_ID > 0;
        TestHost::SetText(page, IDC_DHI_SIKAYET, "ATEŞ");
        TestHost::Press(d, IDCANCEL);
    }));
    EXPECT_EQ(tab, 1);
    EXPECT_TRUE(examining);
    // One joined string checks both columns, and the one-element vector also checks that exactly
    // one row was written. The test types only ATEŞ, so the H comes from the program.
    EXPECT_EQ(shell_site::Site::Column("SELECT SIKAYET + '|' + GEBELIK_DURUMU FROM DOKTOR_TANI_TEDAVI_SEVK"),
              (std::vector<CString>{"ATEŞ|H"}));
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    EXPECT_TRUE(host.BoxTexts().empty());
}
}  // namespace
