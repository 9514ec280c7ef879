#include "platform/afx/ControlColors.h"
#include "WndImpl.h"
#include <QPalette>

namespace {
QColor ToQ(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
}  // namespace

void SetControlColors(CWnd* control, COLORREF text, COLORREF back) {
    QWidget* w = control ? control->GetWidget() : nullptr;
    if (!w) return;
    QPalette p = w->palette();
    // a disabled or read-only control keeps the colours too, as on Windows
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Text, ToQ(text));
        p.setColor(g, QPalette::WindowText, ToQ(text));
        p.setColor(g, QPalette::Base, ToQ(back));
        p.setColor(g, QPalette::Window, ToQ(back));
    }
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

BOOL GetControlColors(CWnd* control, COLORREF& text, COLORREF& back) {
    QWidget* w = control ? control->GetWidget() : nullptr;
    if (!w) return FALSE;
    text = FromQColor(w->palette().color(QPalette::Text));
    back = FromQColor(w->palette().color(QPalette::Base));
    return TRUE;
}
