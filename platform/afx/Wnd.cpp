/*
 * Gives the windows of an MFC-style program life on top of Qt widgets. Each window has a record,
 * found by handle or by widget, which links the widget to its CWnd object, and the record dies
 * exactly once in DetachRecord. Qt events enter through EventHub, become Windows messages with
 * their PreTranslateMessage walk, and run through WindowProc to a message-map handler or to
 * DefWindowProc, which hands the event back to the widget. Posted messages take the same walk
 * through Dispatcher. EnsureApp must have made the application and the hub before windows exist,
 * and handlers may destroy windows, so code looks records up again by handle after each call out.
 */
#include "WndImpl.h"
#include "platform/afx/ControlsImpl.h"
#include "platform/system/System.h"
#include "platform/afx/Font.h"
#include <clocale>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QThread>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// ---------------------------------------------------------------------------
// Handles and records

namespace {
// Guards the two maps and the handle counter. It is not recursive, and Rec takes it, so it has to
// be released before a lookup through Rec or a call that makes one.
std::mutex g_lock;
std::unordered_map<HWND, std::unique_ptr<mexor_afx::WndRecord>> g_recs;
// Counts the records that died. Handles are never used twice, so a handle's
// record stays what it was until some record dies: Rec keeps its thread's
// last answer until then (a list's row calls look their window up per call).
std::atomic<unsigned> g_deaths{0};
QHash<const QObject*, HWND> g_byWidget;
// Handles are plain numbers going up by 4: the first window gets 0x10000, the next 0x10004. Being
// no addresses, they can be tested after their window has died.
uintptr_t g_nextHandle = 0x10000;

// One message being handled. A handler that sends further messages nests them, and Default() looks
// at the innermost entry to learn what it should do the default handling for.
struct Current {
    CWnd* wnd;
    MSG msg;
    QWidget* widget;   // set when the message stands for a Qt event
    QEvent* event;
};
thread_local std::vector<Current> t_current;

// The event the layer hands back to a widget for Qt's own handling: the hub
// lets it through, and Qt's hand-on of it to the parents is no new delivery.
struct Passing {
    QEvent* event = nullptr;
    QPointer<QWidget> receiver;
};
Passing g_passing;

QObject* g_dispatcher = nullptr;
const QEvent::Type kPostedType = static_cast<QEvent::Type>(QEvent::User + 0x254);

// A posted message on its way through Qt's event queue. It carries the handle and not the object,
// because the window may die before its turn comes.
struct PostedEvent : QEvent {
    PostedEvent(HWND h, UINT m, WPARAM w, LPARAM l) : QEvent(kPostedType), hwnd(h), msg(m), wp(w), lp(l) {}
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// Declared early because Dispatcher needs the walk before its definition.
bool WalkPreTranslate(MSG& msg);

class Dispatcher : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == kPostedType) {
            auto* p = static_cast<PostedEvent*>(e);
            // sends waiting from other threads come before posted messages
            mexor_afx::HandleIncomingCalls();
            // The window may have died since the post, or during the calls just served; its
            // message is then dropped and counts as done.
            if (!::IsWindow(p->hwnd)) return true;
            MSG m;
            m.hwnd = p->hwnd;
            m.message = p->msg;
            m.wParam = p->wp;
            m.lParam = p->lp;
            // a posted message is pre-translated as it leaves the queue
            if (WalkPreTranslate(m) || !::IsWindow(m.hwnd)) return true;
            ::SendMessage(m.hwnd, m.message, m.wParam, m.lParam);
            return true;
        }
        return QObject::event(e);
    }
};

void DetachRecord(mexor_afx::WndRecord* r);

// Runs on the widget's destroyed signal, when the address may serve only as a key. It covers
// widgets Qt deletes by itself, such as children going with their parent.
void OnWidgetGone(const QObject* obj) {
    HWND h = nullptr;
    {
        std::lock_guard<std::mutex> g(g_lock);
        h = g_byWidget.value(obj, nullptr);
    }
    if (h) {
        // The lock above has ended by now, as Rec takes it again.
        mexor_afx::WndRecord* r = mexor_afx::Rec(h);
        if (r) DetachRecord(r);
    }
}
}  // namespace

namespace mexor_afx {
WndRecord* Rec(HWND h) {
    if (!h) return nullptr;
    thread_local HWND lastHandle = nullptr;
    thread_local WndRecord* lastRecord = nullptr;
    thread_local unsigned lastDeaths = 0;
    // The count is read before the map. If a record dies in between, the remembered count is
    // already old, and the next call looks the handle up afresh instead of trusting the kept
    // pointer.
    const unsigned deaths = g_deaths.load(std::memory_order_acquire);
    if (h == lastHandle && deaths == lastDeaths) return lastRecord;
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_recs.find(h);
    // A record marked destroyed is still in the map while its owner is told of the end; it is
    // treated as missing, so no new work starts on a dying window.
    WndRecord* r = it == g_recs.end() || it->second->destroyed ? nullptr : it->second.get();
    // a handle not made yet is not remembered: it may be made next
    if (r) {
        lastHandle = h;
        lastRecord = r;
        lastDeaths = deaths;
    }
    return r;
}
WndRecord* RecOf(const QObject* w) {
    if (!w) return nullptr;
    HWND h;
    {
        std::lock_guard<std::mutex> g(g_lock);
        h = g_byWidget.value(w, nullptr);
    }
    return Rec(h);
}
// Tells whether the object is tied to the window in one of three ways: as present owner, as the
// layer's own wrapper, or as an owner that a later Attach pushed aside.
bool IsAttached(const CWnd* self, HWND h) {
    if (!self || !h) return false;
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_recs.find(h);
    if (it == g_recs.end() || it->second->destroyed) return false;
    const WndRecord& r = *it->second;
    return r.owner == self || r.wrapper.get() == self ||
           std::find(r.earlier.begin(), r.earlier.end(), self) != r.earlier.end();
}
// Climbs from the widget through its parents to the first one that is a window of the layer, so an
// inner part of a control leads to the control itself.
WndRecord* NearestRec(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (WndRecord* r = RecOf(w)) return r;
    return nullptr;
}
AFX_MODULE_STATE* StateOf(HWND h) {
    WndRecord* r = Rec(h);
    return r && r->moduleState ? r->moduleState : AfxGetModuleState();
}
// The receiver of a control's notifications is the owner of the nearest window around it. A
// top-level window has none, so a pop-up does not notify the window it stands over.
CWnd* NotifyTarget(WndRecord* control) {
    if (!control || !control->widget) return nullptr;
    if (control->widget->isWindow()) return nullptr;
    WndRecord* p = NearestRec(control->widget->parentWidget());
    return p ? p->owner : nullptr;
}
void NotifyCommand(QWidget* control, UINT code) {
    WndRecord* r = RecOf(control);
    // While a Quiet object lives on the control, changes made by the program raise no
    // notification.
    if (!r || r->quiet) return;
    if (CWnd* parent = NotifyTarget(r))
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(r->id, code), (LPARAM)r->hwnd);
}
LRESULT NotifyParent(QWidget* control, UINT code, NMHDR* hdr) {
    WndRecord* r = RecOf(control);
    if (!r || r->quiet) return 0;
    NMHDR local;
    // A plain notification needs no structure from the caller; a local header is filled in its
    // place and lives until the parent has answered.
    if (!hdr) hdr = &local;
    hdr->hwndFrom = r->hwnd;
    hdr->idFrom = r->id;
    hdr->code = code;
    CWnd* parent = NotifyTarget(r);
    return parent ? parent->SendMessage(WM_NOTIFY, r->id, (LPARAM)hdr) : 0;
}
// Silences a control's notifications for the life of this object. It counts instead of setting a
// flag, so with two nested ones the control stays silent until the outer one ends.
Quiet::Quiet(QWidget* w) : m_w(w) {
    if (WndRecord* r = RecOf(w)) ++r->quiet;
}
Quiet::~Quiet() {
    // The record is looked up again, as the control may have been destroyed in the meantime.
    if (WndRecord* r = RecOf(m_w)) --r->quiet;
}

namespace {
ModalHook g_modalHook = nullptr;
}
void SetModalHook(ModalHook hook) { g_modalHook = hook; }
ModalHook GetModalHook() { return g_modalHook; }
}  // namespace mexor_afx

using mexor_afx::Q;
using mexor_afx::FromQ;
using mexor_afx::Rec;
using mexor_afx::RecOf;
using mexor_afx::WndRecord;

namespace {
// The single end of a window's record: it stops what could still call the window, frees the
// objects from the handle, tells the owner, and last removes the record. The order matters, since
// the owner may delete itself in PostNcDestroy.
void DetachRecord(WndRecord* r) {
    if (r->destroyed) return;
    // Marked first, so that a second call made from inside the steps below returns at once. The
    // count is raised after the mark, so a thread that sees the new count finds the record
    // destroyed.
    r->destroyed = true;
    g_deaths.fetch_add(1, std::memory_order_release);
    mexor_afx::DropCallsTo(r->hwnd);
    for (auto& t : r->timers)
        if (t.second) t.second->stop();
    // a modal loop does not outlive its dialog
    if (r->modalLoop) r->modalLoop->exit();
    CWnd* owner = r->owner;
    std::vector<CWnd*> all = r->earlier;
    all.push_back(owner);
    // Objects pushed aside by a later Attach hold the handle too, so each of them is cleared. An
    // owner deleting itself below then has a null handle, and its destructor finds no window to
    // release.
    for (CWnd* w : all)
        if (w) w->m_hWnd = nullptr;
    // The window is gone: a self-deleting object (modeless dialog) lets go now.
    if (owner) {
        AFX_MAINTAIN_STATE state(r->moduleState ? r->moduleState : AfxGetModuleState());
        owner->PostNcDestroy();
    }
    // The record is moved out under the lock but freed at the end of the function, after the lock
    // is released, so the destructor of a wrapper it holds runs unlocked.
    std::unique_ptr<WndRecord> dead;
    {
        std::lock_guard<std::mutex> g(g_lock);
        g_byWidget.remove(r->key);
        auto it = g_recs.find(r->hwnd);
        if (it != g_recs.end()) {
            dead = std::move(it->second);
            g_recs.erase(it);
        }
    }
    // the layer's wrapper goes with the record
}

// Turns a Qt key into a virtual key code. Letters, digits and F1 to F12 are consecutive on both
// sides, so an offset is enough: Key_C is two past Key_A and gives 'C'. Both Enter keys give
// VK_RETURN, Tab and Shift+Tab both VK_TAB. A result of 0 means the key has no code here and sends
// no key-down message.
int VirtualKeyOf(const QKeyEvent* e) {
    int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    default: return 0;
    }
}

// The way back, for key messages the program makes itself. It is not a full inverse: VK_RETURN
// becomes the main Enter key, and Shift, Control and Alt have no entry and give Key_unknown.
Qt::Key QtKeyOf(int vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key(Qt::Key_A + (vk - 'A'));
    if (vk >= '0' && vk <= '9') return Qt::Key(Qt::Key_0 + (vk - '0'));
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key(Qt::Key_F1 + (vk - VK_F1));
    switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_TAB: return Qt::Key_Tab;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_SPACE: return Qt::Key_Space;
    default: return Qt::Key_unknown;
    }
}

// The flags show the buttons held during the event, so a release does not include the button just
// let go.
UINT MouseFlags(const QMouseEvent* e) {
    UINT f = 0;
    if (e->buttons() & Qt::LeftButton) f |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton) f |= MK_RBUTTON;
    if (e->buttons() & Qt::MiddleButton) f |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) f |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

bool HasHandler(CWnd* w, UINT msg);

// Delivers a message that stands for a Qt event; Default() inside the
// handler hands the event to the widget at that point.
LRESULT DispatchEvent(CWnd* w, UINT msg, WPARAM wp, LPARAM lp, QWidget* widget, QEvent* e) {
    // The entry carries the widget and the event, which marks the message as standing for that
    // event; one sent by SendMessage has neither.
    Current c{w, MSG(), widget, e};
    c.msg.hwnd = w->m_hWnd;
    c.msg.message = msg;
    c.msg.wParam = wp;
    c.msg.lParam = lp;
    AFX_MAINTAIN_STATE state(mexor_afx::StateOf(w->m_hWnd));
    t_current.push_back(c);
    // The handler may destroy the window and delete its object, so neither is touched after this
    // call.
    LRESULT r = w->WindowProc(msg, wp, lp);
    t_current.pop_back();
    return r;
}

