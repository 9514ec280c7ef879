// The plain text edit: clicks toggle the whole selection, Ctrl shortcuts edit.
#include "EditFixture.h"
#include "platform/system/Clipboard.h"

using namespace edit_fixture;
using mexor_test::TestHost;

namespace {
class FEditTest : public PaymentTest {
protected:
    // The selected part as "start-end", or "none".
    std::string Selection() {
        int s = 0, e = 0;
        dlg.m_Not.GetSel(s, e);
        return s == e ? "none" : std::to_string(s) + "-" + std::to_string(e);
    }
    void Ctrl(int key) {
        TestHost::SetKey(VK_CONTROL, true);
        TestHost::KeyPress(key);
        TestHost::SetKey(VK_CONTROL, false);
    }
};
}  // namespace

TEST_F(FEditTest, ClicksToggleBetweenAllSelectedAndNothingSelected) {
    dlg.m_Not.SetWindowText("Kontrole gelecek");
    dlg.m_Not.SetFocus();
    const char* after[] = {"0-16", "none", "0-16", "none"};
    for (const char* expected : after) {
        ClickOn(dlg.m_Not);
        EXPECT_EQ(Selection(), expected);
    }
    // a changed text no longer matches the recorded selection: the click selects it all
    ClickOn(dlg.m_Not);
    PressKeys("x");
    ClickOn(dlg.m_Not);
    EXPECT_EQ(Selection(), "0-1");
}

TEST_F(FEditTest, CtrlShortcutsEditAndGoNoFurther) {
    mexor_clipboard::SetText("");
    dlg.m_Not.SetFocus();
    PressKeys("ayse");
    Ctrl('A');
    EXPECT_EQ(Selection(), "0-4");
    Ctrl('C');
    EXPECT_EQ(mexor_clipboard::GetText(), "ayse");
    Ctrl('X');
    EXPECT_EQ(TextOf(dlg.m_Not), "");
    Ctrl('V');
    Ctrl('V');
    EXPECT_EQ(TextOf(dlg.m_Not), "ayseayse");
    Ctrl('Z');
    EXPECT_EQ(TextOf(dlg.m_Not), "ayse");
    // typing goes on at the caret
    PressKeys("k");
    EXPECT_EQ(TextOf(dlg.m_Not), "aysek");
}
