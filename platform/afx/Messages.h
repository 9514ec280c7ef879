/*
 * Defines the Win32 message numbers, notification codes, flags and records under their usual
 * names, so that code written against that API can use them with this layer. A message carries two
 * numbers, wParam and lParam, and what they hold depends on the message: WM_COMMAND packs an id
 * and a notification code into wParam, while WM_NOTIFY points lParam at a record that begins with
 * an NMHDR. Receivers therefore look at the message first, then at the code, and only then cast to
 * a record. The records have default values, so a fresh one starts from zeros, nulls or -1 for no
 * item.
 */
#pragma once
// Window message numbers, notification codes and the records they carry.
#include "platform/base/AfxBase.h"

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
// Counts without the terminating null, whereas the size given with WM_GETTEXT includes it: a text
// of length 5 needs a buffer of 6.
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_CTLCOLOR 0x0019
#define WM_SHOWWINDOW 0x0018
#define WM_SETCURSOR 0x0020
#define WM_GETMINMAXINFO 0x0024
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_GETDLGCODE 0x0087
// While the user drags a top-level window: lParam the window's RECT (screen
// coordinates) where the drag puts it; WM_MOVE follows.
#define WM_MOVING 0x0216
// While the user drags an edge of a window: wParam the edge (WMSZ_), lParam
// the window's RECT (screen coordinates) the drag proposes, which the handler
// may change; the window takes the rectangle as the handler leaves it.
#define WM_SIZING 0x0214
// A corner is the sum of its two edges: top 3 plus left 1 is 4, bottom 6 plus right 2 is 8. Code
// that adjusts the rectangle must move the edge being dragged, or the opposite side shifts.
#define WMSZ_LEFT 1
#define WMSZ_RIGHT 2
#define WMSZ_TOP 3
#define WMSZ_TOPLEFT 4
#define WMSZ_TOPRIGHT 5
#define WMSZ_BOTTOM 6
#define WMSZ_BOTTOMLEFT 7
#define WMSZ_BOTTOMRIGHT 8
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_CONTEXTMENU 0x007B
// Comes after WM_DESTROY and is the last message a window gets, so per-window data is released
// here and not earlier.
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
// The Alt variants lie 4 above the plain ones: WM_KEYDOWN 0x0100 and 0x0104, WM_CHAR 0x0102 and
// 0x0106.
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
// These seven run in the same order as the CTLCOLOR_ kinds, so the message minus WM_CTLCOLORMSGBOX
// is the kind: 0x0136 - 0x0132 = 4, CTLCOLOR_DLG. Keep both lists in step.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
// A message the layer reflects to the control that sent it to its parent.
#define WM_REFLECT_BASE 0xBC00
// The kinds of colour request, as OnCtlColor and CtlColor receive them
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// The high word of wParam is a signed distance in units of WHEEL_DELTA; two notches towards the
// user give -240, so it must be read as a signed 16-bit value.
#define WM_MOUSEWHEEL 0x020A
// One notch of the wheel
#define WHEEL_DELTA 120
// RedrawWindow
#define RDW_INVALIDATE 0x0001
// Most of these bits come in opposing pairs, such as RDW_INVALIDATE with RDW_VALIDATE and
// RDW_ERASE with RDW_NOERASE; a call combines bits with | but takes one of a pair.
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800
#define WM_USER 0x0400
// WM_REFLECT_BASE, 0xBC00, lies inside the range that starts here, so a private message of WM_APP
// + 0x3C00 or more would run into the reflected ones.
#define WM_APP 0x8000

// WM_SIZE types
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Mouse key flags
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// Scroll codes
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
// The horizontal and vertical names share numbers, so only the message, WM_HSCROLL or WM_VSCROLL,
// tells the direction. These codes also overlap SB_HORZ, SB_VERT and SB_CTL, which name a bar and
// not an action.
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

// Command notification codes
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_DOUBLECLICKED 5
#define BN_DBLCLK BN_DOUBLECLICKED
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

// The code travels in the 16-bit high word of wParam, where -1 arrives as 0xFFFF; compare it as a
// signed 16-bit value. The same holds for LBN_ERRSPACE.
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// Notification numbers are unique only within one kind of control: 4 is LBN_SETFOCUS here but
// CBN_KILLFOCUS for a combo box. A handler must know the sender before it reads the code.
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// WM_GETDLGCODE answers: the keys and the part a control takes in a dialog
#define DLGC_WANTARROWS 0x0001
// The answers are bits to be combined: a control that wants arrows and characters returns 0x0001 |
// 0x0080 = 0x0081. Keys it doesn't claim stay with the dialog's own navigation.
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