// Qt's own handling of an event the layer has delivered: a copy goes to the
// widget, and Qt hands it on to the parents while the widget ignores it.
// Returns whether someone accepted it.
bool PassToWidget(QWidget* widget, QEvent* e) {
    if (!widget || !e) return false;
    std::unique_ptr<QEvent> copy(e->clone());
    // The former mark is kept and restored, because the widget's handling may open a loop or send
    // events that pass another copy inside this one.
    Passing prev = g_passing;
    g_passing = Passing{copy.get(), widget};
    QCoreApplication::sendEvent(widget, copy.get());
    g_passing = prev;
    return copy->isAccepted();
}

// The event is the copy the layer passes, or Qt's hand-on of it to a parent
// (mouse events are copied again for each parent).
bool IsPassing(const QObject* obj, const QEvent* e) {
    if (!g_passing.event) return false;
    if (e == g_passing.event) return true;
    // For mouse events Qt makes a new object per parent, so the address is no help; the same type
    // going to an ancestor of the first receiver tells the hand-on instead.
    if (!dynamic_cast<const QMouseEvent*>(e) || e->type() != g_passing.event->type() || !g_passing.receiver) return false;
    auto* w = qobject_cast<const QWidget*>(obj);
    return w && w->isAncestorOf(g_passing.receiver);
}

// The walk of a queued message (keys, mouse, posted) from its window up to
// its top-level window, each one's PreTranslateMessage in turn.
bool WalkPreTranslate(MSG& msg) {
    // The first handler to return TRUE ends the walk, and the message counts as used up. Handlers
    // get the message by reference, so a change made by one is seen by the windows above and by
    // the caller.
    for (CWnd* w = CWnd::FromHandle(msg.hwnd); w;) {
        HWND h = w->m_hWnd;
        {
            AFX_MAINTAIN_STATE state(mexor_afx::StateOf(h));
            if (w->PreTranslateMessage(&msg)) return true;
        }
        // The handler may have destroyed its window, even its object, so the walk goes on by
        // handle: a handle without a record ends it before w is used again.
        WndRecord* r = Rec(h);
        if (!r || !r->widget || r->widget->isWindow()) break;
        w = w->GetParent();
    }
    return false;
}

// The application-wide event filter. It sees events before their widgets do; returning true keeps
// an event from the widget, returning false lets Qt go on with it.
class EventHub : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        // The layer's own copy has been through the messages already. Without this line it would
        // be turned into messages again without end.
        if (e == g_passing.event) return false;
        // Only input coming from the window system is refused; events that the program sends
        // itself still reach a window disabled by a modal dialog.
        if (e->spontaneous() && IsUserInput(e->type()) && obj->isWidgetType()) {
            auto* w = static_cast<QWidget*>(obj);
            if (mexor_afx::InputDisabled(w)) return Refuse(w, e);
        }
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return Key(obj, static_cast<QKeyEvent*>(e));
        case QEvent::FocusIn:
        case QEvent::FocusOut: return Focus(obj, static_cast<QFocusEvent*>(e));
        // Size and position changes are reported but not held back, so the widget always does its
        // own layout as well.
        case QEvent::Resize: Sized(obj); return false;
        case QEvent::Move: Moved(obj, e->spontaneous()); return false;
        case QEvent::Close: return Close(obj, e);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: return Mouse(obj, static_cast<QMouseEvent*>(e), !IsPassing(obj, e));
        case QEvent::Paint: return Paint(obj, e);
        case QEvent::ContextMenu: return ContextMenu(obj, static_cast<QContextMenuEvent*>(e));
        case QEvent::Wheel:
            if (qobject_cast<QTabBar*>(obj)) return true;  // tabs do not turn on the wheel
            return mexor_afx::DeliverWheel(obj, static_cast<QWheelEvent*>(e));
        default: return false;
        }
    }

private:
    static bool IsUserInput(QEvent::Type t) {
        switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::Close: return true;
        default: return false;
        }
    }

    // The user's input to a window a modal dialog disables goes nowhere; a
    // click there brings the dialog forward, as Windows does.
    bool Refuse(QWidget* w, QEvent* e) {
        // An accepted close event would let Qt close the window although the filter stops it here,
        // so it has to be ignored explicitly.
        if (e->type() == QEvent::Close) e->ignore();
        if (e->type() == QEvent::MouseButtonPress)
            if (QWidget* dlg = mexor_afx::ModalBlocking(w)) {
                dlg->raise();
                dlg->activateWindow();
            }
        return true;
    }

    // A key is one delivery: the walk and the messages here, then a copy for
    // the widget's own handling. Qt hands an ignored key on to the parents;
    // that hand-on is the copy's, so the original stops here, accepted.
    bool Key(QObject* obj, QKeyEvent* e) {
        auto* w = qobject_cast<QWidget*>(obj);
        // Widgets outside the layer's windows keep their keys to themselves; otherwise FromWidget
        // below would make a wrapper for them.
        if (!w || !mexor_afx::NearestRec(w)) return false;
        // An open menu takes its keys itself, as a menu's own loop does: no
        // messages, and no window record for the menu.
        if (qobject_cast<QMenu*>(w)) return false;
        CWnd* target = CWnd::FromWidget(w);
        if (!target) return false;
        // A handler may delete the widget, so the copy is passed only when the guard shows that it
        // is still there.
        QPointer<QWidget> guard(w);
        if (!KeyMessages(w, target, e) && guard) PassToWidget(w, e);
        e->accept();
        return true;
    }

    // The key's messages; true when they used it up.
    bool KeyMessages(QWidget* w, CWnd* target, QKeyEvent* e) {
        bool alt = e->modifiers() & Qt::AltModifier;
        MSG m;
        m.hwnd = target->m_hWnd;
        m.wParam = VirtualKeyOf(e);
        // The bits follow the Windows key message: a repeat count of 1 in the low word, and bit 30
        // set when the key was already down, which an auto-repeat means.
        m.lParam = 1 | (e->isAutoRepeat() ? (1 << 30) : 0);
        if (e->type() == QEvent::KeyRelease) {
            m.message = alt ? WM_SYSKEYUP : WM_KEYUP;
            // A release has bits 30 and 31 set, for a key that was down and is now going up.
            m.lParam |= (LPARAM)(3u << 30);
            // A window that has gone counts as having used the key: there is nothing left to hand
            // it to.
            if (WalkPreTranslate(m) || !::IsWindow(m.hwnd)) return true;
            if (HasHandler(target, m.message)) {
                DispatchEvent(target, m.message, m.wParam, m.lParam, w, e);
                return true;
            }
            return false;
        }
        m.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        if (m.wParam && WalkPreTranslate(m)) return true;
        if (!::IsWindow(m.hwnd)) return true;
        bool keyHandler = m.wParam && HasHandler(target, m.message);
        QString text = e->text();
        // Stays at -1 for a key that types nothing. Ordinary text is translated to cp1254; of the
        // control characters only Enter, Backspace and Escape make a character message, so Ctrl+C,
        // whose text is 0x03, stays a mere key-down.
        int ch = -1;
        if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7F)
            ch = cp1254::FromUnicode(text[0].unicode());
        if (text.size() == 1 && (text[0].unicode() == '\r' || text[0].unicode() == 8 || text[0].unicode() == 0x1B))
            ch = text[0].unicode();
        if (ch < 0) {
            // No WM_CHAR will follow, so this handler gets the event itself, and its Default()
            // makes the widget act on the key at once.
            if (keyHandler) {
                DispatchEvent(target, m.message, m.wParam, m.lParam, w, e);
                return true;
            }
            return false;
        }
        if (keyHandler) {
            // the key's own handler; its Default() does not yet type the character
            DispatchEvent(target, m.message, m.wParam, m.lParam, w, nullptr);
            if (!::IsWindow(m.hwnd)) return true;
        }
        // The character message is a copy with its own walk, so a filter sees both the key-down
        // and the character. It keeps the flags in lParam.
        MSG c = m;
        c.message = alt ? WM_SYSCHAR : WM_CHAR;
        c.wParam = (unsigned char)ch;
        if (WalkPreTranslate(c)) return true;
        if (!::IsWindow(c.hwnd)) return true;
        if (HasHandler(target, c.message)) {
            DispatchEvent(target, c.message, c.wParam, c.lParam, w, e);
            return true;
        }
        if (c.wParam != (WPARAM)(unsigned char)ch) {
            // a handler on the way changed the character: type that one instead
            QString changed(QChar((char16_t)cp1254::ToUnicode((unsigned char)c.wParam)));
            QKeyEvent again(QEvent::KeyPress, e->key(), e->modifiers(), changed, e->isAutoRepeat());
            PassToWidget(w, &again);
            return true;
        }
        return false;
    }

    // The window whose focus a widget carries: its own, or that of the
    // control it is the focus of (the tabs of a tab control).
    static WndRecord* FocusRec(QWidget* w) {
        if (WndRecord* r = RecOf(w)) return r;
        QWidget* p = w ? w->parentWidget() : nullptr;
        // The parent counts only when it names this very widget as its focus proxy; other inner
        // widgets do not report a focus for the control.
        return p && p->focusProxy() == w ? RecOf(p) : nullptr;
    }

    // True when a handler moved the focus on at once: the widget is not told.
    bool Focus(QObject* obj, QFocusEvent* e) {
        auto* w = qobject_cast<QWidget*>(obj);
        WndRecord* r = FocusRec(w);
        if (!r) return false;
        if (e->reason() == Qt::PopupFocusReason) return false;  // a menu takes the keys for a while
        bool in = e->type() == QEvent::FocusIn;
        HWND self = r->hwnd;
        CWnd* other = nullptr;
        // At a focus loss Qt has already noted the new focus widget, so the loser learns which
        // window takes over. A window gaining the focus is given 0.
        if (!in) other = CWnd::GetFocus();
        if (r->owner && HasHandler(r->owner, in ? WM_SETFOCUS : WM_KILLFOCUS))
            r->owner->SendMessage(in ? WM_SETFOCUS : WM_KILLFOCUS, (WPARAM)(other ? other->m_hWnd : nullptr), 0);
        // The handler may have destroyed the window, so the record is fetched again by its handle
        // before the parent is notified.
        r = Rec(self);
        if (!r) return false;
        // A handler of WM_SETFOCUS may have given the focus to another window. The event is then
        // held back, or the widget would show itself focused without being so.
        bool movedOn = in && !w->hasFocus();
        const mexor_afx::ControlClass* c = mexor_afx::ControlClassOf(r);
        // The control's class says whether it reports focus changes, by which codes, and whether a
        // style bit is needed for that. Without them the method ends with the focus message alone.
        if (!c || !c->focus.kind || (c->focus.style && !(r->style & c->focus.style))) return movedOn;
        UINT code = in ? c->focus.in : c->focus.out;
        if (c->focus.kind == mexor_afx::ControlClass::Focus::Command) mexor_afx::NotifyCommand(r->widget, code);
        else mexor_afx::NotifyParent(r->widget, code, nullptr);
        return movedOn;
    }

    void Sized(QObject* obj) {
        if (obj->isWidgetType()) mexor_afx::SendClientSize(static_cast<QWidget*>(obj));
    }

    // A window the user drags (the window system moves it) hears WM_MOVING
    // with its new frame, then WM_MOVE; a move by the program only WM_MOVE.
    void Moved(QObject* obj, bool byUser) {
        WndRecord* r = RecOf(obj);
        if (!r || !r->owner) return;
        HWND self = r->hwnd;
        if (byUser && r->widget->isWindow() && HasHandler(r->owner, WM_MOVING)) {
            CRect frame;
            r->owner->GetWindowRect(&frame);
            r->owner->SendMessage(WM_MOVING, 0, (LPARAM)(LPRECT)&frame);
            // The WM_MOVING handler may close the window; only a record found anew may go on to
            // WM_MOVE.
            r = Rec(self);
            if (!r || !r->owner) return;
        }
        if (!HasHandler(r->owner, WM_MOVE)) return;
        QWidget* w = r->widget;
        r->owner->SendMessage(WM_MOVE, 0, MAKELPARAM(w->x(), w->y()));
    }

    bool Close(QObject* obj, QEvent* e) {
        WndRecord* r = RecOf(obj);
        // Only top-level windows with an object take this way; a close event for anything else is
        // left to Qt.
        if (!r || !r->owner || !r->widget->isWindow()) return false;
        // Qt ends its own popups (a menu, a combo box's list) and keeps them
        // for the next time; they are no window the program closes.
        if (r->widget->windowType() == Qt::Popup) return false;
        // The window decides: WM_CLOSE destroys it, a dialog cancels.
        e->ignore();
        r->owner->SendMessage(WM_CLOSE);
        return true;
    }

    // A mouse event is one delivery to the window under it, walked first.
    // Qt hands an event the widget ignores on to the parents as new events;
    // those reach the parent windows' handlers but are not walked again.
    bool Mouse(QObject* obj, QMouseEvent* e, bool first) {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || mexor_afx::IsNonClient(w)) return false;
        // The event may land on an inner part such as an item view's viewport, so the window that
        // gets the message is the nearest one around it.
        WndRecord* r = mexor_afx::NearestRec(w);
        if (!r || !r->owner || !r->widget) return false;
        // a part of a control (an item view's viewport, the tabs) counts as
        // the control; a popup of its own does not
        if (RecOf(w) != r && w->window() != r->widget->window()) return false;
        // On Qt's hand-on only a widget that is a window itself is served, and not the one that
        // had the event first; otherwise one click would reach the same handler twice.
        if (!first && (RecOf(w) != r || r == mexor_afx::NearestRec(g_passing.receiver))) return false;
        UINT msg = mexor_afx::MouseMessageOf(r, e);
        HWND self = r->hwnd;
        // The point is given in the window's own coordinates, not in those of the inner part that
        // was hit.
        QPoint p = r->widget->mapFromGlobal(e->globalPosition().toPoint());
        if (first) {
            MSG m;
            m.hwnd = self;
            m.message = msg;
            m.wParam = MouseFlags(e);
            m.lParam = MAKELPARAM(p.x(), p.y());
            if (WalkPreTranslate(m)) return Used(e);
            // Pre-translation may have destroyed the window. The record is fetched anew, and an
            // event without a window is simply used up.
            r = Rec(self);
            if (!r || !r->owner) return Used(e);
        }
        bool handled = false;
        if (HasHandler(r->owner, msg)) {
            DispatchEvent(r->owner, msg, MouseFlags(e), MAKELPARAM(p.x(), p.y()), w, e);
            handled = true;
        }
        if (!Rec(self)) return Used(e);
        // The control's report to its parent comes after the window's own handler. It learns
        // whether that handler ran, so that the widget does not get the event twice.
        if (LayerMouse(r, w, e, handled) || handled) return Used(e);
        // Returning false lets Qt carry on with its hand-on to the next parent.
        if (!first) return false;
        // Qt drops a move nobody tracks after the filters
        if (e->type() == QEvent::MouseMove && e->buttons() == Qt::NoButton && !w->hasMouseTracking()) return false;
        PassToWidget(w, e);
        return Used(e);
    }
    static bool Used(QEvent* e) {
        e->accept();
        return true;
    }

    // Clicks that controls report to their parents.
    bool LayerMouse(WndRecord* r, QWidget* w, QMouseEvent* e, bool alreadyDelivered) {
        const mexor_afx::ControlClass* c = mexor_afx::ControlClassOf(r);
        if (!c || !c->clicks.kind || (c->clicks.style && !(r->style & c->clicks.style))) return false;
        if (c->clicks.kind == mexor_afx::ControlClass::Clicks::Command) {
            if (e->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton)
                mexor_afx::NotifyCommand(r->widget, c->clicks.click);
            if (e->type() == QEvent::MouseButtonDblClick)
                mexor_afx::NotifyCommand(r->widget, c->clicks.doubleClick);
            // The command kinds only inform the parent; the widget still has to handle the click
            // itself.
            return false;
        }
        bool list = c->clicks.kind == mexor_afx::ControlClass::Clicks::Rows;
        if (RecOf(w) == r) return false;  // the header and frame, not the rows
        // In a list only the viewport holds rows; clicks on other inner widgets such as scroll
        // bars are no row clicks.
        if (list && w != static_cast<QAbstractItemView*>(r->widget.data())->viewport()) return false;
        UINT code = 0;
        if (e->type() == QEvent::MouseButtonPress)
            code = e->button() == Qt::RightButton ? NM_RCLICK : e->button() == Qt::LeftButton ? NM_CLICK : 0;
        else if (e->type() == QEvent::MouseButtonDblClick)
            code = e->button() == Qt::LeftButton ? NM_DBLCLK : 0;
        if (!code) return false;
        // the list selects the row before it tells its parent
        if (!alreadyDelivered) PassToWidget(w, e);
        HWND self = r->hwnd;
        if (!Rec(self)) return true;
        QPoint p = r->widget->mapFromGlobal(e->globalPosition().toPoint());
        if (list) {
            NMITEMACTIVATE n;
            auto* view = static_cast<QAbstractItemView*>(r->widget.data());
            QModelIndex idx = view->indexAt(view->viewport()->mapFromGlobal(e->globalPosition().toPoint()));
            // A click below the last row has no valid index and is reported as row -1, column 0,
            // so the parent can tell it from a click on the first row.
            n.iItem = idx.isValid() ? idx.row() : -1;
            n.iSubItem = idx.isValid() ? idx.column() : 0;
            n.ptAction.x = p.x();
            n.ptAction.y = p.y();
            mexor_afx::NotifyParent(r->widget, code, &n.hdr);
        } else {
            mexor_afx::NotifyParent(r->widget, code, nullptr);
        }
        return true;
    }

    // A window with a WM_CONTEXTMENU handler decides about the widget's own
    // menu: the handler's Default() shows it. A widget without a menu of its
    // own leaves the request to the parent window, which learns the window
    // the user asked in. From the keyboard the point is (-1, -1), as on Windows.
    bool ContextMenu(QObject* obj, QContextMenuEvent* e) {
        if (g_passing.event && g_passing.event->type() == QEvent::ContextMenu && e != g_passing.event) {
            // Qt's hand-on of the layer's copy: the layer's default passes it on
            auto* w = qobject_cast<QWidget*>(obj);
            if (w && w->isAncestorOf(g_passing.receiver)) {
                // Ignoring the event tells Qt that nobody here showed a menu, so PassToWidget can
                // report the request as open and ContextMenuToParent can take it up.
                e->ignore();
                return true;
            }
        }
        WndRecord* r = RecOf(obj);
        if (!r || !r->owner) return false;
        // The point stays in screen coordinates, unlike that of the mouse messages.
        QPoint at = e->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : e->globalPos();
        if (HasHandler(r->owner, WM_CONTEXTMENU))
            DispatchEvent(r->owner, WM_CONTEXTMENU, (WPARAM)r->hwnd, MAKELPARAM(at.x(), at.y()), r->widget, e);
        else if (!PassToWidget(r->widget, e))
            mexor_afx::ContextMenuToParent(r->owner, r->hwnd, MAKELPARAM(at.x(), at.y()));
        return Used(e);
    }

    bool Paint(QObject* obj, QEvent* e) { return mexor_afx::DeliverPaint(obj, e); }
};

