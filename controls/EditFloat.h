#pragma once
// A decimal number with a fixed number of decimals (6 unless set), shown with
// "." between thousands and "," before the decimals, typed as on a calculator.
#include "controls/FColorEdit.h"
#include "platform/base/Currency.h"

class CEditFloat : public CFColorEdit {
    DECLARE_MESSAGE_MAP()
public:
    CEditFloat();

    // Shows the double's text as the variant conversion writes it, cut (not
    // rounded) to the edit's decimals.
    void SetValue(double value);
    void SetValueText(double value) { SetValue(value); }
    void SetValue(const CEditFloat& other) { SetValue(other.GetValue()); }
    void SetValue(const COleCurrency& value);
    double GetValue() const;
    COleCurrency GetCurrency() const;
    void SetDecimals(int n);
    int GetDecimals() const { return m_nDecimals; }

    // Arithmetic on the shown values.
    double operator-(const CEditFloat& other) const { return GetValue() - other.GetValue(); }
    double operator-(double value) const { return GetValue() - value; }
    double operator+(const CEditFloat& other) const { return GetValue() + other.GetValue(); }
    double operator+(double value) const { return GetValue() + value; }
    // In place: each shows the result.
    void operator+=(double value) { SetValue(GetValue() + value); }
    void operator+=(const CEditFloat& other) { SetValue(GetValue() + other.GetValue()); }
    void operator-=(double value) { SetValue(GetValue() - value); }

    void PreSubclassWindow() override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);

    // A click selects the whole text.
    int m_bSelectOnClick = 0;

protected:
    CString m_strZero;
    int m_nDecimals = 6;
};
