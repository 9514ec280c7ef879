#pragma once
// The scripted user for tests on Qt's offscreen platform. While a host lives:
// message boxes are answered from a queue (unanswered ones take their safe
// choice) and recorded; a dialog going modal runs the handler registered for
// its class or template id, and a dialog nobody expects is recorded and
// cancelled, so no test waits on a screen.
#include "platform/afx/Dialog.h"
#include "platform/afx/Menu.h"
#include "platform/gdi/Gdi.h"
#include "platform/system/System.h"
#include <functional>
#include <mutex>
#include <typeinfo>

class CListCtrl;

namespace mexor_test {

class TestHost {
public:
    TestHost();
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;
    static TestHost* Current();

    // Message boxes
    void QueueAnswer(int id);
    std::vector<mexor_msgbox::Shown> Boxes() const;
    std::vector<CString> BoxTexts() const;

    // Modal dialogs: each handler answers one dialog, first come first served.
    using Handler = std::function<void(CDialog&)>;
    void OnModal(UINT templateId, Handler handler);
    template <class Dlg>
    void OnModal(std::function<void(Dlg&)> handler) {
        OnModalClass(typeid(Dlg).name(), [handler](CDialog& d) { handler(static_cast<Dlg&>(d)); });
    }
    void OnModalClass(const char* typeName, Handler handler);
    // Dialogs that went modal with no handler, as "class id caption".
    const std::vector<CString>& Unexpected() const { return m_unexpected; }
    // Handlers that returned with their dialog still open (it is cancelled).
    const std::vector<CString>& LeftOpen() const { return m_leftOpen; }
    int ModalCount() const { return m_modalCount; }

    // Popup menus: each shown menu takes the next queued choice, a command id
    // (0 leaves it without a choice) or the text of an item as the user reads
    // it (no such item: no choice); an empty queue leaves it without one.
    // Every shown menu's items are kept.
    struct MenuItemShown {
        CString text;  // empty for a separator
        bool enabled;
        bool separator;
    };
    void QueueMenuChoice(UINT id) { m_menuChoices.push_back({id, CString(), false}); }
    void QueueMenuText(const char* cp1254Text) { m_menuChoices.push_back({0, CString(cp1254Text), true}); }
    // The texts of each shown menu's items, separators left out.
    const std::vector<std::vector<CString>>& Menus() const { return m_menus; }
    const std::vector<std::vector<MenuItemShown>>& ShownMenus() const { return m_shownMenus; }
    UINT ChooseFromMenu(const CMenu& menu);

    // Acting as the user
    static void Press(CWnd& dlg, int id);                 // clicks the control
    static void SetText(CWnd& dlg, int id, const char* cp1254Text);
    static void Choose(CWnd& dlg, int id, int index);     // a combo or list box item, as the user picks it
    static void Check(CWnd& dlg, int id, bool on);        // clicks a check box or radio into the state
    // Keys to the focused window, through the keyboard path (PreTranslateMessage).
    static void KeyPress(int virtualKey);
    static void Type(const char* cp1254Text);
    // The mouse at a point of a window (its client coordinates), as the window
    // system delivers it: the window's handlers see WM_xBUTTONxxx with the
    // point and MK_ flags (Shift and Ctrl as SetKey holds them), then the
    // widget acts as the user's mouse makes it. Clicks in a row are no double
    // click unless DoubleClick says so. Wheel turns by notches (WHEEL_DELTA
    // each), positive away from the user.
    enum class Button { Left, Right, Middle };
    static void MouseDown(CWnd& wnd, CPoint at, Button button = Button::Left);
    static void MouseUp(CWnd& wnd, CPoint at, Button button = Button::Left);
    static void Click(CWnd& wnd, CPoint at, Button button = Button::Left);
    // The mouse moved to the point with the buttons as they are held.
    static void MouseMove(CWnd& wnd, CPoint at);
    static void DoubleClick(CWnd& wnd, CPoint at, Button button = Button::Left);
    static void Wheel(CWnd& wnd, CPoint at, int notches);
    // A report list's heading dragged as the user drags it: pressed on the
    // heading shown at fromOrder, moved with the button down and let go over
    // the heading shown at toOrder, which it then takes the place of.
    static void DragHeader(CListCtrl& list, int fromOrder, int toOrder);
    // The right edge of the heading shown at that order dragged dx pixels.
    static void DragColumnEdge(CListCtrl& list, int order, int dx);
    // The tip the user sees with the mouse resting at a point of a window
    // (cp1254, empty for none); the tip is taken away again before returning.
    static CString TipAt(CWnd& wnd, CPoint at);
    static bool FireTimer(CWnd& wnd, UINT_PTR id);
    // A top-level window dragged by the user dx, dy pixels, as the window
    // system delivers it: WM_MOVING with the frame where the drag puts it,
    // then the move itself (WM_MOVE).
    static void DragWindow(CWnd& wnd, int dx, int dy);
    // An edge or corner of a window (WMSZ_) dragged by the user dx, dy
    // pixels, as the window system delivers it: WM_SIZING with the rectangle
    // the drag proposes, which the window's handler may change, then the
    // window takes the rectangle as the handler left it. That rectangle, in
    // screen coordinates.
    static CRect DragEdge(CWnd& wnd, UINT edge, int dx, int dy);

