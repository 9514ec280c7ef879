// Tab controls: the tab bar over a page host, and CTabCtrl.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QKeyEvent>
#include <QTabBar>

using mexor_afx::FromQ;
using mexor_afx::Q;
using mexor_afx::Quiet;
using mexor_afx::RecOf;
using mexor_afx::WndRecord;

namespace {
// The page host of a tab control: the tabs along the top, pages below.
class TabHost : public QWidget {
public:
    TabHost(QWidget* parent) : QWidget(parent), bar(new QTabBar(this)) {
        bar->setDrawBase(true);
        bar->setExpanding(false);
        bar->setUsesScrollButtons(true);
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        bar->setGeometry(0, 0, width(), bar->sizeHint().height());
    }
    QTabBar* bar;
};

// Windows changes tabs only on the user's click or keys, asking first.
class TabFilter : public QObject {
public:
    TabFilter(TabHost* host) : QObject(host), m_host(host) {}
    bool eventFilter(QObject*, QEvent* e) override {
        int target = -1;
        QTabBar* bar = m_host->bar;
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::LeftButton) return false;
            target = bar->tabAt(m->position().toPoint());
            if (target < 0) return false;
        } else if (e->type() == QEvent::KeyPress) {
            int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Left) target = bar->currentIndex() - 1;
            else if (k == Qt::Key_Right) target = bar->currentIndex() + 1;
            else return false;
            if (target < 0 || target >= bar->count()) return true;
        } else if (e->type() == QEvent::Wheel) {
            return true;
        } else {
            return false;
        }
        if (target == bar->currentIndex()) return false;
        QPointer<TabHost> host(m_host);
        if (mexor_afx::NotifyParent(host, TCN_SELCHANGING, nullptr)) return true;
        if (!host) return true;
        {
            Quiet q(host);
            host->bar->setCurrentIndex(target);
        }
        mexor_afx::NotifyParent(host, TCN_SELCHANGE, nullptr);
        // a click gives the tabs the focus only with TCS_FOCUSONBUTTONDOWN, so
        // the focus the page got from the notices stays where it is
        WndRecord* r = host ? RecOf(host) : nullptr;
        if (host && e->type() == QEvent::MouseButtonPress && r && (r->style & TCS_FOCUSONBUTTONDOWN))
            host->bar->setFocus(Qt::MouseFocusReason);
        return true;
    }
    TabHost* m_host;
};
}  // namespace

namespace mexor_afx {
QWidget* MakeTab(DWORD, const char*, QWidget* parent) {
    auto* t = new TabHost(parent);
    t->bar->installEventFilter(new TabFilter(t));
    return t;
}
}  // namespace mexor_afx

// --- CTabCtrl

namespace {
TabHost* TH(const CWnd* w) { return dynamic_cast<TabHost*>(w->GetWidget()); }
}
BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysTabControl32", nullptr, dwStyle, rect, pParentWnd, nID);
}
LONG CTabCtrl::InsertItem(int n, LPCTSTR text) {
    TCITEM it;
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<LPSTR>(text);
    return InsertItem(n, &it);
}
LONG CTabCtrl::InsertItem(int n, TCITEM* p) {
    TabHost* t = TH(this);
    if (!t || !p || n < 0) return -1;
    Quiet q(t);
    int at = t->bar->insertTab(std::min(n, t->bar->count()), (p->mask & TCIF_TEXT) ? Q(p->pszText) : QString());
    t->bar->setTabData(at, QVariant::fromValue<qlonglong>((p->mask & TCIF_PARAM) ? p->lParam : 0));
    t->bar->setGeometry(0, 0, t->width(), t->bar->sizeHint().height());
    return at;
}
BOOL CTabCtrl::DeleteItem(int n) {
    TabHost* t = TH(this);
    if (!t || n < 0 || n >= t->bar->count()) return FALSE;
    Quiet q(t);
    t->bar->removeTab(n);
    return TRUE;
}
BOOL CTabCtrl::DeleteAllItems() {
    TabHost* t = TH(this);
    if (!t) return FALSE;
    Quiet q(t);
    while (t->bar->count()) t->bar->removeTab(0);
    return TRUE;
}
int CTabCtrl::GetItemCount() const {
    TabHost* t = TH(this);
    return t ? t->bar->count() : 0;
}
BOOL CTabCtrl::GetItem(int n, TCITEM* p) const {
    TabHost* t = TH(this);
    if (!t || !p || n < 0 || n >= t->bar->count()) return FALSE;
    if ((p->mask & TCIF_TEXT) && p->pszText && p->cchTextMax > 0) {
        CString s = FromQ(t->bar->tabText(n));
        strncpy(p->pszText, s, (size_t)p->cchTextMax - 1);
        p->pszText[p->cchTextMax - 1] = '\0';
    }
    if (p->mask & TCIF_PARAM) p->lParam = (LPARAM)t->bar->tabData(n).toLongLong();
    return TRUE;
}
BOOL CTabCtrl::SetItem(int n, TCITEM* p) {
    TabHost* t = TH(this);
    if (!t || !p || n < 0 || n >= t->bar->count()) return FALSE;
    if (p->mask & TCIF_TEXT) t->bar->setTabText(n, Q(p->pszText));
    if (p->mask & TCIF_PARAM) t->bar->setTabData(n, QVariant::fromValue<qlonglong>(p->lParam));
    return TRUE;
}
int CTabCtrl::GetCurSel() const {
    TabHost* t = TH(this);
    return t ? t->bar->currentIndex() : -1;
}
int CTabCtrl::SetCurSel(int n) {
    TabHost* t = TH(this);
    if (!t || n < 0 || n >= t->bar->count()) return -1;
    int old = t->bar->currentIndex();
    Quiet q(t);
    t->bar->setCurrentIndex(n);
    return old;
}
BOOL CTabCtrl::GetItemRect(int n, LPRECT r) const {
    TabHost* t = TH(this);
    if (!t || !r || n < 0 || n >= t->bar->count()) return FALSE;
    QRect q = t->bar->tabRect(n);
    *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    return TRUE;
}
int CTabCtrl::GetRowCount() const { return TH(this) ? 1 : 0; }
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT r) {
    TabHost* t = TH(this);
    if (!t || !r) return;
    int band = t->bar->sizeHint().height();
    if (bLarger) {
        r->top -= band + 2;
        r->left -= 2;
        r->right += 2;
        r->bottom += 2;
    } else {
        r->top += band + 2;
        r->left += 2;
        r->right -= 2;
        r->bottom -= 2;
    }
}
