// The number edits as a user types into them on a dialog, and as screens
// fill and read them.
#include "EditFixture.h"
#include "data/GlobalHelpers.h"
#include "platform/system/Clipboard.h"
#include <cmath>

using namespace edit_fixture;
using mexor_test::TestHost;

namespace {
// One row of a typing table: the starting text and selection, the keys to press, then the text and
// caret expected. Positions count characters with dots and comma included, so the end of
// "4.567,80" is 8. Typed sets the text and selection afresh for each row, so no row leans on the
// one before it.
struct TypingCase {
    const char* start;
    int selStart, selEnd;
    const char* keys;
    const char* text;
    int caret;
};

// The key script with its control keys written out.
std::string Shown(const char* keys) {
    std::string out;
    // Backspace and Delete would be invisible in a failure message, so they get names; other
    // characters, the arrow signs "<" and ">" among them, pass through as they are.
    for (const char* p = keys; *p; ++p) out += *p == '\b' ? std::string("<BS>") : *p == '\x7f' ? std::string("<DEL>") : std::string(1, *p);
    return out;
}

::testing::AssertionResult Typed(CEdit& edit, const TypingCase& c) {
    // The order matters: the keys go to the focused window, and setting the text resets the
    // selection, so the selection must come after it.
    edit.SetFocus();
    edit.SetWindowText(c.start);
    edit.SetSel(c.selStart, c.selEnd);
    PressKeys(c.keys);
    CString text = TextOf(edit);
    int s = -1, e = -1;
    edit.GetSel(s, e);
    // Both ends of the selection must equal the caret, so a row also fails when the keys leave
    // something selected.
    if (text == c.text && s == c.caret && e == c.caret) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << c.start << "\" [" << c.selStart << "," << c.selEnd << "] keys \""
                                         << Shown(c.keys) << "\": \"" << text.GetString() << "\" caret " << s << "-" << e
                                         << ", expected \"" << c.text << "\" caret " << c.caret;
}

class NumberEditTest : public PaymentTest {};
}  // namespace

TEST_F(NumberEditTest, AttachedFieldsShowTheirZeroText) {
    EXPECT_EQ(TextOf(dlg.m_Tutar), "0,00");
    EXPECT_EQ(TextOf(dlg.m_Miktar), "0,000000");
    EXPECT_EQ(dlg.m_Tutar.GetCurrency(), COleCurrency(0, 0));
    EXPECT_EQ(dlg.m_Miktar.GetValue(), 0.0);
    // The decimals apply to the shown text at once, without a new SetValue.
    dlg.m_Miktar.SetDecimals(3);
    EXPECT_EQ(TextOf(dlg.m_Miktar), "0,000");
}

