#include "DateValue.h"
#include "platform/base/DateTime.h"
#include <cctype>
#include <cstdio>
#include <cstring>

namespace mexor_sql {
namespace {
// SQL Server counts days from 01.01.1900.
const long kDay1900 = mexor_dates::DaysFromCivil(1900, 1, 1);

// Reads up to maxDigits digits (at least minDigits) into v.
bool Digits(const char*& p, int minDigits, int maxDigits, int& v) {
    int n = 0;
    v = 0;
    while (n < maxDigits && isdigit((unsigned char)*p)) { v = v * 10 + (*p - '0'); ++p; ++n; }
    return n >= minDigits;
}

void SkipBlanks(const char*& p) { while (*p == ' ') ++p; }

// "hh:mi[:ss[.fff]]" with an optional AM/PM, or nothing at all.
bool ParseTime(const char*& p, DateValue& d) {
    SkipBlanks(p);
    if (!*p) return true;
    if (!Digits(p, 1, 2, d.hour) || *p != ':') return false;
    ++p;
    if (!Digits(p, 1, 2, d.minute)) return false;
    if (*p == ':') {
        ++p;
        if (!Digits(p, 1, 2, d.second)) return false;
        if (*p == '.') {
            ++p;
            int ms;
            if (!Digits(p, 1, 7, ms)) return false;
        }
    }
    SkipBlanks(p);
    if ((p[0] == 'A' || p[0] == 'a' || p[0] == 'P' || p[0] == 'p') && (p[1] == 'M' || p[1] == 'm')) {
        bool pm = p[0] == 'P' || p[0] == 'p';
        if (d.hour < 1 || d.hour > 12) return false;
        d.hour = (d.hour % 12) + (pm ? 12 : 0);
        p += 2;
        SkipBlanks(p);
    }
    return *p == 0;
}

bool ParseDayMonthYear(const char*& p, char sep, DateOrder order, DateValue& d) {
    int a, b, y;
    if (!Digits(p, 1, 2, a) || *p != sep) return false;
    ++p;
    if (!Digits(p, 1, 2, b) || *p != sep) return false;
    ++p;
    const char* start = p;
    if (!Digits(p, 2, 4, y)) return false;
    if (p - start == 2) y += y < 50 ? 2000 : 1900;
    else if (p - start != 4) return false;
    d.year = y;
    if (order == DateOrder::DayFirst) { d.day = a; d.month = b; }
    else { d.month = a; d.day = b; }
    return true;
}

bool ParseYearFirst(const char*& p, char sep, DateValue& d) {
    if (!Digits(p, 4, 4, d.year) || *p != sep) return false;
    ++p;
    if (!Digits(p, 1, 2, d.month) || *p != sep) return false;
    ++p;
    if (!Digits(p, 1, 2, d.day)) return false;
    if (sep == '-' && (*p == 'T' || *p == 't')) { ++p; return *p != 0; }
    return true;
}

bool ParseCompact(const char*& p, DateValue& d) {
    const char* s = p;
    for (int i = 0; i < 8; ++i) if (!isdigit((unsigned char)s[i])) return false;
    if (isdigit((unsigned char)s[8])) return false;
    Digits(p, 4, 4, d.year);
    Digits(p, 2, 2, d.month);
    Digits(p, 2, 2, d.day);
    return true;
}
}  // namespace

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return kDays[(month - 1) % 12];
}

bool DateValue::Valid() const {
    return year >= 1753 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60;
}

long DateValue::DayNumber() const { return mexor_dates::DaysFromCivil(year, month, day) - kDay1900; }

DateValue DateValue::FromSeconds(long long s) {
    long long days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    long long rest = s - days * 86400;
    DateValue d;
    mexor_dates::CivilFromDays((long)(days + kDay1900), d.year, d.month, d.day);
    d.hour = (int)(rest / 3600);
    d.minute = (int)(rest / 60 % 60);
    d.second = (int)(rest % 60);
    return d;
}

std::string DateValue::ToText() const {
    char buf[32];
    snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

bool ParseDate(const std::string& text, int style, DateValue& out) {
    DateValue d;
    const char* p = text.c_str();
    SkipBlanks(p);
    if (!*p) { out = d; return true; }
    bool ok;
    switch (style) {
    case 101: case 1: ok = ParseDayMonthYear(p, '/', DateOrder::MonthFirst, d); break;
    case 103: case 3: ok = ParseDayMonthYear(p, '/', DateOrder::DayFirst, d); break;
    case 104: case 4: ok = ParseDayMonthYear(p, '.', DateOrder::DayFirst, d); break;
    case 102: case 2: ok = ParseYearFirst(p, '.', d); break;
    case 112: case 12: ok = ParseCompact(p, d); break;
    case 108: case 8: ok = true; break;
    case 120: case 121: case 23: case 126: ok = ParseYearFirst(p, '-', d); break;
    case 0: {
        const char* s = p;
        int v;
        Digits(s, 0, 8, v);
        char sep = *s;
        if (s - p == 4 && (sep == '-' || sep == '.' || sep == '/')) ok = ParseYearFirst(p, sep, d);
        else if (s - p == 8) ok = ParseCompact(p, d);
        else if (sep == '/' || sep == '.' || sep == '-') ok = ParseDayMonthYear(p, sep, DateOrder::DayFirst, d);
        else if (sep == ':') ok = true;
        else ok = false;
        break;
    }
    default: return false;
    }
    if (!ok || !ParseTime(p, d) || !d.Valid()) return false;
    out = d;
    return true;
}

bool IsStoredDateText(const char* t, size_t n) {
    static const char kShape[] = "dddd-dd-dd dd:dd:dd";
    if (n != sizeof(kShape) - 1) return false;
    for (size_t i = 0; i < n; ++i) {
        if (kShape[i] == 'd' ? !isdigit((unsigned char)t[i]) : t[i] != kShape[i]) return false;
    }
    return true;
}

bool IsDayFirstDateText(const std::string& t) {
    static const char kShape[] = "dd/dd/dddd dd:dd:dd";
    if (t.size() != sizeof(kShape) - 1) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (kShape[i] == 'd' ? !isdigit((unsigned char)t[i]) : t[i] != kShape[i]) return false;
    }
    return true;
}

bool FormatDate(const DateValue& d, int style, std::string& out) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[40];
    switch (style) {
    case 0: case 100: {
        int h = d.hour % 12 == 0 ? 12 : d.hour % 12;
        snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", kMonths[d.month - 1], d.day, d.year, h, d.minute,
                 d.hour < 12 ? "AM" : "PM");
        break;
    }
    case 1: snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.month, d.day, d.year % 100); break;
    case 101: snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year); break;
    case 102: snprintf(buf, sizeof buf, "%04d.%02d.%02d", d.year, d.month, d.day); break;
    case 103: snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year); break;
    case 104: snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year); break;
    case 108: snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second); break;
    case 112: snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day); break;
    case 23: snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day); break;
    case 120: out = d.ToText(); return true;
    case 121: out = d.ToText() + ".000"; return true;
    default: return false;
    }
    out = buf;
    return true;
}
}
