#pragma once
// Inside the window layer only: the records kept per widget, the Qt edge of
// texts, and the notification paths from Qt signals to window messages.
#include "platform/afx/Wnd.h"
#include "platform/afx/Font.h"
#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QBrush>
#include <QColor>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

class CDialog;
class QPlainTextEdit;
class CMenu;
class QMouseEvent;
class QWheelEvent;
struct HDC__;
typedef HDC__* HDC;
struct HFONT__;
typedef HFONT__* HFONT;

namespace mexor_afx {
inline QString Q(const char* cp1254Text) {
    return QString::fromUtf8(cp1254::ToUtf8(cp1254Text ? cp1254Text : "").c_str());
}
inline CString FromQ(const QString& s) { return CString(cp1254::FromUtf8(s.toUtf8().toStdString())); }

struct WndRecord {
    HWND hwnd = nullptr;
    QPointer<QWidget> widget;
    const QObject* key = nullptr;         // the widget, still known while it is destroyed
    CWnd* owner = nullptr;                // messages go here
    CWnd* creator = nullptr;              // whose lifetime owns the widget
    std::unique_ptr<CWnd> wrapper;        // the layer's own object for the widget
    std::vector<CWnd*> earlier;           // owners before a subclass, restored in turn
    CString className;
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    HFONT font = nullptr;                 // WM_SETFONT's handle (CFont::FromHandle)
    std::unique_ptr<CFont> templateFont;  // dialogs: the template's font, their controls' too
    HWND ownerWnd = nullptr;
    LONG_PTR userData = 0;
    std::map<UINT_PTR, QPointer<QTimer>> timers;
    std::map<UINT_PTR, TIMERPROC> timerProcs;
    int quiet = 0;                        // a programmatic change: no notification
    int defId = 0;                        // dialogs: the default push button
    // The module state current when the window was made: every message to
    // the window runs in it, as on Windows a window belongs to its module.
    AFX_MODULE_STATE* moduleState = nullptr;
    int modalDisabled = 0;                // top-level windows: modal dialogs that disable it
    QPointer<QEventLoop> modalLoop;       // dialogs: the running modal loop, ended with the window
    bool destroyed = false;
    // A pop-up made with no parent: the window it stands over while a modal
    // dialog runs does not own it, so it outlives that window.
    bool unowned = false;
};

WndRecord* Rec(HWND h);
WndRecord* RecOf(const QObject* widget);
// The nearest widget at or above w that is a window of the layer.
WndRecord* NearestRec(QWidget* w);
// The window a control's notifications go to.
CWnd* NotifyTarget(WndRecord* control);

// Control notifications, from the widget's record.
void NotifyCommand(QWidget* control, UINT code);
LRESULT NotifyParent(QWidget* control, UINT code, NMHDR* hdr);

// Suppresses notifications while the layer itself changes a control.
struct Quiet {
    explicit Quiet(QWidget* w);
    ~Quiet();
    QPointer<QWidget> m_w;
};

// The control factory (ControlFactory.cpp): a widget for a window class, with the
// signal connections that turn into notifications; null for an unknown class.
QWidget* CreateControlWidget(const CString& className, DWORD style, DWORD exStyle, const char* text, QWidget* parent);
// The C++ object the layer attaches to a control of a window class.
CWnd* NewWrapperFor(const CString& className);
// A widget with this property set paints only through its window's messages,
// as a window of a registered class does; its default erase fills it with
// the application workspace colour (the area of a main frame's child frames).
inline constexpr const char* kOwnPaint = "mexorOwnPaint";
// The window class of a widget the layer did not make.
CString ClassNameOfWidget(const QWidget* w);
// Font of a dialog template or CFont, Windows names mapped to installed faces.
QFont MapFont(const char* face, int pointSize, int weight = 400, bool italic = false);
QString MapFontFamily(const char* face);

// Delivering a message that stands for a Qt event (Default() in its handler
// hands the event to the widget), the widget's own handling of an event, and
// whether a window's maps handle a message.
LRESULT DispatchQtEvent(CWnd* w, UINT msg, WPARAM wp, LPARAM lp, QWidget* widget, QEvent* e);
bool PassEventToWidget(QWidget* widget, QEvent* e);
bool HasMessageHandler(CWnd* w, UINT msg);
// WM_SIZE with the window's client area, to a window that handles it.
void SendClientSize(QWidget* widget);
// WM_CONTEXTMENU's default for a child window: its parent is asked, with the
// window the user asked in.
void ContextMenuToParent(CWnd* w, HWND asked, LPARAM at);

// Painting (Paint.cpp): a widget's paint event as WM_ERASEBKGND and WM_PAINT
// of its window, with the colour request of a control before; true when the
// event is used up.
bool DeliverPaint(QObject* obj, QEvent* e);
// The colour request of a control (WM_CTLCOLORxxx) to the window that answers
// it, reflected to the control when that one gives no brush; what comes back
// becomes the control's colours (without an answer it keeps its own).
void RequestControlColors(CWnd* control, UINT message, CWnd* answering);
// WM_ERASEBKGND's default: the window class's background brush, if any.
LRESULT DefaultEraseBackground(CWnd* w, HDC hdc);
// Windows of registered classes (WndClass.cpp): a widget for a class the
// program registered (null for none); the part of a window its own scroll
// bars take; whether a widget is such a bar (no client-area messages), and
// whether a window's class gets double clicks.
QWidget* CreateRegisteredClassWidget(const CString& className, DWORD style, QWidget* parent);
bool IsRegisteredClassWindow(const WndRecord* r);
// A plain window (no class of the program's) with WS_HSCROLL/WS_VSCROLL bars.
QWidget* CreateScrollingWindow(DWORD style, QWidget* parent);
QSize ScrollBarsExtent(const QWidget* w);
bool IsNonClient(const QWidget* w);
bool TakesDoubleClicks(const WndRecord* r);
// Mouse input (Input.cpp): the message a mouse event is for the window, and
// the wheel as WM_MOUSEWHEEL to the window under it.
UINT MouseMessageOf(const WndRecord* r, const QMouseEvent* e);
bool DeliverWheel(QObject* obj, QWheelEvent* e);
using BeepHook = void (*)(bool message, UINT type, DWORD frequency, DWORD duration);
void SetBeepHook(BeepHook hook);

// The control's colours (ControlColors.cpp): text, the ground under its text,
// and the rest of its face; a ground with no brush leaves it transparent.
void ApplyControlColors(QWidget* w, const QColor& text, const QBrush& textGround, const QBrush& face);

// Check state of buttons (ButtonCtrl.cpp).
void SetButtonCheck(QWidget* w, int state);
int GetButtonCheck(const QWidget* w);

// The module state a window's messages run in; the current one for a
// handle the layer does not know.
AFX_MODULE_STATE* StateOf(HWND h);

// Modality as on Windows (Dialog.cpp): a running modal dialog or message
// box disables the top-level window that owns it, nothing else.
// The owner of a modal dialog: the top-level window of its parent, else the
// active top-level window, else the program's main window; then the last
// modal dialog running over that one, as the last active popup.
CWnd* ModalOwner(CWnd* parent);
// Disables a modal window's owner for the run and enables it again after,
// also when the window or the owner went first.
class ModalScope {
public:
    ModalScope(QWidget* window, HWND owner);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    unsigned m_id;
};
// The innermost running modal window, null when none runs.
QWidget* ModalTop();
// True when w's top-level window is disabled by a running modal dialog: the
// user's input to it is dropped.
bool InputDisabled(const QWidget* w);
// The modal dialog that disables w's top-level window, for the user's click there.
QWidget* ModalBlocking(const QWidget* w);

// Set while a modal loop runs, for the test host.
using ModalHook = void (*)(CDialog* dlg);
void SetModalHook(ModalHook hook);
ModalHook GetModalHook();

// Multi-line edits (ControlMessages.cpp). Positions and lengths count a line
// break as two characters, as the control's text ("\r\n") does.
void SetMultiLineSel(QPlainTextEdit* p, int start, int end, BOOL noScroll);
void GetMultiLineSel(const QPlainTextEdit* p, int& start, int& end);
int MultiLineTextLength(const QPlainTextEdit* p);
int MultiLineIndex(const QPlainTextEdit* p, int line);
int MultiLineLength(const QPlainTextEdit* p, int index);
int MultiLineFromChar(const QPlainTextEdit* p, int index);
int MultiLineFirstVisible(const QPlainTextEdit* p);
void MultiLineScroll(QPlainTextEdit* p, int lines, int chars);
// The EM_, LB_ and CB_ messages (and WM_CUT and the like) a control answers.
LRESULT ControlMessage(CWnd* w, UINT message, WPARAM wParam, LPARAM lParam);

// Calls from other threads (UiThread.cpp). A window call made on a worker runs
// on the user-interface thread while the worker waits, as a send across
// threads does; no thread but that one touches a widget. The call is dropped
// (false, nothing run) when its window is gone by the time it would run, or
// when the application ends.
bool RunOnUiThread(HWND target, const CWnd* self, const std::function<void()>& task);
template <class F>
auto CarryToUi(const CWnd* self, HWND target, F&& f) -> decltype(f()) {
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
        RunOnUiThread(target, self, [&] { f(); });
    } else {
        R result{};
        RunOnUiThread(target, self, [&] { result = f(); });
        return result;
    }
}
// The user-interface thread runs the calls waiting for it; the message
// dispatch does so before each posted message, so sends come first.
void HandleIncomingCalls();
// A window going: the calls waiting for it are dropped and their callers go on.
void DropCallsTo(HWND target);
// How many calls wait for the user-interface thread (for tests).
size_t PendingCallCount();
// Whether the object is (still) one of the window's objects.
bool IsAttached(const CWnd* self, HWND target);

// Set by the test host: picks the command of a popup menu instead of the
// user (0: the menu is left without a choice).
using MenuHook = UINT (*)(const CMenu& menu);
void SetMenuHook(MenuHook hook);
}  // namespace mexor_afx

// First line of a window call: on a worker, the same call is carried to the
// user-interface thread and its result returned. An object without a window
// touches no widget and runs where it is.
#define MEXOR_UI_CALL(...)                                                                       \
    do {                                                                                         \
        if (m_hWnd && !::mexor_afx::IsUiThread())                                                \
            return ::mexor_afx::CarryToUi(this, m_hWnd, [&]() { return __VA_ARGS__; });          \
    } while (0)
// The same for a call that names its window by handle, and for one that
// makes a window or needs none (null handle): always carried.
#define MEXOR_UI_CALL_HWND(h, ...)                                                               \
    do {                                                                                         \
        if (!::mexor_afx::IsUiThread())                                                          \
            return ::mexor_afx::CarryToUi(nullptr, (h), [&]() { return __VA_ARGS__; });          \
    } while (0)