#define STN_CLICKED 0
#define STN_DBLCLK 1
#define STN_ENABLE 2
#define STN_DISABLE 3

// The command-routing code of menu and accelerator commands, and of control events.
#define CN_COMMAND 0
// This and CN_UPDATE_COMMAND_UI lie above 0xFFFF, so no 16-bit notification code can equal them.
// CN_COMMAND is 0 like BN_CLICKED, which lets one command entry serve a menu item and a button.
#define CN_EVENT 0xFFFFFFFE
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// WM_NOTIFY codes (negative, as unsigned)
#define NM_FIRST (0U - 0U)
// Unsigned subtraction wraps, so NM_CLICK is 0xFFFFFFFE. Compare these codes with the unsigned
// NMHDR::code; widened to a signed 64-bit number they are large positives, not -2.
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define NM_CUSTOMDRAW (NM_FIRST - 12)

// Each control family counts down from its own base, which keeps the codes apart in one handler:
// LVN_COLUMNCLICK is 0U - 108, or 0xFFFFFF94, and HDN_ITEMCLICK is 0U - 322.
#define LVN_FIRST (0U - 100U)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_KEYDOWN (LVN_FIRST - 55)
#define LVN_GETDISPINFO (LVN_FIRST - 77)

#define HDN_FIRST (0U - 300U)
#define HDN_ITEMCHANGED (HDN_FIRST - 21)
#define HDN_ITEMCLICK (HDN_FIRST - 22)
// The end of a user's resize, in both character sets; the layer's texts are
// 8-bit, so its headings send the A code.
#define HDN_ENDTRACKA (HDN_FIRST - 7)
#define HDN_ENDTRACKW (HDN_FIRST - 27)
#define HDN_ENDTRACK HDN_ENDTRACKA
#define HDN_ENDDRAG (HDN_FIRST - 11)

#define TVN_FIRST (0U - 400U)
// The codes ending in CHANGING or EXPANDING come before the event, and a nonzero result refuses
// it; those ending in CHANGED or EXPANDED come when it is done.
#define TVN_SELCHANGING (TVN_FIRST - 50)
#define TVN_SELCHANGED (TVN_FIRST - 51)
#define TVN_ITEMEXPANDING (TVN_FIRST - 54)
#define TVN_ITEMEXPANDED (TVN_FIRST - 55)
#define TVN_KEYDOWN (TVN_FIRST - 12)

#define TCN_FIRST (0U - 550U)
#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

#define UDN_FIRST (0U - 721U)
#define UDN_DELTAPOS (UDN_FIRST - 1)

#define DTN_FIRST (0U - 740U)
#define DTN_DATETIMECHANGE (DTN_FIRST - 6)
#define DTN_DROPDOWN (DTN_FIRST - 7)
#define DTN_CLOSEUP (DTN_FIRST - 8)

// List-view item state
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
// Bits 12 to 15 hold a one-based image number, with 0 for no state image: INDEXTOSTATEIMAGEMASK(2)
// is 0x2000. Four bits leave room for 15 images.
#define LVIS_STATEIMAGEMASK 0xF000
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008

// Handles are pointers to distinct tag types, so the compiler rejects an HWND where an HDC or
// HTREEITEM is expected.
typedef struct HWND__* HWND;
typedef POINT* LPPOINT;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};
typedef MSG* LPMSG;

// WM_WINDOWPOSCHANGED's record: the window's new place.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};
typedef WINDOWPOS* LPWINDOWPOS;

// Must stay the first member of each notification record: the receiver gets an NMHDR pointer in
// lParam, reads code, and casts the same address to the full record.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
typedef NMHDR* LPNMHDR;

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    // Says which parts changed, in LVIF_ bits; the two states matter when LVIF_STATE is set. An
    // item has just been selected when LVIS_SELECTED is in the new state but not the old: old
    // 0x0001 and new 0x0003.
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
};
typedef NMLISTVIEW* LPNMLISTVIEW;
typedef NMLISTVIEW NM_LISTVIEW;