EventHub* g_hub = nullptr;

// Asks the whole chain of message maps. Several messages are sent only after this test, so an
// event without a handler goes its normal Qt way.
bool HasHandler(CWnd* w, UINT msg) { return w && w->FindEntry(mexor_msg::kMessage, msg, 0, 0) != nullptr; }
}  // namespace

namespace mexor_afx {
LRESULT DispatchQtEvent(CWnd* w, UINT msg, WPARAM wp, LPARAM lp, QWidget* widget, QEvent* e) {
    return DispatchEvent(w, msg, wp, lp, widget, e);
}
bool PassEventToWidget(QWidget* widget, QEvent* e) { return PassToWidget(widget, e); }
bool HasMessageHandler(CWnd* w, UINT msg) { return HasHandler(w, msg); }
void ContextMenuToParent(CWnd* w, HWND asked, LPARAM at) {
    QWidget* widget = w->GetWidget();
    // The climb ends at a top-level window. Below it, each parent without a handler sends the
    // request on from DefWindowProc, with the handle of the window first asked unchanged.
    if (!widget || widget->isWindow()) return;
    if (CWnd* p = w->GetParent()) p->SendMessage(WM_CONTEXTMENU, (WPARAM)asked, at);
}
void SendClientSize(QWidget* widget) {
    WndRecord* r = RecOf(widget);
    // Without a handler the client size is not even computed. The size sent leaves out the scroll
    // bars, since GetClientRect does.
    if (!r || !r->owner || !HasHandler(r->owner, WM_SIZE)) return;
    QWidget* w = r->widget;
    UINT type = w->isMaximized() ? SIZE_MAXIMIZED : w->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
    CRect client;
    r->owner->GetClientRect(&client);
    r->owner->SendMessage(WM_SIZE, type, MAKELPARAM(client.Width(), client.Height()));
}
}  // namespace mexor_afx

namespace {

// Every window at or below w loses its object, children first.
void DetachTree(QWidget* w) {
    if (!w) return;
    // Handles are collected first, not records: ending one window may run code that ends others,
    // and a handle can then be tested while a pointer could not.
    std::vector<HWND> hs;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (WndRecord* cr = RecOf(c)) hs.push_back(cr->hwnd);
    // The list has parents before their children, so it is worked through from its end.
    for (auto it = hs.rbegin(); it != hs.rend(); ++it)
        if (WndRecord* cr = Rec(*it)) DetachRecord(cr);
    if (WndRecord* r = RecOf(w)) DetachRecord(r);
}
}  // namespace

// ---------------------------------------------------------------------------
// The application

namespace {
// The program's arguments, kept for the life of the process: Qt keeps argc
// and argv, and takes its own options out of them when it starts.
struct ProgramArgv {
    std::vector<std::string> texts;
    std::vector<char*> argv;  // into texts, null-terminated
    int argc = 0;
    std::vector<CString> left;
    bool taken = false;
    void Set(int n, char** args) {
        texts.clear();
        // Qt needs a program name in the first place, so a missing one is replaced.
        texts.push_back(n > 0 && args && args[0] ? args[0] : "mexor");
        for (int i = 1; i < n && args; ++i) texts.push_back(args[i] ? args[i] : "");
        argv.clear();
        // The pointers are taken only once all texts are in place, since a growing vector moves
        // its strings and would leave earlier pointers dangling.
        for (std::string& t : texts) argv.push_back(&t[0]);
        argv.push_back(nullptr);
        argc = (int)texts.size();
    }
    // What Qt left after its own options; the system's texts are cp1254.
    void TakeLeft() {
        left.clear();
        // Qt has lowered argc and closed the gaps in argv by now. From "prog -platform offscreen
        // a.txt" argc falls from 4 to 2, and only "a.txt" is left.
        for (int i = 1; i < argc; ++i) left.push_back(CString(cp1254::FromUtf8(argv[(size_t)i])));
        taken = true;
    }
};
ProgramArgv& Arguments() {
    static ProgramArgv a;
    return a;
}
}  // namespace

namespace {
// Timers without a window: a procedure and an id of their own, on the
// user-interface thread, each tick in the module state it was set in.
struct WndThreadTimer {
    // The timer belongs to the Qt application and may go with it, so it is held by a pointer that
    // becomes null by itself.
    QPointer<QTimer> timer;
    TIMERPROC proc = nullptr;
    AFX_MODULE_STATE* state = nullptr;
};
std::map<UINT_PTR, WndThreadTimer>& WndThreadTimers() {
    static std::map<UINT_PTR, WndThreadTimer> timers;
    return timers;
}
UINT_PTR g_lastThreadTimer = 0;

void WndThreadTimerTick(UINT_PTR id) {
    auto it = WndThreadTimers().find(id);
    if (it == WndThreadTimers().end() || !it->second.proc) return;
    // Procedure and state are copied out before the call: the procedure may kill its own timer,
    // which erases the entry behind the iterator.
    const TIMERPROC proc = it->second.proc;
    AFX_MAINTAIN_STATE state(it->second.state);
    proc(nullptr, WM_TIMER, id, GetTickCount());
}

UINT_PTR WndSetThreadTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (!proc) return 0;
    mexor_afx::EnsureApp();
    std::map<UINT_PTR, WndThreadTimer>& timers = WndThreadTimers();
    // The caller's id counts only when it names a running timer, which is then set anew. Any other
    // id is replaced by a fresh one, so the returned id is the one to kill.
    if (!timers.count(id)) {
        // The counter skips 0 when it wraps, since 0 is the result that stands for failure, and it
        // passes over ids still in use.
        do id = ++g_lastThreadTimer ? g_lastThreadTimer : ++g_lastThreadTimer;
        while (timers.count(id));
    }
    WndThreadTimer& t = timers[id];
    if (!t.timer) {
        t.timer = new QTimer(QCoreApplication::instance());
        QObject::connect(t.timer.data(), &QTimer::timeout, t.timer.data(), [id] { WndThreadTimerTick(id); });
    }
    t.proc = proc;
    t.state = AfxGetModuleState();
    // An interval of 0 becomes one millisecond, so the timer does not fire on every turn of the
    // event loop.
    t.timer->start((int)std::max<UINT>(elapse, 1));
    return id;
}

