#pragma once
// Window classes the program registers (AfxRegisterClass, AfxRegisterWndClass).
// A window of such a class is made by CWnd::Create/CreateEx, CreateWindow or a
// dialog template's CONTROL line naming the class; it paints only through its
// handlers, on the class's background brush, shows the class's cursor, and
// gets double clicks only when the class asks for them (CS_DBLCLKS). Its
// messages go to its object's maps and then to the layer's default, so the
// class's procedure must be the default one (::DefWindowProc).
#include "platform/afx/Messages.h"

struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
struct HICON__;
typedef HICON__* HICON;
struct HCURSOR__;
typedef HCURSOR__* HCURSOR;
typedef int* LPINT;
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    // a brush, or a system colour index + 1 (COLOR_WINDOW + 1); null: no erasing
    HBRUSH hbrBackground = nullptr;
    LPCTSTR lpszMenuName = nullptr;
    LPCTSTR lpszClassName = nullptr;
};
typedef WNDCLASS* LPWNDCLASS;

// The procedure of every registered class: the layer's default handling.
LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// FALSE when the name is taken in the module already, is a control class of the
// layer, is empty, or the procedure is not ::DefWindowProc.
BOOL AfxRegisterClass(WNDCLASS* lpWndClass);
// A class of the module with these facts (made once; the same facts give the same name).
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);
// The facts of a class the module (hInstance, null for the program) registered.
BOOL GetClassInfo(HINSTANCE hInstance, LPCTSTR lpszClassName, LPWNDCLASS lpWndClass);

// Standard cursors: IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_HAND.
#define IDC_ARROW ((LPCTSTR)(ULONG_PTR)32512)
#define IDC_IBEAM ((LPCTSTR)(ULONG_PTR)32513)
#define IDC_WAIT ((LPCTSTR)(ULONG_PTR)32514)
#define IDC_HAND ((LPCTSTR)(ULONG_PTR)32649)
// Only the standard cursors (hInstance null); null for anything else.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);

// Scroll bars of a window (WS_HSCROLL, WS_VSCROLL): SB_HORZ or SB_VERT.
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

typedef SCROLLINFO* LPSCROLLINFO;
