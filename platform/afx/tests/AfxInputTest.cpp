// The walk of queued messages: keys, mouse messages and posted messages pass
// the PreTranslateMessage of their window and each parent up to the top-level
// window, once each, before they are handled.
#include "AfxFixture.h"
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using mexor_test::TestHost;

namespace {
// A frame that sees every queued message on its way and, like the main
// window while Ctrl is held, may swallow them all.
class CGozcuDlg : public CDialog {
public:
    // An entry holds the low word of wParam. "KEYDOWN 65 101" is virtual key 65 sent to control
    // 101; for a WM_COMMAND the low word is the command id, and the notification code in the high
    // word is dropped.
    std::vector<std::string> seen;  // "message wParam window"
    std::vector<UINT> chars;        // characters the frame itself was typed
    int hesapla = 0;
    bool swallow = false;

    // The message is recorded before the decision to swallow it, so the list is the same either
    // way. With swallow set the base is not called and TRUE stops the message here, including
    // kinds that are not recorded.
    BOOL PreTranslateMessage(MSG* m) override {
        const char* name = m->message == WM_KEYDOWN       ? "KEYDOWN"
                           : m->message == WM_CHAR        ? "CHAR"
                           : m->message == WM_LBUTTONDOWN ? "LBUTTONDOWN"
                           : m->message == WM_LBUTTONUP   ? "LBUTTONUP"
                           : m->message == WM_COMMAND     ? "COMMAND"
                                                          : nullptr;
        if (name) seen.push_back(std::string(name) + " " + std::to_string(LOWORD(m->wParam)) + " " + Name(m->hwnd));
        return swallow || CDialog::PreTranslateMessage(m);
    }
    std::string Name(HWND h) const {
        if (h == m_hWnd) return "frame";
        for (int id : {IDC_AD, IDC_YAS, IDC_HESAPLA})
            if (GetDlgItem(id) && GetDlgItem(id)->m_hWnd == h) return std::to_string(id);
        return "?";
    }
    void OnChar(UINT c, UINT, UINT) { chars.push_back(c); }
    void OnHesapla() { ++hesapla; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CGozcuDlg, CDialog)
    ON_WM_CHAR()
    ON_BN_CLICKED(IDC_HESAPLA, OnHesapla)
END_MESSAGE_MAP()

// An edit that hands the focus to its dialog when "a" is typed into it.
class CDevredenEdit : public CEdit {
public:
    void OnChar(UINT c, UINT, UINT) {
        // The "a" is not passed to Default(), so it never enters the edit's text. The focus moves
        // in the middle of the key's handling, which is the case the first test needs.
        if (c == 'a') GetParent()->SetFocus();
        else Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDevredenEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

// An edit that keeps its own context menu from the user, or shows it (Default).
class CMenusuzEdit : public CEdit {
public:
    // Without Default() the request ends here and no menu shows. Each request is noted first, so
    // calls grows in both modes.
    void OnContextMenu(CWnd* wnd, CPoint at) {
        calls.push_back({wnd ? wnd->m_hWnd : nullptr, at});
        if (showOwn) Default();
    }
    struct Call {
        HWND wnd;
        CPoint at;
    };
    std::vector<Call> calls;
    bool showOwn = false;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMenusuzEdit, CEdit)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

// An edit that watches its key-downs and leaves them to the edit.
class CSayanEdit : public CEdit {
public:
    int keyDowns = 0;
    // Default() hands the key-down on to the edit, which must not make a character key act a
    // second time when its WM_CHAR follows.
    void OnKeyDown(UINT, UINT, UINT) {
        ++keyDowns;
        Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSayanEdit, CEdit)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// An edit that records the focus messages it gets: "set" and "kill".
class COdakEdit : public CEdit {
public:
    std::vector<std::string> seen;
    // Default() lets the edit do its own focus work as well, so recording does not change how it
    // behaves.
    void OnSetFocus(CWnd*) {
        seen.push_back("set");
        Default();
    }
    void OnKillFocus(CWnd*) {
        seen.push_back("kill");
        Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COdakEdit, CEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

// A dialog that records the context-menu requests that reach it.
class CMenuluDlg : public CDialog {
public:
    std::vector<std::pair<HWND, CPoint>> calls;
    // This is the end of the route: the handler does not call Default(), so a request that reaches
    // the dialog is recorded and goes no further.
    void OnContextMenu(CWnd* wnd, CPoint at) { calls.push_back({wnd ? wnd->m_hWnd : nullptr, at}); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMenuluDlg, CDialog)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

// A window that leaves context-menu requests to the default (Default()).
class CVarsayilanPencere : public CWnd {
public:
    int calls = 0;
    void OnContextMenu(CWnd*, CPoint) {
        ++calls;
        Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CVarsayilanPencere, CWnd)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

class AfxInputTest : public ShownDialogTest<CGozcuDlg> {
protected:
    // The user's click on a control, as the window system delivers it.
    void Click(int id) {
        // Both events are sent straight to the widget, at its centre, and are handled before this
        // returns; no Pump is needed for the click itself.
        QWidget* w = dlg.GetDlgItem(id)->GetWidget();
        QPoint at = w->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        // The second button argument is the state after the event. It is empty on release, which
        // is why the tests see wParam 1 for the press and 0 for the release.
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    using Seen = std::vector<std::string>;
    // As a fixture member the host exists before SetUp creates the dialog and is still there when
    // TearDown destroys it.
    TestHost host;
};
}  // namespace

TEST_F(AfxInputTest, KeysArriveOnceWhileTheFocusMovesToAnAncestor) {
    CDevredenEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_AD, &dlg));
    edit.SetFocus();
    // "a" moves the focus to the frame, so "b" is the frame's own key
    TestHost::Type("ab");
    // Key-downs carry the virtual key (65 for A, 66 for B), characters the letter typed (97, 98).
    // The frame has "b" only once because it is then the target itself, with no child below it to
    // start the walk.
    EXPECT_EQ(dlg.seen, (Seen{"KEYDOWN 65 101", "CHAR 97 101", "KEYDOWN 66 frame", "CHAR 98 frame"}));
    EXPECT_EQ(dlg.chars, (std::vector<UINT>{'b'}));
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "");

    // a key the edit leaves to its parents is walked once all the same
    dlg.seen.clear();
    dlg.GetDlgItem(IDC_YAS)->SetFocus();
    TestHost::KeyPress(VK_F5);
    TestHost::Type("k");
    // F5 (116) gives a key-down and no character, while "k" gives both.
    EXPECT_EQ(dlg.seen, (Seen{"KEYDOWN 116 102", "KEYDOWN 75 102", "CHAR 107 102"}));
    dlg.GetDlgItemText(IDC_YAS, text);
    EXPECT_EQ(text, "k");
    // The dialog outlives this local edit, so the control must be released before the object goes
    // out of scope.
    edit.UnsubclassWindow();
}

// A key that types a character acts once, on its WM_CHAR, also when the
// key-down handler passes the key-down on.
TEST_F(AfxInputTest, KeyDownHandlersPassingTheKeyOnDoNotTypeItTwice) {
    CSayanEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_AD, &dlg));
    edit.SetFocus();
    edit.SetWindowText("Ahmet");
    edit.SetSel(5, 5);
    // From "Ahmet" with the caret at 5, Backspace leaves "Ahme", Left moves the caret to 3 and
    // Delete takes the "e": "Ahm". A Backspace acting twice would end in "Ah".
    TestHost::KeyPress(VK_BACK);
    TestHost::KeyPress(VK_LEFT);
    TestHost::KeyPress(VK_DELETE);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "Ahm");
    EXPECT_EQ(edit.keyDowns, 3);
    edit.UnsubclassWindow();
}

TEST_F(AfxInputTest, ClicksMenuChoicesAndPostedCommandsPassTheFramesPreTranslateMessage) {
    struct Case {
        const char* what;
        bool swallow;
        Seen seen;
        int hesapla;
    } cases[] = {
        {"passed on", false, {"LBUTTONDOWN 1 103", "LBUTTONUP 0 103", "COMMAND 103 frame", "COMMAND 103 frame"}, 3},
        {"swallowed", true, {"LBUTTONDOWN 1 103", "LBUTTONUP 0 103", "COMMAND 103 frame", "COMMAND 103 frame"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.seen.clear();
        dlg.hesapla = 0;
        dlg.swallow = c.swallow;
        Click(IDC_HESAPLA);
        dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_HESAPLA, BN_CLICKED), 0);
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, IDC_HESAPLA, "Hesapla");
        host.QueueMenuChoice(IDC_HESAPLA);
        // TRUE even when the frame swallows everything: the choice has only been posted, and it is
        // dropped later, during Pump.
        EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &dlg));
        TestHost::Pump();
        EXPECT_EQ(dlg.seen, c.seen);
        EXPECT_EQ(dlg.hesapla, c.hesapla);
    }
    // Swallowing must be off again before TearDown pumps the dialog's last messages.
    dlg.swallow = false;
}

