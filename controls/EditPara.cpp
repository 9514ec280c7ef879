#include "controls/EditPara.h"
#include "controls/NumberTyping.h"
#include "data/GlobalHelpers.h"
#include <cstdlib>

BEGIN_MESSAGE_MAP(CEditPara, CFColorEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
const char kZero[] = "0,00";
}

CEditPara::CEditPara() {
    SetBkColor(ColorCodeToRgb(9));
    SetTextColor(RGB(0, 0, 0));
}

void CEditPara::PreSubclassWindow() {
    SetWindowText(kZero);
    CFColorEdit::PreSubclassWindow();
}

void CEditPara::SetCurrency(const COleCurrency& value) {
    CString text;
    FormatMoneyText(value, text);  // to the kuruş on the amount's own count
    SetWindowText(text);
}

void CEditPara::SetValue(double value) {
    COleCurrency amount;
    DoubleToCurrency(value, amount);
    SetCurrency(amount);
}

CString CEditPara::PlainText() const {
    CString text;
    GetWindowText(text);
    text.Remove('.');
    text.Replace(',', '.');
    return text;
}

COleCurrency CEditPara::GetCurrency() const {
    COleCurrency out;
    DoubleToCurrency(atof(PlainText()), out);
    return out;
}

float CEditPara::GetFloat() const { return (float)atof(PlainText()); }

COleCurrency CEditPara::Product(const COleCurrency& a, const COleCurrency& b) {
    COleCurrency out;
    DoubleToCurrency(((double)a.m_cur.int64 / 10000.0) * ((double)b.m_cur.int64 / 10000.0), out);
    return out;
}

void CEditPara::OnChar(UINT nChar, UINT, UINT) { mexor_numedit::TypeChar(*this, nChar, 2, kZero); }

void CEditPara::OnKeyDown(UINT nChar, UINT, UINT) {
    if (mexor_numedit::KeyDown(*this, nChar, kZero)) Default();
}

void CEditPara::OnLButtonDown(UINT, CPoint) {
    Default();
    if (m_bSelectOnClick) SetSel(0, -1, FALSE);
}
