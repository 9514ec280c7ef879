#pragma once
// Windows of the layer: CCmdTarget (command routing) and CWnd, the owner of
// one Qt widget. Window facts that must outlive a change of owner (id, style,
// class name, timers) live with the widget, so a control can be attached to
// another C++ object (SubclassDlgItem, DDX_Control) without losing them.
#include "platform/afx/MsgMap.h"
#include "platform/system/System.h"
#include "platform/afx/Styles.h"
#include "platform/afx/ModuleState.h"
#include "platform/afx/WndClass.h"
#include <functional>

class QWidget;
class CFont;
class CMenu;
class CDataExchange;
class CDC;
class CRgn;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;

typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

class CCmdTarget : public CObject {
public:
    // Routes a command (or control event) to this object's handlers; with
    // pHandlerInfo set it only asks whether a handler exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    // The first entry of this object's maps that matches.
    const mexor_msg::Entry* FindEntry(mexor_msg::Kind kind, UINT message, UINT code, UINT id) const;

protected:
    static const mexor_msg::Map* GetThisMessageMap();
    virtual const mexor_msg::Map* GetMessageMap() const;
};

class CWnd : public CCmdTarget {
    DECLARE_MESSAGE_MAP()
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const;   // null for a null object, as callers rely on
    operator HWND() const { return m_hWnd; }

    // The object attached to a handle; for a widget the layer did not make,
    // a wrapper that lives as long as the widget.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    static CWnd* FromWidget(QWidget* widget);
    QWidget* GetWidget() const;

    // Creating a child window of a window class ("Edit", "Button", ...).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, void* lpParam = nullptr);
    virtual BOOL DestroyWindow();
    BOOL Attach(HWND hWnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    virtual void PreSubclassWindow() {}

    // Messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void PostNcDestroy() {}
    // The message being handled on this thread.
    static const MSG* GetCurrentMessage();

    // Timers
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Identity and relations
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const { return GetWindow(nFlag); }
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    BOOL IsChild(const CWnd* pWnd) const;
    static CWnd* GetFocus();
    static CWnd* GetActiveWindow();
    static CWnd* GetDesktopWindow();
    CWnd* SetFocus();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();
    CString GetClassName() const;

    // Styles
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    // Text
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // State and geometry (client coordinates of the parent, in pixels)
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsWindow() const { return m_hWnd != nullptr; }
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(LPRECT lpRect) const;   // screen coordinates
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void BringWindowToTop();
    // Painting: an invalidated window paints at the next turn of the event
    // loop, or at once through UpdateWindow. Only a null region is taken.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetRedraw(BOOL bRedraw = TRUE);

    // Fonts, through WM_SETFONT and WM_GETFONT: the window keeps the font's
    // handle, the caller keeps the font alive.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    // The window's own scroll bars (SB_HORZ, SB_VERT) of a window made with
    // WS_HSCROLL or WS_VSCROLL, as Windows keeps them: the program sets the
    // range, page and position; the user's actions on a bar come as
    // WM_HSCROLL/WM_VSCROLL (no control in lParam) and move nothing until the
    // program sets the position. A bar with nothing to scroll is hidden
    // (SIF_DISABLENOSCROLL: disabled) and the client area grows by it.
    int SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;

    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // Data exchange between members and controls (the DDX_ functions).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange*) {}

    // Message handlers the maps may name (the defaults pass the message on).
    int OnCreate(LPCREATESTRUCT) { return 0; }
    void OnDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    void OnMove(int, int) { Default(); }
    void OnMoving(UINT, LPRECT) { Default(); }
    void OnSizing(UINT, LPRECT) { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
    // The parent's answer to a control's colour request; the base leaves it to the control.
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return (HBRUSH)Default(); }
    BOOL OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
    UINT OnGetDlgCode() { return (UINT)Default(); }
    void OnSetFont(CFont*, BOOL) { Default(); }
    void OnMButtonDown(UINT, CPoint) { Default(); }
    void OnMButtonUp(UINT, CPoint) { Default(); }
    void OnRButtonDblClk(UINT, CPoint) { Default(); }
    void OnShowWindow(BOOL, UINT) { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnContextMenu(CWnd*, CPoint) { Default(); }
    BOOL OnCopyData(CWnd*, COPYDATASTRUCT*) { return (BOOL)Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    // Owner draw: by default the request goes back to the control it is
    // about (OnChildNotify: its DrawItem / MeasureItem), as on Windows.
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);

    // The layer's creation path: binds this object to a new widget as its
    // owner; with created set the object's lifetime owns the widget.
    void AttachWidget(QWidget* widget, const char* className, UINT id, DWORD style, DWORD exStyle, bool created);
};

// Free functions over handles.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
UINT RegisterWindowMessage(LPCTSTR lpString);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
HWND GetFocus();
HWND SetFocus(HWND hWnd);
HWND GetParent(HWND hWnd);
HWND GetDlgItem(HWND hDlg, int nID);
int GetDlgCtrlID(HWND hWnd);
BOOL DestroyWindow(HWND hWnd);
BOOL SetWindowText(HWND hWnd, LPCTSTR text);
int GetWindowText(HWND hWnd, LPTSTR buf, int nMaxCount);
int GetClassName(HWND hWnd, LPTSTR buf, int nMaxCount);
LONG_PTR GetWindowLong(HWND hWnd, int nIndex);
LONG_PTR SetWindowLong(HWND hWnd, int nIndex, LONG_PTR value);
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent);
BOOL GetCursorPos(LPPOINT lpPoint);
// The primary screen's whole size in pixels (not its work area); 0 without a screen.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
// The width of a vertical and the height of a horizontal scroll bar.
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
int GetSystemMetrics(int nIndex);

// Moves and sizes of several windows collected and applied together at the
// end, so that their parents repaint once. A window of the batch that is
// gone by then is left out. Null from Begin for a negative count; a null
// batch is refused by the others.
struct HDWP__;
typedef HDWP__* HDWP;
HDWP BeginDeferWindowPos(int nNumWindows);
// The batch (the same or, grown, another); the flags as SetWindowPos takes them.
HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
BOOL EndDeferWindowPos(HDWP hWinPosInfo);
DWORD GetTickCount();
void PostQuitMessage(int nExitCode);
// Sounds; while a test host lives they are recorded instead (TestHost::Beeps).
BOOL MessageBeep(UINT uType);
BOOL Beep(DWORD dwFreq, DWORD dwDuration);
// The window an owner-draw request's device context draws into; null for
// any other context.
HWND WindowFromDC(HDC hDC);

namespace mexor_afx {
// The Qt application, made on first need (offscreen when no display is named).
void EnsureApp();
bool IsUiThread();
// Runs posted messages and other pending events once.
void PumpMessages();
// Waits until done() holds (true) or timeoutMs pass (false), running meanwhile
// the window calls and sends of other threads and nothing else. The
// user-interface thread waits so for a worker (to end, to answer) that may
// itself be waiting in such a call; a plain wait would hold both for good.
bool WaitServingCalls(const std::function<bool()>& done, DWORD timeoutMs);
// Fires a running timer of a window now, as its interval would; false when
// the window has no such timer. A null window: the timers set without one.
bool FireTimer(HWND hWnd, UINT_PTR nIDEvent);
// The ids of the timers running on a window.
std::vector<UINT_PTR> RunningTimers(HWND hWnd);
}
