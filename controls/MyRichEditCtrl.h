#pragma once
// The system's own rich edit control: RTF in and out, the selection's
// formats toggled and set, and a small context menu.
// Pictures pasted into it stay in its document.
#include "platform/afx/RichEditCtrl.h"

// The context menu's commands.
#define ID_RICHEDIT_COPY 10000
#define ID_RICHEDIT_PASTE 10001
#define ID_RICHEDIT_CUT 10002
#define ID_RICHEDIT_BOLD 10003

class CMyRichEditCtrl : public CRichEditCtrl {
    DECLARE_MESSAGE_MAP()
public:
    CMyRichEditCtrl();

    void SetRtf(CString rtf);
    CString GetRtf();

    void ToggleBold();
    int ToggleItalic();
    int ToggleUnderline();
    BOOL IsBold();
    BOOL IsItalic();
    BOOL IsUnderline();
    void SetTextColor(COLORREF color);
    void SetFontName(CString face);
    void SetFontSize(int value);
    void ToggleBullet();
    void AlignLeft();
    void AlignCenter();
    void AlignRight();
    BOOL IsBullet();
    BOOL IsLeft();
    BOOL IsCenter();
    BOOL IsRight();

    // Prints the whole text page after page as the job "MyRtf": on the
    // default printer, or with bAsk on the one the user picks (Cancel prints
    // nothing). FALSE when nothing was printed.
    BOOL Print(BOOL bAsk);

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnCopy();
    void OnPaste();
    void OnCut();
    void OnBold();

    // the next state ToggleItalic and ToggleUnderline apply; bold's is read
    // from the selection
    int m_nBold = 1;
    int m_nItalic = 1;
    int m_nUnderline = 1;
    CHARFORMAT m_cf;
    PARAFORMAT2 m_pf;

private:
    DWORD ReadCharFormat();
    DWORD ReadParaFormat();
};
