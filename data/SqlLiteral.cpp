#include "SqlLiteral.h"
#include "DllVelkor.h"
#include "controls/DateTimeEdit.h"
#include <charconv>
#include <cmath>

namespace {
// "%f" of the C locale whatever locale the process runs in.
CString Fixed6(double value) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? CString(buf, (int)(r.ptr - buf)) : CString();
}

CString Convert101(const CString& text) {
    CString s;
    s.Format("CONVERT(DATETIME,'%s',101)", text);
    return s;
}
}

CString SqlInt(int value) {
    CString s;
    s.Format("%d", value);
    return s;
}

// SQL Server has no NaN or infinity: such a value is unknown, so NULL.
CString SqlDouble(double value) { return std::isfinite(value) ? Fixed6(value) : CString("NULL"); }

CString SqlMoney(const COleCurrency& value) { return Fixed6((double)value.m_cur.int64 / 10000.0); }

CString SqlText(LPCTSTR text) {
    CString s(text);
    s.Replace("'", "''");
    return "'" + s + "'";
}

CString SqlDateTime(const COleDateTime& value) { return Convert101(value.Format("%m/%d/%Y %H:%M:%S")); }
CString SqlDateTime(CDateTimeEdit* edit) { return edit ? SqlDateTime(edit->GetDateTime()) : CString("NULL"); }
CString SqlDayStart(const COleDateTime& value) { return Convert101(value.Format("%m/%d/%Y 00:00:00")); }
CString SqlDayEnd(const COleDateTime& value) { return Convert101(value.Format("%m/%d/%Y 23:59:59")); }

CString SqlToday() { return SqlDayStart(CDllVelkor::GetCurrentDateTime()); }
CString SqlYesterday() { return SqlDayStart(CDllVelkor::GetCurrentDateTime() - COleDateTimeSpan(1, 0, 0, 0)); }
CString SqlTomorrow() { return SqlDayStart(CDllVelkor::GetCurrentDateTime() + COleDateTimeSpan(1, 0, 0, 0)); }
