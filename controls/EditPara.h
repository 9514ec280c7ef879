#pragma once
// A money amount, shown with "." between thousands and "," before two
// decimals, typed as on a calculator, read and written as COleCurrency.
#include "controls/FColorEdit.h"
#include "platform/base/Currency.h"

class CEditPara : public CFColorEdit {
    DECLARE_MESSAGE_MAP()
public:
    CEditPara();

    void SetCurrency(const COleCurrency& value);
    void SetValue(const COleCurrency& value) { SetCurrency(value); }
    void SetValue(double value);
    void SetValue(const CEditPara& other) { SetCurrency(other.GetCurrency()); }
    // The text read by atof rules ("abc" is 0).
    COleCurrency GetCurrency() const;
    float GetFloat() const;

    // Comparisons of the amounts; equal means the same status and value.
    bool operator==(const CEditPara& other) const { return GetCurrency() == other.GetCurrency(); }
    bool operator==(const COleCurrency& value) const { return GetCurrency() == value; }
    bool operator!=(const CEditPara& other) const { return !(*this == other); }
    bool operator!=(const COleCurrency& value) const { return !(*this == value); }
    bool operator<(const CEditPara& other) const { return GetCurrency() < other.GetCurrency(); }
    bool operator<(const COleCurrency& value) const { return GetCurrency() < value; }
    bool operator<=(const CEditPara& other) const { return GetCurrency() <= other.GetCurrency(); }
    bool operator<=(const COleCurrency& value) const { return GetCurrency() <= value; }
    bool operator>(const CEditPara& other) const { return GetCurrency() > other.GetCurrency(); }
    bool operator>(const COleCurrency& value) const { return GetCurrency() > value; }
    bool operator>=(const CEditPara& other) const { return GetCurrency() >= other.GetCurrency(); }
    bool operator>=(const COleCurrency& value) const { return GetCurrency() >= value; }

    // Arithmetic; a product is taken in currency units as doubles.
    COleCurrency operator+(const CEditPara& other) const { return GetCurrency() + other.GetCurrency(); }
    COleCurrency operator+(const COleCurrency& value) const { return GetCurrency() + value; }
    COleCurrency operator-(const CEditPara& other) const { return GetCurrency() - other.GetCurrency(); }
    COleCurrency operator-(const COleCurrency& value) const { return GetCurrency() - value; }
    COleCurrency operator*(const CEditPara& other) const { return Product(GetCurrency(), other.GetCurrency()); }
    COleCurrency operator*(const COleCurrency& value) const { return Product(GetCurrency(), value); }
    // In place: each shows the result.
    void AddCurrency(const COleCurrency& value) { SetCurrency(GetCurrency() + value); }
    void operator+=(const CEditPara& other) { SetCurrency(*this + other); }
    void operator+=(const COleCurrency& value) { SetCurrency(*this + value); }
    void operator-=(const CEditPara& other) { SetCurrency(*this - other); }
    void operator-=(const COleCurrency& value) { SetCurrency(*this - value); }
    void operator*=(const CEditPara& other) { SetCurrency(*this * other); }
    void operator*=(const COleCurrency& value) { SetCurrency(*this * value); }

    void PreSubclassWindow() override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);

    // A click selects the whole text.
    int m_bSelectOnClick = 0;

private:
    static COleCurrency Product(const COleCurrency& a, const COleCurrency& b);
    // The text as a C number: dots dropped, the comma a point.
    CString PlainText() const;
};
