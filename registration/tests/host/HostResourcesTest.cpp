// A host whose own resources hold other dialogs 258 and 145, and a class of
// its own named CListeSecimDlg, as the main program has: MexorDLL's
// "TCSorgulama" and "ListeSecimDlg", reached through the binder's dlopen of
// libMexorDLL.so, still show the library's own dialogs.
#include "HostResources.h"
#include "registration/tests/MexorSite.h"
#include "data/ListeSecim.h"
#include "data/TCSorgulama.h"
#include "platform/afx/ModuleState.h"

using mexor_test::TestHost;

namespace {
// The host's list choice, not MexorDLL's.
class CListeSecimDlg : public CDialog {
public:
    enum { IDD = IDD_HOST_LISTE };
    CListeSecimDlg() : CDialog(IDD) {}
};

struct Shown {
    CString caption;
    bool hostText = false;   // the host's static text
    bool libraryOnes = false;  // the library's controls
};
}  // namespace

// The host's module is the program's, as its application object makes it.
class HostResources : public MexorSite {
protected:
    void SetUp() override {
        mexor_afx::SetProgramModule(MexorThisModule());
        MexorSite::SetUp();
    }
};

TEST_F(HostResources, TheLibraryShowsItsOwnDialogsNotTheHosts) {
    // the host's own 258 and 145, from the host's code
    {
        TestHost host;
        Shown tc, liste;
        host.OnModal(IDD_HOST_TC, [&](CDialog& d) {
            d.GetWindowText(tc.caption);
            tc.hostText = d.GetDlgItem(IDC_HOST_TEXT) != nullptr;
            TestHost::Press(d, IDCANCEL);
        });
        CDialog own(IDD_HOST_TC);
        EXPECT_EQ(own.DoModal(), IDCANCEL);
        host.OnModal(IDD_HOST_LISTE, [&](CDialog& d) {
            d.GetWindowText(liste.caption);
            liste.hostText = d.GetDlgItem(IDC_HOST_TEXT) != nullptr;
            TestHost::Press(d, IDCANCEL);
        });
        CListeSecimDlg ownList;
        EXPECT_EQ(ownList.DoModal(), IDCANCEL);
        EXPECT_EQ(tc.caption, "Sunucunun 258'i");
        EXPECT_TRUE(tc.hostText);
        EXPECT_EQ(liste.caption, "Sunucunun Liste Seçimi");
        EXPECT_TRUE(liste.hostText);
        EXPECT_TRUE(host.Unexpected().empty());
    }
    // MexorDLL's, through FormCagir
    TestHost host;
    Shown tc, liste;
    CString button;
    host.OnModal(258, [&](CDialog& d) {
        d.GetWindowText(tc.caption);
        tc.hostText = d.GetDlgItem(IDC_HOST_TEXT) != nullptr;
        tc.libraryOnes = d.GetDlgItem(1058) && d.GetDlgItem(1012) && d.GetDlgItem(3);
        TestHost::Press(d, IDCANCEL);
    });
    host.OnModal(145, [&](CDialog& d) {
        d.GetWindowText(liste.caption);
        liste.hostText = d.GetDlgItem(IDC_HOST_TEXT) != nullptr;
        liste.libraryOnes = d.GetDlgItem(1006) != nullptr;
        d.GetDlgItemText(IDOK, button);
        TestHost::Press(d, IDOK);
    });
    CTCSorgulama record;
    record.ADI = "Şule";
    EXPECT_EQ(CFnkDll::FormCagir("TCSorgulama", &record), 1);
    EXPECT_EQ(tc.caption, "T.C. Kimlik Sorgulama Ekranı");
    EXPECT_FALSE(tc.hostText);
    EXPECT_TRUE(tc.libraryOnes);
    EXPECT_EQ(record.ADI, "Şule");

    CListeSecim choice;
    choice.m_nKind = 8;
    choice.m_strCaption = "Adlar";
    choice.m_strFilter = "SELECT ADI = 'Ali', SOYADI = 'Can'";
    EXPECT_TRUE(CFnkDll::FormCagir("ListeSecimDlg", &choice));
    EXPECT_EQ(liste.caption, "Adlar");
    EXPECT_FALSE(liste.hostText);
    EXPECT_TRUE(liste.libraryOnes);
    EXPECT_EQ(button, "Seç");
    EXPECT_EQ(choice.m_nChosenId, 0);
    EXPECT_TRUE(host.Unexpected().empty());
}
