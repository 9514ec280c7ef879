// MexorDLL's own warning, built here from MexorDLL's dialog: "Tamam" in place
// of the long confirm text, always red, locked for its first second.
#include "registration/Uyari.h"
#include "platform/afx/TestHost.h"
#include "platform/system/Paths.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

TEST(MexorUyari, RedWarningWithTamamLockedUntilTimerOne) {
    struct Case {
        const char* what;
        int endWith;
        INT_PTR result;
    } cases[] = {
        {"Tamam", IDC_UYARI_TAMAM, IDOK},
        {"Vazgeç", IDCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        // this test program holds MexorDLL's dialog
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        CUyari dlg;
        dlg.m_strUyari = "Kimlik numarası başka bir hastada kayıtlı";
        CString caption, text, tamam;
        CRect tamamRect, expectRect(163, 139, 163 + 50, 139 + 14);
        bool lockedTamam = true, lockedVazgec = true, openWhileLocked = false, fired = false;
        COLORREF back = 0, fore = 0;
        BOOL bold = FALSE;
        host.OnModal(IDD_UYARI, [&](CDialog& d) {
            d.GetWindowText(caption);
            d.GetDlgItemText(IDC_UYARI_TEXT, text);
            CWnd* button = d.GetDlgItem(IDC_UYARI_TAMAM);
            button->GetWindowText(tamam);
            button->GetWindowRect(&tamamRect);
            d.ScreenToClient(&tamamRect);
            d.MapDialogRect(&expectRect);
            lockedTamam = !button->IsWindowEnabled();
            lockedVazgec = !d.GetDlgItem(IDCANCEL)->IsWindowEnabled();
            back = dlg.m_Text.m_crBk;
            fore = dlg.m_Text.m_crText;
            bold = dlg.m_Text.m_bBold;
            TestHost::KeyPress(VK_RETURN);
            TestHost::KeyPress(VK_ESCAPE);
            TestHost::Press(d, IDC_UYARI_TAMAM);
            TestHost::Press(d, IDCANCEL);
            d.SendMessage(WM_CLOSE);
            openWhileLocked = d.IsModalRunning();
            CString png = mexor_paths::ProgramFolder() + "/MexorUyari.png";
            EXPECT_TRUE(TestHost::SavePng(d, png));
            fired = TestHost::FireTimer(d, 1);
            TestHost::Press(d, c.endWith);
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        ASSERT_EQ(host.Beeps().size(), 1u);
        EXPECT_TRUE(host.Beeps()[0].messageBeep);
        EXPECT_EQ(host.Beeps()[0].type, (UINT)MB_ICONEXCLAMATION);
        EXPECT_EQ(caption, "!!!UYARI !!");
        EXPECT_EQ(text, "Kimlik numarası başka bir hastada kayıtlı");
        EXPECT_EQ(tamam, "Tamam");
        EXPECT_EQ(tamamRect, expectRect);
        EXPECT_TRUE(lockedTamam);
        EXPECT_TRUE(lockedVazgec);
        EXPECT_TRUE(openWhileLocked);
        EXPECT_TRUE(fired);
        EXPECT_EQ(back, RGB(255, 0, 0));
        EXPECT_EQ(fore, RGB(255, 255, 255));
        EXPECT_TRUE(bold);
        EXPECT_TRUE(host.LeftOpen().empty());
    }
}
