/*
 * Paints the control from its public fields, so a change of colour or alignment shows at the next
 * repaint. SetCurrency picks the colours, then goes through SetCurrencyText to SetText, which
 * stores the window text and invalidates; OnPaint reads that text back.
 */
#include "controls/FStatic.h"
#include "controls/PrinterDC.h"
#include "data/GlobalHelpers.h"

BEGIN_MESSAGE_MAP(CFStatic, CStatic)
    ON_WM_PAINT()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CFStatic::SetText(const char* text) {
    SetWindowText(text);
    Invalidate();
}

void CFStatic::SetCurrencyText(const COleCurrency& amount) {
    CString text;
    FormatMoneyText(amount, text);
    SetText(text);
}

void CFStatic::SetCurrency(const COleCurrency& amount) {
    m_nAlign = DT_RIGHT;
    if (amount.m_cur.int64 == 0) {
        m_crBk = RGB(255, 255, 255);
        m_crText = RGB(0, 0, 0);
    } else if (amount.m_cur.int64 < 0) {
        // A COLORREF is 0x00BBGGRR: 0x8000 is green at 128, and 0xFF below is full red.
        m_crBk = 0x8000;
        m_crText = RGB(255, 255, 255);
    } else {
        m_crBk = 0xFF;
        m_crText = RGB(0, 0, 0);
    }
    SetCurrencyText(amount);
}

void CFStatic::OnPaint() {
    CPaintDC dc(this);
    CString text;
    GetWindowText(text);
    CRect rect;
    GetClientRect(&rect);
    dc.SetTextColor(m_crText);
    dc.FillSolidRect(&rect, m_crBk);
    CFont* kindFont = m_nFontKind < 1 ? nullptr : CreateKindFont(&dc, m_nFontSize, m_nFontKind);
    CFont* old = dc.SelectObject(kindFont ? kindFont : GetFont());
    if (m_bBold) SetFontBold(&dc);
    UINT format = (UINT)m_nAlign | DT_VCENTER | (m_nLayout == 4 ? DT_SINGLELINE : DT_WORDBREAK);
    dc.DrawText(text, &rect, format);
    // The old font goes back first, because GDI cannot properly delete a font still selected in a
    // context.
    dc.SelectObject(old);
    delete kindFont;
}

void CFStatic::OnClicked() { GetParent()->SendMessage(WM_FSTATIC_CLICKED, (WPARAM)this, 0); }