BOOL WndKillThreadTimer(UINT_PTR id) {
    auto it = WndThreadTimers().find(id);
    if (it == WndThreadTimers().end()) return FALSE;
    if (it->second.timer) {
        it->second.timer->stop();
        // Deleted later because the call may come from this timer's own tick, while its signal is
        // still being delivered.
        it->second.timer->deleteLater();
    }
    WndThreadTimers().erase(it);
    return TRUE;
}
}  // namespace

namespace mexor_afx {
void SetProgramArguments(int argc, char** argv) {
    ProgramArgv& a = Arguments();
    a.Set(argc, argv);
    // with the Qt application already made, Qt takes nothing of them
    if (QCoreApplication::instance()) a.TakeLeft();
}

std::vector<CString> ProgramArguments() {
    EnsureApp();
    return Arguments().left;
}

void EnsureApp() {
    if (!QCoreApplication::instance()) {
        // With no platform chosen and no display present, Qt could not start its windows, so the
        // offscreen platform is taken; an explicit choice in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        ProgramArgv& a = Arguments();
        if (a.argv.empty()) a.Set(1, nullptr);
        // The application keeps a reference to argc and the argv pointer, so both live in the
        // static object behind Arguments(). Nothing here deletes the application.
        new QApplication(a.argc, a.argv.data());
        a.TakeLeft();
        // Qt takes the user's locale for the C library; printf and strtod
        // must keep the decimal point whatever the user's locale says.
        setlocale(LC_NUMERIC, "C");
    }
    // Installed once, and only on the user-interface thread, because the filter and the dispatcher
    // must live in the thread whose events they handle. PostMessage fails until this has run.
    if (!g_hub && IsUiThread()) {
        g_hub = new EventHub;
        qApp->installEventFilter(g_hub);
        g_dispatcher = new Dispatcher;
        // Only Shift, Control and Alt can be asked for; for another key the answer is that it is
        // not down.
        mexor_keys::SetProvider([](int vk) {
            Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
            if (vk == VK_SHIFT) return bool(m & Qt::ShiftModifier);
            if (vk == VK_CONTROL) return bool(m & Qt::ControlModifier);
            if (vk == VK_MENU) return bool(m & Qt::AltModifier);
            return false;
        });
        extern void InstallMessageBoxes();
        InstallMessageBoxes();
    }
}
bool IsUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    // Before the application exists there is no such thread yet, and the calling thread counts as
    // it; it will be the one that makes the application in EnsureApp.
    return !app || QThread::currentThread() == app->thread();
}
void PumpMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
// A timer's tick: its procedure, else WM_TIMER, in the window's module state.
void DeliverTimer(HWND hWnd, UINT_PTR id) {
    WndRecord* r = Rec(hWnd);
    if (!r) return;
    auto p = r->timerProcs.find(id);
    if (p != r->timerProcs.end() && p->second) {
        // Copied because the procedure may kill its timer and so erase the entry it was read from.
        TIMERPROC proc = p->second;
        AFX_MAINTAIN_STATE state(StateOf(hWnd));
        proc(hWnd, WM_TIMER, id, GetTickCount());
    } else {
        ::SendMessage(hWnd, WM_TIMER, id, 0);
    }
}
// Delivers one tick by hand, without waiting for the interval. It works only for a timer that is
// running, and it does not restart the interval.
bool FireTimer(HWND hWnd, UINT_PTR id) {
    if (!hWnd) {
        auto t = WndThreadTimers().find(id);
        if (t == WndThreadTimers().end() || !t->second.timer || !t->second.timer->isActive()) return false;
        WndThreadTimerTick(id);
        return true;
    }
    WndRecord* r = Rec(hWnd);
    if (!r) return false;
    auto it = r->timers.find(id);
    if (it == r->timers.end() || !it->second || !it->second->isActive()) return false;
    DeliverTimer(hWnd, id);
    return true;
}
// A null handle asks for the timers without a window. For a window it lists the ids as they were
// set, including 0.
std::vector<UINT_PTR> RunningTimers(HWND hWnd) {
    std::vector<UINT_PTR> ids;
    if (!hWnd) {
        for (auto& t : WndThreadTimers())
            if (t.second.timer && t.second.timer->isActive()) ids.push_back(t.first);
        return ids;
    }
    if (WndRecord* r = Rec(hWnd))
        for (auto& t : r->timers)
            if (t.second && t.second->isActive()) ids.push_back(t.first);
    return ids;
}
}  // namespace mexor_afx

CWnd* mexor_msg::WndFromParam(WPARAM handle) { return CWnd::FromHandle((HWND)handle); }

// ---------------------------------------------------------------------------
// CCmdTarget

