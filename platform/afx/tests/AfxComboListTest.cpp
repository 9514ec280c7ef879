// The drop-down list of a combo box as a window of its own: its class and
// parent, the notices of dropping down and closing up, its colour request,
// and a subclass that sees its mouse and key messages and decides with its
// answer to LB_GETCURSEL what a pick in the open list takes.
#include "AfxFixture.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <algorithm>

using mexor_test::TestHost;

namespace {
enum { IDC_TUR = 401 };

// Records the combo's notices and colour requests.
class CTurCombo : public CComboBox {
public:
    // Codes in order of arrival. Tests compare the whole sequence, so an extra, missing or
    // reordered notice fails them.
    std::vector<UINT> notices;
    std::vector<HWND> colourRequests;
    // lParam carries the handle of the list that asks. Returning 0 gives no brush, so the list
    // keeps its own colours while the request is still recorded.
    LRESULT OnCtlColorListBox(WPARAM, LPARAM lParam) {
        colourRequests.push_back((HWND)lParam);
        return 0;
    }
    // Sees the notices reflected to the combo before the base class does. The code sits in the
    // high word of wParam; every message goes on to CComboBox, so recording changes nothing in the
    // combo's behaviour.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        if (message == WM_COMMAND) notices.push_back(HIWORD(wParam));
        return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTurCombo, CComboBox)
    ON_MESSAGE(WM_CTLCOLORLISTBOX, OnCtlColorListBox)
END_MESSAGE_MAP()

// A subclass of the list: keeps what reaches it and passes it on, except that
// with `refuse` it reports no current item.
class CListeAlt : public CWnd {
public:
    bool refuse = false;
    std::vector<CString> seen;
    // Turns the point into an item by asking the list itself: the low word of the answer is the
    // index, and a nonzero high word means the point lies outside the items, written as -1. A
    // point on the third item gives "sag 2" from OnRButtonUp.
    void Note(const char* what, CPoint pt) {
        LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
        CString s;
        s.Format("%s %d", what, HIWORD(hit) ? -1 : (int)LOWORD(hit));
        seen.push_back(s);
    }
    void OnRButtonUp(UINT, CPoint pt) {
        Note("sag", pt);
        Default();
    }
    // The entry is made before Default(), which hands the event to the widget, where the pick may
    // close the list. Without Default() the click would be seen but never acted on.
    void OnLButtonDown(UINT, CPoint pt) {
        Note("sol", pt);
        Default();
    }
    void OnChar(UINT ch, UINT, UINT) {
        CString s;
        s.Format("tus %u", ch);
        seen.push_back(s);
        Default();
    }
    // LB_ERR says that no item is current, which makes a pick take nothing. Otherwise Default()
    // gives the list's real answer.
    LRESULT OnGetCurSel(WPARAM, LPARAM) { return refuse ? LB_ERR : Default(); }
    DECLARE_MESSAGE_MAP()
};
// Of the left button only the press is mapped, so a full click leaves a single entry in seen.
BEGIN_MESSAGE_MAP(CListeAlt, CWnd)
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_CHAR()
    ON_MESSAGE(LB_GETCURSEL, OnGetCurSel)
END_MESSAGE_MAP()

class CTurDlg : public CDialog {
public:
    CTurCombo tur;
    // DDX_Control attaches tur to the control made from the template, so tur has no window until a
    // data exchange has run.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TUR, tur); }
};

class ComboListTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl = DenemeTemplate();
        tmpl.style |= WS_VISIBLE;
        // The control must be in the template before CreateIndirect reads it. There is no CBS_SORT
        // in the style, so items stay in the order they are added.
        tmpl.controls.push_back(
            Control("COMBOBOX", "ComboBox", "", IDC_TUR, 7, 36, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl));
        dlg.UpdateData(FALSE);
        // The tests count on these indices: 0 Ayakta, 1 Yatan, 2 Günübirlik.
        for (const char* s : {"Ayakta", "Yatan", "Günübirlik"}) dlg.tur.AddString(s);
        TestHost::Pump();
        combo = qobject_cast<QComboBox*>(dlg.tur.GetWidget());
        ASSERT_NE(combo, nullptr);
    }
    void TearDown() override {
        // Detaches the subclass while the list's window still exists, since destroying the dialog
        // takes the combo and its list with it. Only a test that subclassed the list has a handle
        // here.
        if (list.m_hWnd) list.UnsubclassWindow();
        dlg.DestroyWindow();
        TestHost::Pump();
    }
    // A failed ASSERT in this helper returns from the helper only; the calling test runs on with
    // the failure recorded.
    void Open() {
        dlg.tur.ShowDropDown(TRUE);
        TestHost::Pump();
        ASSERT_TRUE(dlg.tur.GetDroppedState());
    }
    HWND ListWindow() {
        CWnd* w = CWnd::FromWidget(combo->view());
        return w ? w->m_hWnd : nullptr;
    }
    // A button event on an item of the open list, where the user's would go.
    void Mouse(QEvent::Type type, Qt::MouseButton button, int item) {
        // An item view gets its mouse events on its viewport, and visualRect is in viewport
        // coordinates, so the centre needs no conversion.
        QWidget* port = combo->view()->viewport();
        QPoint at = combo->view()->visualRect(combo->model()->index(item, 0)).center();
        // Qt reports the buttons held after the event: a press includes its own button, a release
        // no longer does.
        Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
        QMouseEvent e(type, at, port->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(port, &e);
    }
    void Click(int item) {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, item);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, item);
    }
    // Declared first, so it is built before the dialog and the list and destroyed after them.
    TestHost host;
    DialogTemplate tmpl;
    CTurDlg dlg;
    QComboBox* combo = nullptr;
    CListeAlt list;
};

