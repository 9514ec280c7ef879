#include "DateTime.h"
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {
const double kMinDate = -657434.0;   // 01.01.0100
const double kMaxDate = 2958465.99999;  // 31.12.9999

using mexor_dates::DaysFromCivil;
using mexor_dates::CivilFromDays;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int MonthDays(int y, int m) {
    static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : k[m - 1];
}

// OLE dates below zero keep a positive time fraction (-1.25 is 29.12.1899 06:00);
// arithmetic runs on a linear day count.
double ToLinear(double dt) {
    double whole = std::trunc(dt);
    double frac = std::fabs(dt - whole);
    return whole + frac;
}
double FromLinear(double lin) {
    double whole = std::floor(lin);
    double frac = lin - whole;
    return whole < 0 ? whole - frac : whole + frac;
}

std::mutex g_clockLock;
bool g_clockFixed = false;
COleDateTime g_clock;
}  // namespace

namespace mexor_dates {
long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = (unsigned)(y - era * 400);
    const unsigned doy = (153 * (unsigned)(m + (m > 2 ? -3 : 9)) + 2) / 5 + (unsigned)d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long)doe - 719468 + 25569;  // 25569: 1970-01-01 from 1899-12-30
}

void CivilFromDays(long z, int& y, int& m, int& d) {
    z += 719468 - 25569;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = (unsigned)(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = (int)(doy - (153 * mp + 2) / 5 + 1);
    m = (int)(mp < 10 ? mp + 3 : mp - 9);
    y = (int)((long)yoe + era * 400 + (m <= 2));
}
}  // namespace mexor_dates

COleDateTimeSpan::COleDateTimeSpan(long days, int hours, int minutes, int seconds) {
    SetDateTimeSpan(days, hours, minutes, seconds);
}

void COleDateTimeSpan::SetDateTimeSpan(long days, int hours, int minutes, int seconds) {
    m_span = days + hours / 24.0 + minutes / 1440.0 + seconds / 86400.0;
    m_status = valid;
}

long COleDateTimeSpan::GetHours() const {
    long total = (long)std::llround(GetTotalSeconds());
    return (total / 3600) % 24;
}
long COleDateTimeSpan::GetMinutes() const {
    long total = (long)std::llround(GetTotalSeconds());
    return (total / 60) % 60;
}
long COleDateTimeSpan::GetSeconds() const {
    long total = (long)std::llround(GetTotalSeconds());
    return total % 60;
}

COleDateTime::COleDateTime(time_t t) {
    struct tm lt;
    localtime_r(&t, &lt);
    SetDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec);
}

COleDateTime COleDateTime::GetCurrentTime() {
    {
        std::lock_guard<std::mutex> g(g_clockLock);
        if (g_clockFixed) return g_clock;
    }
    return COleDateTime(time(nullptr));
}

namespace mexor_clock {
void SetClock(const COleDateTime& fixed) {
    std::lock_guard<std::mutex> g(g_clockLock);
    g_clock = fixed;
    g_clockFixed = true;
}
void ResetClock() {
    std::lock_guard<std::mutex> g(g_clockLock);
    g_clockFixed = false;
}
}  // namespace mexor_clock

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > MonthDays(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    long days = DaysFromCivil(year, month, day);
    double frac = (hour * 3600 + minute * 60 + second) / 86400.0;
    m_dt = days < 0 ? days - frac : days + frac;
    m_status = valid;
    return 0;
}

bool COleDateTime::GetParts(struct tm& out) const {
    std::memset(&out, 0, sizeof out);
    if (m_status != valid || m_dt < kMinDate || m_dt > kMaxDate) return false;
    double whole = std::trunc(m_dt);
    double frac = std::fabs(m_dt - whole);
    long days = (long)whole;
    long secs = (long)std::llround(frac * 86400.0);
    if (secs >= 86400) {  // rounding reached midnight of the next day
        secs -= 86400;
        days += 1;
    }
    int y, m, d;
    CivilFromDays(days, y, m, d);
    out.tm_year = y - 1900;
    out.tm_mon = m - 1;
    out.tm_mday = d;
    out.tm_hour = (int)(secs / 3600);
    out.tm_min = (int)((secs / 60) % 60);
    out.tm_sec = (int)(secs % 60);
    long wd = (days - 1) % 7;  // 30.12.1899 was a Saturday
    if (wd < 0) wd += 7;
    out.tm_wday = (int)wd;
    out.tm_yday = (int)(days - DaysFromCivil(y, 1, 1));
    return true;
}