const mexor_msg::Map* CCmdTarget::GetThisMessageMap() {
    static const mexor_msg::Entry entries[] = {{mexor_msg::kEnd, 0, 0, 0, 0, nullptr, nullptr}};
    static const mexor_msg::Map map = {nullptr, entries};
    return &map;
}
const mexor_msg::Map* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const mexor_msg::Entry* CCmdTarget::FindEntry(mexor_msg::Kind kind, UINT message, UINT code, UINT id) const {
    // The chain runs from the most derived class to the base, so a derived class's entry hides a
    // base entry for the same message.
    for (const mexor_msg::Map* m = GetMessageMap(); m; m = m->base ? m->base() : nullptr) {
        for (const mexor_msg::Entry* e = m->entries; e->kind != mexor_msg::kEnd; ++e) {
            switch (kind) {
            case mexor_msg::kMessage:
                // Registered messages get their number at run time, so the entry points to the
                // variable holding it. A message number of 0 is excluded, since that variable is 0
                // until it has been registered.
                if ((e->kind == mexor_msg::kMessage && e->message == message) ||
                    (e->kind == mexor_msg::kRegistered && e->registered && *e->registered == message && message))
                    return e;
                break;
            case mexor_msg::kCommand:
            case mexor_msg::kNotify:
                // One entry can serve a range of ids: with 100 to 109, id 105 matches. Reflected
                // notifications below leave the id out, as the control itself handles them.
                if (e->kind == kind && e->code == code && id >= e->firstId && id <= e->lastId) return e;
                break;
            case mexor_msg::kCommandReflect:
            case mexor_msg::kNotifyReflect:
                if (e->kind == kind && e->code == code) return e;
                break;
            default: break;
            }
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, void* pHandlerInfo) {
    for (const mexor_msg::Map* m = GetMessageMap(); m; m = m->base ? m->base() : nullptr) {
        for (const mexor_msg::Entry* e = m->entries; e->kind != mexor_msg::kEnd; ++e) {
            if (e->kind != mexor_msg::kCommand || e->code != (UINT)nCode || nID < e->firstId || nID > e->lastId)
                continue;
            // With pHandlerInfo the caller only asks whether a handler exists; it is not run.
            if (pHandlerInfo) return TRUE;
            mexor_msg::Call c;
            c.message = WM_COMMAND;
            c.id = nID;
            c.wParam = MAKEWPARAM(nID, nCode);
            // A handler may decline by returning FALSE. The search then goes on to further entries
            // and base classes, which FindEntry, stopping at the first match, would not allow.
            if (e->call(this, c)) return TRUE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// CWnd

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

namespace {
// The window side of an object going away.
void ReleaseWindowOf(CWnd* self) {
    HWND h = self->m_hWnd;
    WndRecord* r = Rec(h);
    if (!r) return;
    // This object was pushed aside by a later Attach: it only leaves the list of earlier owners,
    // and the window lives on with its present owner.
    if (r->owner != self) {
        auto it = std::find(r->earlier.begin(), r->earlier.end(), self);
        if (it != r->earlier.end()) r->earlier.erase(it);
        return;
    }
    // The object that created the window takes it along, with its children. An object that was
    // merely attached gives the window back at the end of this function instead.
    if (r->creator == self) {
        QPointer<QWidget> w = r->widget;
        // the object is going: nothing may be sent to it any more
        r->owner = nullptr;
        r->earlier.clear();
        // The owner has been cleared before, so DetachRecord does not call PostNcDestroy on an
        // object that is already in its destructor.
        DetachTree(w);
        if (Rec(h)) DetachRecord(Rec(h));
        if (w) {
            w->hide();
            // Deleted later, since this may run inside an event handler of that very widget.
            w->deleteLater();
        }
        return;
    }
    self->UnsubclassWindow();
}
}  // namespace

CWnd::~CWnd() {
    if (m_hWnd && !mexor_afx::IsUiThread()) {
        // an object going on a worker: its window goes on the user-interface thread
        mexor_afx::RunOnUiThread(nullptr, nullptr, [this] { ReleaseWindowOf(this); });
        return;
    }
    ReleaseWindowOf(this);
}

HWND CWnd::GetSafeHwnd() const {
    const CWnd* self = this;
    // A compiler may assume that this is never null and drop the test below. The empty assembly
    // statement makes the pointer's value unknown to it, so GetSafeHwnd on a null object still
    // gives null.
    asm("" : "+r"(self));
    return self ? self->m_hWnd : nullptr;
}

QWidget* CWnd::GetWidget() const {
    WndRecord* r = Rec(m_hWnd);
    return r ? r->widget.data() : nullptr;
}

// Makes the record that turns a widget into a window. With created set, the object owns the window
// and destroys it at its end; without it, the object only accompanies a widget that belongs to
// someone else.
void CWnd::AttachWidget(QWidget* widget, const char* className, UINT id, DWORD style, DWORD exStyle, bool created) {
    mexor_afx::EnsureApp();
    // a widget inside a control (not made by a call of the program) belongs where the control does
    WndRecord* around = created ? nullptr : mexor_afx::NearestRec(widget->parentWidget());
    AFX_MODULE_STATE* state = around && around->moduleState ? around->moduleState : AfxGetModuleState();
    auto rec = std::make_unique<WndRecord>();
    WndRecord* r = rec.get();
    r->moduleState = state;
    r->widget = widget;
    // The address is kept apart from the guarded pointer, which is null by the time the widget has
    // gone; the entry in g_byWidget is removed by this key.
    r->key = widget;
    r->owner = this;
    r->creator = created ? this : nullptr;
    r->className = className;
    r->id = id;
    r->style = style;
    r->exStyle = exStyle;
    {
        std::lock_guard<std::mutex> g(g_lock);
        r->hwnd = reinterpret_cast<HWND>(g_nextHandle);
        g_nextHandle += 4;
        g_byWidget.insert(widget, r->hwnd);
        // The record moves into the map, yet r stays valid, because only the owning pointer moves
        // and not the record itself.
        g_recs[r->hwnd] = std::move(rec);
    }
    m_hWnd = r->hwnd;
    // Bound to the widget and not to this object, so the record is ended properly even when Qt
    // deletes the widget first.
    QObject::connect(widget, &QObject::destroyed, [](QObject* o) { OnWidgetGone(o); });
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (!hWnd) return nullptr;
    // read under the lock: a worker may ask while the window goes
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_recs.find(hWnd);
    return it == g_recs.end() || it->second->destroyed ? nullptr : it->second->owner;
}

// The same as FromHandlePermanent: each live window has its record already, so no temporary
// objects are made.
CWnd* CWnd::FromHandle(HWND hWnd) { return FromHandlePermanent(hWnd); }

CWnd* CWnd::FromWidget(QWidget* widget) {
    if (!widget) return nullptr;
    if (WndRecord* r = RecOf(widget)) return r->owner;
    // The focus of a control kept by a part of it (the tabs of a tab control)
    QWidget* parent = widget->parentWidget();
    if (parent && parent->focusProxy() == widget)
        if (WndRecord* r = RecOf(parent)) return r->owner;
    // A widget inside a control (the edit of a combo box): a wrapper of its own.
    CString cls = mexor_afx::ClassNameOfWidget(widget);
    CWnd* w = mexor_afx::NewWrapperFor(cls);
    w->AttachWidget(widget, cls, 0, WS_CHILD | WS_VISIBLE, 0, false);
    // The record owns this wrapper and deletes it with itself. As it was attached without being
    // the creator, deleting it leaves the widget alone.
    Rec(w->m_hWnd)->wrapper.reset(w);
    return w;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void*) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, void*) {
    MEXOR_UI_CALL_HWND(nullptr, CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID));
    mexor_afx::EnsureApp();
    // One object stands for one window; creating a second one on it fails and leaves the first
    // untouched.
    if (m_hWnd) return FALSE;
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    if ((dwStyle & WS_CHILD) && !parent) return FALSE;
    CString cls = lpszClassName ? lpszClassName : "";
    QWidget* w = mexor_afx::CreateControlWidget(cls, dwStyle, dwExStyle, lpszWindowName, parent);
    if (!w) return FALSE;
    AttachWidget(w, cls, nID, dwStyle, dwExStyle, true);
    if (!(dwStyle & WS_CHILD)) {
        // The widget has a Qt parent when one was given, and without this flag it would be drawn
        // inside that parent. The owner is noted separately, for GetParent and GetOwner.
        w->setWindowFlags(Qt::Window);
        if (pParentWnd) Rec(m_hWnd)->ownerWnd = pParentWnd->m_hWnd;
    }
    int height = rect.bottom - rect.top;
    // a combo box's height holds its drop-down list too, as in a dialog template
    if (cls.CompareNoCase("ComboBox") == 0)
        height = mexor_afx::ComboWindowHeight(dwStyle, height, w->fontMetrics().height() + 8);
    w->setGeometry(rect.left, rect.top, rect.right - rect.left, height);
    mexor_afx::PlaceSizeBox(w, dwStyle);
    if (dwStyle & WS_DISABLED) w->setEnabled(false);
    // Called when the window has its handle, size and state but before WM_CREATE, so a derived
    // class can prepare itself for that message.
    PreSubclassWindow();
    CREATESTRUCT cs;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.dwExStyle = dwExStyle;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    // A WM_CREATE handler that returns -1 refuses the window: it is destroyed again and creation
    // fails.
    if (HasHandler(this, WM_CREATE) && SendMessage(WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The handle is tested again, since the WM_CREATE handler may itself have destroyed the
    // window.
    if (m_hWnd && (dwStyle & WS_VISIBLE)) w->show();
    // without WS_VISIBLE it stays hidden when its parent is shown later, as on Windows
    else if (m_hWnd) w->hide();
    return m_hWnd != nullptr;
}

BOOL CWnd::DestroyWindow() {
    MEXOR_UI_CALL(DestroyWindow());
    WndRecord* r = Rec(m_hWnd);
    if (!r) return FALSE;
    // The object can delete itself while its record is ended, as a view does in PostNcDestroy.
    // What is needed afterwards is therefore held in the locals w and self, and no member is used
    // at the end.
    QPointer<QWidget> w = r->widget;
    HWND self = m_hWnd;
    // WM_DESTROY reaches the window before its children, as on Windows.
    SendMessage(WM_DESTROY);
    // Pop-ups made with no parent that stood over this window are not its
    // own: they stay, over the window this one stood over.
    if (w) {
        // The window that takes over the pop-ups is the top-level one this window stood over;
        // without one they become windows without a parent.
        QWidget* keeper = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            WndRecord* cr = c->isWindow() ? RecOf(c) : nullptr;
            if (!cr || !cr->unowned || cr->destroyed) continue;
            // Changing the parent hides a widget and may move it, so its visibility and place are
            // noted first and restored afterwards.
            const bool shown = c->isVisible();
            const QPoint at = c->pos();
            c->setParent(keeper, c->windowFlags());
            c->move(at);
            if (shown) c->show();
        }
    }
    // Collected as handles, because a WM_DESTROY handler may destroy other children; one that has
    // gone is passed over below.
    std::vector<HWND> children;
    if (w) {
        for (QWidget* c : w->findChildren<QWidget*>())
            if (WndRecord* cr = RecOf(c)) children.push_back(cr->hwnd);
    }
    for (HWND c : children)
        if (CWnd* cw = FromHandlePermanent(c)) cw->SendMessage(WM_DESTROY);
    DetachTree(w);
    // When the widget had already gone, DetachTree did nothing, and the record is ended here.
    if (WndRecord* rr = Rec(self)) DetachRecord(rr);
    if (w) {
        w->hide();
        w->deleteLater();
    }
    return TRUE;
}

// Puts this object in front of the window: it becomes the owner that gets the messages, and the
// former owner is kept for the time it detaches. An object that already has a window is refused.
BOOL CWnd::Attach(HWND hWnd) {
    MEXOR_UI_CALL_HWND(nullptr, Attach(hWnd));
    WndRecord* r = Rec(hWnd);
    if (!r || m_hWnd) return FALSE;
    if (r->owner) r->earlier.push_back(r->owner);
    r->owner = this;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach() { return UnsubclassWindow(); }

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // PreSubclassWindow may use the handle, so it runs only after a successful Attach.
    if (!Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    CWnd* item = pParent ? pParent->GetDlgItem((int)nID) : nullptr;
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    MEXOR_UI_CALL(UnsubclassWindow());
    HWND h = m_hWnd;
    WndRecord* r = Rec(h);
    // Cleared before the record is tested, so the object is free for a new window even when the
    // old one no longer exists.
    m_hWnd = nullptr;
    if (!r) return h;
    if (r->owner == this) {
        // Owners come back in reverse order: when three objects were attached one after another
        // and the third leaves, the second is owner again. With nobody left, the layer's own
        // wrapper, if there is one, takes the window.
        r->owner = r->earlier.empty() ? r->wrapper.get() : r->earlier.back();
        if (!r->earlier.empty()) r->earlier.pop_back();
        // An object that detaches from a window it created gives up the duty to destroy it.
        if (r->creator == this) r->creator = nullptr;
    } else {
        auto it = std::find(r->earlier.begin(), r->earlier.end(), this);
        if (it != r->earlier.end()) r->earlier.erase(it);
    }
    return h;
}

// --- messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
    MEXOR_UI_CALL(SendMessageToDescendants(message, wParam, lParam, bDeep));
    QWidget* w = GetWidget();
    if (!w) return;
    // The children are listed before anything is sent, since a handler may destroy or add windows;
    // each handle is tested again before use.
    std::vector<HWND> hs;
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (WndRecord* r = RecOf(c)) hs.push_back(r->hwnd);
    for (HWND h : hs) {
        if (CWnd* c = FromHandlePermanent(h)) {
            c->SendMessage(message, wParam, lParam);
            if (bDeep) c->SendMessageToDescendants(message, wParam, lParam, TRUE);
        }
    }
}

// A message goes to the maps first, and DefWindowProc runs only when no handler took it. An
// override of this method sees both events and sent messages, as DispatchEvent and SendMessage
// both come through here.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT r = 0;
    if (!OnWndMsg(message, wParam, lParam, &r)) r = DefWindowProc(message, wParam, lParam);
    return r;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT dummy = 0;
    if (!pResult) pResult = &dummy;
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* h = (NMHDR*)lParam;
        if (!h) return FALSE;
        return OnNotify(wParam, lParam, pResult);
    }
    // The other messages are looked up by number alone. A handler that returns FALSE counts as
    // missing, so the default handling follows.
    const mexor_msg::Entry* e = FindEntry(mexor_msg::kMessage, message, 0, 0);
    if (!e) return FALSE;
    mexor_msg::Call c;
    c.message = message;
    c.wParam = wParam;
    c.lParam = lParam;
    if (!e->call(this, c)) return FALSE;
    *pResult = c.result;
    return TRUE;
}

// A command with a control's handle is offered to that control first, so a control class can serve
// itself. Commands without a handle, as menus send them, go straight to OnCmdMsg, where a view
// also asks its document.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    HWND ctl = (HWND)lParam;
    if (ctl) {
        // the control may handle its own notification (reflection)
        if (CWnd* child = FromHandlePermanent(ctl)) {
            LRESULT r = 0;
            if (child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
        }
        // The control's handler may have destroyed this window; the command then ends here instead
        // of running on a dead one.
        if (!::IsWindow(m_hWnd)) return TRUE;
    }
    return OnCmdMsg(id, (int)code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* h = (NMHDR*)lParam;
    if (CWnd* child = FromHandlePermanent(h->hwndFrom)) {
        if (child != this && child->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
    }
    for (const mexor_msg::Map* m = GetMessageMap(); m; m = m->base ? m->base() : nullptr) {
        for (const mexor_msg::Entry* e = m->entries; e->kind != mexor_msg::kEnd; ++e) {
            if (e->kind != mexor_msg::kNotify || e->code != h->code || h->idFrom < e->firstId || h->idFrom > e->lastId)
                continue;
            mexor_msg::Call c;
            c.message = WM_NOTIFY;
            c.wParam = wParam;
            c.lParam = lParam;
            c.id = (UINT)h->idFrom;
            c.nmhdr = h;
            // The handler starts from the caller's result, so one that sets none leaves the former
            // value standing.
            c.result = *pResult;
            if (e->call(this, c)) {
                *pResult = c.result;
                return TRUE;
            }
        }
    }
    return FALSE;
}

// The hook where a control sees its own notifications before its parent does. An override that
// does not call on to ReflectChildNotify switches the control's reflected map entries off.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    mexor_msg::Call c;
    c.message = message;
    c.wParam = wParam;
    c.lParam = lParam;
    const mexor_msg::Entry* e = nullptr;
    if (message == WM_COMMAND) {
        // For a command the code stands in the high word and the id in the low word of wParam; a
        // notification has both in its header.
        e = FindEntry(mexor_msg::kCommandReflect, message, HIWORD(wParam), 0);
        c.id = LOWORD(wParam);
    } else if (message == WM_NOTIFY) {
        c.nmhdr = (NMHDR*)lParam;
        c.id = (UINT)c.nmhdr->idFrom;
        e = FindEntry(mexor_msg::kNotifyReflect, message, c.nmhdr->code, 0);
    }
    if (!e) return FALSE;
    if (pResult) c.result = *pResult;
    if (!e->call(this, c)) return FALSE;
    if (pResult) *pResult = c.result;
    return TRUE;
}

// The pointer leads into the stack of running messages and is good only until another message is
// sent or this one ends.
const MSG* CWnd::GetCurrentMessage() { return t_current.empty() ? nullptr : &t_current.back().msg; }

LRESULT CWnd::Default() {
    // Default() repeats the message now being handled, so it does something only inside a handler
    // of this same window; elsewhere it returns 0.
    if (t_current.empty() || t_current.back().wnd != this) return 0;
    const MSG& m = t_current.back().msg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

namespace {
// The object of a window whose procedure answers WM_GETTEXT itself: the
// window's text is what it answers, as on Windows.
CWnd* TextAnswerer(HWND h) {
    WndRecord* r = Rec(h);
    return r && r->owner && HasHandler(r->owner, WM_GETTEXT) ? r->owner : nullptr;
}
// The text the widget shows, the default answer of WM_GETTEXT.
CString WidgetText(const CWnd* w) {
    QWidget* widget = w->GetWidget();
    return widget ? mexor_afx::GetWidgetText(widget) : CString();
}
}  // namespace

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* w = GetWidget();
    // A message that stands for a Qt event: the widget's own handling.
    if (!t_current.empty()) {
        Current& c = t_current.back();
        if (c.wnd == this && c.msg.message == message && c.event && c.widget) {
            QEvent* e = c.event;
            // Cleared before the event is passed, so a handler calling Default() twice does not
            // make the widget act twice on one event.
            c.event = nullptr;  // once
            if ((message == WM_CHAR || message == WM_SYSCHAR) && e->type() == QEvent::KeyPress) {
                auto* k = static_cast<QKeyEvent*>(e);
                // The text is built from wParam and not taken from the event, so the character the
                // message carries is the one typed.
                QString text(QChar((char16_t)cp1254::ToUnicode((unsigned char)wParam)));
                QKeyEvent again(QEvent::KeyPress, k->key(), k->modifiers(), text, k->isAutoRepeat());
                PassToWidget(c.widget, &again);
            } else if (!PassToWidget(c.widget, e) && message == WM_CONTEXTMENU) {
                mexor_afx::ContextMenuToParent(this, (HWND)wParam, lParam);  // no menu of its own
            }
            // For WM_ERASEBKGND the result 1 says the background has been drawn; the other
            // messages answer 0.
            return message == WM_ERASEBKGND ? 1 : 0;
        }
        // The key-down of a key that types a character: the widget acts on the
        // WM_CHAR that follows (Backspace and Enter too), not here as well.
        if (c.wnd == this && c.msg.message == message && c.widget && !c.event &&
            (message == WM_KEYDOWN || message == WM_SYSKEYDOWN))
            return 0;
    }
    switch (message) {
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_CONTEXTMENU: mexor_afx::ContextMenuToParent(this, (HWND)wParam, lParam); return 0;
    case WM_SETTEXT: SetWindowText((LPCTSTR)lParam); return TRUE;
    case WM_GETTEXT: {
        // the widget's own text: asking GetWindowText would ask the handler again
        if (!lParam || wParam == 0) return 0;
        CString text = WidgetText(this);
        // wParam is the size of the buffer with its closing zero: for a size of 5 the text
        // "Cancel" gives "Canc", the zero and the result 4.
        int n = std::min(text.GetLength(), (int)wParam - 1);
        memcpy((char*)lParam, text.GetString(), (size_t)n);
        ((char*)lParam)[n] = '\0';
        return n;
    }
    case WM_GETTEXTLENGTH:
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return mexor_afx::MultiLineTextLength(p);
        return WidgetText(this).GetLength();
    case WM_SETREDRAW: if (w) w->setUpdatesEnabled(wParam != 0); return 0;
    case WM_SETFONT:
        if (WndRecord* r = Rec(m_hWnd); r && r->widget) {
            // The handle is stored even when no font object belongs to it, so WM_GETFONT returns
            // what was set. The widget's look changes only for a known font.
            r->font = (HFONT)wParam;
            if (CFont* f = CFont::FromHandle(r->font)) r->widget->setFont(f->ToQFont());
            if (lParam) r->widget->update();
        }
        return 0;
    case WM_GETFONT: {
        WndRecord* r = Rec(m_hWnd);
        return r ? (LRESULT)r->font : 0;
    }
    case WM_GETDLGCODE: return mexor_afx::DialogCodeOf(Rec(m_hWnd));
    case WM_ERASEBKGND: return mexor_afx::DefaultEraseBackground(this, (HDC)wParam);
    case WM_KEYDOWN:
    case WM_CHAR:
        // a message made by the program: typed into the widget
        if (w) {
            QString text;
            if (message == WM_CHAR) text = QChar((char16_t)cp1254::ToUnicode((unsigned char)wParam));
            // A key-down carries a key without text and a character carries text without a key, so
            // the widget does not type twice when a program sends both.
            QKeyEvent k(QEvent::KeyPress, message == WM_KEYDOWN ? QtKeyOf((int)wParam) : Qt::Key_unknown,
                        Qt::NoModifier, text);
            PassToWidget(w, &k);
        }
        return 0;
    // Messages not handled above are left to the code for the control's own class.
    default: return mexor_afx::ControlMessage(this, message, wParam, lParam);
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// --- timers

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    MEXOR_UI_CALL(SetTimer(nIDEvent, nElapse, lpfnTimer));
    WndRecord* r = Rec(m_hWnd);
    if (!r || !r->widget) return 0;
    // A second SetTimer with the same id finds the same timer and only gives it a new procedure
    // and interval.
    QPointer<QTimer>& t = r->timers[nIDEvent];
    if (!t) {
        t = new QTimer(r->widget);
        // The tick knows the handle and not this object, so a tick after the object has changed or
        // gone still finds the right receiver, or none.
        HWND h = m_hWnd;
        QObject::connect(t.data(), &QTimer::timeout, t.data(), [h, nIDEvent]() { mexor_afx::DeliverTimer(h, nIDEvent); });
    }
    r->timerProcs[nIDEvent] = lpfnTimer;
    t->start((int)std::max<UINT>(nElapse, 1));
    // An id of 0 is reported as 1, because a result of 0 means failure; the timer itself stays
    // registered under 0.
    return nIDEvent ? nIDEvent : 1;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    MEXOR_UI_CALL(KillTimer(nIDEvent));
    WndRecord* r = Rec(m_hWnd);
    if (!r) return FALSE;
    auto it = r->timers.find(nIDEvent);
    if (it == r->timers.end()) return FALSE;
    if (it->second) {
        it->second->stop();
        // The call may come from the handler of this timer's own tick, so the timer is stopped now
        // and deleted later.
        it->second->deleteLater();
    }
    r->timers.erase(it);
    r->timerProcs.erase(nIDEvent);
    return TRUE;
}

// --- identity and relations

int CWnd::GetDlgCtrlID() const {
    MEXOR_UI_CALL(GetDlgCtrlID());
    WndRecord* r = Rec(m_hWnd);
    return r ? (int)r->id : 0;
}
int CWnd::SetDlgCtrlID(int nID) {
    WndRecord* r = Rec(m_hWnd);
    if (!r) return 0;
    int old = (int)r->id;
    r->id = (UINT)nID;
    return old;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    MEXOR_UI_CALL(GetDlgItem(nID));
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        WndRecord* r = RecOf(c);
        // Only direct children count, and pop-ups over the window are left out. When several
        // children share an id, the first in Qt's list is returned.
        if (r && (int)r->id == nID && !c->isWindow()) return r->owner;
    }
    return nullptr;
}

CWnd* CWnd::GetParent() const {
    MEXOR_UI_CALL(GetParent());
    WndRecord* r = Rec(m_hWnd);
    if (!r || !r->widget) return nullptr;
    // For a top-level window the answer is the window named as its owner at creation or by
    // SetOwner, not its Qt parent.
    if (r->widget->isWindow()) return FromHandlePermanent(r->ownerWnd);
    WndRecord* p = mexor_afx::NearestRec(r->widget->parentWidget());
    return p ? p->owner : nullptr;
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    MEXOR_UI_CALL(SetParent(pWndNewParent));
    CWnd* old = GetParent();
    QWidget* w = GetWidget();
    QWidget* p = pWndNewParent ? pWndNewParent->GetWidget() : nullptr;
    if (w && p && !w->isWindow()) {
        // Qt hides a widget whose parent changes, so a visible one has to be shown again.
        bool visible = w->isVisible();
        w->setParent(p);
        if (visible) w->show();
    }
    return old;
}

CWnd* CWnd::GetOwner() const {
    MEXOR_UI_CALL(GetOwner());
    WndRecord* r = Rec(m_hWnd);
    // A noted owner comes before the parent; for a child window without one the two are the same.
    if (r && r->ownerWnd) return FromHandlePermanent(r->ownerWnd);
    return GetParent();
}
void CWnd::SetOwner(CWnd* pOwnerWnd) {
    if (WndRecord* r = Rec(m_hWnd)) r->ownerWnd = pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
    MEXOR_UI_CALL(GetTopLevelParent());
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    WndRecord* r = RecOf(w->window());
    return r ? r->owner : nullptr;
}

namespace {
// The children of a widget that are windows of the layer, without pop-ups, in the order in which
// Qt keeps them. GetWindow and both dialog searches go by this order.
std::vector<QWidget*> SiblingWindows(QWidget* parent) {
    std::vector<QWidget*> v;
    if (!parent) return v;
    for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow() && RecOf(c)) v.push_back(c);
    return v;
}
}  // namespace

CWnd* CWnd::GetWindow(UINT nCmd) const {
    MEXOR_UI_CALL(GetWindow(nCmd));
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    if (nCmd == GW_CHILD) {
        auto kids = SiblingWindows(w);
        return kids.empty() ? nullptr : RecOf(kids.front())->owner;
    }
    if (nCmd == GW_OWNER) return GetOwner();
    auto sibs = SiblingWindows(w->parentWidget());
    auto it = std::find(sibs.begin(), sibs.end(), w);
    // A top-level window is not among its parent's listed children, so it has no neighbours and
    // the result is null.
    if (it == sibs.end()) return nullptr;
    QWidget* found = nullptr;
    switch (nCmd) {
    case GW_HWNDFIRST: found = sibs.front(); break;
    case GW_HWNDLAST: found = sibs.back(); break;
    case GW_HWNDNEXT: found = (it + 1 != sibs.end()) ? *(it + 1) : nullptr; break;
    case GW_HWNDPREV: found = it != sibs.begin() ? *(it - 1) : nullptr; break;
    default: break;
    }
    return found ? RecOf(found)->owner : nullptr;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    MEXOR_UI_CALL(GetNextDlgTabItem(pWndCtl, bPrevious));
    auto kids = SiblingWindows(GetWidget());
    std::vector<QWidget*> stops;
    for (QWidget* k : kids) {
        WndRecord* r = RecOf(k);
        // Visibility is judged against the dialog and not the screen, so the search also works
        // before the dialog is first shown.
        if ((r->style & WS_TABSTOP) && k->isEnabled() && k->isVisibleTo(GetWidget())) stops.push_back(k);
    }
    if (stops.empty()) return nullptr;
    QWidget* cur = pWndCtl ? pWndCtl->GetWidget() : nullptr;
    auto it = std::find(stops.begin(), stops.end(), cur);
    QWidget* next;
    // A control that is no tab stop, or none at all, starts the round at its beginning, or at its
    // end when going backwards. Otherwise the search wraps: after the last stop comes the first.
    if (it == stops.end())
        next = bPrevious ? stops.back() : stops.front();
    else if (bPrevious)
        next = it == stops.begin() ? stops.back() : *(it - 1);
    else
        next = (it + 1 == stops.end()) ? stops.front() : *(it + 1);
    return RecOf(next)->owner;
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    MEXOR_UI_CALL(GetNextDlgGroupItem(pWndCtl, bPrevious));
    auto kids = SiblingWindows(GetWidget());
    QWidget* cur = pWndCtl ? pWndCtl->GetWidget() : nullptr;
    auto it = std::find(kids.begin(), kids.end(), cur);
    if (it == kids.end()) return nullptr;
    // the group runs from a WS_GROUP control to the one before the next
    auto start = it;
    while (start != kids.begin() && !(RecOf(*start)->style & WS_GROUP)) --start;
    // The search for the end starts after the current control, so a WS_GROUP style of its own does
    // not close the group at once. With that style on the 1st and 4th of six controls, the 2nd
    // belongs to a group of the first three.
    auto end = it + 1;
    while (end != kids.end() && !(RecOf(*end)->style & WS_GROUP)) ++end;
    std::vector<QWidget*> group(start, end);
    auto pos = std::find(group.begin(), group.end(), cur);
    QWidget* next;
    if (bPrevious)
        next = pos == group.begin() ? group.back() : *(pos - 1);
    else
        next = pos + 1 == group.end() ? group.front() : *(pos + 1);
    return RecOf(next)->owner;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const {
    MEXOR_UI_CALL(IsChild(pWnd));
    QWidget* w = GetWidget();
    QWidget* c = pWnd ? pWnd->GetWidget() : nullptr;
    // Holds for a descendant at any depth within the same window, but not for the window itself.
    return w && c && w != c && w->isAncestorOf(c);
}

CWnd* CWnd::GetFocus() {
    MEXOR_UI_CALL_HWND(nullptr, GetFocus());
    if (!QCoreApplication::instance()) return nullptr;
    QWidget* w = QApplication::focusWidget();
    if (!w) {
        // the window system may not have activated the window yet
        QWidget* top = mexor_afx::ModalTop() ? mexor_afx::ModalTop() : QApplication::activeWindow();
        w = top ? top->focusWidget() : nullptr;
    }
    if (!w) return nullptr;
    // The edit of an editable combo box is a window of its own, as there.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        if (combo->lineEdit()) w = combo->lineEdit();
    // FromWidget would make a wrapper for an unknown widget, so one that lies in none of the
    // layer's windows is turned away here.
    if (!mexor_afx::NearestRec(w)) return nullptr;
    return FromWidget(w);
}

CWnd* CWnd::GetActiveWindow() {
    MEXOR_UI_CALL_HWND(nullptr, GetActiveWindow());
    if (!QCoreApplication::instance()) return nullptr;
    WndRecord* r = RecOf(QApplication::activeWindow());
    if (!r) r = RecOf(mexor_afx::ModalTop());
    return r ? r->owner : nullptr;
}

CWnd* CWnd::GetDesktopWindow() { return nullptr; }

CWnd* CWnd::SetFocus() {
    MEXOR_UI_CALL(SetFocus());
    CWnd* old = GetFocus();
    QWidget* w = GetWidget();
    if (w) {
        QWidget* top = w->window();
        // Qt gives the focus only within the active window, so a visible window is activated
        // first. In a hidden one the wish is just remembered until it is shown.
        if (top->isVisible() && !top->isActiveWindow()) top->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

CWnd* CWnd::SetActiveWindow() {
    MEXOR_UI_CALL(SetActiveWindow());
    CWnd* old = GetActiveWindow();
    if (QWidget* w = GetWidget()) w->window()->activateWindow();
    return old;
}

BOOL CWnd::SetForegroundWindow() {
    MEXOR_UI_CALL(SetForegroundWindow());
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    w->window()->raise();
    w->window()->activateWindow();
    return TRUE;
}

CString CWnd::GetClassName() const {
    MEXOR_UI_CALL(GetClassName());
    WndRecord* r = Rec(m_hWnd);
    return r ? r->className : CString();
}

// --- styles

DWORD CWnd::GetStyle() const {
    MEXOR_UI_CALL(GetStyle());
    WndRecord* r = Rec(m_hWnd);
    if (!r) return 0;
    // These two bits in the stored style date from the creation or the last change, so they are
    // dropped and read from the widget as it is now. A window held back by a modal dialog counts
    // as disabled too.
    DWORD s = r->style & ~(WS_VISIBLE | WS_DISABLED);
    if (r->widget) {
        if (r->widget->isVisible()) s |= WS_VISIBLE;
        if (!r->widget->isEnabled() || r->modalDisabled) s |= WS_DISABLED;
    }
    return s;
}
DWORD CWnd::GetExStyle() const {
    MEXOR_UI_CALL(GetExStyle());
    WndRecord* r = Rec(m_hWnd);
    return r ? r->exStyle : 0;
}
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) {
    MEXOR_UI_CALL(ModifyStyle(dwRemove, dwAdd));
    WndRecord* r = Rec(m_hWnd);
    if (!r) return FALSE;
    r->style = (r->style & ~dwRemove) | dwAdd;
    if (r->widget) {
        if (dwRemove & WS_DISABLED) r->widget->setEnabled(true);
        if (dwAdd & WS_DISABLED) r->widget->setEnabled(false);
        if (dwAdd & WS_VISIBLE) r->widget->show();
        if (dwRemove & WS_VISIBLE) r->widget->hide();
    }
    return TRUE;
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT) {
    WndRecord* r = Rec(m_hWnd);
    if (!r) return FALSE;
    // Bits are removed before others are added, so with all bits in dwRemove the whole word is
    // replaced, as SetWindowLong does.
    r->exStyle = (r->exStyle & ~dwRemove) | dwAdd;
    return TRUE;
}

// --- text

namespace mexor_afx {
// Control text, per kind of widget (Controls.cpp).
void SetWidgetText(QWidget* w, const char* text);
CString GetWidgetText(const QWidget* w);
}

void CWnd::SetWindowText(LPCTSTR lpszString) {
    MEXOR_UI_CALL(SetWindowText(lpszString));
    if (QWidget* w = GetWidget()) mexor_afx::SetWidgetText(w, lpszString ? lpszString : "");
}
void CWnd::GetWindowText(CString& rString) const {
    // Emptied before the call may move to the user-interface thread, so the result is an empty
    // string when there is no window.
    rString.Empty();
    MEXOR_UI_CALL(GetWindowText(rString));
    if (CWnd* answerer = TextAnswerer(m_hWnd)) {
        // The window's own procedure is asked for the length first, then for the text. A negative
        // length counts as 0, and the length it later claims to have copied is limited to what the
        // buffer holds.
        int length = std::max(0, (int)answerer->SendMessage(WM_GETTEXTLENGTH));
        std::vector<char> buf((size_t)length + 1, '\0');
        int got = (int)answerer->SendMessage(WM_GETTEXT, (WPARAM)buf.size(), (LPARAM)buf.data());
        rString = CString(buf.data(), std::clamp(got, 0, length));
        return;
    }
    rString = WidgetText(this);
}
int CWnd::GetWindowText(LPTSTR buf, int nMaxCount) const {
    if (!buf || nMaxCount <= 0) return 0;
    CString s;
    GetWindowText(s);
    // One place is kept for the closing zero, and the count returned leaves it out.
    int n = std::min(s.GetLength(), nMaxCount - 1);
    memcpy(buf, s.GetString(), (size_t)n);
    buf[n] = '\0';
    return n;
}
int CWnd::GetWindowTextLength() const {
    MEXOR_UI_CALL(GetWindowTextLength());
    // Asks the same source as GetWindowText, so a buffer sized by this length fits a text the
    // window answers itself.
    if (CWnd* answerer = TextAnswerer(m_hWnd)) return std::max(0, (int)answerer->SendMessage(WM_GETTEXTLENGTH));
    // a long multi-line text is counted, not copied
    if (auto* p = qobject_cast<QPlainTextEdit*>(GetWidget())) return mexor_afx::MultiLineTextLength(p);
    CString s;
    GetWindowText(s);
    return s.GetLength();
}
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
    if (CWnd* c = GetDlgItem(nID)) c->SetWindowText(lpszString);
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    rString.Empty();
    if (CWnd* c = GetDlgItem(nID)) c->GetWindowText(rString);
    return rString.GetLength();
}
int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
    CWnd* c = GetDlgItem(nID);
    if (!c) {
        // A missing control still leaves a valid empty string in the buffer.
        if (lpStr && nMaxCount > 0) lpStr[0] = '\0';
        return 0;
    }
    return c->GetWindowText(lpStr, nMaxCount);
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    CString s;
    // The same bits read differently: 0xFFFFFFFF is written as "-1" when signed and as
    // "4294967295" when not.
    if (bSigned)
        s.Format("%d", (int)nValue);
    else
        s.Format("%u", nValue);
    SetDlgItemText(nID, s);
}
// Success is told only through lpTrans, since 0 is also a valid number. It is set to FALSE first
// and to TRUE only at the end, so a missing control or unreadable text leaves it FALSE.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    if (lpTrans) *lpTrans = FALSE;
    CString s;
    if (!GetDlgItem(nID)) return 0;
    GetDlgItemText(nID, s);
    s.Trim();
    const char* p = s.GetString();
    char* end = nullptr;
    errno = 0;
    long long v = bSigned ? strtoll(p, &end, 10) : (long long)strtoull(p, &end, 10);
    // The whole trimmed text has to be a number: " 12 " gives 12, while "12a" and an empty text
    // fail. The minus sign is tested for separately because strtoull accepts "-1" and turns it
    // into a huge value.
    if (end == p || *end != '\0' || errno == ERANGE || (!bSigned && s.Find('-') >= 0)) return 0;
    if (bSigned ? (v < INT32_MIN || v > INT32_MAX) : (v > (long long)UINT32_MAX)) return 0;
    if (lpTrans) *lpTrans = TRUE;
    return (UINT)v;
}

namespace mexor_afx {
void SetButtonCheck(QWidget* w, int state);
int GetButtonCheck(const QWidget* w);
}
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    MEXOR_UI_CALL(CheckDlgButton(nIDButton, nCheck));
    if (CWnd* c = GetDlgItem(nIDButton)) mexor_afx::SetButtonCheck(c->GetWidget(), (int)nCheck);
}
UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    MEXOR_UI_CALL(IsDlgButtonChecked(nIDButton));
    CWnd* c = GetDlgItem(nIDButton);
    return c ? (UINT)mexor_afx::GetButtonCheck(c->GetWidget()) : 0;
}
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    // Ids without a control are passed over by CheckDlgButton, so the range may have gaps.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) CheckDlgButton(id, id == nIDCheckButton ? 1 : 0);
}
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id)) return id;
    return 0;
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* c = GetDlgItem(nID);
    return c ? c->SendMessage(message, wParam, lParam) : 0;
}

