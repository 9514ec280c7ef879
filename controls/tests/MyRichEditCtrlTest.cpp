// The system's rich edit control, Mornal's window around it (loaded from the
// program folder as every deliverable loads it) and the plain text of RTF.
#include "controls/MyRichEditCtrl.h"
#include "controls/RichEdit.h"
#include "data/DllVelkor.h"
#include "data/WindowHelpers.h"
#include "platform/afx/TestHost.h"
#include "platform/system/Clipboard.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
const char kRtf[] = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20 "
                    "Bir \\b iki\\b0  \\'fc\\'e7\\par \\pard\\qc Orta\\par}";

class MyRichEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        mexor_afx::EnsureApp();
        ASSERT_TRUE(parent.CreateEx(0, "AfxWnd", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200), &parent, 7));
        edit.SetRtf(kRtf);
    }
    void TearDown() override { parent.DestroyWindow(); }
    CString Text() {
        CString s;
        edit.GetWindowText(s);
        return s;
    }
    TestHost host;
    CWnd parent;
    CMyRichEditCtrl edit;
};
}  // namespace

TEST_F(MyRichEditTest, TogglesAndReadsTheSelectionsFormats) {
    EXPECT_STREQ(Text(), "Bir iki üç\r\nOrta");
    edit.SetSel(4, 7);  // "iki"
    EXPECT_TRUE(edit.IsBold());
    edit.ToggleBold();
    EXPECT_FALSE(edit.IsBold());
    // part bold, part not: bold for all of it
    edit.SetSel(0, 1);
    edit.ToggleBold();
    edit.SetSel(0, 4);
    edit.ToggleBold();
    EXPECT_TRUE(edit.IsBold());

    // italic and underline: on, then off, the toggle telling the next state
    EXPECT_EQ(edit.ToggleItalic(), 0);
    EXPECT_TRUE(edit.IsItalic());
    EXPECT_EQ(edit.ToggleItalic(), 1);
    EXPECT_FALSE(edit.IsItalic());
    EXPECT_EQ(edit.ToggleUnderline(), 0);
    EXPECT_TRUE(edit.IsUnderline());

    edit.SetTextColor(RGB(0, 128, 0));
    edit.SetFontName("Liberation Mono Uzun Bir Yazı Tipi Adı");
    edit.SetFontSize(120);
    CHARFORMAT cf{};
    cf.cbSize = sizeof cf;
    DWORD mask = edit.GetSelectionCharFormat(cf);
    EXPECT_TRUE(mask & CFM_COLOR);
    EXPECT_EQ(cf.crTextColor, RGB(0, 128, 0));
    EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR);
    EXPECT_STREQ(cf.szFaceName, "Liberation Mono Uzun Bir Yazı T");  // 31 characters
    EXPECT_EQ(cf.yHeight, 240);  // twice the value, in twips
    // the formats travel with the RTF
    CMyRichEditCtrl again;
    ASSERT_TRUE(again.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 300, 200), &parent, 8));
    again.SetRtf(edit.GetRtf());
    again.SetSel(0, 4);
    CHARFORMAT cf2{};
    cf2.cbSize = sizeof cf2;
    EXPECT_EQ(again.GetSelectionCharFormat(cf2), mask);
    EXPECT_EQ(cf2.dwEffects, cf.dwEffects);
    EXPECT_STREQ(cf2.szFaceName, cf.szFaceName);
}

TEST_F(MyRichEditTest, BulletsAndAlignment) {
    edit.SetSel(12, 12);  // "Orta"
    EXPECT_TRUE(edit.IsCenter());
    EXPECT_FALSE(edit.IsBullet());
    edit.ToggleBullet();
    EXPECT_TRUE(edit.IsBullet());
    EXPECT_NE(edit.GetRtf().Find("{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt"), -1);
    edit.ToggleBullet();
    EXPECT_FALSE(edit.IsBullet());
    PARAFORMAT pf{};
    pf.cbSize = sizeof pf;
    edit.GetParaFormat(pf);
    EXPECT_EQ(pf.dxStartIndent, 0);
    EXPECT_EQ(pf.dxOffset, 0);

    struct Case {
        void (CMyRichEditCtrl::*align)();
        BOOL left, center, right;
    } cases[] = {{&CMyRichEditCtrl::AlignRight, FALSE, FALSE, TRUE},
                 {&CMyRichEditCtrl::AlignLeft, TRUE, FALSE, FALSE},
                 {&CMyRichEditCtrl::AlignCenter, FALSE, TRUE, FALSE}};
    edit.SetSel(0, 0);
    for (const Case& c : cases) {
        (edit.*c.align)();
        EXPECT_EQ(edit.IsLeft(), c.left);
        EXPECT_EQ(edit.IsCenter(), c.center);
        EXPECT_EQ(edit.IsRight(), c.right);
    }
}

