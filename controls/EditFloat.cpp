#include "controls/EditFloat.h"
#include "controls/NumberTyping.h"
#include "data/GlobalHelpers.h"
#include "platform/base/Variant.h"

BEGIN_MESSAGE_MAP(CEditFloat, CFColorEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
CString ZeroText(int decimals) {
    CString zero = "0,";
    for (int i = 0; i < decimals; ++i) zero += '0';
    return zero;
}
}  // namespace

CEditFloat::CEditFloat() : m_strZero(ZeroText(6)) {
    SetBkColor(ColorCodeToRgb(9));
    SetTextColor(RGB(0, 0, 0));
}

void CEditFloat::PreSubclassWindow() {
    SetWindowText(m_strZero);
    CFColorEdit::PreSubclassWindow();
}

void CEditFloat::SetDecimals(int n) {
    m_nDecimals = n;
    m_strZero = ZeroText(n);
    SetWindowText(m_strZero);
}

void CEditFloat::SetValue(double value) {
    COleVariant v(value);
    v.ChangeType(VT_BSTR);
    CString text = v.strVal;
    text.Replace(",", ".");
    if (text.Find('.') < 0) text += ".00000000000";
    int point = text.Find('.');
    CString integerPart = mexor_numedit::GroupIntegerPart(text.Left(point));
    CString decimals = text.Mid(point + 1, m_nDecimals);
    while (decimals.GetLength() < m_nDecimals) decimals += '0';
    SetWindowText(integerPart + "," + decimals);
}

void CEditFloat::SetValue(const COleCurrency& value) { SetValue(CurrencyToDouble(value)); }

double CEditFloat::GetValue() const {
    CString text;
    GetWindowText(text);
    text.Remove('.');
    int comma = text.Find(',');
    CString integerText = comma < 0 ? text : text.Left(comma);
    CString fractionText = comma < 0 ? CString() : text.Mid(comma + 1);
    // integer part by atoi rules: blanks, a sign, then digits up to the first other character
    int i = 0;
    while (i < integerText.GetLength() && (integerText[i] == ' ' || integerText[i] == '\t')) ++i;
    bool negative = false;
    if (i < integerText.GetLength() && (integerText[i] == '-' || integerText[i] == '+')) negative = integerText[i++] == '-';
    double whole = 0;
    for (; i < integerText.GetLength() && integerText[i] >= '0' && integerText[i] <= '9'; ++i)
        whole = whole * 10 + (integerText[i] - '0');
    double fraction = 0, scale = 1;
    for (int k = 0; k < fractionText.GetLength() && fractionText[k] >= '0' && fractionText[k] <= '9'; ++k) {
        fraction = fraction * 10 + (fractionText[k] - '0');
        scale *= 10;
    }
    double value = whole + fraction / scale;
    return negative ? -value : value;
}

COleCurrency CEditFloat::GetCurrency() const {
    COleCurrency out;
    DoubleToCurrency(GetValue(), out);
    return out;
}

void CEditFloat::OnChar(UINT nChar, UINT, UINT) { mexor_numedit::TypeChar(*this, nChar, m_nDecimals, m_strZero); }

void CEditFloat::OnKeyDown(UINT nChar, UINT, UINT) {
    if (mexor_numedit::KeyDown(*this, nChar, m_strZero)) Default();
}

void CEditFloat::OnLButtonDown(UINT, CPoint) {
    Default();
    if (m_bSelectOnClick) SetSel(0, -1, FALSE);
}
