// The typed readers' conversion table, one row per variant type.
#include "data/ADORecordset.h"
#include <gtest/gtest.h>
#include <optional>

using namespace mexor_adoconv;

namespace {
COleVariant Make(VARTYPE vt, LONGLONG bits = 0) {
    COleVariant v;
    v.vt = vt;
    v.llVal = bits;
    return v;
}
COleVariant UI1(BYTE b) { COleVariant v = Make(VT_UI1); v.bVal = b; return v; }
COleVariant I2(short s) { return COleVariant(s); }
COleVariant Int(int n) { COleVariant v = Make(VT_INT); v.intVal = n; return v; }
COleVariant UI4(ULONG n) { COleVariant v = Make(VT_UI4); v.ulVal = n; return v; }
COleVariant Dec(ULONGLONG mantissa, BYTE scale, bool negative) {
    DECIMAL d;
    d.Lo64 = mantissa;
    d.scale = scale;
    d.sign = negative ? DECIMAL_NEG : 0;
    return COleVariant(d);
}
COleVariant Date(int y, int m, int d, int h, int mi, int s) { return COleVariant(COleDateTime(y, m, d, h, mi, s)); }
COleVariant Money(long units) { return COleVariant(COleCurrency(units, 0)); }

struct Row {
    const char* what;
    COleVariant value;
    std::optional<int> asInt;
    double asDouble;
    std::optional<const char*> asText;
    std::optional<bool> asBool;
};

const int kUnset = 777;
}  // namespace

TEST(AdoConversionTest, ReadersByPositionFollowTheTable) {
    const std::optional<int> refusedInt;
    const std::optional<const char*> refusedText;
    const std::optional<bool> refusedBool;
    const Row rows[] = {
        {"empty", COleVariant(), 0, 0, "", false},
        {"null", COleVariant::Null(), 0, 0, "", false},
        {"byte", UI1(7), 7, 7, "7", refusedBool},
        {"byte zero blank", UI1(0), 0, 0, "", refusedBool},
        {"short", I2(-12), -12, -12, "-12", refusedBool},
        {"int 12", COleVariant(12), 12, 12, "12", false},
        {"int 1 is true", COleVariant(1), 1, 1, "1", true},
        {"int zero blank", COleVariant(0), 0, 0, "", false},
        {"platform int", Int(5), 5, 5, "5", refusedBool},
        {"unsigned zero blank", UI4(0), 0, 0, "", refusedBool},
        {"unsigned reads 0 as double", UI4(9), 9, 0, "9", refusedBool},
        {"single", COleVariant(2.5f), 2, 2.5, "2.5", refusedBool},
        {"double", COleVariant(0.1), 0, 0.1, "0.10000000000000000555", refusedBool},
        {"double whole keeps the point", COleVariant(12.0), 12, 12.0, "12.", refusedBool},
        {"decimal", Dec(12345, 2, true), -123, -123.45, "-123.45000000000000284", refusedBool},
        {"date", Date(2015, 12, 31, 23, 59, 58), 42369, 0, "2015-12-31 23:59:58", refusedBool},
        {"text", COleVariant("42abc"), 42, 0, "42abc", refusedBool},
        {"text without number", COleVariant("abc"), 0, 0, "abc", refusedBool},
        {"bool true", COleVariant(true), -1, 0, "T", true},
        {"bool false", COleVariant(false), 0, 0, "F", false},
        {"currency", Money(5), 5, 0, refusedText, refusedBool},
        {"bytes", COleVariant::Bytes("ab", 2), refusedInt, 0, refusedText, refusedBool},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        int n = kUnset;
        EXPECT_EQ(ToInt(r.value, n), r.asInt.has_value() ? TRUE : FALSE);
        EXPECT_EQ(n, r.asInt.value_or(kUnset));

        double d = -1;
        EXPECT_TRUE(ToDouble(r.value, d, false));
        EXPECT_DOUBLE_EQ(d, r.asDouble);

        CString t = "unchanged";
        EXPECT_EQ(ToText(r.value, t, "", false), r.asText.has_value() ? TRUE : FALSE);
        EXPECT_STREQ(t, r.asText.value_or("unchanged"));

        bool b = true, b2 = false;
        EXPECT_EQ(ToBool(r.value, b), r.asBool.has_value() ? TRUE : FALSE);
        ToBool(r.value, b2);
        if (r.asBool) {
            EXPECT_EQ(b, *r.asBool);
        } else {
            EXPECT_TRUE(b);
            EXPECT_FALSE(b2);
        }
    }
}

