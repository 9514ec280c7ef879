#pragma once
// The rich edit control, window class "RichEdit20A": formatted text streamed
// in and out as RTF or plain text, the selection's character and paragraph
// formats, and pages formatted onto a device context for printing.
// Character positions count a paragraph break as one character; the window
// text and the selected text break their lines with "\r\n".
#include "platform/afx/Controls.h"

class CDC;

#define EM_CANPASTE (WM_USER + 50)
#define EM_DISPLAYBAND (WM_USER + 51)
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_FORMATRANGE (WM_USER + 57)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETPARAFORMAT (WM_USER + 61)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETPARAFORMAT (WM_USER + 71)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)

// stream formats
#define SF_TEXT 0x0001
#define SF_RTF 0x0002
// EM_SETCHARFORMAT's target
#define SCF_SELECTION 0x0001
#define SCF_ALL 0x0004

// CHARFORMAT: dwMask bits (which fields count) and dwEffects bits
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_OFFSET 0x10000000
#define CFM_FACE 0x20000000
#define CFM_COLOR 0x40000000
#define CFM_SIZE 0x80000000
#define CFE_BOLD 0x00000001
#define CFE_ITALIC 0x00000002
#define CFE_UNDERLINE 0x00000004
#define CFE_STRIKEOUT 0x00000008
#define CFE_AUTOCOLOR 0x40000000

// PARAFORMAT: dwMask bits, numbering and alignment
#define PFM_STARTINDENT 0x00000001
#define PFM_RIGHTINDENT 0x00000002
#define PFM_OFFSET 0x00000004
#define PFM_ALIGNMENT 0x00000008
#define PFM_NUMBERING 0x00000020
#define PFM_SPACEBEFORE 0x00000040
#define PFM_SPACEAFTER 0x00000080
#define PFN_BULLET 1
#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3
#define PFA_JUSTIFY 4

// The stream's callback: fills (stream in) or takes (stream out) cb bytes at
// pbBuff and says how many in *pcb; an answer other than 0 ends the stream.
typedef DWORD (*EDITSTREAMCALLBACK)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);
struct EDITSTREAM {
    DWORD_PTR dwCookie = 0;
    DWORD dwError = 0;
    EDITSTREAMCALLBACK pfnCallback = nullptr;
};

struct CHARRANGE {
    LONG cpMin;
    LONG cpMax;  // -1: to the end
};

// Heights in twips, colours as COLORREF.
struct CHARFORMAT {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight;
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    char szFaceName[32];
};

// Indents in twips: the first line starts at dxStartIndent, the others
// dxOffset further on.
struct PARAFORMAT {
    UINT cbSize;
    DWORD dwMask;
    WORD wNumbering;
    WORD wEffects;
    LONG dxStartIndent;
    LONG dxRightIndent;
    LONG dxOffset;
    WORD wAlignment;
    SHORT cTabCount;
    LONG rgxTabs[32];
};
struct PARAFORMAT2 : PARAFORMAT {
    LONG dySpaceBefore;
    LONG dySpaceAfter;
};

// A page of text: rc is where it goes and rcPage the page, both in twips on
// the context hdc; chrg the characters still to place.
struct FORMATRANGE {
    HDC hdc;
    HDC hdcTarget;
    RECT rc;
    RECT rcPage;
    CHARRANGE chrg;
};

class CRichEditCtrl : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The content replaced by the stream's (SF_RTF or SF_TEXT); the bytes read.
    long StreamIn(int nFormat, EDITSTREAM& es);
    // The content handed to the stream; the bytes written.
    long StreamOut(int nFormat, EDITSTREAM& es);

    void SetSel(long nStartChar, long nEndChar);
    void SetSel(CHARRANGE& cr) { SetSel(cr.cpMin, cr.cpMax); }
    void GetSel(long& nStartChar, long& nEndChar) const;
    void GetSel(CHARRANGE& cr) const {
        long s, e;
        GetSel(s, e);
        cr.cpMin = (LONG)s;
        cr.cpMax = (LONG)e;
    }
    CString GetSelText() const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    // In character positions, so SetSel(0, GetTextLength()) takes it all.
    long GetTextLength() const;

    // The mask says which fields hold for all of the selection.
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
    BOOL SetSelectionCharFormat(CHARFORMAT& cf);
    // The paragraph of the selection's start.
    DWORD GetParaFormat(PARAFORMAT& pf) const;
    // Every paragraph of the selection.
    BOOL SetParaFormat(PARAFORMAT& pf);

    void Copy();
    void Cut();
    void Paste();
    BOOL CanPaste(UINT nFormat = 0) const;

    // Places the characters from pfr->chrg.cpMin into pfr->rc and, when
    // bDisplay, draws them on pfr->hdc; sets pfr->rc.bottom to the bottom of
    // what was placed and returns the first character not placed. A null
    // pfr releases what is kept between calls. At least one line is placed
    // while any is left, so a loop over pages always ends.
    long FormatRange(FORMATRANGE* pfr, BOOL bDisplay = TRUE);
};
