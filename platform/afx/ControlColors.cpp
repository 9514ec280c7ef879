#include "platform/afx/ControlColors.h"
#include "WndImpl.h"
#include <QPalette>
#include <QVariant>

namespace {
QColor ToQ(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
}  // namespace

namespace mexor_afx {
void ApplyControlColors(QWidget* w, const QColor& text, const QBrush& textGround, const QBrush& face) {
    if (!w) return;
    QPalette p = w->palette();
    // a disabled or read-only control keeps the colours too, as on Windows
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::ButtonText, text);
        p.setBrush(g, QPalette::Base, textGround);
        p.setBrush(g, QPalette::Window, face);
        p.setBrush(g, QPalette::Button, face);
    }
    // colours asked at every paint: a palette set again would paint again
    if (!(p == w->palette()) || p.resolveMask() != w->palette().resolveMask()) w->setPalette(p);
    bool fill = face.style() != Qt::NoBrush;
    if (w->autoFillBackground() != fill) w->setAutoFillBackground(fill);
}
}  // namespace mexor_afx

void SetControlColors(CWnd* control, COLORREF text, COLORREF back) {
    QWidget* w = control ? control->GetWidget() : nullptr;
    if (!w) return;
    mexor_afx::ApplyControlColors(w, ToQ(text), QBrush(ToQ(back)), QBrush(ToQ(back)));
    // these are the control's own colours now, also when a colour request stops answering
    if (w->property("mexorOwnPalette").isValid()) {
        w->setProperty("mexorOwnPalette", QVariant::fromValue(w->palette()));
        w->setProperty("mexorOwnFill", true);
    }
}

BOOL GetControlColors(CWnd* control, COLORREF& text, COLORREF& back) {
    QWidget* w = control ? control->GetWidget() : nullptr;
    if (!w) return FALSE;
    text = FromQColor(w->palette().color(QPalette::Text));
    back = FromQColor(w->palette().color(QPalette::Base));
    return TRUE;
}
