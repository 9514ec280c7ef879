#include "data/SqlLiteral.h"
#include "BinderFake.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
struct LiteralCase {
    const char* what;
    CString literal;
    const char* expected;
};

COleDateTime NullDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::null);
    return d;
}
}

TEST(SqlLiteral, ValuesBecomeTheirLiterals) {
    const COleDateTime newYearsEve(2015, 12, 31, 13, 5, 9);
    const LiteralCase cases[] = {
        {"negative int", SqlInt(-42), "-42"},
        {"zero", SqlInt(0), "0"},
        {"double", SqlDouble(1.5), "1.500000"},
        {"negative double rounds to six places", SqlDouble(-0.1234567), "-0.123457"},
        {"not a number is unknown", SqlDouble(std::nan("")), "NULL"},
        {"infinity is unknown", SqlDouble(-HUGE_VAL), "NULL"},
        {"money 12.5", SqlMoney(COleCurrency(12, 5000)), "12.500000"},
        {"negative money", SqlMoney(COleCurrency(-3, -2500)), "-3.250000"},
        {"money in ten-thousandths", SqlMoney(COleCurrency(0, 1)), "0.000100"},
        {"plain text", SqlText("ANKARA"), "'ANKARA'"},
        {"two apostrophes", SqlText("O'Brien'in"), "'O''Brien''in'"},
        {"apostrophes side by side", SqlText("''"), "''''''"},
        {"injection attempt stays text", SqlText("x'; DROP TABLE HASTA; --"), "'x''; DROP TABLE HASTA; --'"},
        {"empty text", SqlText(""), "''"},
        {"null pointer", SqlText(nullptr), "''"},
        {"Turkish letters untouched", SqlText("Şükrü Iğdır"), "'Şükrü Iğdır'"},
        {"date and time", SqlDateTime(newYearsEve), "CONVERT(DATETIME,'12/31/2015 13:05:09',101)"},
        {"null date", SqlDateTime(NullDate()), "CONVERT(DATETIME,'',101)"},
        {"day start", SqlDayStart(newYearsEve), "CONVERT(DATETIME,'12/31/2015 00:00:00',101)"},
        {"day end", SqlDayEnd(newYearsEve), "CONVERT(DATETIME,'12/31/2015 23:59:59',101)"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.literal, c.expected) << c.what;
}

// Today, yesterday and tomorrow come from the server's date, never the workstation clock.
TEST(SqlLiteral, DayFormsFollowTheServerDate) {
    mexor_clock::SetClock(COleDateTime(2020, 6, 15, 8, 0, 0));
    binder_fake::UseThisProgram();
    binder_fake::SetServerDates({COleDateTime(2015, 12, 31, 23, 30, 0)});
    EXPECT_STREQ(SqlToday(), "CONVERT(DATETIME,'12/31/2015 00:00:00',101)");
    EXPECT_STREQ(SqlYesterday(), "CONVERT(DATETIME,'12/30/2015 00:00:00',101)");
    EXPECT_STREQ(SqlTomorrow(), "CONVERT(DATETIME,'01/01/2016 00:00:00',101)");
    binder_fake::Release();
    mexor_clock::ResetClock();
}