TEST_F(ComboListTest, TheListIsAWindowOfItsComboAndTellsItOfOpeningAndColours) {
    Open();
    HWND h = ListWindow();
    ASSERT_NE(h, nullptr);
    CWnd* w = CWnd::FromHandle(h);
    EXPECT_EQ(w->GetClassName(), "ComboLBox");
    EXPECT_EQ(w->GetParent(), &dlg.tur);
    EXPECT_EQ(::SendMessage(h, LB_GETCOUNT, 0, 0), 3);
    char text[32] = {};
    // The returned length counts one per letter without the terminator, ten here. LB_GETTEXT is
    // given no buffer size, so text must be large enough for the item.
    EXPECT_EQ(::SendMessage(h, LB_GETTEXT, 2, (LPARAM)text), 10);
    EXPECT_STREQ(text, "Günübirlik");
    RECT r{};
    ASSERT_EQ(::SendMessage(h, LB_GETITEMRECT, 1, (LPARAM)&r), LB_OKAY);
    // Round trip: a point just inside the left edge of item 1, at half its height, must lead back
    // to index 1.
    EXPECT_EQ(LOWORD(::SendMessage(h, LB_ITEMFROMPOINT, 0, MAKELPARAM(r.left + 2, (r.top + r.bottom) / 2))), 1);

    // Rendering the viewport forces a paint, and the colour request is sent ahead of painting. The
    // number of paints is not fixed, so only the last request is checked.
    combo->view()->viewport()->grab();
    ASSERT_FALSE(dlg.tur.colourRequests.empty());
    EXPECT_EQ(dlg.tur.colourRequests.back(), h);
    dlg.tur.ShowDropDown(FALSE);
    EXPECT_EQ(dlg.tur.notices, (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP}));
    EXPECT_EQ(ListWindow(), h) << "one window for the combo's life";
}

