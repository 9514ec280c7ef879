#include "controls/FColorEdit.h"

BEGIN_MESSAGE_MAP(CFColorEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CFColorEdit::CFColorEdit() : m_crBk(::GetSysColor(COLOR_BTNFACE)) { m_Brush.CreateSolidBrush(m_crBk); }

CFColorEdit::~CFColorEdit() { m_Brush.DeleteObject(); }

void CFColorEdit::Redraw() {
    if (GetSafeHwnd()) RedrawWindow();
}

void CFColorEdit::SetBkColor(COLORREF color) {
    m_crBk = color;
    m_Brush.DeleteObject();
    m_Brush.CreateSolidBrush(color);
    Redraw();
}

void CFColorEdit::SetTextColor(COLORREF color) {
    m_crText = color;
    Redraw();
}

void CFColorEdit::ResetColors() {
    m_crText = 0;
    SetBkColor(::GetSysColor(COLOR_BTNFACE));
}

BOOL CFColorEdit::SetReadOnly(BOOL bReadOnly) {
    SetBkColor(bReadOnly == TRUE ? ::GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255));
    return CEdit::SetReadOnly(bReadOnly);
}

HBRUSH CFColorEdit::CtlColor(CDC* pDC, UINT) {
    pDC->SetBkColor(m_crBk);
    pDC->SetTextColor(m_crText);
    return m_Brush;
}
