/*
 * Checks the free helper functions for colors, Turkish text, lists, tags, money, dates, id numbers
 * and files, largely with tables of inputs and expected results. Each table is walked by one loop
 * that prints the failing input, so a new case is usually just a new row. Helpers that report to
 * the user run under a fixture that records message boxes, and the file tests build on it with a
 * temporary folder tree. The server time is supplied by a fake where a helper asks for it, so no
 * test depends on the clock.
 */
#include "platform/system/TempRoot.h"
#include "platform/system/System.h"
#include "data/GlobalHelpers.h"
#include "BinderFake.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

namespace {
// The recorded boxes are shared by the whole program, so they are cleared before and after each
// test.
class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        mexor_msgbox::SetScripted(true);
        mexor_msgbox::Clear();
    }
    void TearDown() override { mexor_msgbox::Clear(); }
    static std::vector<CString> Shown() { return mexor_msgbox::Texts(); }
};

// Adapts the helpers that change their argument in place, so that one table can hold several of
// them by function pointer.
CString Applied(void (*fn)(CString&), const char* text) {
    CString s(text);
    fn(s);
    return s;
}
}  // namespace

TEST(ColorCodeToRgb, Palette) {
    // The last entries, from 9 to -1, are codes without a color of their own: a gap in the
    // palette, a code after 26, zero and a negative number all give white.
    struct Case {
        int code;
        COLORREF rgb;
    } cases[] = {
        {1, RGB(255, 0, 0)},       {2, RGB(128, 0, 64)},     {8, RGB(0, 0, 255)},
        {10, RGB(0, 0, 0)},        {13, RGB(247, 247, 247)}, {14, RGB(83, 255, 83)},
        {19, RGB(185, 77, 40)},    {26, RGB(139, 34, 82)},   {50, RGB(255, 255, 224)},
        {9, RGB(255, 255, 255)},   {27, RGB(255, 255, 255)}, {0, RGB(255, 255, 255)},
        {-1, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rgb, ColorCodeToRgb(c.code)) << c.code;
    EXPECT_EQ(ColorCodeToRgb(14), ColorCodeToRgb(22));
}

TEST(TurkishText, CaseAndLetterMappings) {
    struct Case {
        void (*fn)(CString&);
        const char* in;
        const char* out;
    } cases[] = {
        {ToUpperTurkish, "istanbul", "İSTANBUL"},
        {ToUpperTurkish, "ılık", "ILIK"},
        {ToUpperTurkish, "çğöşü xq", "ÇĞÖŞÜ XQ"},
        {ToLowerTurkish, "IŞIK", "ışık"},
        {ToLowerTurkish, "İZMİR", "izmir"},
        {ToLowerTurkish, "ÇĞÖŞÜ XQ", "çğöşü xq"},
        {ToTitleCase, "ali (veli).kaya", "Ali (Veli).Kaya"},
        {ToTitleCase, "İSTANBUL ILI", "İstanbul Ilı"},
        {ToTitleCase, "", ""},
        {TurkishToAscii, "ÖÜİŞÇĞöüışçğ", "OUISCGouiscg"},
        {MakeTurkishLikePattern, "Gul", "[GĞ][uü]l"},
        {MakeTurkishLikePattern, "ÇİĞ ci", "[ÇC][Iİ][GĞ] [cç][ıi]"},
        {MakeTurkishLikePattern, "", ""},
        {MakeTurkishLikePattern, "x1%", "x1%"},
        {ToSqlLikeText, "O'Ne*il*", "ONe%il%"},
        {DoubleApostrophes, "O'Neil''s", "O''Neil''''s"},
        {KeepDigits, "a1-2 3,4", "1234"},
        {ReverseText, "abç", "çba"},
    };
    // In Turkish i pairs with İ and ı with I, which plain ASCII case mapping would get wrong. The
    // LIKE pattern turns a letter with a Turkish twin into a class of both, keeping its case: Gul
    // becomes [GĞ][uü]l.
    for (const Case& c : cases) EXPECT_EQ(CString(c.out), Applied(c.fn, c.in)) << c.in;
}

TEST(DigitsAndLists, IsDigits) {
    EXPECT_TRUE(IsDigits("0123"));
    // Empty text does not count as digits, and neither does a sign.
    EXPECT_FALSE(IsDigits(""));
    EXPECT_FALSE(IsDigits("12a"));
    EXPECT_FALSE(IsDigits("-1"));
}

TEST_F(MessageBoxes, ValidateNumberList) {
    // A valid list loses its leading, trailing and repeated commas in place. A refused one is left
    // exactly as the caller passed it.
    struct Case {
        const char* in;
        BOOL ok;
        const char* after;
    } cases[] = {
        {",1,,2,", TRUE, "1,2"},
        {"1,,", TRUE, "1"},
        {"12", TRUE, "12"},
        {"1;2", FALSE, "1;2"},
        {"1,a", FALSE, "1,a"},
        {",,", FALSE, ",,"},
        {"", FALSE, ""},
    };
    for (const Case& c : cases) {
        // Each case counts its own boxes, so those of the previous case must go.
        mexor_msgbox::Clear();
        CString text(c.in);
        EXPECT_EQ(c.ok, ValidateNumberList(text)) << c.in;
        EXPECT_EQ(CString(c.after), text) << c.in;
        if (c.ok) {
            EXPECT_TRUE(Shown().empty()) << c.in;
        } else {
            ASSERT_EQ(1u, Shown().size()) << c.in;
            CString expected;
            // The message quotes the text as entered, before any commas are removed.
            expected.Format("Girilen [ %s ] Değeri Doğru Değil.Düzeltip Tekrar Deneyiniz", c.in);
            EXPECT_EQ(expected, Shown()[0]);
        }
    }
}

TEST(DigitsAndLists, JoinAndFields) {
    CIntArray ids;
    EXPECT_EQ(CString(""), JoinIds(ids));
    ids.Add(1);
    ids.Add(22);
    ids.Add(-3);
    EXPECT_EQ(CString("1,22,-3"), JoinIds(ids));

    // Fields count from zero. An index outside the list and an empty field both give an empty
    // text, so a caller cannot tell them apart.
    struct Case {
        const char* text;
        int n;
        const char* field;
    } cases[] = {
        {"a,b,c", 0, "a"}, {"a,b,c", 2, "c"}, {"a,b,c", 3, ""}, {"a,b,c", -1, ""},
        {"a,,b", 1, ""},   {"a,,b", 2, "b"},  {"", 0, ""},      {"abc", 0, "abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.field), GetField(c.text, ',', c.n)) << c.text << " " << c.n;
}

TEST(DigitsAndLists, Splitting) {
    // Brackets make empty fields visible: [a][][b] has three elements, the middle one empty.
    auto joined = [](const CStringArray& a) {
        std::string s;
        for (INT_PTR i = 0; i < a.GetSize(); ++i) s += "[" + a[i].str() + "]";
        return s;
    };
    struct Case {
        const char* text;
        const char* stopAtEmpty;
        const char* allFields;
    } cases[] = {
        {"a,,b", "[a]", "[a][][b]"},
        {"a,b,", "[a][b]", "[a][b][]"},
        {",a", "", "[][a]"},
        {"", "", ""},
        {"x'y", "[x'y]", "[x'y]"},
    };
    // The two splitters differ at an empty field. SplitToArray stops there and drops the rest, so
    // ",a" gives nothing, while SplitBySeparatorChar keeps the empty field and goes on. Empty text
    // gives no elements in either.
    for (const Case& c : cases) {
        CStringArray a, b;
        SplitToArray(c.text, ',', a);
        SplitBySeparatorChar(c.text, ',', b);
        EXPECT_EQ(c.stopAtEmpty, joined(a)) << c.text;
        EXPECT_EQ(c.allFields, joined(b)) << c.text;
    }

    CIntArray n;
    n.Add(9);  // appends to what the list holds
    // After the existing 9 come 1, then 0 for the unreadable x, then -3. The empty field ends the
    // reading, so the 4 is never reached and the size is 4.
    SplitToIntArray("1|x|-3||4", '|', n);
    ASSERT_EQ(4, n.GetSize());
    EXPECT_EQ(9, n[0]);
    EXPECT_EQ(1, n[1]);
    EXPECT_EQ(0, n[2]);
    EXPECT_EQ(-3, n[3]);
}

TEST(DigitsAndLists, DropLastWords) {
    // Dropping as many words as there are leaves an empty text, and dropping none leaves the text
    // alone.
    struct Case {
        const char* text;
        int n;
        const char* out;
    } cases[] = {
        {"A B C", 1, "A B"}, {"A B C", 2, "A"}, {"A B C", 3, ""}, {"A B C", 0, "A B C"}, {"", 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.out), DropLastWords(c.text, c.n)) << c.text << " " << c.n;
}

TEST(TagReaders, TagText) {
    CString t = "x[a]1[/a]y[a]2[/a][a]3";
    EXPECT_EQ(CString("1"), GetTagText(t, "[a]", "[/a]"));
    EXPECT_EQ(CString(""), GetTagText("[a]1", "[a]", "[/a]"));
    EXPECT_EQ(CString(""), GetTagText("1[/a]", "[a]", "[/a]"));
    // Pairs count from one, so 0 finds nothing.
    EXPECT_EQ(CString("2"), GetTagTextN(t, "[a]", "[/a]", 2));
    EXPECT_EQ(CString(""), GetTagTextN(t, "[a]", "[/a]", 3));  // third pair is incomplete
    EXPECT_EQ(CString(""), GetTagTextN(t, "[a]", "[/a]", 0));
}

TEST(TagReaders, XmlElementText) {
    // Attributes on the opening tag are skipped. A self-closed, absent or unclosed element and an
    // empty element text all look the same to the caller: an empty string.
    struct Case {
        const char* xml;
        const char* text;
    } cases[] = {
        {"<r><DnsName>SRV</DnsName></r>", "SRV"},
        {"<r><DnsName a=\"1\">SRV</DnsName></r>", "SRV"},
        {"<r><DnsName xsi:nil=\"true\"/></r>", ""},
        {"<r><DnsName/></r>", ""},
        {"<r><Other>x</Other></r>", ""},
        {"<r><DnsName>SRV", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.text), GetXmlElementText(c.xml, "DnsName")) << c.xml;
}

TEST(TagReaders, WalkingRows) {
    const char* xml = "<t><Row><Id>1</Id></Row><Row><Id>2</Id></Row></t>";
    EXPECT_EQ(CString("2"), GetXmlElementTextN(xml, "Id", 2));
    EXPECT_EQ(CString(""), GetXmlElementTextN(xml, "Id", 3));
    EXPECT_EQ(CString(""), GetXmlElementTextN(xml, "Id", 0));

    CString rest = xml;
    std::string seen;
    // Reads the first row, then cuts it off, so the next row becomes the first. The limit of ten
    // passes keeps a cut that removes nothing from looping forever.
    for (int guard = 0; guard < 10; ++guard) {
        CString row = GetXmlElementTextN(rest, "Row", 1);
        if (row.IsEmpty()) break;
        seen += GetXmlElementText(row, "Id").str();
        CutAfterElement(rest, "Row");
    }
    EXPECT_EQ("12", seen);
    EXPECT_EQ(CString("</t>"), rest);
    // When no such element is left the whole text is emptied, so a loop that waits for an empty
    // text also ends.
    CutAfterElement(rest, "Row");
    EXPECT_EQ(CString(""), rest);

    CString take = xml;
    EXPECT_EQ(CString("<Id>1</Id>"), TakeXmlElement(take, "Row"));
    // Taking an element also removes what stood before it, here the opening <t>.
    EXPECT_EQ(CString("<Row><Id>2</Id></Row></t>"), take);
    CString incomplete = "<Row><Id>1</Id>";
    EXPECT_EQ(CString(""), TakeXmlElement(incomplete, "Row"));
    // An unclosed element leaves the text untouched, in contrast to CutAfterElement, which empties
    // it when it finds nothing.
    EXPECT_EQ(CString("<Row><Id>1</Id>"), incomplete);
}

TEST(TagReaders, DecodeHtmlEntities) {
    // The input is a CString because some cases are raw bytes rather than readable text.
    struct Case {
        CString in;
        const char* out;
    } cases[] = {
        {"&#304;&#351;&#305;&#287;&#252;&#231;&#246;", "İşığüçö"},
        {"&#220;&#199;&#350;&#214;&#286;&#221;&#254;&#253;", "ÜÇŞÖĞİşı"},
        {"a &lt;b&gt; &#38; &apos;c&apos;", "a <b> & 'c'"},
        {"&#38;lt;", "<"},
        {CString("\xC3\xBC\xC5\x9F\xC4\xB0\xC3\xBE\xC3\xBD"), "üşİşı"},
        {CString("x\xC3y"), "xİy"},
        {"&#196;&#177;", "ı"},
        {"plain", "plain"},
    };
    // Codes 221, 253 and 254 become İ, ı and ş, their places in the Turkish code page. Bytes that
    // form UTF-8 pairs are joined, even when they arrive as two entities: 196 and 177 give ı.
    // Decoded text can form a new entity, so &#38;lt; ends as a plain <.
    for (const Case& c : cases) {
        CString s = c.in;
        DecodeHtmlEntities(s);
        EXPECT_EQ(CString(c.out), s) << c.out;
    }
}

TEST(TagReaders, XmlEscapeKeepsTheLetterZ) {
    // Tab, carriage return and the characters 30, 31 and 127 disappear, while the line feed stays.
    CString s = CString("pizza <a>&b\t\r\n") + (char)30 + (char)31 + (char)127 + "\x88";
    XmlEscape(s);
    EXPECT_EQ(CString("pizza &lt;a&gt;&amp;b\n&circ;"), s);
}

TEST(Money, FormatMoney) {
    // Rounding can carry into a new group: 999.999 becomes 1.000,00. The sign survives when the
    // whole part is zero, as in -0,50.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1234.5, "1.234,50"}, {-123456, "-123.456,00"}, {0.5, "0,50"},  {0, "0,00"},
        {-0.5, "-0,50"},      {999.999, "1.000,00"},    {123, "123,00"}, {1234567.891, "1.234.567,89"},
    };
    for (const Case& c : cases) {
        CString out;
        FormatMoney(c.value, out);
        EXPECT_EQ(CString(c.text), out) << c.value;
    }
    EXPECT_EQ(CString("1.234,56"), FormatCurrencyText(COleCurrency(1234, 5600)));
    CString text;
    FormatMoneyText(COleCurrency(-1000000, 0), text);
    EXPECT_EQ(CString("-1.000.000,00"), text);
}

// An amount is shown to the kuruş from its own count of ten-thousandths, the
// half away from zero: 2,065 (which a double holds as 2,06499...) shows 2,07,
// so the figures of an invoice add up as shown.
TEST(Money, AmountsShowToTheKurusHalfAwayFromZero) {
    // Amounts are given as raw counts because a double could not hold the exact halves.
    struct Case {
        long long tenThousandths;
        const char* text;
        long long rounded;
    } cases[] = {
        {20650, "2,07", 20700},          {3150, "0,32", 3200},     {3149, "0,31", 3100},
        {-20650, "-2,07", -20700},       {-49, "0,00", 0},         {50, "0,01", 100},
        {12345649, "1.234,56", 12345600}, {9999950, "1.000,00", 10000000},
        {9223372036854775807LL, "922.337.203.685.477,58", 9223372036854775800LL},
        {-9223372036854775807LL - 1, "-922.337.203.685.477,58", -9223372036854775800LL},
    };
    // 20650 is 2,065 and rounds up to 20700; 3149 lies below the half and goes down to 3100. An
    // amount that rounds to zero loses its sign, as -49 shows. The last two rows are the limits of
    // the 64-bit count; the lowest is written as a subtraction because its digits do not fit a
    // signed literal.
    for (const Case& c : cases) {
        COleCurrency amount;
        amount.m_cur.int64 = c.tenThousandths;
        CString text;
        FormatMoneyText(amount, text);
        EXPECT_EQ(CString(c.text), text) << c.tenThousandths;
        EXPECT_EQ(c.rounded, RoundCurrencyToKurus(amount).m_cur.int64) << c.tenThousandths;
    }
    // the amount in words names the kuruş the figure shows: 2,07, not 2,06
    COleCurrency amount;
    amount.m_cur.int64 = 20650;
    EXPECT_EQ(CString("İki TL veYediKr"), AmountToTurkishWords(amount, FALSE));
}

TEST(Money, GroupThousands) {
    // Existing dots are ignored when grouping, so partly grouped text comes out right. The minus
    // is not counted as a digit: -123456 gives -123.456, not a dot after the sign.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"1234567", "1.234.567"}, {"1.234567", "1.234.567"}, {"-123456", "-123.456"},
        {"-1234", "-1.234"},      {"123", "123"},            {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.out), Applied(GroupThousands, c.in)) << c.in;
}

TEST(Money, CurrencyConversions) {
    COleCurrency c;
    DoubleToCurrency(1.23456, c);
    // Rounded to the nearest ten-thousandth: 1.23456 is 12345.6 of them, stored as 12346.
    EXPECT_EQ(12346, c.m_cur.int64);
    FloatToCurrency(2.5f, c);
    EXPECT_EQ(25000, c.m_cur.int64);
    EXPECT_EQ(-15000, DoubleToCurrencyValue(-1.5).m_cur.int64);
    // A double too large for the 64-bit count gives an invalid status instead of a wrapped number.
    EXPECT_EQ(COleCurrency::invalid, DoubleToCurrencyValue(1e300).GetStatus());
    EXPECT_DOUBLE_EQ(1234.56, CurrencyToDouble(COleCurrency(1234, 5600)));
    EXPECT_FLOAT_EQ(0.25f, CurrencyToFloat(COleCurrency(0, 2500)));
}

TEST(Money, AmountToTurkishWords) {
    // The flag chooses between TL with Kr and YTL with YKr.
    struct Case {
        double amount;
        BOOL newLira;
        const char* words;
    } cases[] = {
        {1000000, FALSE, "BirMilyon TL "},
        {1001, FALSE, "BinBir TL "},
        {125.30, TRUE, "YüzYirmiBeş YTL veOtuzYKr"},
        {0.50, FALSE, "veElliKr"},
        {0.05, TRUE, "veBeşYKr"},
        {1000125, FALSE, "BirMilyonYüzYirmiBeş TL "},
        {2000, FALSE, "İkiBin TL "},
        {111111, FALSE, "YüzOnBirBinYüzOnBir TL "},
        {987654321.99, FALSE, "DokuzYüzSeksanYediMilyonAltıYüzElliDörtBinÜçYüzYirmiBir TL veDoksanDokuzKr"},
        {5000000012, FALSE, "BeşMilyarOnİki TL "},
        {-1001, FALSE, "BinBir TL "},
        {0, FALSE, ""},
    };
    // One thousand is said without a leading one (1001 is BinBir), but a million keeps it. Without
    // kuruş the text ends in a space after the currency, without whole lira it starts at "ve",
    // zero gives an empty text and the sign is dropped.
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.words), AmountToTurkishWords(DoubleToCurrencyValue(c.amount), c.newLira)) << c.amount;
}

