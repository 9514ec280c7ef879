// Combo boxes: drop-down lists and their edit part, and CComboBox.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstring>

using mexor_afx::FromQ;
using mexor_afx::Q;
using mexor_afx::Quiet;
using mexor_afx::Rec;
using mexor_afx::WndRecord;
using mexor_afx::CopyOut;
using mexor_afx::W;
using mexor_afx::kDataRole;

namespace mexor_afx {
namespace {
// The drop-down list of a combo box is a window of its own ("ComboLBox"), so a
// program can subclass it. Its procedure decides what the user's pick takes:
// a click or Enter in the open list asks it LB_GETCURSEL first, and -1 takes
// nothing. As it paints, the list asks the combo its colours
// (WM_CTLCOLORLISTBOX, Paint.cpp). Dropping down and closing up tell the
// combo's parent CBN_DROPDOWN and CBN_CLOSEUP.
class ComboListHooks : public QObject {
public:
    // The filter is a child of the combo and goes with it. It watches three widgets: the container
    // for showing and hiding, the view for keys, the viewport for mouse clicks. Qt runs the filter
    // installed last first, so this one sees the events before the filters Qt set up when it built
    // the list.
    explicit ComboListHooks(QComboBox* combo)
        : QObject(combo), m_combo(combo), m_view(combo->view()), m_container(combo->view()->parentWidget()),
          m_viewport(combo->view()->viewport()) {
        m_container->installEventFilter(this);
        m_view->installEventFilter(this);
        m_viewport->installEventFilter(this);
    }

