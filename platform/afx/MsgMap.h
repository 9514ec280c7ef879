#pragma once
// Message maps: each class that handles messages has a static table of
// entries, and a pointer to its base class's table. An entry says what it
// matches (a message, a command id range with its notification code, a
// notification, a reflected notification) and holds a plain function that
// casts the target to the class and calls the handler with the message's
// parameters unpacked.
//
// Handlers are named without qualification, as in
//   ON_BN_CLICKED(IDC_SAVE, OnSave)
// inside BEGIN_MESSAGE_MAP(CMyDlg, CDialog) ... END_MESSAGE_MAP().
#include "platform/afx/Messages.h"

class CCmdTarget;
class CWnd;
class CDC;
class CScrollBar;
class CFont;

namespace mexor_msg {
enum Kind {
    kEnd,
    kMessage,         // a window message by number
    kRegistered,      // a registered message: its number is read from a variable
    kCommand,         // WM_COMMAND: notification code and id range
    kNotify,          // WM_NOTIFY: notification code and id range
    kCommandReflect,  // a WM_COMMAND the parent reflects back to the control
    kNotifyReflect,   // a WM_NOTIFY the parent reflects back to the control
};

// One dispatch: what the entry's function reads and where it leaves its answer.
struct Call {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT id = 0;            // command or control id
    NMHDR* nmhdr = nullptr; // WM_NOTIFY record
    LRESULT result = 0;
};

// Returns false when an "_EX" handler declines, so the search goes on.
typedef bool (*Thunk)(CCmdTarget* target, Call& call);

struct Entry {
    Kind kind;
    UINT message;
    UINT code;
    UINT firstId;
    UINT lastId;
    const UINT* registered;
    Thunk call;
};

struct Map {
    const Map* (*base)();
    const Entry* entries;
};

// Helpers the entry functions use (defined with CWnd).
CWnd* WndFromParam(WPARAM handle);
CFont* FontFromParam(WPARAM handle);
inline POINT PointFromParam(LPARAM lp) {
    POINT p;
    p.x = (short)LOWORD(lp);
    p.y = (short)HIWORD(lp);
    return p;
}
}  // namespace mexor_msg

#define DECLARE_MESSAGE_MAP()                                       \
protected:                                                          \
    static const mexor_msg::Map* GetThisMessageMap();               \
    const mexor_msg::Map* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
    const mexor_msg::Map* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const mexor_msg::Map* theClass::GetThisMessageMap() {                            \
        using ThisClass [[maybe_unused]] = theClass;                                 \
        using TheBaseClass [[maybe_unused]] = baseClass;                             \
        static const mexor_msg::Entry _entries[] = {

#define END_MESSAGE_MAP()                                                      \
        { mexor_msg::kEnd, 0, 0, 0, 0, nullptr, nullptr } };                   \
        static const mexor_msg::Map _map = { &TheBaseClass::GetThisMessageMap, _entries }; \
        return &_map;                                                          \
    }

#define MEXOR_THUNK(body) \
    [](CCmdTarget* _t, mexor_msg::Call& _c) -> bool { ThisClass* _p = static_cast<ThisClass*>(_t); (void)_p; (void)_c; body }

// Commands and control notifications (WM_COMMAND)
#define ON_COMMAND(id, fn) \
    { mexor_msg::kCommand, WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), nullptr, MEXOR_THUNK(_p->fn(); return true;) },
#define ON_COMMAND_EX(id, fn) \
    { mexor_msg::kCommand, WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), nullptr, MEXOR_THUNK(return _p->fn(_c.id) != FALSE;) },
#define ON_COMMAND_RANGE(id1, id2, fn) \
    { mexor_msg::kCommand, WM_COMMAND, CN_COMMAND, (UINT)(id1), (UINT)(id2), nullptr, MEXOR_THUNK(_p->fn(_c.id); return true;) },
#define ON_CONTROL(code, id, fn) \
    { mexor_msg::kCommand, WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), nullptr, MEXOR_THUNK(_p->fn(); return true;) },
#define ON_CONTROL_RANGE(code, id1, id2, fn) \
    { mexor_msg::kCommand, WM_COMMAND, (UINT)(code), (UINT)(id1), (UINT)(id2), nullptr, MEXOR_THUNK(_p->fn(_c.id); return true;) },

#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)

// Notifications (WM_NOTIFY): void fn(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, fn) \
    { mexor_msg::kNotify, WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), nullptr, MEXOR_THUNK(_p->fn(_c.nmhdr, &_c.result); return true;) },
#define ON_NOTIFY_RANGE(code, id1, id2, fn) \
    { mexor_msg::kNotify, WM_NOTIFY, (UINT)(code), (UINT)(id1), (UINT)(id2), nullptr, MEXOR_THUNK(_p->fn(_c.id, _c.nmhdr, &_c.result); return true;) },