TEST(Money, ReadingAmountTexts) {
    // Without a comma the last two digits are kuruş, so 1250 is 12.50 and 12 is 0.12, but a single
    // digit is whole lira: 5 is 5.00. A second comma ends the number, and an apostrophe is
    // skipped, which makes 1'0 read as 10, that is 0.10.
    struct Case {
        const char* text;
        double amount;
    } cases[] = {
        {"1.234,56", 1234.56}, {"5", 5.00},     {"1250", 12.50}, {"12", 0.12},
        {"-12,50", -12.50},    {"1,2,3", 1.2},  {"", 0.0},       {"abc", 0.0},
        {"1'0", 0.10},         {"12 TL", 0.12}, {"-1250", -12.50}, {"-5", -5.00},
    };
    for (const Case& c : cases) {
        // A start value that no case expects shows that the result is written even for empty or
        // unreadable text, where the call still returns TRUE with 0.
        double v = -99;
        EXPECT_TRUE(ReadAmountFromText(c.text, v)) << c.text;
        EXPECT_DOUBLE_EQ(c.amount, v) << c.text;
    }
    // Only the first 49 characters are read.
    double v = 0;
    // The 49 ones use up the limit, so the 9, the comma and the 5 are not seen. With no comma
    // read, the last two ones become kuruş and 47 remain in front.
    ReadAmountFromText(CString('1', 49) + "9,5", v);
    EXPECT_DOUBLE_EQ(11111111111111111111111111111111111111111111111.11, v);

    COleCurrency cur(7, 0);
    EXPECT_TRUE(ReadCurrencyFromText("1.234,56", cur));
    EXPECT_EQ(12345600, cur.m_cur.int64);
    cur = COleCurrency(7, 0);
    // Forty nines exceed the currency range. The call fails and leaves the caller's amount of 7,
    // stored as 70000, unchanged.
    EXPECT_FALSE(ReadCurrencyFromText(CString('9', 40) + ",0", cur));
    EXPECT_EQ(70000, cur.m_cur.int64);
}

