// Tool tips and CToolTipCtrl.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"

using mexor_afx::Q;

namespace mexor_afx {
// A tool tip control holds the tips; Qt shows them, so its own widget stays hidden.
QWidget* MakeToolTip(DWORD, const char*, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->hide();
    return w;
}
}  // namespace mexor_afx

// --- CToolTipCtrl

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
    return CWnd::Create("tooltips_class32", nullptr, (dwStyle | WS_CHILD) & ~WS_VISIBLE, CRect(0, 0, 0, 0), pParentWnd, 0);
}
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR text, LPCRECT, UINT_PTR) {
    MEXOR_UI_CALL(AddTool(pWnd, text, nullptr, 0));
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    QWidget* self = GetWidget();
    if (!w || !self) return FALSE;
    w->setProperty("mexorTip", Q(text));
    if (self->property("mexorActive").toBool() || !self->property("mexorActive").isValid()) w->setToolTip(Q(text));
    return TRUE;
}
void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR) {
    MEXOR_UI_CALL(DelTool(pWnd, 0));
    if (QWidget* w = pWnd ? pWnd->GetWidget() : nullptr) {
        w->setToolTip(QString());
        w->setProperty("mexorTip", QVariant());
    }
}
void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* pWnd, UINT_PTR id) { AddTool(pWnd, text, nullptr, id); }
void CToolTipCtrl::Activate(BOOL b) {
    MEXOR_UI_CALL(Activate(b));
    QWidget* self = GetWidget();
    if (!self || !self->parentWidget()) return;
    self->setProperty("mexorActive", b != FALSE);
    for (QWidget* w : self->parentWidget()->window()->findChildren<QWidget*>())
        if (w->property("mexorTip").isValid()) w->setToolTip(b ? w->property("mexorTip").toString() : QString());
}