TEST_F(ComboListTest, ASubclassSeesTheListsMessagesAndDecidesWhatAPickTakes) {
    struct Case {
        // With the list's own answer, the click on item 1 closes the list first and then reports
        // the selection. With LB_ERR the same click changes nothing: selection -1, list still
        // open, no notice after CBN_DROPDOWN.
        bool refuse;
        int selected;
        bool open;
        std::vector<UINT> notices;
    } cases[] = {
        {false, 1, false, {CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE, CBN_SELENDOK}},
        {true, -1, true, {CBN_DROPDOWN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refuse ? "no current item" : "the list's own answer");
        // Undoes the pick of the round before, so that item 1 is a change again. The notices are
        // cleared afterwards and start with the opening.
        dlg.tur.SetCurSel(-1);
        dlg.tur.notices.clear();
        Open();
        // The list keeps one window for the combo's life, so the second round finds it already
        // subclassed.
        if (!list.m_hWnd) ASSERT_TRUE(list.SubclassWindow(ListWindow()));
        list.refuse = c.refuse;
        list.seen.clear();
        // A right release on item 2 must be seen but take nothing; otherwise the selection would
        // be 2 and not the expected value.
        Mouse(QEvent::MouseButtonRelease, Qt::RightButton, 2);
        Click(1);
        EXPECT_EQ(list.seen, (std::vector<CString>{"sag 2", "sol 1"}));
        EXPECT_EQ(dlg.tur.GetCurSel(), c.selected);
        EXPECT_EQ(dlg.tur.GetDroppedState() != FALSE, c.open);
        EXPECT_EQ(dlg.tur.notices, c.notices);
        if (c.open) {
            // Enter takes nothing either; it closes the list
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QApplication::sendEvent(combo->view(), &enter);
            EXPECT_FALSE(dlg.tur.GetDroppedState());
            EXPECT_EQ(dlg.tur.GetCurSel(), -1);
        }
    }
    // keys typed in the open list reach it too
    Open();
    list.seen.clear();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(combo->view(), &space);
    EXPECT_EQ(list.seen, std::vector<CString>{"tus 32"});
    dlg.tur.ShowDropDown(FALSE);
}

// A window whose procedure answers WM_GETTEXT: its text is that answer.
class CSayiCombo : public CComboBox {
public:
    // size includes the terminator: with 6, n is min(13, 5) = 5, giving "Ayakt" and a return of 5.
    // A size of 0 must leave early, because size - 1 would wrap around.
    LRESULT OnGetText(WPARAM size, LPARAM buf) {
        const char text[] = "Ayakta; Yatan";
        if (!buf || !size) return 0;
        size_t n = std::min(sizeof text - 1, (size_t)size - 1);
        memcpy((char*)buf, text, n);
        ((char*)buf)[n] = 0;
        return (LRESULT)n;
    }
    // Must stay equal to the length of the text in OnGetText.
    LRESULT OnGetTextLength(WPARAM, LPARAM) { return 13; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSayiCombo, CComboBox)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

TEST_F(ComboListTest, TheTextOfAWindowAnsweringWmGetTextIsItsAnswer) {
    CSayiCombo own;
    ASSERT_TRUE(own.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 100, 150, 200), &dlg, 402));
    CString text;
    own.GetWindowText(text);
    EXPECT_EQ(text, "Ayakta; Yatan");
    EXPECT_EQ(own.GetWindowTextLength(), 13);
    char small[6];
    EXPECT_EQ(own.GetWindowText(small, 6), 5);
    EXPECT_STREQ(small, "Ayakt");
    // without such a procedure: the selected item, as before
    dlg.tur.SetCurSel(1);
    dlg.tur.GetWindowText(text);
    EXPECT_EQ(text, "Yatan");
    char buf[16];
    EXPECT_EQ(dlg.tur.SendMessage(WM_GETTEXT, sizeof buf, (LPARAM)buf), 5);
    EXPECT_STREQ(buf, "Yatan");
}
// Sorted boxes order their texts as the database's ORDER BY does: Turkish
// letters after their base letters, case-free, a new text after its equals.
TEST_F(ComboListTest, SortedBoxesKeepTheTurkishOrder) {
    CComboBox sorted;
    // Hides the fixture's list member, which stays unattached in this test.
    CListBox list;
    ASSERT_TRUE(sorted.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(10, 100, 150, 200), &dlg, 403));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_SORT, CRect(160, 100, 300, 200), &dlg, 404));
    const char* const scrambled[] = {"On", "İki", "şule", "Su", "ılık", "Irmak", "çiçek", "Cem", "10",
                                     "2",  "Ömer", "ünal", "Uğur", "Gül", "Ğ", "ONUR", "onur"};
    for (const char* s : scrambled) {
        sorted.AddString(s);
        list.AddString(s);
    }
    // Digits compare as text, so "10" precedes "2". Dotless ı sorts before İ, which puts "Irmak"
    // ahead of "İki" although k comes before r. "ONUR" and "onur" are equal and keep the order
    // they were added in.
    const std::vector<CString> order{"10", "2",    "Cem", "çiçek", "Gül", "Ğ",    "ılık", "Irmak", "İki",
                                     "On", "ONUR", "onur", "Ömer", "Su",  "şule", "Uğur", "ünal"};
    std::vector<CString> inCombo, inList;
    for (int i = 0; i < sorted.GetCount(); ++i) {
        CString t;
        sorted.GetLBText(i, t);
        inCombo.push_back(t);
    }
    for (int i = 0; i < list.GetCount(); ++i) {
        CString t;
        list.GetText(i, t);
        inList.push_back(t);
    }
    EXPECT_EQ(inCombo, order);
    EXPECT_EQ(inList, order);
    sorted.DestroyWindow();
    list.DestroyWindow();
}
// A simple combo keeps its template's height and shows its list below its
// edit: a click on an item takes it as a pick (CBN_SELCHANGE, its text in the
// edit), a double click tells CBN_DBLCLK, and the list never drops down.
TEST_F(ComboListTest, ASimpleComboShowsItsListBelowItsEdit) {
    CTurCombo simple;
    // CBS_SORT reorders the items added below to Ayakta 0, Günübirlik 1, Yatan 2; the later
    // indices refer to that order.
    ASSERT_TRUE(simple.Create(WS_CHILD | WS_VISIBLE | CBS_SIMPLE | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
                              CRect(10, 80, 160, 200), &dlg, 402));
    for (const char* s : {"Yatan", "Ayakta", "Günübirlik"}) simple.AddString(s);
    dlg.ShowWindow(SW_SHOW);
    TestHost::Pump();
    auto* c = qobject_cast<QComboBox*>(simple.GetWidget());
    ASSERT_NE(c, nullptr);
    CRect r;
    simple.GetWindowRect(&r);
    // 200 - 80: the full height given to Create, not just that of the edit.
    EXPECT_EQ(r.Height(), 120);
    // Direct children only, so that the view inside the drop-down popup, which c->view() returns,
    // is not taken for the list shown below the edit.
    QListView* shown = c->findChild<QListView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    ASSERT_NE(c->lineEdit(), nullptr);
    EXPECT_LE(c->lineEdit()->geometry().bottom(), shown->geometry().top());
    // QRect::bottom() is top + height - 1, so the list reaches the last pixel row of the combo.
    EXPECT_EQ(shown->geometry().bottom(), c->height() - 1);

    QPoint at = shown->visualRect(c->model()->index(1, 0)).center();
    {
        QWidget* port = shown->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, port->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, port->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(port, &press);
        QApplication::sendEvent(port, &release);
        // Qt sends a double click as press, release, double click, release; the double-click event
        // stands in place of the second press.
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, port->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &twice);
        QApplication::sendEvent(port, &release);
    }
    EXPECT_EQ(simple.GetCurSel(), 1);
    CString text;
    simple.GetWindowText(text);
    EXPECT_EQ(text, "Günübirlik");
    // Only the presence of the two notices is checked, not their order or number.
    EXPECT_NE(std::find(simple.notices.begin(), simple.notices.end(), (UINT)CBN_SELCHANGE), simple.notices.end());
    EXPECT_NE(std::find(simple.notices.begin(), simple.notices.end(), (UINT)CBN_DBLCLK), simple.notices.end());
    simple.ShowDropDown(TRUE);
    TestHost::Pump();
    EXPECT_FALSE(c->view()->isVisible());

    simple.SetCurSel(2);
    // A selection set by the program must also move the current row of the visible list.
    EXPECT_EQ(shown->currentIndex().row(), 2);
    simple.DestroyWindow();
}
}  // namespace
