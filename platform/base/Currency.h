#pragma once
// COleCurrency: a fixed-point amount in ten-thousandths, with a status.
#include "String.h"

struct CURRENCY {
    int64_t int64;
};
typedef CURRENCY CY;

class COleCurrency {
public:
    enum CurrencyStatus { valid = 0, invalid = 1, null = 2 };
    COleCurrency() = default;
    COleCurrency(CURRENCY cy) : m_cur(cy) {}
    COleCurrency(long units, long fractionalUnits) { SetCurrency(units, fractionalUnits); }

    void SetCurrency(long units, long fractionalUnits) {
        m_cur.int64 = (int64_t)units * 10000 + fractionalUnits;
        m_status = valid;
    }
    CurrencyStatus GetStatus() const { return m_status; }
    void SetStatus(CurrencyStatus s) { m_status = s; }

    // The amount as a double in currency units.
    double ToDouble() const { return (double)m_cur.int64 / 10000.0; }
    // Round to the nearest ten-thousandth, halves to even, as the variant
    // conversion to currency does.
    static COleCurrency FromDouble(double units);

    // "1234.5" style text (the C locale's point; no grouping, no trailing zeros).
    CString Format() const;
    bool ParseCurrency(const char* text);

    COleCurrency operator+(const COleCurrency& o) const { return Make(m_cur.int64 + o.m_cur.int64, o); }
    COleCurrency operator-(const COleCurrency& o) const { return Make(m_cur.int64 - o.m_cur.int64, o); }
    COleCurrency operator-() const { COleCurrency r(*this); r.m_cur.int64 = -r.m_cur.int64; return r; }
    COleCurrency& operator+=(const COleCurrency& o) { return *this = *this + o; }
    COleCurrency& operator-=(const COleCurrency& o) { return *this = *this - o; }
    COleCurrency operator*(long n) const { return Make(m_cur.int64 * n, *this); }
    COleCurrency operator/(long n) const { return n ? Make(m_cur.int64 / n, *this) : Invalid(); }
    bool operator==(const COleCurrency& o) const { return m_status == o.m_status && m_cur.int64 == o.m_cur.int64; }
    bool operator!=(const COleCurrency& o) const { return !(*this == o); }
    bool operator<(const COleCurrency& o) const { return m_cur.int64 < o.m_cur.int64; }
    bool operator>(const COleCurrency& o) const { return m_cur.int64 > o.m_cur.int64; }
    bool operator<=(const COleCurrency& o) const { return m_cur.int64 <= o.m_cur.int64; }
    bool operator>=(const COleCurrency& o) const { return m_cur.int64 >= o.m_cur.int64; }
    operator CURRENCY() const { return m_cur; }

    CURRENCY m_cur{};
    CurrencyStatus m_status = valid;

private:
    COleCurrency Make(int64_t v, const COleCurrency& o) const {
        COleCurrency r;
        r.m_cur.int64 = v;
        r.m_status = (m_status == valid && o.m_status == valid) ? valid : invalid;
        return r;
    }
    static COleCurrency Invalid() { COleCurrency r; r.m_status = invalid; return r; }
};