#define ON_NOTIFY_EX(code, id, fn) \
    { mexor_msg::kNotify, WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), nullptr, MEXOR_THUNK(return _p->fn(_c.id, _c.nmhdr, &_c.result) != FALSE;) },

// Reflected back to the control that sent them
#define ON_NOTIFY_REFLECT(code, fn) \
    { mexor_msg::kNotifyReflect, WM_NOTIFY, (UINT)(code), 0, 0, nullptr, MEXOR_THUNK(_p->fn(_c.nmhdr, &_c.result); return true;) },
#define ON_NOTIFY_REFLECT_EX(code, fn) \
    { mexor_msg::kNotifyReflect, WM_NOTIFY, (UINT)(code), 0, 0, nullptr, MEXOR_THUNK(return _p->fn(_c.nmhdr, &_c.result) != FALSE;) },
#define ON_CONTROL_REFLECT(code, fn) \
    { mexor_msg::kCommandReflect, WM_COMMAND, (UINT)(code), 0, 0, nullptr, MEXOR_THUNK(_p->fn(); return true;) },
#define ON_CONTROL_REFLECT_EX(code, fn) \
    { mexor_msg::kCommandReflect, WM_COMMAND, (UINT)(code), 0, 0, nullptr, MEXOR_THUNK(return _p->fn() != FALSE;) },

// Any message: LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(msg, fn) \
    { mexor_msg::kMessage, (UINT)(msg), 0, 0, 0, nullptr, MEXOR_THUNK(_c.result = _p->fn(_c.wParam, _c.lParam); return true;) },
#define ON_REGISTERED_MESSAGE(var, fn) \
    { mexor_msg::kRegistered, 0, 0, 0, 0, &(var), MEXOR_THUNK(_c.result = _p->fn(_c.wParam, _c.lParam); return true;) },

#define MEXOR_ON_WM(msg, body) { mexor_msg::kMessage, (UINT)(msg), 0, 0, 0, nullptr, MEXOR_THUNK(body) },

#define ON_WM_CREATE() MEXOR_ON_WM(WM_CREATE, _c.result = _p->OnCreate((LPCREATESTRUCT)_c.lParam); return true;)
#define ON_WM_DESTROY() MEXOR_ON_WM(WM_DESTROY, _p->OnDestroy(); return true;)
#define ON_WM_CLOSE() MEXOR_ON_WM(WM_CLOSE, _p->OnClose(); return true;)
#define ON_WM_TIMER() MEXOR_ON_WM(WM_TIMER, _p->OnTimer((UINT_PTR)_c.wParam); return true;)
#define ON_WM_SIZE() MEXOR_ON_WM(WM_SIZE, _p->OnSize((UINT)_c.wParam, (short)LOWORD(_c.lParam), (short)HIWORD(_c.lParam)); return true;)
#define ON_WM_MOVE() MEXOR_ON_WM(WM_MOVE, _p->OnMove((short)LOWORD(_c.lParam), (short)HIWORD(_c.lParam)); return true;)
#define ON_WM_MOVING() MEXOR_ON_WM(WM_MOVING, _p->OnMoving((UINT)_c.wParam, (LPRECT)_c.lParam); _c.result = TRUE; return true;)
#define ON_WM_SIZING() MEXOR_ON_WM(WM_SIZING, _p->OnSizing((UINT)_c.wParam, (LPRECT)_c.lParam); _c.result = TRUE; return true;)
#define ON_WM_SETFOCUS() MEXOR_ON_WM(WM_SETFOCUS, _p->OnSetFocus(mexor_msg::WndFromParam(_c.wParam)); return true;)
#define ON_WM_KILLFOCUS() MEXOR_ON_WM(WM_KILLFOCUS, _p->OnKillFocus(mexor_msg::WndFromParam(_c.wParam)); return true;)
#define ON_WM_PAINT() MEXOR_ON_WM(WM_PAINT, _p->OnPaint(); return true;)
#define ON_WM_ERASEBKGND() MEXOR_ON_WM(WM_ERASEBKGND, _c.result = _p->OnEraseBkgnd((CDC*)_c.wParam); return true;)
#define ON_WM_SHOWWINDOW() MEXOR_ON_WM(WM_SHOWWINDOW, _p->OnShowWindow((BOOL)_c.wParam, (UINT)_c.lParam); return true;)
#define ON_WM_KEYDOWN() MEXOR_ON_WM(WM_KEYDOWN, _p->OnKeyDown((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam)); return true;)
#define ON_WM_KEYUP() MEXOR_ON_WM(WM_KEYUP, _p->OnKeyUp((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam)); return true;)
#define ON_WM_CHAR() MEXOR_ON_WM(WM_CHAR, _p->OnChar((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam)); return true;)
#define MEXOR_ON_MOUSE(msg, fn) MEXOR_ON_WM(msg, _p->fn((UINT)_c.wParam, CPoint(mexor_msg::PointFromParam(_c.lParam).x, mexor_msg::PointFromParam(_c.lParam).y)); return true;)
#define ON_WM_MOUSEMOVE() MEXOR_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() MEXOR_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() MEXOR_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() MEXOR_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() MEXOR_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() MEXOR_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_HSCROLL() MEXOR_ON_WM(WM_HSCROLL, _p->OnHScroll(LOWORD(_c.wParam), HIWORD(_c.wParam), (CScrollBar*)mexor_msg::WndFromParam((WPARAM)_c.lParam)); return true;)
#define ON_WM_VSCROLL() MEXOR_ON_WM(WM_VSCROLL, _p->OnVScroll(LOWORD(_c.wParam), HIWORD(_c.wParam), (CScrollBar*)mexor_msg::WndFromParam((WPARAM)_c.lParam)); return true;)
#define ON_WM_CONTEXTMENU() MEXOR_ON_WM(WM_CONTEXTMENU, _p->OnContextMenu(mexor_msg::WndFromParam(_c.wParam), CPoint(mexor_msg::PointFromParam(_c.lParam).x, mexor_msg::PointFromParam(_c.lParam).y)); return true;)
#define ON_WM_COPYDATA() MEXOR_ON_WM(WM_COPYDATA, _c.result = _p->OnCopyData(mexor_msg::WndFromParam(_c.wParam), (COPYDATASTRUCT*)_c.lParam); return true;)
#define ON_WM_SYSCOMMAND() MEXOR_ON_WM(WM_SYSCOMMAND, _p->OnSysCommand((UINT)_c.wParam, _c.lParam); return true;)
// Owner draw: void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT), void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT)
#define ON_WM_DRAWITEM() MEXOR_ON_WM(WM_DRAWITEM, _p->OnDrawItem((int)_c.wParam, (LPDRAWITEMSTRUCT)_c.lParam); _c.result = TRUE; return true;)
#define ON_WM_MEASUREITEM() MEXOR_ON_WM(WM_MEASUREITEM, _p->OnMeasureItem((int)_c.wParam, (LPMEASUREITEMSTRUCT)_c.lParam); _c.result = TRUE; return true;)

