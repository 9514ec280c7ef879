// Tab controls: the tab bar over a page host, and CTabCtrl.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QTabBar>

using mexor_afx::FromQ;
using mexor_afx::Q;
using mexor_afx::Quiet;
using mexor_afx::RecOf;
using mexor_afx::WndRecord;

namespace {
// The page host of a tab control: the tabs along the side its style names
// (top, bottom, left or right), pages over the rest.
class TabHost : public QWidget {
public:
    TabHost(DWORD style, QWidget* parent);
    // The bar is placed by hand, not by a Qt layout, so each change of size has to place it again.
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        Layout();
    }
    bool Vertical() const { return m_style & TCS_VERTICAL; }
    // The depth of the band the tabs take.
    int Band() const { return Vertical() ? bar->sizeHint().width() : bar->sizeHint().height(); }
    // The bar gets the full length of its side. In a host 200 wide and 100 high, a band of 24 with
    // TCS_BOTTOM puts it at y 76. The band comes from the bar's size hint, which depends on the
    // tabs.
    void Layout() {
        int band = Band();
        if (Vertical())
            bar->setGeometry((m_style & TCS_RIGHT) ? width() - band : 0, 0, band, height());
        else
            bar->setGeometry(0, (m_style & TCS_BOTTOM) ? height() - band : 0, width(), band);
    }
    QTabBar* bar;
    DWORD m_style;
};

// The tabs. Windows changes tabs only on the user's click or keys, asking the
// parent first.
class TabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // A left press on a tab is not passed to QTabBar, which would switch the tab without asking
    // the parent. Other buttons, and presses beside the tabs, go on to Qt.
    void mousePressEvent(QMouseEvent* e) override {
        int target = e->button() == Qt::LeftButton ? tabAt(e->position().toPoint()) : -1;
        if (target < 0) return QTabBar::mousePressEvent(e);
        // with TCS_FOCUSONBUTTONDOWN a click gives the control the focus,
        // after the page of the new tab has taken it
        QPointer<QTabBar> self(this);
        // A click on the current tab skips the notifications but can still take the focus; a
        // refused change leaves the focus alone.
        if (target != currentIndex() && !Change(target)) return;
        WndRecord* r = self ? RecOf(parentWidget()) : nullptr;
        if (r && (r->style & TCS_FOCUSONBUTTONDOWN)) setFocus(Qt::MouseFocusReason);
    }
    // Only the arrows along the bar's direction are handled here. There is no wrapping: on the
    // last of three tabs the step gives 3, which equals the count, and nothing changes.
    void keyPressEvent(QKeyEvent* e) override {
        int k = e->key();
        bool vertical = shape() == RoundedWest || shape() == RoundedEast;
        int step = 0;
        if (k == (vertical ? Qt::Key_Up : Qt::Key_Left)) step = -1;
        else if (k == (vertical ? Qt::Key_Down : Qt::Key_Right)) step = 1;
        else return QTabBar::keyPressEvent(e);
        int target = currentIndex() + step;
        if (target >= 0 && target < count()) Change(target);
    }
    // QTabBar would change tabs on the wheel without asking the parent. Accepting the event also
    // keeps it from going on to the parent widgets.
    void wheelEvent(QWheelEvent* e) override { e->accept(); }

private:
    // TCN_SELCHANGING may refuse; false when it did or the control went.
    bool Change(int target) {
        // Both notifications run the parent's code, which may destroy the control, so the host is
        // watched and tested after each.
        QPointer<QWidget> host(parentWidget());
        if (mexor_afx::NotifyParent(host, TCN_SELCHANGING, nullptr) || !host) return false;
        {
            // The inner block ends Quiet before TCN_SELCHANGE goes out, so the parent's handler
            // runs without it and finds the new tab in GetCurSel.
            Quiet q(host);
            setCurrentIndex(target);
        }
        mexor_afx::NotifyParent(host, TCN_SELCHANGE, nullptr);
        return host != nullptr;
    }
};

TabHost::TabHost(DWORD style, QWidget* parent) : QWidget(parent), bar(new TabBar(this)), m_style(style) {
    // Vertical is tested first because Windows gives TCS_RIGHT and TCS_BOTTOM the same bit; its
    // meaning depends on TCS_VERTICAL.
    bar->setShape(Vertical() ? ((style & TCS_RIGHT) ? QTabBar::RoundedEast : QTabBar::RoundedWest)
                             : ((style & TCS_BOTTOM) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth));
    bar->setDrawBase(true);
    bar->setExpanding(false);
    bar->setUsesScrollButtons(true);
    // the control's focus is the tabs'; the Tab key stops there with
    // WS_TABSTOP, a click gives it only with TCS_FOCUSONBUTTONDOWN
    bar->setFocusPolicy((style & WS_TABSTOP) ? Qt::TabFocus : Qt::NoFocus);
    setFocusProxy(bar);
}
}  // namespace

namespace mexor_afx {
QWidget* MakeTab(DWORD style, const char*, QWidget* parent) { return new TabHost(style, parent); }
}  // namespace mexor_afx

// --- CTabCtrl