TEST_F(NumberEditTest, MoneyTypingAsOnACalculator) {
    // A digit in the integer part goes to its right end wherever the caret stood: "5" at position
    // 0 of "1.234,00" gives "12.345,00". Three Backspaces at the end of "4.567,80" zero the last
    // decimal (caret 7), zero the 8 (caret 6), then only step over the comma (caret 5). A leading
    // zero gives way to the typed digit and the sign stays, as "-0,50" becomes "-3,50", but
    // dropping the last digit of "-5,00" drops the sign too.
    const TypingCase cases[] = {
        // the integer part grows at its right end and is regrouped
        {"0,00", 0, 4, "4", "4,00", 1},
        {"0,00", 0, 4, "45", "45,00", 2},
        {"0,00", 0, 4, "456", "456,00", 3},
        {"0,00", 0, 4, "4567", "4.567,00", 5},
        {"0,00", 0, 4, "4567,8", "4.567,80", 7},
        {"0,00", 1, 1, "4567,8", "4.567,80", 7},
        {"999,00", 3, 3, "9", "9.999,00", 5},
        {"1.234,00", 0, 0, "5", "12.345,00", 6},
        {"12.345,00", 6, 6, "6", "123.456,00", 7},
        // a wholly selected text becomes the zero text first
        {"4.567,80", 0, 8, "5", "5,00", 1},
        {"4.567,80", 0, 8, "\b", "0,00", 1},
        {"4.567,80", 0, 8, "\x7f", "0,00", 1},
        // decimals are overwritten; at the end the last one is
        {"12,34", 3, 3, "9", "12,94", 4},
        {"12,34", 3, 3, "98", "12,98", 5},
        {"12,34", 3, 3, "987", "12,97", 5},
        // Backspace zeroes the decimal before the caret, or steps over the comma
        {"4.567,89", 8, 8, "\b", "4.567,80", 7},
        {"4.567,80", 8, 8, "\b\b", "4.567,00", 6},
        {"4.567,80", 8, 8, "\b\b\b", "4.567,00", 5},
        {"12,34", 3, 3, "\b", "12,34", 2},
        // in the integer part it drops the last digit
        {"4.567,80", 2, 2, "\b", "456,80", 3},
        {"1.000.000,00", 9, 9, "\b", "100.000,00", 7},
        {"7,50", 1, 1, "\b", "0,50", 1},
        {"0,50", 0, 0, "\b", "0,50", 1},
        // the comma jumps over only from just before it
        {"12,34", 2, 2, ",", "12,34", 3},
        {"12,34", 2, 2, ".", "12,34", 3},
        {"12,34", 4, 4, ",", "12,34", 4},
        {"1.234,00", 0, 0, ",", "1.234,00", 5},
        // nothing else gets in; Delete without the whole text selected does nothing
        {"12,34", 2, 2, "a-+ x", "12,34", 2},
        {"12,34", 3, 3, "\x7f", "12,34", 3},
        // arrow keys move the caret as in any edit
        {"12,34", 5, 5, "<<9", "12,94", 4},
        {"12,34", 0, 0, ">>>>,", "12,34", 4},
        // a minus sign from a setter
        {"-4.567,50", 6, 6, "1", "-45.671,50", 7},
        {"-0,50", 2, 2, "3", "-3,50", 2},
        {"-5,00", 2, 2, "\b", "0,00", 1},
        {"-12,00", 3, 3, "\b", "-1,00", 2},
    };
    // EXPECT lets the remaining rows run after a failure, and the row's own message tells which
    // one it was.
    for (const TypingCase& c : cases) EXPECT_TRUE(Typed(dlg.m_Tutar, c));
}

TEST_F(NumberEditTest, DecimalTypingKeepsItsDecimals) {
    // From caret 9 of "12,500000", six Backspaces zero the six decimals and leave the caret at 3,
    // just after the comma; a seventh moves it to 2 and changes no digit.
    const TypingCase six[] = {
        {"0,000000", 0, 8, "12,5", "12,500000", 4},
        {"12,500000", 9, 9, "\b\b\b\b\b\b\b", "12,000000", 2},
        {"12,500000", 9, 9, "\b\b\b\b\b\b", "12,000000", 3},
        {"1.234,567890", 12, 12, "1", "1.234,567891", 12},
    };
    for (const TypingCase& c : six) EXPECT_TRUE(Typed(dlg.m_Miktar, c));
    dlg.m_Miktar.SetDecimals(1);
    // With one decimal the first place is also the last. "1,9" at the start of "7,3" appends the 1
    // for "71,3", jumps the comma to caret 3, and overwrites the 3 for "71,9".
    const TypingCase one[] = {
        {"0,0", 0, 3, "7,3", "7,3", 3},
        {"7,3", 3, 3, "\b5", "7,5", 3},
        {"7,3", 0, 0, "1,9", "71,9", 4},
    };
    for (const TypingCase& c : one) EXPECT_TRUE(Typed(dlg.m_Miktar, c));
}

// A text that lost the comma shape (pasted or set by code) starts again from zero.
TEST_F(NumberEditTest, TypingIntoAMisshapenTextStartsFromZero) {
    // The old digits are not carried over: "3" typed after "1250" gives "3,00". The caret ends
    // before the comma, ready for the next integer digit.
    const TypingCase cases[] = {
        {"1250", 4, 4, "3", "3,00", 1},
        {"", 0, 0, "8", "8,00", 1},
        {"abc", 1, 1, "\b", "0,00", 1},
    };
    for (const TypingCase& c : cases) EXPECT_TRUE(Typed(dlg.m_Tutar, c));
}