    // Only the layer's live combos take part: a window going away (its record
    // gone first) or a widget being torn down is left alone.
    bool eventFilter(QObject* obj, QEvent* e) override {
        // The filter sees each event of three widgets, so the ones it has no use for are dropped
        // before the record is looked up.
        QEvent::Type t = e->type();
        if (t != QEvent::Show && t != QEvent::Hide && t != QEvent::MouseButtonRelease && t != QEvent::KeyPress &&
            t != QEvent::ShortcutOverride)
            return false;
        if (!m_view || !m_container || !m_viewport || !RecOf(m_combo)) return false;
        if (obj == m_container) {
            if (t == QEvent::Show) {
                // Remembers that a drop-down was announced, so that CBN_CLOSEUP is sent only after
                // a matching CBN_DROPDOWN and a stray Hide sends nothing.
                m_dropped = true;
                // The result is not needed here: the list's window is asked for before the parent
                // hears of the drop-down, as the parent may want to subclass it in its
                // CBN_DROPDOWN handler.
                ComboListWindow(m_combo);
                NotifyCommand(m_combo, CBN_DROPDOWN);
            } else if (t == QEvent::Hide && m_dropped) {
                m_dropped = false;
                NotifyCommand(m_combo, CBN_CLOSEUP);
            }
            return false;
        }
        if (obj == m_viewport) {
            // Returning true swallows the release, so Qt picks nothing when the list names no
            // item. Otherwise Qt goes on and takes the item TakeListChoice has just made current.
            if (t == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                return !TakeListChoice();
            return false;
        }
        // Qt picks on Enter as the key's shortcut check comes by
        if (obj == m_view && (t == QEvent::KeyPress || t == QEvent::ShortcutOverride)) {
            int key = static_cast<QKeyEvent*>(e)->key();
            // A refused Enter is eaten, and the list is closed by hand because Qt no longer gets
            // the key to do it. An accepted one falls through to Qt, which does the picking.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !TakeListChoice()) {
                m_combo->hidePopup();
                e->accept();
                return true;
            }
        }
        return false;
    }

private:
    // Puts the list's answer to LB_GETCURSEL where Qt takes the pick from;
    // false when it names no item.
    bool TakeListChoice() {
        // The question is sent as a message rather than read from the view, so that a program's
        // own list procedure can answer it. If that procedure says 2 while row 5 is highlighted,
        // row 2 is picked.
        HWND list = ComboListWindow(m_combo);
        LRESULT sel = list ? ::SendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
        // The view is checked again because the message may have run program code that took the
        // list down. A negative answer, LB_ERR included, means no choice.
        if (!m_view || sel < 0 || sel >= m_combo->count()) return false;
        m_view->setCurrentIndex(m_combo->model()->index((int)sel, m_combo->modelColumn(), m_view->rootIndex()));
        return true;
    }
    // A plain pointer is enough, as the combo owns this object. The three widgets below can go
    // earlier and are held by QPointer, which turns null when they do.
    QComboBox* m_combo;
    QPointer<QAbstractItemView> m_view;
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_viewport;
    bool m_dropped = false;
};

// Climbs from the view to its container and on to the combo. The last comparison turns away other
// item views that merely sit at the same depth under a combo.
QComboBox* ComboOfList(const QWidget* w) {
    auto* view = qobject_cast<const QAbstractItemView*>(w);
    QWidget* container = view ? view->parentWidget() : nullptr;
    auto* combo = container ? qobject_cast<QComboBox*>(container->parentWidget()) : nullptr;
    return combo && combo->view() == view ? combo : nullptr;
}
}  // namespace

bool IsComboListWidget(const QWidget* w) { return ComboOfList(w) != nullptr; }

HWND ComboListWindow(QComboBox* c) {
    CWnd* list = c ? CWnd::FromWidget(c->view()) : nullptr;
    return list ? list->m_hWnd : nullptr;
}

// Answers the list box messages from the combo's model and view. Rows count from 0, and a widget
// that is not a combo's list gets LB_ERR.
LRESULT ComboListMessage(QWidget* w, UINT message, WPARAM wParam, LPARAM lParam) {
    QComboBox* c = ComboOfList(w);
    if (!c) return LB_ERR;
    QAbstractItemView* view = c->view();
    auto row = [&](int i) { return c->model()->index(i, c->modelColumn(), view->rootIndex()); };
    int count = c->count();
    switch (message) {
    case LB_GETCOUNT: return count;
    case LB_GETCURSEL: return view->currentIndex().isValid() ? view->currentIndex().row() : LB_ERR;
    // Moves the highlight in the list only; the combo's own current item stays as it was. An index
    // of -1 clears the highlight and still returns LB_ERR.
    case LB_SETCURSEL:
        if ((int)wParam < 0 || (int)wParam >= count) {
            view->setCurrentIndex(QModelIndex());
            return LB_ERR;
        }
        view->setCurrentIndex(row((int)wParam));
        return (LRESULT)wParam;
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
        // The cast to int lets an index of -1, a huge number as WPARAM, fail the first test.
        if ((int)wParam < 0 || (int)wParam >= count) return LB_ERR;
        CString text = FromQ(c->itemText((int)wParam));
        return message == LB_GETTEXT ? CopyOut(text, (LPTSTR)lParam) : text.GetLength();
    }
    // An item that was never given data answers 0.
    case LB_GETITEMDATA:
        if ((int)wParam < 0 || (int)wParam >= count) return LB_ERR;
        return (LRESULT)c->itemData((int)wParam, kDataRole).toULongLong();
    case LB_GETITEMRECT: {
        if ((int)wParam < 0 || (int)wParam >= count || !lParam) return LB_ERR;
        // visualRect counts from the viewport, the caller from the list window, hence the shift.
        // The right and bottom edges lie just outside the item: left 2 and width 100 give 102,
        // where QRect::right() would give 101.
        QRect q = view->visualRect(row((int)wParam)).translated(view->viewport()->mapTo(view, QPoint(0, 0)));
        *(RECT*)lParam = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
        return LB_OKAY;
    }
    // The casts to short keep coordinates negative when the point lies left of or above the list.
    case LB_ITEMFROMPOINT: {
        // client coordinates of the list; HIWORD 1: the point is on no item
        QPoint p = view->viewport()->mapFrom(view, QPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
        QModelIndex at = view->indexAt(p);
        if (at.isValid()) return MAKELONG(at.row(), 0);
        // Off the items, the nearest end is named: with 5 items a point below the last gives 4 and
        // a point above the first gives 0, both with HIWORD 1. An empty list gives 0 with HIWORD
        // 1.
        return MAKELONG(count > 0 && p.y() > 0 ? count - 1 : 0, 1);
    }
    default: return 0;
    }
}

QWidget* MakeCombo(DWORD style, const char*, QWidget* parent) {
    // The two lowest style bits hold the type as a number, not as separate flags, so it is
    // compared with == below.
    DWORD type = style & 3;
    auto* c = NewComboBox(parent, type == CBS_SIMPLE);
    // A plain drop-down list gets no line edit. The lineEdit() tests throughout this code tell the
    // two kinds apart.
    c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
    // Without this, Enter in the edit part would add the typed text to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(12);
    // Qt emits activated for the user's picks only, so a selection made by SetCurSel does not
    // reach the parent as CBN_SELCHANGE.
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [c](int) {
        mexor_afx::NotifyCommand(c, CBN_SELCHANGE);
        mexor_afx::NotifyCommand(c, CBN_SELENDOK);
    });
    if (c->lineEdit()) {
        if (style & CBS_UPPERCASE) CaseFold(c->lineEdit(), true);
        if (style & CBS_LOWERCASE) CaseFold(c->lineEdit(), false);
        // textEdited likewise stays silent when the program sets the text.
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c] { mexor_afx::NotifyCommand(c, CBN_EDITCHANGE); });
    }
    // Not leaked: the constructor makes the combo its parent.
    new ComboListHooks(c);
    return c;
}
bool IsComboWidget(const QWidget* w) { return qobject_cast<const QComboBox*>(w); }
void SetComboText(QWidget* w, const char* text, DWORD style) {
    auto* c = qobject_cast<QComboBox*>(w);
    if (!c) return SetTitleText(w, text, style);
    if (c->lineEdit()) {
        c->lineEdit()->setText(Q(text));
        return;
    }
    Quiet q(c);
    // Without an edit part the text can only choose an existing item, matched whole and without
    // regard to case. If none matches, the selection stays.
    int i = c->findText(Q(text), Qt::MatchFixedString);
    if (i >= 0) c->setCurrentIndex(i);
}
CString GetComboText(const QWidget* w) {
    if (auto* c = qobject_cast<const QComboBox*>(w)) return FromQ(c->currentText());
    return GetTitleText(w);
}
}  // namespace mexor_afx