    // A frame's menu bar as the user sees it, each popup's items enabled as
    // the commands' states make them when the popup opens.
    struct MenuBarItem {
        CString text;  // empty for a separator
        bool separator;
        bool enabled;
        std::vector<MenuBarItem> items;  // a popup's
    };
    static std::vector<MenuBarItem> MenuBar(CWnd& frame);
    // The item of the popup, chosen as the user clicks it (the popup opens
    // first); false when there is no such item or it is disabled.
    static bool ChooseFromMenuBar(CWnd& frame, const char* popup, const char* item);
    // A point of the frame's menu bar over the popup's title, in the frame's
    // coordinates (what Click takes); (-1,-1) for none.
    static CPoint MenuBarPoint(CWnd& frame, const char* popup);
    // Whether a popup menu is open now.
    static bool MenuOpen();
    // Popup menus the program opens (TrackPopupMenu) shown as the window
    // system shows them, for real input (true); by default they take the
    // queued choices above without showing.
    static void ShowRealMenus(bool on);
    // Runs act once, from the event loop, when a popup menu is open (also
    // inside a menu's own loop); dropped when none opens within ms.
    static void WhenMenuOpens(std::function<void()> act, int ms);
    // The interval of a window's running timer in ms; -1 when it does not run.
    static int TimerInterval(CWnd& wnd, UINT_PTR id);
    static void SetKey(int virtualKey, bool down);
    // Runs posted messages and pending events.
    static void Pump(int rounds = 3);
    // Pumps until done() holds (true) or ms have passed (false).
    static bool PumpUntil(const std::function<bool()>& done, int ms);

    // A window's picture as PNG; false when the window is gone or the file fails.
    static bool SavePng(CWnd& wnd, const char* path);
    // The colour a window shows at a point of its own area, as it draws now;
    // 0xFFFFFFFF when the window is gone or the point lies outside it.
    static COLORREF PixelAt(CWnd& wnd, int x, int y);
    // A window's picture into a bitmap (made anew), for reading its pixels
    // through a memory context; false when the window is gone.
    static bool Picture(CWnd& wnd, CBitmap& bitmap);

    void HandleModal(CDialog& dlg);

    // Sounds made while the host lives (MessageBeep and Beep), in order.
    struct Sound {
        bool messageBeep;     // MessageBeep, else Beep
        UINT type;            // MessageBeep's MB_ kind
        DWORD frequency;      // Beep's
        DWORD duration;
    };
    std::vector<Sound> Beeps() const;
    void ClearBeeps();
    void RecordBeep(const Sound& s);

private:
    struct Entry {
        UINT templateId;
        CString typeName;
        Handler handler;
    };
    std::vector<Entry> m_handlers;
    std::vector<CString> m_unexpected;
    std::vector<CString> m_leftOpen;
    struct MenuChoice {
        UINT id;
        CString text;
        bool byText;
    };
    std::vector<MenuChoice> m_menuChoices;
    std::vector<std::vector<CString>> m_menus;
    std::vector<std::vector<MenuItemShown>> m_shownMenus;
    int m_modalCount = 0;
    mutable std::mutex m_beepLock;  // a worker may beep
    std::vector<Sound> m_beeps;
};
}  // namespace mexor_test