TEST(Dates, ParseDateText) {
    // Two failures are kept apart: a complete date that does not exist is invalid, while text
    // without three parts is null. A time after the date is ignored.
    struct Case {
        const char* text;
        COleDateTime::DateTimeStatus status;
        int y, m, d;
    } cases[] = {
        {"15.06.2020", COleDateTime::valid, 2020, 6, 15},
        {"5/1/2021", COleDateTime::valid, 2021, 1, 5},
        {"15.06.2020 10:30", COleDateTime::valid, 2020, 6, 15},
        {"31.02.2020", COleDateTime::invalid, 0, 0, 0},
        {"15.06", COleDateTime::null, 0, 0, 0},
        {"abc", COleDateTime::null, 0, 0, 0},
        {"", COleDateTime::null, 0, 0, 0},
    };
    for (const Case& c : cases) {
        COleDateTime dt = ParseDateText(c.text);
        EXPECT_EQ(c.status, dt.GetStatus()) << c.text;
        // The year, month and day of the other rows are placeholders and are not compared.
        if (c.status == COleDateTime::valid) {
            EXPECT_EQ(COleDateTime(c.y, c.m, c.d, 0, 0, 0), dt) << c.text;
        }
    }
}

TEST(Dates, DaysInMonth) {
    EXPECT_EQ(29, DaysInMonth(COleDateTime(2020, 2, 10, 13, 0, 0)));
    EXPECT_EQ(28, DaysInMonth(COleDateTime(2021, 2, 28, 0, 0, 0)));
    EXPECT_EQ(31, DaysInMonth(COleDateTime(2021, 12, 31, 23, 59, 59)));
    EXPECT_EQ(30, DaysInMonth(COleDateTime(2021, 4, 1, 0, 0, 0)));
}

