// An EPL2 field's data cannot end the field: quotes and backslashes are
// escaped, line breaks and the port's placeholders defused, every other byte
// kept.
#include "controls/LabelText.h"
#include <gtest/gtest.h>

TEST(LabelText, Epl2FieldDataIsEscapedAndCannotEndTheField) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Ayşe Çağlar - TcNo:12345678901", "Ayşe Çağlar - TcNo:12345678901"},
        {"Ali \"Deli\" Veli", "Ali \\\"Deli\\\" Veli"},
        {"C:\\Yol", "C:\\\\Yol"},
        {"\\\"", "\\\\\\\""},
        {"Bir\r\nİki\nÜç\r", "BirİkiÜç"},
        {"AD\"\nP9,9\n", "AD\\\"P9,9"},  // no second print command gets through
        {"%_[]'<STX", "%_[]'<STX"},
        {"A<STX>B<CRLF>P1<b>", "A\x8B" "STX>B\x8B" "CRLF>P1<b>"},  // the port's writer expands no placeholder
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(Epl2FieldText(c.in), c.out) << c.in;
}