// --- CComboBox

namespace {
// A sorted combo orders its texts the Turkish way, case-free; a new text goes after its equals.
int SortedPosition(QComboBox* c, LPCTSTR s) {
    // Stops at the first item greater than the new text: "can" put into Ada, Can, Can, Ece lands
    // at 3. This relies on the items already being in order.
    int i = 0;
    for (; i < c->count(); ++i)
        if (FromQ(c->itemText(i)).CollateNoCase(s) > 0) break;
    return i;
}
bool KeepsNoStrings(const CWnd* w) {
    WndRecord* r = Rec(w->m_hWnd);
    return r && mexor_afx::ComboKeepsNoStrings(r->style);
}
// An owner-drawn combo without strings takes the "string" as the item's data.
void InsertItem(QComboBox* c, int at, LPCTSTR s, bool noStrings) {
    if (!noStrings) return c->insertItem(at, Q(s));
    // The pointer is stored as a number and never read as text, since it may not point to
    // characters at all.
    c->insertItem(at, QString());
    c->setItemData(at, QVariant::fromValue<qulonglong>((DWORD_PTR)s), kDataRole);
}
// ... and is searched by data, from the item after `after`, wrapping round.
int FindItemData(QComboBox* c, int after, DWORD_PTR data) {
    int n = c->count();
    for (int k = 1; k <= n; ++k) {
        // Adding n before the second remainder keeps the index from going negative. With 4 items,
        // after = 1 tries 2, 3, 0, 1 and after = -1 tries 0, 1, 2, 3. With no items the loop does
        // not run, so nothing is divided by zero.
        int i = ((after + k) % n + n) % n;
        if ((DWORD_PTR)c->itemData(i, kDataRole).toULongLong() == data) return i;
    }
    return CB_ERR;
}
}  // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CComboBox::AddString(LPCTSTR s) {
    MEXOR_UI_CALL(AddString(s));
    auto* c = W<QComboBox>(this);
    if (!c) return CB_ERR;
    WndRecord* r = Rec(m_hWnd);
    bool noStrings = KeepsNoStrings(this);
    int at;
    {
        Quiet q(c);
        // In a sorted combo the item may land anywhere, so callers must use the returned index for
        // SetItemData. Items without strings have no text to sort by and go to the end.
        at = (r && (r->style & CBS_SORT) && !noStrings) ? SortedPosition(c, s) : c->count();
        // Asked before the insertion, because Qt makes the first item put into an empty combo
        // current by itself.
        bool empty = c->count() == 0;
        InsertItem(c, at, s, noStrings);
        if (empty) c->setCurrentIndex(-1);  // a new list has no selection
    }
    mexor_afx::ComboItemInserted(c, at);
    return at;
}
int CComboBox::InsertString(int n, LPCTSTR s) {
    MEXOR_UI_CALL(InsertString(n, s));
    auto* c = W<QComboBox>(this);
    if (!c || n > c->count()) return CB_ERR;
    // Any negative index appends, and CBS_SORT is not consulted. With 3 items, -1 and 3 both
    // append, while 4 was refused above.
    int at = n < 0 ? c->count() : n;
    {
        Quiet q(c);
        bool empty = c->count() == 0;
        InsertItem(c, at, s, KeepsNoStrings(this));
        if (empty) c->setCurrentIndex(-1);
    }
    mexor_afx::ComboItemInserted(c, at);
    return at;
}
int CComboBox::DeleteString(UINT n) {
    MEXOR_UI_CALL(DeleteString(n));
    auto* c = W<QComboBox>(this);
    if (!c || (int)n >= c->count()) return CB_ERR;
    Quiet q(c);
    c->removeItem((int)n);
    // The result is the number of items left, so 0 after the last one is a success.
    return c->count();
}
void CComboBox::ResetContent() {
    MEXOR_UI_CALL(ResetContent());
    if (auto* c = W<QComboBox>(this)) {
        Quiet q(c);
        c->clear();
        // Typed text belongs to no item, so it is cleared separately.
        if (c->lineEdit()) c->lineEdit()->clear();
    }
}
int CComboBox::GetCount() const {
    MEXOR_UI_CALL(GetCount());
    auto* c = W<QComboBox>(this);
    return c ? c->count() : CB_ERR;
}
int CComboBox::GetCurSel() const {
    MEXOR_UI_CALL(GetCurSel());
    auto* c = W<QComboBox>(this);
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}
int CComboBox::SetCurSel(int n) {
    MEXOR_UI_CALL(SetCurSel(n));
    auto* c = W<QComboBox>(this);
    if (!c) return CB_ERR;
    Quiet q(c);
    // An index out of range clears the selection and the edit text. CB_ERR is returned even when
    // the caller passed -1 on purpose to do so.
    if (n < 0 || n >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->lineEdit()) c->lineEdit()->clear();
        return CB_ERR;
    }
    c->setCurrentIndex(n);
    return n;
}
int CComboBox::FindString(int after, LPCTSTR s) const {
    MEXOR_UI_CALL(FindString(after, s));
    auto* c = W<QComboBox>(this);
    if (!c) return CB_ERR;
    // Here s is a data value in the guise of a pointer and must not be read as a string.
    if (KeepsNoStrings(this)) return FindItemData(c, after, (DWORD_PTR)s);
    return mexor_afx::FindItemText(c->count(), after, Q(s), false, [c](int i) { return c->itemText(i); });
}
int CComboBox::FindStringExact(int after, LPCTSTR s) const {
    MEXOR_UI_CALL(FindStringExact(after, s));
    auto* c = W<QComboBox>(this);
    if (!c) return CB_ERR;
    if (KeepsNoStrings(this)) return FindItemData(c, after, (DWORD_PTR)s);
    return mexor_afx::FindItemText(c->count(), after, Q(s), true, [c](int i) { return c->itemText(i); });
}
int CComboBox::SelectString(int after, LPCTSTR s) {
    MEXOR_UI_CALL(SelectString(after, s));
    // Through FindString this also selects by data in a combo without strings. When nothing is
    // found the selection is left alone.
    int i = FindString(after, s);
    if (i != CB_ERR) SetCurSel(i);
    return i;
}
void CComboBox::GetLBText(int n, CString& s) const {
    MEXOR_UI_CALL(GetLBText(n, s));
    auto* c = W<QComboBox>(this);
    // A bad index gives an empty string here, whereas the buffer version below returns CB_ERR and
    // leaves the buffer untouched.
    s = (c && n >= 0 && n < c->count()) ? FromQ(c->itemText(n)) : CString();
}
int CComboBox::GetLBText(int n, LPTSTR buf) const {
    MEXOR_UI_CALL(GetLBText(n, buf));
    auto* c = W<QComboBox>(this);
    if (!c || n < 0 || n >= c->count()) return CB_ERR;
    CString s;
    GetLBText(n, s);
    // No buffer size is passed, so the caller must provide room for GetLBTextLen characters and
    // the terminator.
    return CopyOut(s, buf);
}
int CComboBox::GetLBTextLen(int n) const {
    MEXOR_UI_CALL(GetLBTextLen(n));
    auto* c = W<QComboBox>(this);
    if (!c || n < 0 || n >= c->count()) return CB_ERR;
    CString s;
    GetLBText(n, s);
    return s.GetLength();
}
DWORD_PTR CComboBox::GetItemData(int n) const {
    MEXOR_UI_CALL(GetItemData(n));
    auto* c = W<QComboBox>(this);
    // As a DWORD_PTR, CB_ERR has all bits set, so it cannot be told from an item whose data is -1.
    if (!c || n < 0 || n >= c->count()) return (DWORD_PTR)CB_ERR;
    return (DWORD_PTR)c->itemData(n, kDataRole).toULongLong();
}
int CComboBox::SetItemData(int n, DWORD_PTR d) {
    MEXOR_UI_CALL(SetItemData(n, d));
    auto* c = W<QComboBox>(this);
    if (!c || n < 0 || n >= c->count()) return CB_ERR;
    // The role and the number type must match what GetItemData, FindItemData and LB_GETITEMDATA
    // read back.
    c->setItemData(n, QVariant::fromValue<qulonglong>(d), kDataRole);
    return 0;
}
void CComboBox::ShowDropDown(BOOL b) {
    MEXOR_UI_CALL(ShowDropDown(b));
    // Showing and hiding the popup passes through ComboListHooks, so the parent gets CBN_DROPDOWN
    // and CBN_CLOSEUP here too.
    if (auto* c = W<QComboBox>(this)) b ? c->showPopup() : c->hidePopup();
}
BOOL CComboBox::GetDroppedState() const {
    MEXOR_UI_CALL(GetDroppedState());
    auto* c = W<QComboBox>(this);
    return c && c->view() && c->view()->isVisible();
}
BOOL CComboBox::LimitText(int n) {
    MEXOR_UI_CALL(LimitText(n));
    auto* c = W<QComboBox>(this);
    if (!c || !c->lineEdit()) return FALSE;
    // Zero or less restores QLineEdit's default limit. A text already longer than the new limit is
    // cut by Qt.
    c->lineEdit()->setMaxLength(n > 0 ? n : 32767);
    return TRUE;
}
BOOL CComboBox::SetEditSel(int s, int e) {
    MEXOR_UI_CALL(SetEditSel(s, e));
    auto* c = W<QComboBox>(this);
    if (!c || !c->lineEdit()) return FALSE;
    int len = (int)c->lineEdit()->text().size();
    // A negative start removes the selection, whatever the end is.
    if (s < 0) {
        c->lineEdit()->deselect();
        return TRUE;
    }
    // An end that is negative or past the text means the end of the text. setSelection takes a
    // length, hence e - s: for "Ankara", (2, -1) makes e 6 and selects the 4 characters "kara".
    if (e < 0 || e > len) e = len;
    c->lineEdit()->setSelection(s, e - s);
    return TRUE;
}