// --- state and geometry

BOOL CWnd::EnableWindow(BOOL bEnable) {
    MEXOR_UI_CALL(EnableWindow(bEnable));
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    // The result is the former state, TRUE when the window was disabled, and not whether the call
    // succeeded. A widget inside a disabled parent counts as disabled here.
    BOOL wasDisabled = !w->isEnabled();
    w->setEnabled(bEnable != FALSE);
    return wasDisabled;
}
BOOL CWnd::IsWindowEnabled() const {
    MEXOR_UI_CALL(IsWindowEnabled());
    WndRecord* r = Rec(m_hWnd);
    // Two things can disable a window: its own state and a modal dialog above it. They are kept
    // apart, so the end of the dialog does not enable a window the program had disabled.
    return r && r->widget && r->widget->isEnabled() && !r->modalDisabled;
}
namespace {
// A child frame of a multiple-document frame shows, hides and maximises as
// the window of the area that holds it.
QWidget* ShownAs(QWidget* w) {
    auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    return sub && sub->widget() == w ? sub : w;
}
}  // namespace

BOOL CWnd::ShowWindow(int nCmdShow) {
    MEXOR_UI_CALL(ShowWindow(nCmdShow));
    QWidget* w = ShownAs(GetWidget());
    if (!w) return FALSE;
    // The result tells whether the window was visible before, as callers expect from ShowWindow;
    // it does not report success.
    BOOL was = w->isVisible();
    switch (nCmdShow) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: w->showMinimized(); break;
    case SW_RESTORE: w->showNormal(); break;
    default: w->show(); break;
    }
    return was;
}
BOOL CWnd::IsWindowVisible() const {
    MEXOR_UI_CALL(IsWindowVisible());
    QWidget* w = GetWidget();
    return w && w->isVisible();
}
BOOL CWnd::IsIconic() const {
    MEXOR_UI_CALL(IsIconic());
    QWidget* w = ShownAs(GetWidget());
    return w && w->isMinimized();
}
BOOL CWnd::IsZoomed() const {
    MEXOR_UI_CALL(IsZoomed());
    QWidget* w = ShownAs(GetWidget());
    return w && w->isMaximized();
}
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL) {
    MEXOR_UI_CALL(MoveWindow(x, y, nWidth, nHeight));
    // a child frame moves as the window of the area that holds it
    QWidget* w = ShownAs(GetWidget());
    if (!w) return;
    if (!w->isWindow()) {
        w->setGeometry(x, y, std::max(0, nWidth), std::max(0, nHeight));
        return;
    }
    // A top-level window's rectangle is its frame, as GetWindowRect gives it:
    // moving a window to its own rectangle leaves it where and as it is.
    // (the client area placed inside it: a frame-inclusive move of a shown
    // window is taken for the client's position by some window systems)
    const QRect frame = w->frameGeometry(), client = w->geometry();
    // The frame's margins are measured and taken off the wanted rectangle. For a title bar of 30
    // and no borders, moving to (100, 100) with 300 by 230 puts the client area at (100, 130) with
    // 300 by 200.
    const int left = client.left() - frame.left(), top = client.top() - frame.top();
    const int dw = frame.width() - client.width(), dh = frame.height() - client.height();
    w->setGeometry(x + left, y + top, std::max(0, nWidth - dw), std::max(0, nHeight - dh));
}
void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint) {
    if (r) MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags) {
    MEXOR_UI_CALL(SetWindowPos(nullptr, x, y, cx, cy, nFlags));
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    // Position and size change independently: each flag leaves its part as it is, and the matching
    // arguments are then ignored.
    if (!(nFlags & SWP_NOMOVE)) w->move(x, y);
    if (!(nFlags & SWP_NOSIZE)) w->resize(std::max(0, cx), std::max(0, cy));
    if (nFlags & SWP_SHOWWINDOW) w->show();
    if (nFlags & SWP_HIDEWINDOW) w->hide();
    return TRUE;
}
void CWnd::GetWindowRect(LPRECT r) const {
    if (!r) return;
    *r = RECT();
    MEXOR_UI_CALL(GetWindowRect(r));
    QWidget* w = ShownAs(GetWidget());
    if (!w) return;
    QRect g = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    r->left = g.left();
    r->top = g.top();
    // Width is added to the left edge because QRect's own right edge lies one pixel inside: from
    // 10 with width 100 it gives 109, while a Windows rectangle ends at 110.
    r->right = g.left() + g.width();
    r->bottom = g.top() + g.height();
}
void CWnd::GetClientRect(LPRECT r) const {
    if (!r) return;
    *r = RECT();
    MEXOR_UI_CALL(GetClientRect(r));
    if (QWidget* w = GetWidget()) {
        // The scroll bars of the window are no part of its client area, so its corner is pulled in
        // by their width and height; the origin stays (0, 0).
        QSize bars = mexor_afx::ScrollBarsExtent(w);
        r->right = std::max(0, w->width() - bars.width());
        r->bottom = std::max(0, w->height() - bars.height());
    }
}
void CWnd::ClientToScreen(LPPOINT p) const {
    MEXOR_UI_CALL(ClientToScreen(p));
    QWidget* w = GetWidget();
    if (!w || !p) return;
    QPoint q = w->mapToGlobal(QPoint(p->x, p->y));
    p->x = q.x();
    p->y = q.y();
}
void CWnd::ClientToScreen(LPRECT r) const {
    if (!r) return;
    // A rectangle is converted by its two corners, which keeps its size, since the mapping only
    // shifts.
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *r = RECT{a.x, a.y, b.x, b.y};
}
void CWnd::ScreenToClient(LPPOINT p) const {
    MEXOR_UI_CALL(ScreenToClient(p));
    QWidget* w = GetWidget();
    if (!w || !p) return;
    QPoint q = w->mapFromGlobal(QPoint(p->x, p->y));
    p->x = q.x();
    p->y = q.y();
}
void CWnd::ScreenToClient(LPRECT r) const {
    if (!r) return;
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *r = RECT{a.x, a.y, b.x, b.y};
}
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    MEXOR_UI_CALL(CenterWindow(pAlternateOwner));
    QWidget* w = GetWidget();
    if (!w) return;
    QRect area;
    CWnd* owner = pAlternateOwner ? pAlternateOwner : GetOwner();
    QWidget* ow = owner ? owner->GetWidget() : nullptr;
    if (!w->isWindow()) {
        if (!w->parentWidget()) return;
        // A child is centred within its parent in the parent's coordinates. A top-level window is
        // centred over its owner's visible frame, and without one in the free area of the primary
        // screen.
        area = w->parentWidget()->rect();
    } else if (ow && ow->isVisible()) {
        area = ow->window()->frameGeometry();
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
        area = s->availableGeometry();
    } else {
        return;
    }
    QSize sz = w->isWindow() ? w->frameGeometry().size() : w->size();
    // by the area's width and height: QRect's centre lies half a pixel short,
    // which moved a child as big as its parent by one
    w->move(area.left() + (area.width() - sz.width()) / 2, area.top() + (area.height() - sz.height()) / 2);
}
int GetSystemMetrics(int nIndex) {
    mexor_afx::EnsureApp();
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return 0;
    switch (nIndex) {
    case SM_CXSCREEN: return s->geometry().width();
    case SM_CYSCREEN: return s->geometry().height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    default: return 0;
    }
}

