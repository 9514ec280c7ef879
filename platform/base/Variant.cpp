#include "Variant.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

double DECIMAL::ToDouble() const {
    double m = (double)Hi32 * 18446744073709551616.0 + (double)Lo64;
    double v = m / std::pow(10.0, scale);
    return (sign & DECIMAL_NEG) ? -v : v;
}

COleVariant COleVariant::Bytes(const void* p, size_t n) {
    COleVariant v;
    v.vt = VT_ARRAY | VT_UI1;
    const BYTE* b = (const BYTE*)p;
    v.arrayVal.assign(b, b + n);
    return v;
}

namespace {
bool AsDouble(const COleVariant& v, double& out) {
    switch (v.vt) {
    case VT_I2: out = v.iVal; return true;
    case VT_I4: case VT_INT: out = v.lVal; return true;
    case VT_UI1: out = v.bVal; return true;
    case VT_UI4: case VT_UINT: out = v.ulVal; return true;
    case VT_I8: out = (double)v.llVal; return true;
    case VT_R4: out = v.fltVal; return true;
    case VT_R8: out = v.dblVal; return true;
    case VT_CY: out = (double)v.cyVal.int64 / 10000.0; return true;
    case VT_DATE: out = v.date; return true;
    case VT_BOOL: out = v.boolVal ? -1 : 0; return true;
    case VT_DECIMAL: out = v.decVal.ToDouble(); return true;
    case VT_EMPTY: out = 0; return true;
    case VT_BSTR: {
        CString s(v.strVal);
        s.Trim();
        s.Replace(',', '.');
        if (s.IsEmpty()) return false;
        char* end = nullptr;
        out = std::strtod(s, &end);
        return end && *end == '\0';
    }
    default: return false;
    }
}

CString DoubleText(double d) {
    CString s;
    s.Format("%.15g", d);
    return s;
}
}  // namespace

HRESULT COleVariant::ChangeType(VARTYPE to) {
    if (vt == to) return S_OK;
    if (vt == VT_NULL) return to == VT_NULL ? S_OK : DISP_E_TYPEMISMATCH;
    COleVariant r;
    double d = 0;
    switch (to) {
    case VT_EMPTY: r.vt = VT_EMPTY; break;
    case VT_NULL: r.vt = VT_NULL; break;
    case VT_BSTR:
        r.vt = VT_BSTR;
        switch (vt) {
        case VT_EMPTY: break;
        case VT_DATE: r.strVal = COleDateTime(date).Format(); break;
        case VT_CY: r.strVal = COleCurrency(cyVal).Format(); break;
        case VT_BOOL: r.strVal = boolVal ? "True" : "False"; break;
        case VT_I2: case VT_I4: case VT_INT: case VT_UI1: case VT_UI4: case VT_UINT: case VT_I8:
            AsDouble(*this, d);
            r.strVal.Format("%lld", (long long)(vt == VT_I8 ? llVal : (LONGLONG)d));
            break;
        default:
            if (!AsDouble(*this, d)) return DISP_E_TYPEMISMATCH;
            r.strVal = DoubleText(d);
        }
        break;
    case VT_BOOL:
        if (!AsDouble(*this, d)) {
            if (vt == VT_BSTR && strVal.CompareNoCase("True") == 0) d = 1;
            else if (vt == VT_BSTR && strVal.CompareNoCase("False") == 0) d = 0;
            else return DISP_E_TYPEMISMATCH;
        }
        r.vt = VT_BOOL;
        r.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_DATE:
        if (vt == VT_BSTR) {
            COleDateTime dt;
            if (!dt.ParseDateTime(strVal)) return DISP_E_TYPEMISMATCH;
            d = dt.m_dt;
        } else if (!AsDouble(*this, d)) {
            return DISP_E_TYPEMISMATCH;
        }
        r.vt = VT_DATE;
        r.date = d;
        break;
    case VT_CY: {
        if (!AsDouble(*this, d)) return DISP_E_TYPEMISMATCH;
        COleCurrency c = COleCurrency::FromDouble(d);
        if (c.m_status != COleCurrency::valid) return DISP_E_OVERFLOW;
        r.vt = VT_CY;
        r.cyVal = c.m_cur;
        break;
    }
    case VT_R8: case VT_R4:
        if (!AsDouble(*this, d)) return DISP_E_TYPEMISMATCH;
        r.vt = to;
        if (to == VT_R8) r.dblVal = d; else r.fltVal = (float)d;
        break;
    case VT_I2: case VT_I4: case VT_INT: case VT_UI1: case VT_UI4: case VT_UINT: case VT_I8: {
        if (!AsDouble(*this, d)) return DISP_E_TYPEMISMATCH;
        double rd = std::nearbyint(d);  // halves to even
        r.vt = to;
        r.llVal = 0;
        if (to == VT_I8) { r.llVal = (LONGLONG)rd; break; }
        if (to == VT_I2 && (rd < -32768 || rd > 32767)) return DISP_E_OVERFLOW;
        if ((to == VT_I4 || to == VT_INT) && (rd < -2147483648.0 || rd > 2147483647.0)) return DISP_E_OVERFLOW;
        if (to == VT_UI1 && (rd < 0 || rd > 255)) return DISP_E_OVERFLOW;
        if ((to == VT_UI4 || to == VT_UINT) && (rd < 0 || rd > 4294967295.0)) return DISP_E_OVERFLOW;
        if (to == VT_I2) r.iVal = (SHORT)rd;
        else if (to == VT_UI1) r.bVal = (BYTE)rd;
        else if (to == VT_UI4 || to == VT_UINT) r.ulVal = (ULONG)rd;
        else r.lVal = (LONG)rd;
        break;
    }
    default: return DISP_E_BADVARTYPE;
    }
    *this = r;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, unsigned short, VARTYPE to) {
    if (!dst || !src) return E_FAIL;
    COleVariant v(*src);
    HRESULT hr = v.ChangeType(to);
    if (SUCCEEDED(hr)) *dst = v;
    return hr;
}
