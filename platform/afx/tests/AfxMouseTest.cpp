// The test host's mouse: buttons, double clicks and the wheel at a point of a
// window reach its handlers as Windows gives them, and then act on the widget
// when the handler lets them; and the recorded beeps.
#include "AfxFixture.h"
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using mexor_test::TestHost;
using Button = TestHost::Button;

namespace {
// Records each mouse message as "message x,y flags".
class CFareKaydi : public CWnd {
public:
    std::vector<std::string> seen;
    void Note(UINT msg, UINT flags, CPoint p) {
        seen.push_back(std::to_string(msg) + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                       std::to_string(flags));
    }
    void OnLButtonDown(UINT f, CPoint p) { Note(WM_LBUTTONDOWN, f, p); }
    void OnLButtonUp(UINT f, CPoint p) { Note(WM_LBUTTONUP, f, p); }
    void OnLButtonDblClk(UINT f, CPoint p) { Note(WM_LBUTTONDBLCLK, f, p); }
    void OnRButtonDown(UINT f, CPoint p) { Note(WM_RBUTTONDOWN, f, p); }
    void OnRButtonUp(UINT f, CPoint p) { Note(WM_RBUTTONUP, f, p); }
    void OnMButtonDown(UINT f, CPoint p) { Note(WM_MBUTTONDOWN, f, p); }
    void OnMButtonUp(UINT f, CPoint p) { Note(WM_MBUTTONUP, f, p); }
    BOOL OnMouseWheel(UINT f, short delta, CPoint p) {
        Note(WM_MOUSEWHEEL, f, p);
        seen.back() += " " + std::to_string(delta);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFareKaydi, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

// A button that sees its presses and lets them act or not.
class CBakanDugme : public CButton {
public:
    bool letAct = true;
    int downs = 0;
    void OnLButtonDown(UINT, CPoint) {
        ++downs;
        if (letAct) Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBakanDugme, CButton)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class CSayanDlg : public CDialog {
public:
    int computed = 0;
    void OnHesapla() { ++computed; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSayanDlg, CDialog)
    ON_BN_CLICKED(IDC_HESAPLA, OnHesapla)
END_MESSAGE_MAP()

class MouseTest : public ShownDialogTest<CSayanDlg> {
protected:
    void TearDown() override {
        TestHost::SetKey(VK_SHIFT, false);
        ShownDialogTest::TearDown();
    }
    TestHost host;
};

TEST_F(MouseTest, ButtonsAndTheWheelReachTheHandlersAsWindowsGivesThem) {
    CFareKaydi w;
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "", WS_CHILD | WS_VISIBLE, CRect(20, 10, 120, 60), &dlg, 800));
    CFareKaydi single;
    ASSERT_TRUE(single.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(130, 10, 170, 60), &dlg, 801));
    CPoint at(5, 6), screen = at;
    w.ClientToScreen(&screen);
    std::string wheelAt = std::to_string(screen.x) + "," + std::to_string(screen.y);
    struct Case {
        const char* what;
        CFareKaydi* target;
        std::function<void(CWnd&)> act;
        std::vector<std::string> messages;
    } cases[] = {
        {"left click", &w, [&](CWnd& t) { TestHost::Click(t, at); }, {"513 5,6 1", "514 5,6 0"}},
        {"right click", &w, [&](CWnd& t) { TestHost::Click(t, at, Button::Right); }, {"516 5,6 2", "517 5,6 0"}},
        {"middle click", &w, [&](CWnd& t) { TestHost::Click(t, at, Button::Middle); }, {"519 5,6 16", "520 5,6 0"}},
        {"down and up apart", &w,
         [&](CWnd& t) {
             TestHost::MouseDown(t, CPoint(1, 2));
             TestHost::MouseUp(t, CPoint(90, 40));
         },
         {"513 1,2 1", "514 90,40 0"}},
        {"double click", &w, [&](CWnd& t) { TestHost::DoubleClick(t, at); },
         {"513 5,6 1", "514 5,6 0", "515 5,6 1", "514 5,6 0"}},
        {"double click, no CS_DBLCLKS", &single, [&](CWnd& t) { TestHost::DoubleClick(t, at); },
         {"513 5,6 1", "514 5,6 0", "513 5,6 1", "514 5,6 0"}},
        {"two clicks", &w,
         [&](CWnd& t) {
             TestHost::Click(t, at);
             TestHost::Click(t, at);
         },
         {"513 5,6 1", "514 5,6 0", "513 5,6 1", "514 5,6 0"}},
        {"shift held", &w,
         [&](CWnd& t) {
             TestHost::SetKey(VK_SHIFT, true);
             TestHost::Click(t, at);
             TestHost::SetKey(VK_SHIFT, false);
         },
         {"513 5,6 5", "514 5,6 4"}},
        {"wheel towards the user", &w, [&](CWnd& t) { TestHost::Wheel(t, at, -1); }, {"522 " + wheelAt + " 0 -120"}},
        {"wheel away, two notches", &w, [&](CWnd& t) { TestHost::Wheel(t, at, 2); }, {"522 " + wheelAt + " 0 240"}},
    };
    for (const Case& c : cases) {
        c.target->seen.clear();
        c.act(*c.target);
        EXPECT_EQ(c.target->seen, c.messages) << c.what;
    }
}

TEST_F(MouseTest, AHandlerThatDefaultsLetsTheClickAct) {
    CBakanDugme b;
    ASSERT_TRUE(b.SubclassDlgItem(IDC_HESAPLA, &dlg));
    CRect r;
    b.GetClientRect(&r);
    TestHost::Click(b, r.CenterPoint());
    EXPECT_EQ(b.downs, 1);
    EXPECT_EQ(dlg.computed, 1);
    b.letAct = false;
    TestHost::Click(b, r.CenterPoint());
    EXPECT_EQ(b.downs, 2);
    EXPECT_EQ(dlg.computed, 1);
    b.UnsubclassWindow();
}

TEST_F(MouseTest, AWheelTheWindowLeavesGoesToItsParent) {
    CFareKaydi outer;
    ASSERT_TRUE(outer.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 60), &dlg, 802));
    CWnd inner;
    ASSERT_TRUE(inner.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 50), &outer, 803));
    TestHost::Wheel(inner, CPoint(3, 3), -1);
    ASSERT_EQ(outer.seen.size(), 1u);
    EXPECT_EQ(outer.seen[0].substr(0, 4), "522 ");
    EXPECT_EQ(outer.seen[0].substr(outer.seen[0].size() - 4), "-120");
}

TEST_F(MouseTest, BeepsAreRecordedWhileTheHostLives) {
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_TRUE(Beep(750, 300));
    EXPECT_FALSE(Beep(10, 300));  // below what can sound
    std::thread worker([] { MessageBeep(MB_OK); });
    worker.join();
    auto beeps = host.Beeps();
    ASSERT_EQ(beeps.size(), 3u);
    EXPECT_TRUE(beeps[0].messageBeep);
    EXPECT_EQ(beeps[0].type, (UINT)MB_ICONEXCLAMATION);
    EXPECT_FALSE(beeps[1].messageBeep);
    EXPECT_EQ(beeps[1].frequency, 750u);
    EXPECT_EQ(beeps[1].duration, 300u);
    EXPECT_TRUE(beeps[2].messageBeep);
    EXPECT_EQ(beeps[2].type, (UINT)MB_OK);
    host.ClearBeeps();
    EXPECT_TRUE(host.Beeps().empty());
}
}  // namespace
