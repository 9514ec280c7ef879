#include "data/UtfConvert.h"
#include <gtest/gtest.h>

namespace {
std::string Hex(const CString& s) {
    std::string out;
    char buf[4];
    for (int i = 0; i < s.GetLength(); ++i) {
        snprintf(buf, sizeof buf, "%02X", (unsigned char)s[i]);
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}
}  // namespace

TEST(UtfConvert, TableOrderAndSize) {
    CUtfConvert conv;
    ASSERT_EQ(127, conv.m_Utf8List.GetSize());
    ASSERT_EQ(127, conv.m_CodePageList.GetSize());
    // Typographic characters first, then the remaining positions from 0x81 up.
    EXPECT_EQ("80", Hex(conv.m_CodePageList[0]));
    EXPECT_EQ("E2 82 AC", Hex(conv.m_Utf8List[0]));
    EXPECT_EQ("9B", Hex(conv.m_CodePageList[16]));
    EXPECT_EQ("81", Hex(conv.m_CodePageList[17]));
    EXPECT_EQ("C2 81", Hex(conv.m_Utf8List[17]));
    EXPECT_EQ("83", Hex(conv.m_CodePageList[18]));
    EXPECT_EQ("FE", Hex(conv.m_CodePageList[126]));
    for (INT_PTR i = 0; i < conv.m_CodePageList.GetSize(); ++i)
        EXPECT_NE("FF", Hex(conv.m_CodePageList[i]));
}

TEST(UtfConvert, TurkishLettersBothWays) {
    CString cp = "İŞ ğ";
    ASSERT_EQ("DD DE 20 F0", Hex(cp));  // one byte per letter at run time
    CUtfConvert conv;
    CString utf8 = conv.Convert(cp);
    EXPECT_EQ("C4 B0 C5 9E 20 C4 9F", Hex(utf8));
    EXPECT_EQ(cp, conv.ConvertBack(utf8));
}

TEST(UtfConvert, EveryTableByteRoundTripsAndMatchesThePlatform) {
    CUtfConvert conv;
    CString all;
    for (int b = 0x80; b <= 0xFE; ++b) all += (char)b;
    CString utf8 = conv.Convert(all);
    EXPECT_EQ(cp1254::ToUtf8(all.str()), utf8.str());
    EXPECT_EQ(all, conv.ConvertBack(utf8));
}

TEST(UtfConvert, TextOutsideTheTablePassesUnchanged) {
    CUtfConvert conv;
    struct Case {
        const char* name;
        CString text;
    } cases[] = {
        {"ascii", "SELECT 'x' <a/> 123"},
        {"empty", ""},
        {"byte FF", CString("a\xFF" "b")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, conv.Convert(c.text)) << c.name;
        EXPECT_EQ(c.text, conv.ConvertBack(c.text)) << c.name;
    }
    // The UTF-8 form of y-diaeresis is not in the table.
    EXPECT_EQ("C3 BF", Hex(conv.ConvertBack(CString("\xC3\xBF"))));
}

TEST(UtfConvert, ConvertToUtf8UpperCasesTurkishFirst) {
    CString text = "işçi";
    ConvertToUtf8(text, TRUE);
    EXPECT_EQ("C4 B0 C5 9E C3 87 C4 B0", Hex(text));
    CString plain = "işçi";
    ConvertToUtf8(plain, FALSE);
    EXPECT_EQ("69 C5 9F C3 A7 69", Hex(plain));
}
