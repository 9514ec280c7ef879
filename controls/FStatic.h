#pragma once
// A static text drawn with its own colours, alignment and font, that tells
// its parent when it is clicked (with the notify style) and can show a money
// amount coloured by its sign.
#include "platform/afx/Controls.h"
#include "platform/base/Currency.h"
#include "platform/gdi/Gdi.h"

// Sent, not posted, to the parent of a clicked CFStatic; wParam is the
// CFStatic object, lParam 0.
#define WM_FSTATIC_CLICKED (WM_USER + 1)

class CFStatic : public CStatic {
    DECLARE_MESSAGE_MAP()
public:
    CFStatic() {}

    void SetText(const char* text);
    void SetText(CString text) { SetText(text.GetString()); }
    // The amount right-aligned, on white for zero, green below it, red above.
    void SetCurrency(const COleCurrency& amount);
    // The amount's text only; alignment and colours stay.
    void SetCurrencyText(const COleCurrency& amount);

    void OnPaint();
    void OnClicked();

    // Set directly by screens before the control is drawn.
    int m_nAlign = DT_CENTER;
    int m_nFontKind = 0;   // 0: the window's font; 1 and more: a kind of CreateKindFont
    int m_nFontSize = 9;   // points, for m_nFontKind
    int m_bBold = 0;
    int m_nLayout = 4;     // 4: one line; anything else wraps at words
    COLORREF m_crBk = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
};