TEST_F(AfxInputTest, MenuChoiceIsPostedToTheOwnerOrReturned) {
    struct Case {
        const char* what;
        UINT flags, choice;
        BOOL result;
        int hesapla;
    } cases[] = {
        {"chosen", TPM_RIGHTBUTTON, IDC_HESAPLA, TRUE, 1},
        {"left without a choice", TPM_RIGHTBUTTON, 0, FALSE, 0},
        {"a grayed item cannot be chosen", TPM_RIGHTBUTTON, 2001, FALSE, 0},
        {"returned, not sent", TPM_RETURNCMD, IDC_HESAPLA, IDC_HESAPLA, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.hesapla = 0;
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, IDC_HESAPLA, "Hesapla");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING | MF_GRAYED, 2001, "Boşalt");
        // A choice of 0 stands for a user who closes the menu without picking anything.
        host.QueueMenuChoice(c.choice);
        // With TPM_RETURNCMD the result is the chosen id instead of TRUE and nothing is posted, so
        // the count stays 0 after the pump too.
        EXPECT_EQ(menu.TrackPopupMenu(c.flags, 10, 10, &dlg), c.result);
        EXPECT_EQ(dlg.hesapla, 0) << "the choice waits in the queue";
        TestHost::Pump();
        EXPECT_EQ(dlg.hesapla, c.hesapla);
        // This list holds the texts only and leaves the separator out; ShownMenus keeps it.
        EXPECT_EQ(host.Menus().back(), (std::vector<CString>{"Hesapla", "Boşalt"}));
    }
}

