// Mouse buttons and the wheel as window messages, and the sounds.
#include "WndImpl.h"
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

using mexor_afx::Rec;
using mexor_afx::RecOf;
using mexor_afx::WndRecord;

namespace {
mexor_afx::BeepHook g_beepHook = nullptr;

UINT Flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}
}  // namespace

namespace mexor_afx {
UINT MouseMessageOf(const WndRecord* r, const QMouseEvent* e) {
    struct Messages {
        UINT down, up, dbl;
    };
    static const Messages kLeft{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    // the right button's second click is a press, as the layer's controls want it
    static const Messages kRight{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDOWN};
    static const Messages kMiddle{WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDOWN};
    const Messages& m = e->button() == Qt::RightButton ? kRight : e->button() == Qt::MiddleButton ? kMiddle : kLeft;
    switch (e->type()) {
    case QEvent::MouseButtonPress: return m.down;
    case QEvent::MouseButtonRelease: return m.up;
    // a window whose class asks for no double clicks sees a second press
    case QEvent::MouseButtonDblClick: return TakesDoubleClicks(r) ? m.dbl : m.down;
    default: return WM_MOUSEMOVE;
    }
}

// The wheel goes to the window under the mouse; its Default() hands the
// wheel to the widget, and what the widget leaves goes on to the parents.
bool DeliverWheel(QObject* obj, QWheelEvent* e) {
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w || IsNonClient(w)) return false;
    WndRecord* r = NearestRec(w);
    if (!r || !r->owner || !r->widget || RecOf(w) != r && w->window() != r->widget->window()) return false;
    if (!HasMessageHandler(r->owner, WM_MOUSEWHEEL)) return false;
    int delta = e->angleDelta().y() ? e->angleDelta().y() : e->angleDelta().x();
    QPoint at = e->globalPosition().toPoint();
    WPARAM wp = MAKEWPARAM(Flags(e->buttons(), e->modifiers()), (WORD)(short)delta);
    DispatchQtEvent(r->owner, WM_MOUSEWHEEL, wp, MAKELPARAM(at.x(), at.y()), w, e);
    e->accept();
    return true;
}

void SetBeepHook(BeepHook hook) { g_beepHook = hook; }
}  // namespace mexor_afx

BOOL MessageBeep(UINT uType) {
    if (g_beepHook) g_beepHook(true, uType, 0, 0);
    else if (QCoreApplication::instance()) QApplication::beep();
    return TRUE;
}

BOOL Beep(DWORD dwFreq, DWORD dwDuration) {
    // the frequencies Windows can sound
    if (dwFreq < 37 || dwFreq > 32767) return FALSE;
    if (g_beepHook) g_beepHook(false, 0, dwFreq, dwDuration);
    else if (QCoreApplication::instance()) QApplication::beep();
    return TRUE;
}