// --- deferred window positions

struct HDWP__ {
    struct Move {
        HWND hwnd;
        int x, y, cx, cy;
        UINT flags;
    };
    std::vector<Move> moves;
};

HDWP BeginDeferWindowPos(int nNumWindows) {
    if (nNumWindows < 0) return nullptr;
    auto* batch = new HDWP__;
    // The number is only a hint for the memory; a batch may take more moves than announced.
    batch->moves.reserve((size_t)nNumWindows);
    return batch;
}

HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND, int x, int y, int cx, int cy, UINT uFlags) {
    if (!hWinPosInfo) return nullptr;
    // Nothing moves yet. The window is tested when the batch is carried out, not here.
    hWinPosInfo->moves.push_back({hWnd, x, y, cx, cy, uFlags});
    return hWinPosInfo;
}

BOOL EndDeferWindowPos(HDWP hWinPosInfo) {
    if (!hWinPosInfo) return FALSE;
    // The handle is used up by this call: the batch is freed on return, whatever becomes of the
    // single moves.
    std::unique_ptr<HDWP__> batch(hWinPosInfo);
    assert(mexor_afx::IsUiThread());
    // the parents paint once, after every move of the batch
    std::vector<QPointer<QWidget>> held;
    for (const HDWP__::Move& m : batch->moves) {
        CWnd* w = ::IsWindow(m.hwnd) ? CWnd::FromHandle(m.hwnd) : nullptr;
        QWidget* parent = w && w->GetWidget() ? w->GetWidget()->parentWidget() : nullptr;
        // Only parents that still paint are stopped and noted, so a parent of several moved
        // windows is noted once, and one whose painting was already off stays off.
        if (parent && parent->updatesEnabled()) {
            parent->setUpdatesEnabled(false);
            held.push_back(parent);
        }
    }
    for (const HDWP__::Move& m : batch->moves)
        if (::IsWindow(m.hwnd)) CWnd::FromHandle(m.hwnd)->SetWindowPos(nullptr, m.x, m.y, m.cx, m.cy, m.flags);
    // The parents are held by guarded pointers, as the moves may have destroyed one of them.
    for (const QPointer<QWidget>& p : held)
        if (p) p->setUpdatesEnabled(true);
    return TRUE;
}