TEST_F(AfxInputTest, MenuChoiceByTextTakesTheFirstItemOfThatTextAndEveryMenuIsRecorded) {
    struct Case {
        const char* text;
        BOOL result;
        int hesapla;
    } cases[] = {
        {"Hesapla", TRUE, 1},  // the first of two items of that text
        {"Boşalt", FALSE, 0},  // grayed: the user cannot pick it
        {"hesapla", FALSE, 0}, // the text as it stands
        {"Yok", FALSE, 0},
    };
    using Item = TestHost::MenuItemShown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dlg.hesapla = 0;
        // The host keeps its record over all the cases, so each one checks that it grew by exactly
        // one menu, also when nothing was chosen.
        size_t before = host.ShownMenus().size();
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, IDC_HESAPLA, "Hesapla");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING | MF_GRAYED, 2001, "Boşalt");
        // A second item with the same text but another id. Picking it would also return TRUE, but
        // OnHesapla would not run, so the count shows that the first was taken.
        menu.AppendMenu(MF_STRING, 2002, "Hesapla");
        host.QueueMenuText(c.text);
        EXPECT_EQ(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &dlg), c.result);
        TestHost::Pump();
        EXPECT_EQ(dlg.hesapla, c.hesapla);
        ASSERT_EQ(host.ShownMenus().size(), before + 1);
        const std::vector<Item>& shown = host.ShownMenus().back();
        ASSERT_EQ(shown.size(), 4u);
        // A separator is recorded with an empty text and counts as enabled.
        const Item expected[] = {{"Hesapla", true, false}, {"", true, true}, {"Boşalt", false, false}, {"Hesapla", true, false}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(shown[i].text, expected[i].text) << i;
            EXPECT_EQ(shown[i].enabled, expected[i].enabled) << i;
            EXPECT_EQ(shown[i].separator, expected[i].separator) << i;
        }
    }
    // choices by id and by text share one queue, in order
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, IDC_HESAPLA, "Hesapla");
    host.QueueMenuText("Yok");
    host.QueueMenuChoice(IDC_HESAPLA);
    // A text that matches nothing still uses up its place in the queue. If "Yok" stayed there, the
    // next menu would fail as well.
    EXPECT_FALSE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &dlg));
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &dlg));
}

