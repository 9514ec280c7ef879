#pragma once
// A VARIANT stand-in: a tagged value with the type codes the system reads
// (3 integer, 5 double, 6 currency, 7 date, 8 text, 11 boolean, 8209 bytes).
#include "Currency.h"
#include "DateTime.h"
#include <vector>

enum VARENUM {
    VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_CY = 6,
    VT_DATE = 7, VT_BSTR = 8, VT_DISPATCH = 9, VT_ERROR = 10, VT_BOOL = 11, VT_VARIANT = 12,
    VT_UNKNOWN = 13, VT_DECIMAL = 14, VT_I1 = 16, VT_UI1 = 17, VT_UI2 = 18, VT_UI4 = 19,
    VT_I8 = 20, VT_UI8 = 21, VT_INT = 22, VT_UINT = 23, VT_ARRAY = 0x2000, VT_BYREF = 0x4000
};

#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005L)
#define DISP_E_OVERFLOW ((HRESULT)0x8002000AL)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008L)

struct DECIMAL {
    BYTE scale = 0;
    BYTE sign = 0;  // 0x80 when negative
    ULONG Hi32 = 0;
    ULONGLONG Lo64 = 0;
    double ToDouble() const;
};
#define DECIMAL_NEG ((BYTE)0x80)

class COleVariant {
public:
    COleVariant() = default;
    COleVariant(const COleVariant&) = default;
    COleVariant& operator=(const COleVariant&) = default;
    COleVariant(short v) : vt(VT_I2) { iVal = v; }
    COleVariant(int v) : vt(VT_I4) { lVal = v; }
    COleVariant(long v) : vt(VT_I4) { lVal = (LONG)v; }
    COleVariant(LONGLONG v, VARTYPE t) : vt(t) { llVal = v; }
    COleVariant(double v) : vt(VT_R8) { dblVal = v; }
    COleVariant(float v) : vt(VT_R4) { fltVal = v; }
    COleVariant(bool v) : vt(VT_BOOL) { boolVal = v ? VARIANT_TRUE : VARIANT_FALSE; }
    COleVariant(const char* s) : vt(VT_BSTR), strVal(s) {}
    COleVariant(const CString& s) : vt(VT_BSTR), strVal(s) {}
    COleVariant(const COleCurrency& c) : vt(VT_CY) { cyVal = c.m_cur; }
    COleVariant(const COleDateTime& d) : vt(VT_DATE) { date = d.m_dt; }
    COleVariant(const DECIMAL& d) : vt(VT_DECIMAL) { decVal = d; }
    static COleVariant Bytes(const void* p, size_t n);
    static COleVariant Null() { COleVariant v; v.vt = VT_NULL; return v; }
    static COleVariant Bool(bool b) { return COleVariant(b); }

    void Clear() { *this = COleVariant(); }
    bool IsNull() const { return vt == VT_NULL; }
    bool IsEmpty() const { return vt == VT_EMPTY; }
    bool IsBytes() const { return vt == (VT_ARRAY | VT_UI1); }

    // The variant conversion as the system relies on it; returns S_OK or a
    // DISP_E_ code and leaves *this unchanged on failure.
    HRESULT ChangeType(VARTYPE to);

    VARTYPE vt = VT_EMPTY;
    union {
        LONGLONG llVal = 0;
        BYTE bVal;
        SHORT iVal;
        LONG lVal;
        INT intVal;
        ULONG ulVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        DATE date;
        CY cyVal;
        LONG scode;
    };
    DECIMAL decVal;
    CString strVal;                // VT_BSTR
    std::vector<BYTE> arrayVal;    // VT_ARRAY | VT_UI1

    COleVariant(VARTYPE t, int) : vt(t) { llVal = 0; }
};

typedef COleVariant VARIANT;
typedef COleVariant _variant_t;

HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, unsigned short flags, VARTYPE to);