void CWnd::BringWindowToTop() {
    MEXOR_UI_CALL(BringWindowToTop());
    if (QWidget* w = GetWidget()) w->raise();
}
void CWnd::SetRedraw(BOOL bRedraw) {
    MEXOR_UI_CALL(SetRedraw(bRedraw));
    if (QWidget* w = GetWidget()) {
        w->setUpdatesEnabled(bRedraw != FALSE);
        if (bRedraw) w->update();
    }
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    // The font goes by message and not straight to the widget, so a window with its own WM_SETFONT
    // handler can act on it.
    SendMessage(WM_SETFONT, (WPARAM)(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}
CFont* CWnd::GetFont() const {
    return CFont::FromHandle((HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

// ---------------------------------------------------------------------------
// Free functions

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // From a worker the handler runs on the user-interface thread; the worker waits.
    MEXOR_UI_CALL_HWND(hWnd, ::SendMessage(hWnd, message, wParam, lParam));
    CWnd* w = CWnd::FromHandlePermanent(hWnd);
    if (!w) return 0;
    AFX_MAINTAIN_STATE state(mexor_afx::StateOf(hWnd));
    // Widget and event stay null: this message stands for no Qt event, and DefWindowProc treats it
    // as one made by the program.
    Current c{w, MSG(), nullptr, nullptr};
    c.msg.hwnd = hWnd;
    c.msg.message = message;
    c.msg.wParam = wParam;
    c.msg.lParam = lParam;
    t_current.push_back(c);
    // The handler may delete the object, so w is not used after this call; only the entry on the
    // stack is taken off.
    LRESULT r = w->WindowProc(message, wParam, lParam);
    t_current.pop_back();
    return r;
}

// May be called from any thread: the window is tested under the lock, and the event is queued for
// the dispatcher's thread. TRUE means only that the message was queued, as the window can still
// die before its turn.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hWnd || !g_dispatcher) return FALSE;
    {
        std::lock_guard<std::mutex> g(g_lock);
        auto it = g_recs.find(hWnd);
        if (it == g_recs.end() || it->second->destroyed) return FALSE;
    }
    // Qt takes the event over and deletes it after delivery.
    QCoreApplication::postEvent(g_dispatcher, new PostedEvent(hWnd, message, wParam, lParam));
    return TRUE;
}

// The same text always gives the same number within this process: the first text gets 0xC000, the
// second 0xC001. A null or empty text gives 0, which FindEntry never matches.
UINT RegisterWindowMessage(LPCTSTR lpString) {
    static std::mutex lock;
    static std::map<std::string, UINT> ids;
    if (!lpString || !*lpString) return 0;
    std::lock_guard<std::mutex> g(lock);
    auto it = ids.find(lpString);
    if (it != ids.end()) return it->second;
    UINT id = 0xC000 + (UINT)ids.size();
    ids[lpString] = id;
    return id;
}

// Reads the map under the lock and not through Rec, so any thread may ask. A window whose end has
// begun no longer counts.
BOOL IsWindow(HWND hWnd) {
    if (!hWnd) return FALSE;
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_recs.find(hWnd);
    return it != g_recs.end() && !it->second->destroyed;
}
BOOL IsWindowVisible(HWND hWnd) {
    MEXOR_UI_CALL_HWND(hWnd, ::IsWindowVisible(hWnd));
    CWnd* w = CWnd::FromHandle(hWnd);
    return w && w->IsWindowVisible();
}
BOOL IsWindowEnabled(HWND hWnd) {
    MEXOR_UI_CALL_HWND(hWnd, ::IsWindowEnabled(hWnd));
    CWnd* w = CWnd::FromHandle(hWnd);
    return w && w->IsWindowEnabled();
}
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    MEXOR_UI_CALL_HWND(hWnd, ::EnableWindow(hWnd, bEnable));
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->EnableWindow(bEnable) : FALSE;
}
HWND GetFocus() {
    MEXOR_UI_CALL_HWND(nullptr, ::GetFocus());
    CWnd* w = CWnd::GetFocus();
    return w ? w->m_hWnd : nullptr;
}
HWND SetFocus(HWND hWnd) {
    MEXOR_UI_CALL_HWND(hWnd, ::SetFocus(hWnd));
    CWnd* w = CWnd::FromHandle(hWnd);
    // A null or dead handle changes nothing and gives null; the focus is not taken away from its
    // present window.
    CWnd* old = w ? w->SetFocus() : nullptr;
    return old ? old->m_hWnd : nullptr;
}
HWND GetParent(HWND hWnd) {
    MEXOR_UI_CALL_HWND(hWnd, ::GetParent(hWnd));
    CWnd* w = CWnd::FromHandle(hWnd);
    CWnd* p = w ? w->GetParent() : nullptr;
    return p ? p->m_hWnd : nullptr;
}
HWND GetDlgItem(HWND hDlg, int nID) {
    MEXOR_UI_CALL_HWND(hDlg, ::GetDlgItem(hDlg, nID));
    CWnd* w = CWnd::FromHandle(hDlg);
    CWnd* c = w ? w->GetDlgItem(nID) : nullptr;
    return c ? c->m_hWnd : nullptr;
}
int GetDlgCtrlID(HWND hWnd) {
    MEXOR_UI_CALL_HWND(hWnd, ::GetDlgCtrlID(hWnd));
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->GetDlgCtrlID() : 0;
}
BOOL DestroyWindow(HWND hWnd) {
    MEXOR_UI_CALL_HWND(hWnd, ::DestroyWindow(hWnd));
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->DestroyWindow() : FALSE;
}
BOOL SetWindowText(HWND hWnd, LPCTSTR text) {
    MEXOR_UI_CALL_HWND(hWnd, ::SetWindowText(hWnd, text));
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->SetWindowText(text);
    return TRUE;
}
int GetWindowText(HWND hWnd, LPTSTR buf, int nMaxCount) {
    // The buffer is emptied before anything can fail, so a dead window leaves an empty string and
    // not old contents.
    if (buf && nMaxCount > 0) buf[0] = '\0';
    MEXOR_UI_CALL_HWND(hWnd, ::GetWindowText(hWnd, buf, nMaxCount));
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return 0;
    return w->GetWindowText(buf, nMaxCount);
}
int GetClassName(HWND hWnd, LPTSTR buf, int nMaxCount) {
    if (!buf || nMaxCount <= 0) return 0;
    buf[0] = '\0';
    MEXOR_UI_CALL_HWND(hWnd, ::GetClassName(hWnd, buf, nMaxCount));
    WndRecord* r = Rec(hWnd);
    CString s = r ? r->className : CString();
    int n = std::min(s.GetLength(), nMaxCount - 1);
    memcpy(buf, s.GetString(), (size_t)n);
    buf[n] = '\0';
    return n;
}
LONG_PTR GetWindowLong(HWND hWnd, int nIndex) {
    MEXOR_UI_CALL_HWND(hWnd, ::GetWindowLong(hWnd, nIndex));
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return 0;
    switch (nIndex) {
    case GWL_STYLE: return (LONG_PTR)w->GetStyle();
    case GWL_EXSTYLE: return (LONG_PTR)w->GetExStyle();
    case GWL_ID: return w->GetDlgCtrlID();
    default: return (nIndex == -21) ? Rec(hWnd)->userData : 0;  // GWL_USERDATA
    }
}
LONG_PTR SetWindowLong(HWND hWnd, int nIndex, LONG_PTR value) {
    MEXOR_UI_CALL_HWND(hWnd, ::SetWindowLong(hWnd, nIndex, value));
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return 0;
    // The former value is read before the change, since it is the result.
    LONG_PTR old = GetWindowLong(hWnd, nIndex);
    switch (nIndex) {
    case GWL_STYLE: w->ModifyStyle(0xFFFFFFFFu, (DWORD)value); break;
    case GWL_EXSTYLE: w->ModifyStyleEx(0xFFFFFFFFu, (DWORD)value); break;
    case GWL_ID: w->SetDlgCtrlID((int)value); break;
    case -21: Rec(hWnd)->userData = value; break;
    default: break;
    }
    return old;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpTimerFunc) {
    MEXOR_UI_CALL_HWND(hWnd, ::SetTimer(hWnd, nIDEvent, nElapse, lpTimerFunc));
    // Without a window the timer belongs to the thread and needs a procedure, as there is nobody
    // to send WM_TIMER to.
    if (!hWnd) return WndSetThreadTimer(nIDEvent, nElapse, lpTimerFunc);
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->SetTimer(nIDEvent, nElapse, lpTimerFunc) : 0;
}
BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent) {
    MEXOR_UI_CALL_HWND(hWnd, ::KillTimer(hWnd, nIDEvent));
    if (!hWnd) return WndKillThreadTimer(nIDEvent);
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->KillTimer(nIDEvent) : FALSE;
}
BOOL GetCursorPos(LPPOINT p) {
    if (!p) return FALSE;
    QPoint q = QCursor::pos();
    p->x = q.x();
    p->y = q.y();
    return TRUE;
}
DWORD GetTickCount() {
    // The clock starts at the first call, so the value counts milliseconds from then and not from
    // the start of the system. Only differences between two calls have a meaning; as 32 bits it
    // wraps after about 49.7 days.
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return (DWORD)t.elapsed();
}
void PostQuitMessage(int nExitCode) {
    // Ends the event loop that CWinApp::Run is waiting in, after which Run goes on to
    // ExitInstance. Without a Qt application there is no loop, and the call does nothing.
    if (QCoreApplication::instance()) QCoreApplication::exit(nExitCode);
}