// Colour requests: HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) in the parent takes every
// WM_CTLCOLORxxx; a null brush leaves the control to its reflected handler, then to its defaults.
#define MEXOR_ON_CTLCOLOR(msg) \
    MEXOR_ON_WM(msg, _c.result = (LRESULT)_p->OnCtlColor((CDC*)_c.wParam, mexor_msg::WndFromParam((WPARAM)_c.lParam), (UINT)((msg) - WM_CTLCOLORMSGBOX)); return true;)
#define ON_WM_CTLCOLOR()                        \
    MEXOR_ON_CTLCOLOR(WM_CTLCOLORMSGBOX)        \
    MEXOR_ON_CTLCOLOR(WM_CTLCOLOREDIT)          \
    MEXOR_ON_CTLCOLOR(WM_CTLCOLORLISTBOX)       \
    MEXOR_ON_CTLCOLOR(WM_CTLCOLORBTN)           \
    MEXOR_ON_CTLCOLOR(WM_CTLCOLORDLG)           \
    MEXOR_ON_CTLCOLOR(WM_CTLCOLORSCROLLBAR)     \
    MEXOR_ON_CTLCOLOR(WM_CTLCOLORSTATIC)
// The control's own answer: HBRUSH CtlColor(CDC* pDC, UINT nCtlColor).
#define ON_WM_CTLCOLOR_REFLECT() \
    MEXOR_ON_WM(WM_REFLECT_BASE + WM_CTLCOLOR, _c.result = (LRESULT)_p->CtlColor((CDC*)_c.wParam, (UINT)_c.lParam); return true;)

// BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt): pt in screen coordinates,
// zDelta WHEEL_DELTA per notch, positive away from the user.
#define ON_WM_MOUSEWHEEL() MEXOR_ON_WM(WM_MOUSEWHEEL, _c.result = _p->OnMouseWheel(LOWORD(_c.wParam), (short)HIWORD(_c.wParam), CPoint(mexor_msg::PointFromParam(_c.lParam).x, mexor_msg::PointFromParam(_c.lParam).y)); return true;)
#define ON_WM_MBUTTONDOWN() MEXOR_ON_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() MEXOR_ON_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_RBUTTONDBLCLK() MEXOR_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
// UINT OnGetDlgCode(): the keys a window keeps from its dialog (DLGC_ flags).
#define ON_WM_GETDLGCODE() MEXOR_ON_WM(WM_GETDLGCODE, _c.result = (LRESULT)_p->OnGetDlgCode(); return true;)
// void OnSetFont(CFont* pFont, BOOL bRedraw)
#define ON_WM_SETFONT() MEXOR_ON_WM(WM_SETFONT, _p->OnSetFont(mexor_msg::FontFromParam(_c.wParam), (BOOL)_c.lParam); return true;)
