// The three warnings through the binder and the real library: the buttons,
// Enter, Esc and the close box do nothing until timer 1 has fired.
#include "platform/afx/TestHost.h"
#include "platform/system/Paths.h"
#include "data/DllVelkor.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
enum { IDD_UYARI = 9094, IDC_TEXT = 9265, IDC_OKUDUM = 9049 };

struct Seen {
    CString caption, text, confirm;
    bool okudumEnabled = true, vazgecEnabled = true, openWhileLocked = false;
    bool fired = false, firedAgain = true, okudumAfter = false, vazgecAfter = false;
    COLORREF ground = 0;
};

// Everything a hasty user does in the first second, then the timer.
void TryWhileLocked(CDialog& d, Seen& seen) {
    d.GetWindowText(seen.caption);
    d.GetDlgItemText(IDC_TEXT, seen.text);
    d.GetDlgItemText(IDC_OKUDUM, seen.confirm);
    seen.okudumEnabled = d.GetDlgItem(IDC_OKUDUM)->IsWindowEnabled();
    seen.vazgecEnabled = d.GetDlgItem(IDCANCEL)->IsWindowEnabled();
    // below the text, which starts at the top of the field
    CWnd* field = d.GetDlgItem(IDC_TEXT);
    CRect r;
    field->GetClientRect(&r);
    seen.ground = TestHost::PixelAt(*field, r.Width() / 2, r.Height() - 4);
    TestHost::KeyPress(VK_RETURN);
    TestHost::KeyPress(VK_ESCAPE);
    TestHost::Press(d, IDC_OKUDUM);
    TestHost::Press(d, IDCANCEL);
    d.SendMessage(WM_CLOSE);
    seen.openWhileLocked = d.IsModalRunning();
    seen.fired = TestHost::FireTimer(d, 1);
    seen.firedAgain = TestHost::FireTimer(d, 1);
    seen.okudumAfter = d.GetDlgItem(IDC_OKUDUM)->IsWindowEnabled();
    seen.vazgecAfter = d.GetDlgItem(IDCANCEL)->IsWindowEnabled();
}
}  // namespace

TEST(Uyari, NothingEndsTheWarningInItsFirstSecondThenConfirmIsTrueAndVazgecFalse) {
    TestHost host;
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    struct Case {
        const char* form;
        COLORREF ground;
        std::function<void(CDialog&)> end;
        BOOL result;
    } cases[] = {
        {"Uyari", RGB(255, 0, 0), [](CDialog& d) { TestHost::Press(d, IDC_OKUDUM); }, TRUE},
        {"Uyari", RGB(255, 0, 0), [](CDialog& d) { TestHost::KeyPress(VK_ESCAPE); }, FALSE},
        {"MaviUyari", RGB(0, 0, 255), [](CDialog& d) { TestHost::Press(d, IDCANCEL); }, FALSE},
        {"YesilUyari", RGB(0, 128, 0), [](CDialog& d) { TestHost::KeyPress(VK_RETURN); }, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Seen seen;
        host.ClearBeeps();
        size_t beepsAtOpen = 99;
        host.OnModal(IDD_UYARI, [&](CDialog& d) {
            beepsAtOpen = host.Beeps().size();
            TryWhileLocked(d, seen);
            CString png;
            png.Format("%s/%s.png", mexor_paths::ProgramFolder().GetString(), c.form);
            EXPECT_TRUE(TestHost::SavePng(d, png));
            c.end(d);
        });
        CString text = "Hastanın penisilin alerjisi var!";
        EXPECT_EQ(CDllVelkor::FormCagir(c.form, &text), c.result);
        EXPECT_EQ(text, "Hastanın penisilin alerjisi var!");
        EXPECT_EQ(seen.caption, "!!!UYARI !!");
        EXPECT_EQ(seen.text, "Hastanın penisilin alerjisi var!");
        EXPECT_EQ(seen.confirm, "Uyarıyı Okudum ve Dikkate Aldım");
        // the exclamation sound, once, as the warning opens
        EXPECT_EQ(beepsAtOpen, 1u);
        ASSERT_EQ(host.Beeps().size(), 1u);
        EXPECT_TRUE(host.Beeps()[0].messageBeep);
        EXPECT_EQ(host.Beeps()[0].type, (UINT)MB_ICONEXCLAMATION);
        EXPECT_EQ(seen.ground, c.ground);
        EXPECT_FALSE(seen.okudumEnabled);
        EXPECT_FALSE(seen.vazgecEnabled);
        EXPECT_TRUE(seen.openWhileLocked);
        EXPECT_TRUE(seen.fired);
        EXPECT_FALSE(seen.firedAgain) << "the timer stops once it has unlocked";
        EXPECT_TRUE(seen.okudumAfter);
        EXPECT_TRUE(seen.vazgecAfter);
    }
    EXPECT_TRUE(host.LeftOpen().empty());
    EXPECT_TRUE(host.BoxTexts().empty());
}