TEST_F(NumberEditTest, ReadOnlyOrDisabledEditsTakeNoKeys) {
    // Three ways to lock the edit: read-only by TRUE, read-only by 2, and disabled. Each pass sets
    // the amount while the edit is still writable.
    for (int how = 0; how < 3; ++how) {
        dlg.m_Tutar.SetCurrency(COleCurrency(12, 3400));
        dlg.m_Tutar.SetFocus();
        dlg.m_Tutar.SetSel(5, 5);
        if (how == 0) dlg.m_Tutar.SetReadOnly(TRUE);
        if (how == 1) dlg.m_Tutar.SetReadOnly(2);  // read-only all the same, only not grey
        if (how < 2) {
            PressKeys("5\b,<<\x7f");
            // With everything selected, Delete or a digit would replace the whole amount in a
            // writable edit, so this is tried as well as the plain caret.
            dlg.m_Tutar.SetSel(0, -1);
            // The literal is split because a hex escape takes every hex digit that follows: in one
            // piece, the 7 would become part of the escape.
            PressKeys("\x7f" "7");
        } else {
            // a disabled window has no focus: its messages come from code
            dlg.m_Tutar.EnableWindow(FALSE);
            // SendMessage reaches the window without the focus, so the edit itself has to refuse
            // the key.
            dlg.m_Tutar.SendMessage(WM_CHAR, '5');
            dlg.m_Tutar.SetSel(0, -1);
            dlg.m_Tutar.SendMessage(WM_KEYDOWN, VK_DELETE);
            dlg.m_Tutar.SendMessage(WM_CHAR, '\b');
        }
        EXPECT_EQ(TextOf(dlg.m_Tutar), "12,34") << how;
        // Both locks are lifted whichever was used, so the next pass starts from a writable edit.
        dlg.m_Tutar.SetReadOnly(FALSE);
        dlg.m_Tutar.EnableWindow(TRUE);
    }
    // and typing works again once it is writable
    dlg.m_Tutar.SetFocus();
    dlg.m_Tutar.SetSel(0, -1);
    PressKeys("9");
    EXPECT_EQ(TextOf(dlg.m_Tutar), "9,00");
    // The same direct message does type into an enabled edit: the caret stands at 1 after the "9",
    // so the digit is appended to give "91,00".
    dlg.m_Tutar.SendMessage(WM_CHAR, '1');
    EXPECT_EQ(TextOf(dlg.m_Tutar), "91,00");
}

TEST_F(NumberEditTest, ReadOnlyArrowsDoNotMoveTheCaret) {
    dlg.m_Tutar.SetCurrency(COleCurrency(12, 3400));
    dlg.m_Tutar.SetFocus();
    dlg.m_Tutar.SetSel(5, 5);
    dlg.m_Tutar.SetReadOnly(TRUE);
    // In a writable edit these two keys would take the caret from 5 to 3.
    PressKeys("<<");
    int s = 0, e = 0;
    dlg.m_Tutar.GetSel(s, e);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(e, 5);
}

TEST_F(NumberEditTest, DecimalValueShownFromTheVariantTextAndCut) {
    // The last column differs from the value wherever digits were cut: 0.25 with one decimal shows
    // "0,2" and reads back as 0.2. With no decimals the comma still stays, as in "100,".
    struct Case {
        double value;
        int decimals;
        const char* text;
        double shown;  // what the text reads back as
    } cases[] = {
        {0.7, 1, "0,7", 0.7},  // fifteen digits: not 0.69999...
        {0.25, 1, "0,2", 0.2},  // cut, not rounded
        {2.675, 2, "2,67", 2.67},
        {1234567.1234567, 6, "1.234.567,123456", 1234567.123456},
        {3, 2, "3,00", 3},
        {0, 6, "0,000000", 0},
        {4567890.5, 2, "4.567.890,50", 4567890.5},
        {-4567.5, 2, "-4.567,50", -4567.5},
        {-456.5, 2, "-456,50", -456.5},
        {-0.5, 2, "-0,50", -0.5},
        {100, 0, "100,", 100},
    };
    for (const Case& c : cases) {
        // The decimals are set before the value, because SetValue cuts to the count in force.
        dlg.m_Miktar.SetDecimals(c.decimals);
        dlg.m_Miktar.SetValue(c.value);
        EXPECT_EQ(TextOf(dlg.m_Miktar), c.text) << c.value << " with " << c.decimals;
        EXPECT_DOUBLE_EQ(dlg.m_Miktar.GetValue(), c.shown) << c.text;
    }
}