TEST(AdoConversionTest, LongAndUnsignedReadersTakeTheirValues) {
    long l = 0;
    ULONG u = 0;
    EXPECT_TRUE(ToLong(UI4(4000000000u), l));
    EXPECT_EQ(l, 4000000000L);
    EXPECT_TRUE(ToULong(UI4(4000000000u), u));
    EXPECT_EQ(u, 4000000000u);
    EXPECT_TRUE(ToLong(COleVariant::Null(), l));
    EXPECT_EQ(l, 0);
    l = 5;
    EXPECT_FALSE(ToLong(COleVariant::Bytes("a", 1), l));
    EXPECT_EQ(l, 5);
}

TEST(AdoConversionTest, ReadersByNameDifferOnlyWhereTheyShould) {
    CString t;
    EXPECT_TRUE(ToText(UI4(0), t, "", true));
    EXPECT_STREQ(t, "0");
    EXPECT_TRUE(ToText(COleVariant(0), t, "", true));
    EXPECT_STREQ(t, "");

    double d = 0;
    EXPECT_TRUE(ToDouble(Date(1900, 1, 1, 12, 0, 0), d, true));
    EXPECT_DOUBLE_EQ(d, 2.5);
    // an amount read by name as a number keeps its value
    EXPECT_TRUE(ToDouble(COleVariant(COleCurrency(12, 5000)), d, true));
    EXPECT_DOUBLE_EQ(d, 12.5);
    EXPECT_TRUE(ToDouble(UI4(7), d, true));
    EXPECT_DOUBLE_EQ(d, 7.0);

    COleCurrency byPos(9, 0), byName(9, 0);
    EXPECT_TRUE(ToCurrency(COleVariant::Null(), byPos, false));
    EXPECT_TRUE(ToCurrency(COleVariant::Null(), byName, true));
    EXPECT_EQ(byPos.m_cur.int64, 0);
    EXPECT_EQ(byPos.GetStatus(), COleCurrency::valid);
    EXPECT_EQ(byName.m_cur.int64, 0);
    EXPECT_EQ(byName.GetStatus(), COleCurrency::null);
}

TEST(AdoConversionTest, TextOfADateTakesTheGivenFormat) {
    CString t;
    EXPECT_TRUE(ToText(Date(2015, 1, 2, 3, 4, 5), t, "%d.%m.%Y", false));
    EXPECT_STREQ(t, "02.01.2015");
}

TEST(AdoConversionTest, CurrencyAndDateReaders) {
    COleCurrency c(1, 0);
    EXPECT_TRUE(ToCurrency(Money(12), c, false));
    EXPECT_EQ(c.m_cur.int64, 120000);
    EXPECT_FALSE(ToCurrency(COleVariant(12), c, false));
    EXPECT_EQ(c.m_cur.int64, 120000);

    COleDateTime dt(2000, 1, 1, 0, 0, 0);
    const DATE before = dt.m_dt;
    EXPECT_TRUE(ToDate(COleVariant::Null(), dt));
    EXPECT_EQ(dt.GetStatus(), COleDateTime::null);
    EXPECT_EQ(dt.m_dt, before);
    EXPECT_FALSE(ToDate(COleVariant("2015-01-01"), dt));
    EXPECT_TRUE(ToDate(Date(2015, 1, 1, 0, 0, 0), dt));
    EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(dt.GetYear(), 2015);
}