TEST_F(AfxInputTest, FocusLostAndRegainedWithItsTopLevelWindowIsTold) {
    COdakEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_AD, &dlg));
    edit.SetFocus();
    TestHost::Pump();
    ASSERT_TRUE(edit.GetWidget()->hasFocus());
    // Drops the "set" from the first focus, so that the list starts with the loss.
    edit.seen.clear();

    DialogTemplate otherTmpl = DenemeTemplate();
    CDialog other;
    ASSERT_TRUE(other.CreateIndirect(&otherTmpl));
    other.ShowWindow(SW_SHOW);
    other.SetActiveWindow();
    TestHost::Pump();
    EXPECT_EQ(edit.seen, Seen{"kill"}) << "another window is activated";
    dlg.SetActiveWindow();
    TestHost::Pump();
    EXPECT_EQ(edit.seen, (Seen{"kill", "set"})) << "its own window is activated again";
    other.DestroyWindow();
    TestHost::Pump();
    edit.UnsubclassWindow();
}

TEST_F(AfxInputTest, ContextMenuOfAControlGoesThroughItsHandlerWhoseDefaultShowsTheWidgetsOwn) {
    QWidget* w = dlg.GetDlgItem(IDC_AD)->GetWidget();
    auto request = [w](QContextMenuEvent::Reason reason) {
        QContextMenuEvent e(reason, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w, &e);
        TestHost::Pump();
        QWidget* popup = QApplication::activePopupWidget();
        // An open popup would take later input and be found again by the next request, so it is
        // closed and the close is pumped before returning. Afterwards the pointer is only compared
        // with null.
        if (popup) popup->close();
        TestHost::Pump();
        return popup != nullptr;
    };
    EXPECT_TRUE(request(QContextMenuEvent::Mouse)) << "an edit without a handler shows its own menu";

    CMenusuzEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_AD, &dlg));
    EXPECT_FALSE(request(QContextMenuEvent::Mouse));
    EXPECT_FALSE(request(QContextMenuEvent::Keyboard));
    ASSERT_EQ(edit.calls.size(), 2u);
    QPoint g = w->mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(edit.calls[0].wnd, edit.m_hWnd);
    EXPECT_EQ(edit.calls[0].at, CPoint(g.x(), g.y()));
    // A keyboard request has no mouse position, so the handler gets (-1, -1) although the event
    // carries a point.
    EXPECT_EQ(edit.calls[1].at, CPoint(-1, -1)) << "from the keyboard";
    edit.showOwn = true;
    EXPECT_TRUE(request(QContextMenuEvent::Mouse));
    edit.UnsubclassWindow();
}