TEST_F(NumberEditTest, DecimalTextsReadBack) {
    // Dots are skipped, the comma is the decimal point, and reading stops at the first character
    // that fits no number, so "7,25x9" gives 7.25. A text without a leading number gives 0.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"-12,500000", -12.5}, {"1.234,5", 1234.5}, {"12", 12}, {"-0,5", -0.5},
        {"abc", 0},            {"", 0},             {"7,25x9", 7.25}, {"1.000.000,000001", 1000000.000001},
    };
    for (const Case& c : cases) {
        dlg.m_Miktar.SetWindowText(c.text);
        EXPECT_DOUBLE_EQ(dlg.m_Miktar.GetValue(), c.value) << c.text;
    }
    dlg.m_Miktar.SetWindowText("12,34567");
    // A currency holds four decimals, its second argument counting ten-thousandths. The fifth
    // digit is rounded here, 12,34567 to 12,3457, while SetValue cuts.
    EXPECT_EQ(dlg.m_Miktar.GetCurrency(), COleCurrency(12, 3457));
}

TEST_F(NumberEditTest, DecimalSettersAndArithmeticShowTheirResult) {
    CEditFloat other;
    ASSERT_TRUE(other.SubclassDlgItem(IDC_NOT, &dlg));
    EXPECT_EQ(TextOf(other), "0,000000");
    dlg.m_Miktar.SetDecimals(2);
    dlg.m_Miktar.SetValue(10.5);
    other.SetValue(2.25);
    // These operators only return a result; both edits keep their values, which the += below
    // relies on: 10,50 + 2,25 = 12,75.
    EXPECT_DOUBLE_EQ(dlg.m_Miktar - other, 8.25);
    EXPECT_DOUBLE_EQ(dlg.m_Miktar + other, 12.75);
    EXPECT_DOUBLE_EQ(dlg.m_Miktar + 1.5, 12.0);
    EXPECT_DOUBLE_EQ(dlg.m_Miktar - 0.5, 10.0);
    dlg.m_Miktar += other;
    EXPECT_EQ(TextOf(dlg.m_Miktar), "12,75");
    dlg.m_Miktar += 1000.0;
    EXPECT_EQ(TextOf(dlg.m_Miktar), "1.012,75");
    dlg.m_Miktar -= 2000.0;
    EXPECT_EQ(TextOf(dlg.m_Miktar), "-987,25");
    other.SetValue(dlg.m_Miktar);
    // Only the value is taken over: the target keeps its own six decimals.
    EXPECT_EQ(TextOf(other), "-987,250000");
    dlg.m_Miktar.SetValue(COleCurrency(45, 6700));
    EXPECT_EQ(TextOf(dlg.m_Miktar), "45,67");
    // The control belongs to the dialog, so the local object lets go of it before being destroyed.
    other.UnsubclassWindow();
}

