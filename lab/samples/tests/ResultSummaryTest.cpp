// The result summary: its cut into the result columns at 255 and 510
// characters, a shorter summary emptying what a longer one left behind, and
// a value found by its key up to the next entry.
#include "lab/samples/ResultSummary.h"
#include <gtest/gtest.h>

namespace {
CString Repeat(char c, int n) { return CString(c, n); }
}  // namespace

TEST(ResultSummary, CutsAtTheColumnsLengthAndEmptiesThePiecesItDoesNotReach) {
    struct Case {
        int length;
        SummaryPieces pieces;
        int bulgu, bulgu2, bulgu3;
    };
    const Case cases[] = {
        {0, kSummaryTwoPieces, 0, 0, 0},       {255, kSummaryTwoPieces, 255, 0, 0},
        {256, kSummaryTwoPieces, 255, 1, 0},   {600, kSummaryTwoPieces, 255, 345, 0},
        {510, kSummaryThreePieces, 255, 255, 0}, {511, kSummaryThreePieces, 255, 255, 1},
        {254, kSummaryThreePieces, 254, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CString summary;
        for (int i = 0; i < c.length; ++i) summary += (char)('a' + i % 26);
        const CSummaryPieces p = CutSummary(summary, c.pieces);
        EXPECT_EQ(p.BULGU.GetLength(), c.bulgu);
        EXPECT_EQ(p.BULGU2.GetLength(), c.bulgu2);
        EXPECT_EQ(p.BULGU3.GetLength(), c.bulgu3);
        EXPECT_EQ(JoinSummary(p.BULGU, p.BULGU2, p.BULGU3), summary);
    }
}

TEST(ResultSummary, AValueRunsFromItsFirstKeyToTheNextEntry) {
    const CString blood = "#WBC:7.5#RBC:4.1#PLT:#MCHC:33#MCH:29";
    const CString variant = "#Hgb A2%:2.9:1.4:3.1:a:b:c#F%:0.4:0.9:1:x:y:z";
    struct Case {
        const CString* summary;
        const char* name;
        BOOL variantForm;
        BOOL found;
        const char* value;
    };
    const Case cases[] = {
        {&blood, "WBC", FALSE, TRUE, "7.5"},
        {&blood, "RBC", FALSE, TRUE, "4.1"},
        {&blood, "PLT", FALSE, TRUE, ""},       // a missing value is an empty entry
        {&blood, "MCH", FALSE, TRUE, "29"},     // not taken from "#MCHC:"
        {&blood, "HGB", FALSE, FALSE, ""},
        {&variant, "Hgb A2", TRUE, TRUE, "2.9:1.4:3.1:a:b:c"},
        {&variant, "F", TRUE, TRUE, "0.4:0.9:1:x:y:z"},
        {&variant, "F", FALSE, FALSE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString value = "old";
        EXPECT_EQ(FindSummaryValue(*c.summary, c.name, c.variantForm, value), c.found);
        EXPECT_STREQ(value, c.value);
    }
    // a summary cut over two pieces reads as one once joined
    const CString longer = "#A:" + Repeat('1', 250) + "#B:2500#C:9.1";
    const CSummaryPieces p = CutSummary(longer, kSummaryTwoPieces);
    CString value;
    ASSERT_TRUE(FindSummaryValue(JoinSummary(p.BULGU, p.BULGU2), "B", FALSE, value));
    EXPECT_STREQ(value, "2500");
}