namespace {
TabHost* TH(const CWnd* w) { return dynamic_cast<TabHost*>(w->GetWidget()); }
}
BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysTabControl32", nullptr, dwStyle, rect, pParentWnd, nID);
}
LONG CTabCtrl::InsertItem(int n, LPCTSTR text) {
    MEXOR_UI_CALL(InsertItem(n, text));
    TCITEM it;
    it.mask = TCIF_TEXT;
    // The cast is harmless here because the other InsertItem just reads the text.
    it.pszText = const_cast<LPSTR>(text);
    return InsertItem(n, &it);
}
LONG CTabCtrl::InsertItem(int n, TCITEM* p) {
    MEXOR_UI_CALL(InsertItem(n, p));
    TabHost* t = TH(this);
    // An index past the end appends: with 3 tabs, 10 becomes 3, and 3 is returned. A negative
    // index is refused.
    if (!t || !p || n < 0) return -1;
    // Qt makes the first tab current by itself, and a tab put before the current one shifts its
    // index. No notification is sent to the parent for either.
    Quiet q(t);
    int at = t->bar->insertTab(std::min(n, t->bar->count()), (p->mask & TCIF_TEXT) ? Q(p->pszText) : QString());
    // Without TCIF_PARAM a 0 is stored, so GetItem has a number to read for the tab. The 64-bit
    // type has room for a pointer passed as lParam.
    t->bar->setTabData(at, QVariant::fromValue<qlonglong>((p->mask & TCIF_PARAM) ? p->lParam : 0));
    // A new tab can change the bar's size hint and with it the band.
    t->Layout();
    return at;
}
BOOL CTabCtrl::DeleteItem(int n) {
    MEXOR_UI_CALL(DeleteItem(n));
    TabHost* t = TH(this);
    if (!t || n < 0 || n >= t->bar->count()) return FALSE;
    Quiet q(t);
    // When the current tab is removed Qt selects another one; the parent gets no TCN_SELCHANGE for
    // that.
    t->bar->removeTab(n);
    return TRUE;
}
BOOL CTabCtrl::DeleteAllItems() {
    MEXOR_UI_CALL(DeleteAllItems());
    TabHost* t = TH(this);
    if (!t) return FALSE;
    Quiet q(t);
    while (t->bar->count()) t->bar->removeTab(0);
    return TRUE;
}
int CTabCtrl::GetItemCount() const {
    MEXOR_UI_CALL(GetItemCount());
    TabHost* t = TH(this);
    return t ? t->bar->count() : 0;
}
// The mask says on entry which fields are wanted; the others are left as the caller had them. For
// text the caller supplies the buffer and its size.
BOOL CTabCtrl::GetItem(int n, TCITEM* p) const {
    MEXOR_UI_CALL(GetItem(n, p));
    TabHost* t = TH(this);
    if (!t || !p || n < 0 || n >= t->bar->count()) return FALSE;
    if ((p->mask & TCIF_TEXT) && p->pszText && p->cchTextMax > 0) {
        CString s = FromQ(t->bar->tabText(n));
        // strncpy writes no terminator when the text fills the space, so one is set by hand. With
        // cchTextMax 4, "Hello" comes back as "Hel".
        strncpy(p->pszText, s, (size_t)p->cchTextMax - 1);
        p->pszText[p->cchTextMax - 1] = '\0';
    }
    if (p->mask & TCIF_PARAM) p->lParam = (LPARAM)t->bar->tabData(n).toLongLong();
    return TRUE;
}
BOOL CTabCtrl::SetItem(int n, TCITEM* p) {
    MEXOR_UI_CALL(SetItem(n, p));
    TabHost* t = TH(this);
    if (!t || !p || n < 0 || n >= t->bar->count()) return FALSE;
    if (p->mask & TCIF_TEXT) t->bar->setTabText(n, Q(p->pszText));
    if (p->mask & TCIF_PARAM) t->bar->setTabData(n, QVariant::fromValue<qlonglong>(p->lParam));
    return TRUE;
}
int CTabCtrl::GetCurSel() const {
    MEXOR_UI_CALL(GetCurSel());
    TabHost* t = TH(this);
    return t ? t->bar->currentIndex() : -1;
}
// Selecting from code sends neither TCN_SELCHANGING nor TCN_SELCHANGE. Returns the tab that was
// current before, or -1 for an index out of range, which changes nothing.
int CTabCtrl::SetCurSel(int n) {
    MEXOR_UI_CALL(SetCurSel(n));
    TabHost* t = TH(this);
    if (!t || n < 0 || n >= t->bar->count()) return -1;
    int old = t->bar->currentIndex();
    Quiet q(t);
    t->bar->setCurrentIndex(n);
    return old;
}
BOOL CTabCtrl::GetItemRect(int n, LPRECT r) const {
    MEXOR_UI_CALL(GetItemRect(n, r));
    TabHost* t = TH(this);
    if (!t || !r || n < 0 || n >= t->bar->count()) return FALSE;
    // tabRect counts from the bar's corner, so it is shifted by the bar's place in the host. The
    // RECT ends one past the last pixel, unlike QRect::right(): left 10 and width 50 give right
    // 60.
    QRect q = t->bar->tabRect(n).translated(t->bar->pos());
    *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    return TRUE;
}
// The tabs stay in one row, since the bar scrolls when they do not fit.
int CTabCtrl::GetRowCount() const { return TH(this) ? 1 : 0; }
// Turns a window rectangle into the display area, or back again with bLarger. With tabs on top and
// a band of 24, (0, 0, 200, 100) becomes (2, 26, 198, 98), and bLarger reverses each shift.
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT r) {
    MEXOR_UI_CALL(AdjustRect(bLarger, r));
    TabHost* t = TH(this);
    if (!t || !r) return;
    // the display area is the window less the band of tabs on its side and a frame of 2
    int d = bLarger ? -1 : 1;
    int band = t->Band();
    r->left += d * 2;
    r->top += d * 2;
    r->right -= d * 2;
    r->bottom -= d * 2;
    if (t->Vertical()) {
        if (t->m_style & TCS_RIGHT) r->right -= d * band;
        else r->left += d * band;
    } else {
        if (t->m_style & TCS_BOTTOM) r->bottom -= d * band;
        else r->top += d * band;
    }
}