TEST_F(NumberEditTest, MoneyShownReadAndCompared) {
    struct Case {
        double amount;
        const char* text;
    } cases[] = {
        {4567890.5, "4.567.890,50"}, {-456.5, "-456,50"}, {0, "0,00"},
        {1234567.891, "1.234.567,89"}, {0.07, "0,07"},   {-4567.5, "-4.567,50"},
    };
    for (const Case& c : cases) {
        dlg.m_Tutar.SetValue(c.amount);
        EXPECT_EQ(TextOf(dlg.m_Tutar), c.text);
        COleCurrency shown;
        // The edit shows two decimals, so the expected amount is first rounded to hundredths:
        // 1234567.891 becomes 1234567.89.
        DoubleToCurrency(std::round(c.amount * 100) / 100, shown);
        EXPECT_EQ(dlg.m_Tutar.GetCurrency(), shown) << c.text;
        // The expected value is narrowed to float too, since large amounts such as 4567890.5 may
        // not fit a float exactly.
        EXPECT_FLOAT_EQ(dlg.m_Tutar.GetFloat(), (float)(std::round(c.amount * 100) / 100));
    }
    dlg.m_Tutar.SetWindowText("abc");
    EXPECT_EQ(dlg.m_Tutar.GetCurrency(), COleCurrency(0, 0));
    dlg.m_Tutar.SetWindowText("1.250");  // dots vanish: no decimals
    EXPECT_EQ(dlg.m_Tutar.GetCurrency(), COleCurrency(1250, 0));

    CEditPara other;
    ASSERT_TRUE(other.SubclassDlgItem(IDC_NOT, &dlg));
    EXPECT_EQ(TextOf(other), "0,00");
    dlg.m_Tutar.SetCurrency(COleCurrency(2, 5000));
    other.SetCurrency(COleCurrency(4, 0));
    EXPECT_TRUE(dlg.m_Tutar < other);
    EXPECT_TRUE(dlg.m_Tutar <= other);
    EXPECT_FALSE(dlg.m_Tutar > other);
    EXPECT_FALSE(dlg.m_Tutar >= other);
    EXPECT_FALSE(dlg.m_Tutar == other);
    EXPECT_TRUE(dlg.m_Tutar == COleCurrency(2, 5000));
    COleCurrency nullAmount(2, 5000);
    nullAmount.SetStatus(COleCurrency::null);
    EXPECT_FALSE(dlg.m_Tutar == nullAmount);  // same value, other status
    EXPECT_EQ(dlg.m_Tutar + other, COleCurrency(6, 5000));
    // A negative amount carries the sign in both parts: 2,50 - 4,00 is -1 unit and -5000
    // ten-thousandths.
    EXPECT_EQ(dlg.m_Tutar - other, COleCurrency(-1, -5000));
    EXPECT_EQ(dlg.m_Tutar * other, COleCurrency(10, 0));
    EXPECT_EQ(dlg.m_Tutar * COleCurrency(0, 5000), COleCurrency(1, 2500));
    // From here each step works on the result of the last, with the other edit staying at 4,00:
    // 2,50 * 4 = 10,00, then 1.010,00, 1.006,00, back to 1.010,00, and -990,00.
    dlg.m_Tutar *= other;
    EXPECT_EQ(TextOf(dlg.m_Tutar), "10,00");
    dlg.m_Tutar.AddCurrency(COleCurrency(1000, 0));
    EXPECT_EQ(TextOf(dlg.m_Tutar), "1.010,00");
    dlg.m_Tutar -= other;
    EXPECT_EQ(TextOf(dlg.m_Tutar), "1.006,00");
    dlg.m_Tutar += other;
    dlg.m_Tutar -= COleCurrency(2000, 0);
    EXPECT_EQ(TextOf(dlg.m_Tutar), "-990,00");
    other.SetValue(dlg.m_Tutar);
    EXPECT_EQ(TextOf(other), "-990,00");
    other.UnsubclassWindow();
}

TEST_F(NumberEditTest, ClickSelectsAllOnlyWhenAsked) {
    dlg.m_Tutar.SetCurrency(COleCurrency(1234, 0));
    dlg.m_Tutar.SetFocus();
    ClickOn(dlg.m_Tutar);
    int s = 0, e = 0;
    dlg.m_Tutar.GetSel(s, e);
    // Only the length is checked, because the caret's place depends on where the click lands.
    EXPECT_EQ(e - s, 0);
    dlg.m_Tutar.m_bSelectOnClick = 1;
    ClickOn(dlg.m_Tutar);
    dlg.m_Tutar.GetSel(s, e);
    EXPECT_EQ(s, 0);
    // "1.234,00" has eight characters, separators included.
    EXPECT_EQ(e, 8);
    // typing then replaces the whole amount
    PressKeys("5");
    EXPECT_EQ(TextOf(dlg.m_Tutar), "5,00");
}

// Ctrl+V is the edit's own: a pasted text is read by atof rules.
TEST_F(NumberEditTest, PastedTextsReadByAtofRules) {
    struct Case {
        const char* clip;
        COleCurrency amount;
    } cases[] = {{"abc", COleCurrency(0, 0)}, {"1.250,75", COleCurrency(1250, 7500)}, {"12abc", COleCurrency(12, 0)}};
    for (const Case& c : cases) {
        // ASSERT ends the test here, as a paste without the right clipboard text would prove
        // nothing.
        ASSERT_TRUE(mexor_clipboard::SetText(c.clip));
        dlg.m_Tutar.SetFocus();
        // The paste has to replace the previous row's text, not join it.
        dlg.m_Tutar.SetSel(0, -1);
        TestHost::SetKey(VK_CONTROL, true);
        TestHost::KeyPress('V');
        // Control is released again so that it does not stay held for later keys.
        TestHost::SetKey(VK_CONTROL, false);
        // The pasted text stays as it came, with no regrouping or added decimals; only GetCurrency
        // interprets it, so "12abc" is still shown while it reads as 12.
        EXPECT_EQ(TextOf(dlg.m_Tutar), c.clip);
        EXPECT_EQ(dlg.m_Tutar.GetCurrency(), c.amount) << c.clip;
    }
}