// Longer than the control's stream block: all of it loads.
TEST_F(MyRichEditTest, LongRtfLoadsCompletely) {
    CString rtf = "{\\rtf1\\ansi\\ansicpg1254 ";
    for (int i = 0; i < 3000; ++i) rtf += "sat\\'fdr ";
    rtf += "son}";
    ASSERT_GT(rtf.GetLength(), 3 * 4096);
    edit.SetRtf(rtf);
    CString text = Text();
    EXPECT_EQ(text.GetLength(), 3000 * 6 + 3);
    EXPECT_EQ(text.Right(9), "satır son");
}

TEST_F(MyRichEditTest, CtrlASelectsAllAndTheMenuEdits) {
    parent.SetActiveWindow();
    edit.SetFocus();
    TestHost::Pump();
    edit.SetSel(0, 0);
    TestHost::SetKey(VK_CONTROL, true);
    TestHost::KeyPress('A');
    TestHost::SetKey(VK_CONTROL, false);
    EXPECT_STREQ(edit.GetSelText(), "Bir iki üç\r\nOrta");

    // Koyulaştır bolds the selection; the menu is the control's own, nothing besides
    edit.SetSel(0, 3);
    host.QueueMenuChoice(ID_RICHEDIT_BOLD);
    TestHost::Click(edit, CPoint(5, 5), TestHost::Button::Right);
    TestHost::Pump();
    ASSERT_EQ(host.Menus().size(), 1u);
    EXPECT_EQ(host.Menus().back(), (std::vector<CString>{"Kopyala", "Yapıştır", "Kes", "Koyulaştır"}));
    edit.SetSel(0, 3);
    EXPECT_TRUE(edit.IsBold());

    // Kopyala, Kes, Yapıştır through the clipboard
    edit.SetSel(0, 3);
    host.QueueMenuChoice(ID_RICHEDIT_COPY);
    TestHost::Click(edit, CPoint(5, 5), TestHost::Button::Right);
    TestHost::Pump();
    EXPECT_STREQ(mexor_clipboard::GetText(), "Bir");
    edit.SetSel(4, 8);
    host.QueueMenuChoice(ID_RICHEDIT_CUT);
    TestHost::Click(edit, CPoint(5, 5), TestHost::Button::Right);
    TestHost::Pump();
    EXPECT_STREQ(Text(), "Bir üç\r\nOrta");
    edit.SetSel(0, 0);
    host.QueueMenuChoice(ID_RICHEDIT_PASTE);
    TestHost::Click(edit, CPoint(5, 5), TestHost::Button::Right);
    TestHost::Pump();
    EXPECT_STREQ(Text(), "iki Bir üç\r\nOrta");
}

// Mornal's window, by the binder: the control in its user data, RTF in and
// out by its messages, over a control of the parent.
TEST_F(MyRichEditTest, MornalsWindowHoldsTheControl) {
    CWnd* placeholder = parent.GetDlgItem(7);
    ASSERT_NE(placeholder, nullptr);
    CRichEdit rich;
    rich.Attach(&parent, 7);
    ASSERT_NE(rich.m_pWnd, nullptr) << "libMornal.so beside the program";
    CRect r;
    rich.m_pWnd->GetWindowRect(&r);
    parent.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(0, 0, 300, 200));
    EXPECT_FALSE(rich.m_pWnd->IsWindowVisible());
    ASSERT_NE(rich.GetRichEditCtrl(), nullptr);
    EXPECT_TRUE(rich.IsEmpty());

    CString in = kRtf;
    rich.SetRtf(&in);
    EXPECT_FALSE(rich.IsEmpty());
    CString out;
    rich.GetRtf(out);
    EXPECT_NE(out.Find("Bir \\b iki\\b0  \\'fc\\'e7\\par"), -1) << out.GetString();
    CString text;
    rich.GetRichEditCtrl()->GetWindowText(text);
    EXPECT_STREQ(text, "Bir iki üç\r\nOrta");
    rich.Show();
    EXPECT_TRUE(rich.m_pWnd->IsWindowVisible());
    rich.Destroy();
    EXPECT_EQ(rich.m_pWnd, nullptr);
    EXPECT_EQ(CDllVelkor::MornalFormCagir("Herhangi", nullptr), 0);
}

TEST(RtfToPlainText, CollapsesBreaksTabsAndBlanks) {
    mexor_afx::EnsureApp();
    struct Case {
        const char* rtf;
        const char* text;
    } cases[] = {
        {kRtf, "Bir iki üç\r\nOrta"},
        // one to four line breaks are one; a fifth starts another
        {"{\\rtf1 a\\par\\par\\par\\par b\\par\\par\\par\\par\\par c}", "a\r\nb\r\n\r\nc"},
        {"{\\rtf1 \\tab a\\tab b   c          d  \\line e}", "ab c d \r\ne"},
        {"{\\rtf1   \\par  x  }", "\r\n x"},
        {"d\\'fcz # metin", "d\\'fcz \r\n metin"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(RtfToPlainText(c.rtf), c.text) << c.rtf;
}
