// Progress bars and CProgressCtrl.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QProgressBar>

namespace mexor_afx {
// A new progress bar starts reset, one below its minimum, so the value 0 is set explicitly to
// start it at the lower end of its default range.
QWidget* MakeProgress(DWORD style, const char*, QWidget* parent) {
    auto* p = new QProgressBar(parent);
    p->setTextVisible(false);
    p->setRange(0, 100);
    p->setValue(0);
    if (style & PBS_VERTICAL) p->setOrientation(Qt::Vertical);
    return p;
}
bool IsProgressWidget(const QWidget* w) { return qobject_cast<const QProgressBar*>(w); }
}  // namespace mexor_afx

// --- CProgressCtrl

namespace {
QProgressBar* PB(const CWnd* w) { return qobject_cast<QProgressBar*>(w->GetWidget()); }
}
BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("msctls_progress32", nullptr, dwStyle, rect, pParentWnd, nID);
}
void CProgressCtrl::SetRange(short lo, short hi) { SetRange32(lo, hi); }
void CProgressCtrl::SetRange32(int lo, int hi) {
    MEXOR_UI_CALL(SetRange32(lo, hi));
    if (QProgressBar* p = PB(this)) p->setRange(lo, hi);
}
// Without a progress bar widget both ends come back as 0.
void CProgressCtrl::GetRange(int& lo, int& hi) const {
    MEXOR_UI_CALL(GetRange(lo, hi));
    QProgressBar* p = PB(this);
    lo = p ? p->minimum() : 0;
    hi = p ? p->maximum() : 0;
}
int CProgressCtrl::GetPos() const {
    MEXOR_UI_CALL(GetPos());
    QProgressBar* p = PB(this);
    // Changing the range so that the value falls outside resets the bar to minimum - 1. At 80 in
    // 0..100, a new range 0..50 leaves the value at -1, and the position is reported as 0.
    return p ? std::max(p->value(), p->minimum()) : 0;
}
int CProgressCtrl::SetPos(int n) {
    MEXOR_UI_CALL(SetPos(n));
    QProgressBar* p = PB(this);
    if (!p) return 0;
    int old = GetPos();
    // The bar ignores a value outside its range, so the value is clamped to move it to the nearer
    // end.
    p->setValue(std::clamp(n, p->minimum(), p->maximum()));
    return old;
}
// Goes through SetPos, so it stops at the ends where StepIt starts over.
int CProgressCtrl::OffsetPos(int n) { return SetPos(GetPos() + n); }
int CProgressCtrl::SetStep(int n) {
    MEXOR_UI_CALL(SetStep(n));
    QProgressBar* p = PB(this);
    if (!p) return 0;
    // The step is kept as a property on the widget; until one is set, it is 10.
    int old = p->property("mexorStep").isValid() ? p->property("mexorStep").toInt() : 10;
    p->setProperty("mexorStep", n);
    return old;
}
int CProgressCtrl::StepIt() {
    MEXOR_UI_CALL(StepIt());
    QProgressBar* p = PB(this);
    if (!p) return 0;
    int step = p->property("mexorStep").isValid() ? p->property("mexorStep").toInt() : 10;
    int old = GetPos();
    // In 0..100 at 95 with step 10, next is 105 and becomes 5.
    int next = old + step;
    // past the end the bar starts over, as the control does
    if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
    // A step longer than the range can still overshoot after starting over, hence the clamp.
    p->setValue(std::clamp(next, p->minimum(), p->maximum()));
    return old;
}