// Begins with the same members in the same order as NMLISTVIEW and adds the key flags at the end.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};
typedef NMITEMACTIVATE* LPNMITEMACTIVATE;

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

struct _TREEITEM;
typedef _TREEITEM* HTREEITEM;

struct TVITEM {
    // Tells which of the other members count, so a reader checks it before using them. Likewise
    // stateMask limits which bits of state are meant.
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    // Points at a buffer the record doesn't own; cchTextMax is its size when text is to be written
    // into it.
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
typedef NMTREEVIEW* LPNMTREEVIEW;
typedef NMTREEVIEW NM_TREEVIEW;

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    // The proposed change, signed, sent before it is applied: iPos 10 with iDelta -1 is on the way
    // to 9. The receiver may alter it.
    int iDelta = 0;
};
typedef NMUPDOWN* LPNMUPDOWN;

struct SYSTEMTIME {
    // The weekday, with 0 for Sunday, stands between month and day, so a positional initializer
    // must count it. Months start at 1, which makes the all-zero default no real date.
    WORD wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0;
    WORD wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

#define GDT_VALID 0
#define GDT_NONE 1
#define GDT_ERROR (-1)

struct NMDATETIMECHANGE {
    NMHDR hdr;
    // st is meaningful only with GDT_VALID. As that is also the default, a sender with no date has
    // to set GDT_NONE.
    DWORD dwFlags = GDT_VALID;
    SYSTEMTIME st;
};
typedef NMDATETIMECHANGE* LPNMDATETIMECHANGE;

// HDN_ENDTRACK and HDN_ENDDRAG from a list's heading, after the user let go:
// the heading resized (pitem an HDITEM with its new width) or moved.
struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    void* pitem = nullptr;
};
typedef NMHEADER* LPNMHEADER;

struct COPYDATASTRUCT {
    ULONG_PTR dwData = 0;
    DWORD cbData = 0;
    // Belongs to the sender and holds only while the message is handled, so a receiver copies the
    // cbData bytes it wants to keep.
    void* lpData = nullptr;
};
typedef COPYDATASTRUCT* PCOPYDATASTRUCT;

struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    void* hMenu = nullptr;
    HWND hwndParent = nullptr;
    // Size comes before position and y before x, the reverse of the usual order; a positional
    // initializer must follow it.
    int cy = 0, cx = 0, y = 0, x = 0;
    LONG style = 0;
    LPCSTR lpszName = nullptr;
    LPCSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

// Owner-drawn controls: the owner draws and measures the items.
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODT_LISTVIEW 102
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
// State bits combine: a selected item with the focus has itemState 0x0011. They tell how the item
// should look now, while the ODA_ bits tell why it is being drawn.
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#define ODS_HOTLIGHT 0x0040
#define ODS_INACTIVE 0x0080
#define ODS_NOACCEL 0x0100
#define ODS_NOFOCUSRECT 0x0200
#define ODS_COMBOBOXEDIT 0x1000

struct HDC__;
typedef HDC__* HDC;

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;          // (UINT)-1: no item (an empty combo's selection field)
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;  // the control
    HDC hDC = nullptr;        // a CDC (CDC::FromHandle) drawing into the control
    RECT rcItem;              // in the control's client coordinates
    ULONG_PTR itemData = 0;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;          // (UINT)-1: a combo box's selection field
    UINT itemWidth = 0;
    // For the owner to fill in; it starts at 0, so an owner that leaves it alone gives no height.
    UINT itemHeight = 0;
    ULONG_PTR itemData = 0;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

// Messages the edit, list box and combo box answer.
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
// The first 16-bit word of the buffer holds its size on entry, and the copied line has no
// terminating null.
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETLIMITTEXT 0x00D5
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
// Items after the deleted one move down by one, so a loop that deletes several runs from the last
// index to the first.
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
// Takes no buffer size, so the caller asks LB_GETTEXTLEN first and adds one for the terminator.
// CB_GETLBTEXT and CB_GETLBTEXTLEN pair up the same way.
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_GETITEMRECT 0x0198
#define LB_ITEMFROMPOINT 0x01A9
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
// List box and combo box numbers don't differ by a fixed offset: it is 0x3D for ADDSTRING but 0x45
// for GETCOUNT. Code serving both has to map each message by name.
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
// An index of -1 means the selection field and not a list item; CB_GETITEMHEIGHT follows the same
// rule.
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