TEST(Dates, AgeText) {
    // A fixed reference makes the ages repeatable. Units are cut, not rounded: 20 days are 2
    // weeks, 6.5 days are 0 weeks, and 364.9 days are still 12 months, not a year. The month text
    // ends in a space.
    COleDateTime ref(2021, 6, 15, 10, 0, 0);
    struct Case {
        double daysBefore;
        const char* text;
    } cases[] = {
        {20, "2 Haftalık"}, {400, "1 Yaşında"}, {45, "1 Aylık "}, {364.9, "12 Aylık "}, {6.5, "0 Haftalık"},
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.text), AgeText(ref - COleDateTimeSpan(c.daysBefore), ref)) << c.daysBefore;
}

TEST(Dates, WithoutAReferenceTheServerTimeIsUsed) {
    binder_fake::UseThisProgram();
    COleDateTime server(2021, 6, 15, 10, 0, 0);
    binder_fake::SetServerDates({server});
    COleDateTime got;
    GetServerDate(got);
    EXPECT_EQ(server, got);
    EXPECT_EQ(CString("2 Haftalık"), AgeText(server - COleDateTimeSpan(20.0)));
    // One call from GetServerDate and one from AgeText, which asks the server when no reference is
    // given.
    EXPECT_EQ(2, binder_fake::ServerDateCalls());
    binder_fake::Release();
}

