// Scroll bar controls and CScrollBar.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QScrollBar>
#include <QSizeGrip>

using mexor_afx::Quiet;
using mexor_afx::RecOf;
using mexor_afx::WndRecord;

namespace mexor_afx {
int ScrollCodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return -1;
    }
}
QWidget* MakeScrollBar(DWORD style, const char*, QWidget* parent) {
    // the grip resizes the window it is in (a child frame's window too)
    if (style & (SBS_SIZEBOX | SBS_SIZEGRIP)) return new QSizeGrip(parent);
    auto* s = new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    bool vert = style & SBS_VERT;
    QObject::connect(s, &QScrollBar::actionTriggered, s, [s, vert](int action) {
        const int code = ScrollCodeOf(action);
        if (code < 0) return;
        WndRecord* r = RecOf(s);
        if (!r || r->quiet) return;
        if (CWnd* parent = mexor_afx::NotifyTarget(r))
            parent->SendMessage(vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, s->sliderPosition()), (LPARAM)r->hwnd);
    });
    return s;
}
bool IsScrollBarWidget(const QWidget* w) { return qobject_cast<const QScrollBar*>(w) || qobject_cast<const QSizeGrip*>(w); }

void PlaceSizeBox(QWidget* w, DWORD style) {
    if (!qobject_cast<QSizeGrip*>(w) || !(style & (SBS_SIZEBOXTOPLEFTALIGN | SBS_SIZEBOXBOTTOMRIGHTALIGN))) return;
    const QRect given = w->geometry();
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    // the given rectangle's right and bottom are exclusive, as RECT's are
    if (style & SBS_SIZEBOXTOPLEFTALIGN) w->setGeometry(given.x(), given.y(), cx, cy);
    else w->setGeometry(given.x() + given.width() - cx, given.y() + given.height() - cy, cx, cy);
}
}  // namespace mexor_afx

// --- CScrollBar

namespace {
QScrollBar* SB(const CWnd* w) { return qobject_cast<QScrollBar*>(w->GetWidget()); }
}
BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ScrollBar", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CScrollBar::GetScrollPos() const {
    MEXOR_UI_CALL(GetScrollPos());
    QScrollBar* s = SB(this);
    return s ? s->value() : 0;
}
int CScrollBar::SetScrollPos(int n, BOOL) {
    MEXOR_UI_CALL(SetScrollPos(n, TRUE));
    QScrollBar* s = SB(this);
    if (!s) return 0;
    int old = s->value();
    Quiet q(s);
    s->setValue(n);
    return old;
}
void CScrollBar::GetScrollRange(LPINT lo, LPINT hi) const {
    MEXOR_UI_CALL(GetScrollRange(lo, hi));
    QScrollBar* s = SB(this);
    if (lo) *lo = s ? s->minimum() : 0;
    if (hi) *hi = s ? s->maximum() + (s->pageStep() > 1 ? s->pageStep() - 1 : 0) : 0;
}
void CScrollBar::SetScrollRange(int lo, int hi, BOOL) {
    MEXOR_UI_CALL(SetScrollRange(lo, hi, TRUE));
    if (QScrollBar* s = SB(this)) {
        Quiet q(s);
        s->setRange(lo, hi);
    }
}
BOOL CScrollBar::SetScrollInfo(SCROLLINFO* si, BOOL) {
    MEXOR_UI_CALL(SetScrollInfo(si, TRUE));
    QScrollBar* s = SB(this);
    if (!s || !si) return FALSE;
    Quiet q(s);
    int page = (si->fMask & SIF_PAGE) ? (int)si->nPage : s->pageStep();
    // Windows' range includes the page; Qt's maximum is the last top position.
    if (si->fMask & SIF_RANGE) s->setRange(si->nMin, std::max(si->nMin, si->nMax - std::max(page, 1) + 1));
    if (si->fMask & SIF_PAGE) s->setPageStep(std::max(page, 1));
    if (si->fMask & SIF_POS) s->setValue(si->nPos);
    return TRUE;
}
BOOL CScrollBar::GetScrollInfo(SCROLLINFO* si, UINT mask) {
    MEXOR_UI_CALL(GetScrollInfo(si, mask));
    QScrollBar* s = SB(this);
    if (!s || !si) return FALSE;
    si->fMask = mask;
    if (mask & SIF_RANGE) {
        si->nMin = s->minimum();
        si->nMax = s->maximum() + s->pageStep() - 1;
    }
    if (mask & SIF_PAGE) si->nPage = (UINT)s->pageStep();
    if (mask & SIF_POS) si->nPos = s->value();
    if (mask & SIF_TRACKPOS) si->nTrackPos = s->sliderPosition();
    return TRUE;
}
