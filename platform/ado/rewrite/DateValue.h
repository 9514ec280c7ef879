#pragma once
// Date-times as the embedded database stores them: text "YYYY-MM-DD HH:MM:SS".
// The texts SQL Server would accept as dates are read here.
#include <string>

namespace mexor_sql {
struct DateValue {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // Days since 1900-01-01, SQL Server's day zero.
    long DayNumber() const;
    long long Seconds() const { return (long long)DayNumber() * 86400 + hour * 3600 + minute * 60 + second; }
    static DateValue FromSeconds(long long seconds);
    std::string ToText() const;  // "YYYY-MM-DD HH:MM:SS"
    bool Valid() const;
};

enum class DateOrder { DayFirst, MonthFirst };

// Text to date with a CONVERT style: 101 (mm/dd/yyyy), 103 (dd/mm/yyyy),
// 104 (dd.mm.yyyy), 102 (yyyy.mm.dd), 112 (yyyymmdd), 108 (hh:mi:ss),
// 120/121/23 (ISO); 0 for the session's own reading, which is day first.
// An empty text is day zero, as on the server.
bool ParseDate(const std::string& text, int style, DateValue& out);
// Exactly the stored form, "YYYY-MM-DD HH:MM:SS" (a result text of this shape
// reads as a date).
bool IsStoredDateText(const char* text, size_t n);
// The statement builder's as-text date, "dd/mm/yyyy hh:mm:ss", day first.
bool IsDayFirstDateText(const std::string& text);

// Date to text with a CONVERT style (0, 1, 101, 102, 103, 104, 108, 112, 120,
// 121, 23); false for a style this layer does not know.
bool FormatDate(const DateValue& d, int style, std::string& out);

// Whole days in the month.
int DaysInMonth(int year, int month);
}