int COleDateTime::GetYear() const { struct tm t; return GetParts(t) ? t.tm_year + 1900 : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetMonth() const { struct tm t; return GetParts(t) ? t.tm_mon + 1 : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetDay() const { struct tm t; return GetParts(t) ? t.tm_mday : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetHour() const { struct tm t; return GetParts(t) ? t.tm_hour : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetMinute() const { struct tm t; return GetParts(t) ? t.tm_min : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetSecond() const { struct tm t; return GetParts(t) ? t.tm_sec : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetDayOfWeek() const { struct tm t; return GetParts(t) ? t.tm_wday + 1 : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetDayOfYear() const { struct tm t; return GetParts(t) ? t.tm_yday + 1 : AFX_OLE_DATETIME_ERROR; }

CString COleDateTime::Format(const char* format) const {
    if (m_status == null) return CString();
    struct tm t;
    if (!GetParts(t)) return CString("Invalid DateTime");
    if (!format || !*format) return CString();
    char buf[512];
    size_t n = strftime(buf, sizeof buf, format, &t);
    return CString(buf, (int)n);
}

CString COleDateTime::Format() const {
    struct tm t;
    if (m_status == valid && GetParts(t) && t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0)
        return Format("%d.%m.%Y");
    return Format("%d.%m.%Y %H:%M:%S");
}

bool COleDateTime::ParseDateTime(const char* text, DWORD, DWORD) {
    CString s(text);
    s.Trim();
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, sec = 0;
    bool ok = false;

    int n = 0;
    if (std::sscanf(s, "%4d-%2d-%2d%n", &y, &mo, &d, &n) == 3) {
        ok = true;
    } else if (std::sscanf(s, "%2d.%2d.%4d%n", &d, &mo, &y, &n) == 3 ||
               std::sscanf(s, "%2d/%2d/%4d%n", &d, &mo, &y, &n) == 3) {
        ok = true;
    } else if (std::sscanf(s, "%2d:%2d%n", &h, &mi, &n) == 2) {
        // a time alone: its date is the zero date
        int n2 = 0;
        if (std::sscanf(s.GetString() + n, ":%2d%n", &sec, &n2) == 1) n += n2;
        ok = s.GetLength() == n;
        if (ok) {
            SetTime(h, mi, sec);
            return m_status == valid;
        }
    }
    if (ok) {
        CString rest = s.Mid(n);
        rest.Trim();
        if (!rest.IsEmpty()) {
            int m2 = 0;
            ok = false;
            if (std::sscanf(rest, "%2d:%2d%n", &h, &mi, &m2) == 2) {
                int m3 = 0;
                if (std::sscanf(rest.GetString() + m2, ":%2d%n", &sec, &m3) == 1) m2 += m3;
                ok = rest.GetLength() == m2;
            }
        }
    }

    if (!ok) {
        m_dt = 0;
        m_status = invalid;
        return false;
    }
    return SetDateTime(y, mo, d, h, mi, sec) == 0;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& s) const {
    COleDateTime r;
    if (m_status != valid || s.m_status != COleDateTimeSpan::valid) {
        r.m_status = invalid;
        return r;
    }
    r.m_dt = FromLinear(ToLinear(m_dt) + s.m_span);
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& s) const { return *this + (-s); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& o) const {
    COleDateTimeSpan r(ToLinear(m_dt) - ToLinear(o.m_dt));
    if (m_status != valid || o.m_status != valid) r.m_status = COleDateTimeSpan::invalid;
    return r;
}

bool COleDateTime::operator<(const COleDateTime& o) const { return ToLinear(m_dt) < ToLinear(o.m_dt); }
