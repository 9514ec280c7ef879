// An invoice's totals on the amounts' own counts: the VAT cut on the count
// and shown to the kuruş, the withholding of the shown VAT to the kuruş with
// the half away from zero, the grand total that adds up as shown; and a
// withholding share read exactly from its DECIMAL.
#include "invoicing/InvoiceTotals.h"
#include "data/GlobalHelpers.h"
#include "platform/base/Variant.h"
#include <gtest/gtest.h>

namespace {
// Checks invoice arithmetic and the reading of a withholding share with two tables of cases.
// Amounts are set straight into the currency's 64-bit count, where 10000 is 1,00 and 100 is one
// kuruş, so no conversion from text or double can round an input before the code under test sees
// it. The first table goes through ComputeInvoiceTotals and is compared as formatted text and as
// counts; the second goes through ExactTenThousandths.
COleCurrency Amount(long long tenThousandths) {
    COleCurrency c(0, 0);
    c.m_cur.int64 = tenThousandths;
    return c;
}

// Rounding happens in steps, each on the amount already shown. For 100,10 at 10 percent the VAT is
// 10,01, half of it is 5,005 and becomes 5,01, and the grand total is 100,10 + 10,01 - 5,01 =
// 105,10.
TEST(InvoiceTotals, VatWithholdingAndGrandTotalAsShown) {
    struct Case {
        const char* name;
        long long net;
        int rate;
        long long share;  // -1: no withholding kind
        const char* vat;
        const char* withheld;
        const char* grand;
    } cases[] = {
        {"three lines, no VAT", 10 * 10000 + 20 * 10000 + 5000, 0, -1, "0,00", "0,00", "30,50"},
        {"a withholding kind without VAT counts nothing", 305000, 0, 5000, "0,00", "0,00", "30,50"},
        {"18 with half withheld", 1000000, 18, 5000, "18,00", "9,00", "109,00"},
        {"18 on 1,75: the VAT 0,315 shows 0,32, the total 2,07", 17500, 18, -1, "0,32", "0,00", "2,07"},
        {"the withholding of 10,01 at 0,5 is 5,01", 1001000, 10, 5000, "10,01", "5,01", "105,10"},
        {"a VAT cut on the count: 0,01 at 18 is 0,0018", 100, 18, -1, "0,00", "0,00", "0,01"},
        {"a share of four places", 1234500, 18, 3333, "22,22", "7,41", "138,26"},
        {"a credit", -17500, 18, 5000, "-0,32", "-0,16", "-1,91"},
        {"a large invoice", 123456789012300LL, 8, 2000, "987.654.312,10", "197.530.862,42",
         "13.135.802.350,91"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const COleCurrency share = Amount(c.share);
        // A share of -1 stands for no withholding and is passed as a null pointer; the amount
        // built from it is not used.
        const InvoiceTotals t = ComputeInvoiceTotals(Amount(c.net), c.rate, c.share < 0 ? nullptr : &share);
        EXPECT_EQ(FormatCurrencyText(t.vat), c.vat);
        EXPECT_EQ(FormatCurrencyText(t.withholding), c.withheld);
        EXPECT_EQ(FormatCurrencyText(t.grand), c.grand);
        // stored as shown, and adding up
        for (const COleCurrency& a : {t.net, t.vat, t.withholding, t.grand}) EXPECT_EQ(a.m_cur.int64 % 100, 0);
        // Compares the counts themselves, since the formatted texts could agree while a remainder
        // below the kuruş was left in a total.
        EXPECT_EQ(t.grand, t.net + t.vat - t.withholding);
    }
}

TEST(InvoiceTotals, TheWithheldShareIsReadExactly) {
    struct Case {
        const char* name;
        COleVariant value;
        bool read;
        long long tenThousandths;
    };
    // Builds mantissa / 10^scale with the sign held apart, so 25 at scale 2 with the negative flag
    // is -0,25. For the rounding cases, 333350 at scale 6 is 3333,5 ten-thousandths and gives
    // 3334, while 3333349 at scale 7 is 3333,349 and gives 3333.
    auto decimal = [](unsigned long long mantissa, int scale, bool negative) {
        COleVariant v;
        v.vt = VT_DECIMAL;
        v.decVal.Lo64 = mantissa;
        v.decVal.scale = (BYTE)scale;
        v.decVal.sign = negative ? DECIMAL_NEG : 0;
        return v;
    };
    const Case cases[] = {
        {"0,5 of four places", decimal(5000, 4, false), true, 5000},
        {"0,3333", decimal(3333, 4, false), true, 3333},
        {"0,5 of one place", decimal(5, 1, false), true, 5000},
        {"beyond four places, the half away from zero", decimal(333350, 6, false), true, 3334},
        {"beyond four places, below the half", decimal(3333349, 7, false), true, 3333},
        {"negative", decimal(25, 2, true), true, -2500},
        {"a double", COleVariant(0.25), true, 2500},
        {"an integer", COleVariant(1), true, 10000},
        {"NULL", COleVariant::Null(), false, 0},
        {"a text", COleVariant(CString("yarım")), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a value that no case expects, so an output left unwritten can't pass as a
        // successful read.
        COleCurrency out = Amount(-7);
        EXPECT_EQ(ExactTenThousandths(c.value, out), c.read);
        if (c.read) EXPECT_EQ(out.m_cur.int64, c.tenThousandths);
    }
}
}  // namespace