TEST_F(AfxInputTest, ContextMenuAWindowLeavesToItsDefaultGoesToTheParentWithTheWindowAskedIn) {
    DialogTemplate t = DenemeTemplate();
    CMenuluDlg parent;
    ASSERT_TRUE(parent.CreateIndirect(&t));
    parent.ShowWindow(SW_SHOW);
    LPCTSTR cls = AfxRegisterWndClass(0);
    CVarsayilanPencere handled;  // handler calling Default()
    ASSERT_TRUE(handled.Create(cls, "", WS_CHILD | WS_VISIBLE, CRect(5, 60, 45, 90), &parent, 610));
    CWnd plain, inner;  // no handler; the inner one sits in the plain one
    ASSERT_TRUE(plain.Create(cls, "", WS_CHILD | WS_VISIBLE, CRect(50, 60, 110, 100), &parent, 611));
    // A request in the inner window has to climb two levels, through the plain window, before the
    // dialog's handler sees it.
    ASSERT_TRUE(inner.Create(cls, "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 25, 25), &plain, 612));
    TestHost::Pump();

    CWnd* button = parent.GetDlgItem(IDC_HESAPLA);
    CWnd* edit = parent.GetDlgItem(IDC_YAS);
    struct Case {
        const char* what;
        CWnd* wnd;
        QContextMenuEvent::Reason reason;
        bool parentTold;  // else the widget's own menu shows
    } cases[] = {
        {"a button has no menu of its own", button, QContextMenuEvent::Mouse, true},
        {"from the keyboard", button, QContextMenuEvent::Keyboard, true},
        {"an edit shows its own", edit, QContextMenuEvent::Mouse, false},
        {"a handler's Default()", &handled, QContextMenuEvent::Mouse, true},
        {"through a parent without a handler", &inner, QContextMenuEvent::Mouse, true},
    };
    for (const Case& c : cases) {
        parent.calls.clear();
        QWidget* w = c.wnd->GetWidget();
        QPoint g = w->mapToGlobal(QPoint(3, 3));
        QContextMenuEvent e(c.reason, QPoint(3, 3), g);
        QApplication::sendEvent(w, &e);
        TestHost::Pump();
        QWidget* popup = QApplication::activePopupWidget();
        if (popup) popup->close();
        TestHost::Pump();
        // Exactly one of the two happens: the widget shows its own menu or the parent is told.
        EXPECT_EQ(popup != nullptr, !c.parentTold) << c.what;
        if (!c.parentTold) {
            EXPECT_TRUE(parent.calls.empty()) << c.what;
            continue;
        }
        // One call even for the inner window, whose request passes two levels, and the window
        // named is the one first asked, not the last one to pass it on.
        ASSERT_EQ(parent.calls.size(), 1u) << c.what;
        EXPECT_EQ(parent.calls[0].first, c.wnd->m_hWnd) << c.what;
        CPoint at = c.reason == QContextMenuEvent::Keyboard ? CPoint(-1, -1) : CPoint(g.x(), g.y());
        EXPECT_EQ(parent.calls[0].second, at) << c.what;
    }
    // Only the row aimed at this window reaches its handler; requests from its siblings go
    // straight up to the parent.
    EXPECT_EQ(handled.calls, 1);
    // a message the program sends goes the same way
    parent.calls.clear();
    // No Qt event is involved here: the point is packed in lParam and must come out as (7, 8)
    // after the same climb.
    inner.SendMessage(WM_CONTEXTMENU, (WPARAM)inner.m_hWnd, MAKELPARAM(7, 8));
    ASSERT_EQ(parent.calls.size(), 1u);
    EXPECT_EQ(parent.calls[0].second, CPoint(7, 8));
    // The child windows go with their parent while the local objects that stand for them still
    // exist.
    parent.DestroyWindow();
    TestHost::Pump();
}
