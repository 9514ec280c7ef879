// Spin buttons (up-down controls) and CSpinButtonCtrl.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using mexor_afx::RecOf;
using mexor_afx::WndRecord;

namespace {
// A spin button: two arrows, a position in a range, an optional buddy.
class SpinWidget : public QWidget {
public:
    // With auto-repeat a held arrow emits clicked again and again, and each one runs a full Step
    // with its own question to the parent. The arrows refuse the focus so that a click leaves it
    // where it was.
    SpinWidget(QWidget* parent, DWORD style) : QWidget(parent), m_style(style) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto* up = new QToolButton(this);
        auto* down = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        for (QToolButton* b : {up, down}) {
            b->setAutoRepeat(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            l->addWidget(b);
        }
        QObject::connect(up, &QToolButton::clicked, this, [this] { Step(+1); });
        QObject::connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    }
    // Asks before moving: a nonzero answer to UDN_DELTAPOS cancels the step. The handler may also
    // destroy this control, so self is tested before a member is touched again.
    void Step(int delta) {
        NMUPDOWN n;
        n.iPos = pos;
        n.iDelta = delta;
        QPointer<SpinWidget> self(this);
        if (mexor_afx::NotifyParent(this, UDN_DELTAPOS, &n.hdr) || !self) return;
        // A range may run backwards, and the up arrow then counts down. With lower 100, upper 0
        // and pos 0, a delta of +1 gives -1, which ends at 0, or at 100 with UDS_WRAP.
        int dir = lower <= upper ? 1 : -1;
        int lo = std::min(lower, upper), hi = std::max(lower, upper);
        int next = pos + delta * dir;
        if (next > hi) next = (m_style & UDS_WRAP) ? lo : hi;
        if (next < lo) next = (m_style & UDS_WRAP) ? hi : lo;
        SetPos(next);
        WndRecord* r = RecOf(this);
        if (!r) return;
        // Sent after SetPos, so a handler that calls GetPos reads the new position already.
        if (CWnd* parent = mexor_afx::NotifyTarget(r))
            parent->SendMessage((m_style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos),
                                (LPARAM)r->hwnd);
    }
    // Stores p as it comes, without holding it to the range; Step does that before it calls. The
    // buddy's text follows just with UDS_SETBUDDYINT.
    void SetPos(int p) {
        pos = p;
        if ((m_style & UDS_SETBUDDYINT) && ::IsWindow(buddy)) {
            CString s;
            s.Format("%d", p);
            CWnd::FromHandle(buddy)->SetWindowText(s);
        }
    }
    DWORD m_style;
    int lower = 100, upper = 0, pos = 0;
    // Kept as a handle and not a pointer, so SetPos can test with IsWindow whether the buddy still
    // lives.
    HWND buddy = nullptr;
};
}  // namespace

namespace mexor_afx {
QWidget* MakeSpin(DWORD style, const char*, QWidget* parent) { return new SpinWidget(parent, style); }
}  // namespace mexor_afx

// --- CSpinButtonCtrl

namespace {
SpinWidget* SP(const CWnd* w) { return dynamic_cast<SpinWidget*>(w->GetWidget()); }
}
BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("msctls_updown32", nullptr, dwStyle, rect, pParentWnd, nID);
}
void CSpinButtonCtrl::SetRange(short lo, short hi) { SetRange32(lo, hi); }
// The position is left alone even if it falls outside the new range; the next Step brings it in.
// At 50 with a new range of 0 to 10, the up arrow gives 51 and so 10.
void CSpinButtonCtrl::SetRange32(int lo, int hi) {
    MEXOR_UI_CALL(SetRange32(lo, hi));
    if (SpinWidget* s = SP(this)) {
        s->lower = lo;
        s->upper = hi;
    }
}
void CSpinButtonCtrl::GetRange32(int& lo, int& hi) const {
    MEXOR_UI_CALL(GetRange32(lo, hi));
    SpinWidget* s = SP(this);
    lo = s ? s->lower : 0;
    hi = s ? s->upper : 0;
}
int CSpinButtonCtrl::GetPos() const {
    MEXOR_UI_CALL(GetPos());
    SpinWidget* s = SP(this);
    return s ? s->pos : 0;
}
int CSpinButtonCtrl::SetPos(int n) {
    MEXOR_UI_CALL(SetPos(n));
    SpinWidget* s = SP(this);
    if (!s) return 0;
    int old = s->pos;
    s->SetPos(n);
    return old;
}
// A null b takes the buddy off. The result is the buddy before the call.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* b) {
    MEXOR_UI_CALL(SetBuddy(b));
    SpinWidget* s = SP(this);
    if (!s) return nullptr;
    CWnd* old = CWnd::FromHandle(s->buddy);
    s->buddy = b ? b->m_hWnd : nullptr;
    return old;
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
    MEXOR_UI_CALL(GetBuddy());
    SpinWidget* s = SP(this);
    if (!s) return nullptr;
    // With UDS_AUTOBUDDY the window before this one is looked up on demand, then stored, so later
    // calls and SetPos use the same window.
    if (!s->buddy && (s->m_style & UDS_AUTOBUDDY))
        if (CWnd* prev = GetWindow(GW_HWNDPREV)) s->buddy = prev->m_hWnd;
    return CWnd::FromHandle(s->buddy);
}