TEST(Dates, AgeYearsMonthsDays) {
    // When the end day is smaller than the start day, a month is given up for 31 days in both such
    // rows: 1 - 31 + 31 = 1 and 9 - 10 + 31 = 30. An end before the start gives zeros, not
    // negative parts.
    struct Case {
        COleDateTime from, to;
        const char* text;
    } cases[] = {
        {COleDateTime(2015, 1, 31, 0, 0, 0), COleDateTime(2015, 3, 1, 0, 0, 0), "0 Yıl 1 Ay 1 Gün"},
        {COleDateTime(2000, 5, 10, 0, 0, 0), COleDateTime(2020, 5, 9, 0, 0, 0), "19 Yıl 11 Ay 30 Gün"},
        {COleDateTime(2000, 5, 10, 0, 0, 0), COleDateTime(2000, 5, 10, 0, 0, 0), "0 Yıl 0 Ay 0 Gün"},
        {COleDateTime(2000, 5, 10, 0, 0, 0), COleDateTime(2000, 5, 9, 0, 0, 0), "0 Yıl 0 Ay 0 Gün"},
        {COleDateTime(2000, 5, 10, 0, 0, 0), COleDateTime(1999, 12, 31, 0, 0, 0), "0 Yıl 0 Ay 0 Gün"},
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.text), AgeYearsMonthsDays(c.from, c.to)) << c.text;
}

