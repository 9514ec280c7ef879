#pragma once
// An edit drawn with its own background and text colours, with a read-only
// look; the base of the number edits.
#include "platform/afx/Controls.h"
#include "platform/gdi/Gdi.h"

class CFColorEdit : public CEdit {
    DECLARE_MESSAGE_MAP()
public:
    CFColorEdit();
    ~CFColorEdit() override;

    void SetBkColor(COLORREF color);
    void SetTextColor(COLORREF color);
    // Button-face background and black text again.
    void ResetColors();
    // The button-face look only for exactly TRUE (1); any other value gives
    // white. The edit's read-only state follows the value as the edit takes it.
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);

    COLORREF GetBkColor() const { return m_crBk; }
    COLORREF GetTextColor() const { return m_crText; }

    // The reflected colour request: the colours and brush the edit draws with.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

protected:
    void Redraw();

    CBrush m_Brush;
    COLORREF m_crBk;
    COLORREF m_crText = 0;
};
