#pragma once
// Inside the window layer only: the records kept per widget, the Qt edge of
// texts, and the notification paths from Qt signals to window messages.
#include "platform/afx/Wnd.h"
#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

class CDialog;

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
    CFont* font = nullptr;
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
// The window class of a widget the layer did not make.
CString ClassNameOfWidget(const QWidget* w);
// Font of a dialog template or CFont, Windows names mapped to installed faces.
QFont MapFont(const char* face, int pointSize, int weight = 400, bool italic = false);
QString MapFontFamily(const char* face);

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
}  // namespace mexor_afx