TEST(NationalId, Checks) {
    // Traced for the first number: the odd places up to the ninth add up to 2 and the even ones to
    // 0, so 2 * 7 - 0 = 14 gives the tenth digit 4. The first ten digits add up to 6, the
    // eleventh. For 19090909018 the difference is 7 - 36 = -29, which must count as 1, although %
    // yields -9 in C++.
    struct Case {
        const char* text;
        BOOL valid;
    } cases[] = {
        {"10000000146", TRUE},
        {"49825979160", TRUE},
        {"19090909018", TRUE},    // tenth digit from a negative difference
        {"10000000147", FALSE},   // eleventh digit wrong
        {"10000000156", FALSE},   // tenth digit wrong
        {"00000000000", FALSE},   // leading zero; the sums alone would pass
        {"505", FALSE},           // short; the sums with missing digits as 0 would pass
        {"1x000000146", FALSE},   // a letter in place of a zero
        {"100000001460", FALSE},  // twelve digits
        {"", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.valid, IsValidNationalId(c.text)) << c.text;
}

class FileHelpers : public MessageBoxes {
protected:
    // The member m_temp is constructed before this runs, so the mapped C:\TEMP is created below
    // the temporary root and not in a real folder.
    void SetUp() override {
        MessageBoxes::SetUp();
        ASSERT_FALSE(m_temp.Path().empty());
        ASSERT_TRUE(mexor_paths::EnsureFolder(mexor_paths::Map("C:\\TEMP")));
    }
    mexor_test::TempRoot m_temp{"mexor-helpers"};
};

TEST_F(FileHelpers, BytesRoundTripThroughAFile) {
    // Zero bytes at the start and inside, plus bytes above 127, would be lost or altered if any
    // step treated the data as text.
    const BYTE bytes[] = {0, 1, 0xFF, 'z', 0, 0x88};
    COleVariant v = BytesToVariantValue(bytes, sizeof bytes);
    ASSERT_TRUE(v.IsBytes());
    ASSERT_TRUE(WriteVariantToFile(v, "C:\\TEMP\\img.bin"));
    EXPECT_TRUE(mexor_paths::FileExists((m_temp.Path() + "/c/TEMP/img.bin").c_str()));

    COleVariant back;
    ASSERT_TRUE(ReadFileToVariant(back, "C:\\TEMP\\img.bin"));
    BYTE* buf = nullptr;
    DWORD len = 0;
    // Allocates the buffer with new[] and passes it to the caller, who has to delete it.
    ASSERT_TRUE(VariantToByteArray(back, buf, len));
    ASSERT_EQ(sizeof bytes, len);
    EXPECT_EQ(0, memcmp(bytes, buf, len));
    delete[] buf;
    EXPECT_TRUE(Shown().empty());

    // An existing file is emptied before writing.
    ASSERT_TRUE(WriteVariantToFile(BytesToVariantValue(bytes, 2), "C:\\TEMP\\img.bin"));
    ASSERT_TRUE(ReadFileToVariant(back, "C:\\TEMP\\img.bin"));
    // Two bytes, not six: the tail of the earlier, longer content is gone.
    EXPECT_EQ(2u, back.arrayVal.size());
}

TEST_F(FileHelpers, Failures) {
    COleVariant v;
    EXPECT_FALSE(ReadFileToVariant(v, "C:\\TEMP\\missing.bin"));
    EXPECT_FALSE(ReadFileToVariant(v, "C:\\TEMP"));  // a folder cannot be read
    EXPECT_FALSE(WriteVariantToFile(BytesToVariantValue((const BYTE*)"a", 1), "C:\\NOFOLDER\\x.bin"));
    EXPECT_FALSE(WriteVariantToFile(COleVariant("text"), "C:\\TEMP\\x.bin"));
    std::vector<CString> expected = {"Dosya Erişim Hatası", "Dosya Erişim Hatası", "Dosya Oluşturulamadı"};
    // Four failing calls but three boxes: a variant that holds no bytes is refused silently,
    // before any file is created.
    EXPECT_EQ(expected, Shown());

    BYTE* buf = nullptr;
    DWORD len = 7;
    EXPECT_FALSE(VariantToByteArray(COleVariant(5), buf, len));
    // A refused variant allocates nothing, so there is nothing to delete here.
    EXPECT_EQ(nullptr, buf);
    EXPECT_FALSE(BytesToVariant(v, nullptr, 3));
    // A null pointer is accepted only with length 0, and the result is an empty byte array, not an
    // empty variant.
    EXPECT_TRUE(BytesToVariant(v, nullptr, 0));
    EXPECT_TRUE(v.IsBytes());
}
