#include "platform/base/AfxBase.h"
#include "platform/base/Collation.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

// Each text sorts strictly before the next, with and without case.
TEST(Collation, TurkishAlphabetDigitsAndSymbols) {
    const char* const order[] = {
        "",      " ",     "-",     "1",     "10",    "2",     "9",     "a",     "A",    "Ab",    "b",
        "c",     "C",     "Ca",    "ç",     "Ç",     "Çz",    "d",     "e",     "é",    "g",     "ğ",
        "Ğ",     "h",     "ı",     "I",     "ılık",  "Irmak", "i",     "İ",     "İki",  "ismail", "j",
        "o",     "On",    "ö",     "Ömer",  "p",     "q",     "s",     "Su",    "ş",    "Şu",    "t",
        "u",     "û",     "ü",     "Ürün",  "v",     "w",     "x",     "y",     "z",    "Zz",
    };
    const size_t n = sizeof(order) / sizeof(order[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
        CString a = order[i], b = order[i + 1];
        EXPECT_LT(a.Collate(b), 0) << i << ": " << cp1254::ToUtf8(a.str()) << " < " << cp1254::ToUtf8(b.str());
        EXPECT_GT(b.Collate(a), 0) << i;
    }
    // Without case, neighbours differing only in case are equal, the rest keep their order.
    for (size_t i = 0; i + 1 < n; ++i) {
        CString a = order[i], b = order[i + 1];
        bool caseOnly = cp1254::TurkishUpper((unsigned char)a.str()[0]) ==
                            cp1254::TurkishUpper((unsigned char)b.str()[0]) &&
                        a.GetLength() == 1 && b.GetLength() == 1;
        if (caseOnly) EXPECT_EQ(a.CollateNoCase(b), 0) << i;
        else EXPECT_LT(a.CollateNoCase(b), 0) << i << ": " << cp1254::ToUtf8(a.str());
    }
}

TEST(Collation, CaseFreeEqualityFollowsTheTurkishIRule) {
    struct Case {
        const char* a;
        const char* b;
        int noCase;  // sign of CollateNoCase
    } cases[] = {
        {"istanbul", "İSTANBUL", 0}, {"ırmak", "IRMAK", 0},   {"ismail", "ISMAIL", 1},
        {"ığdır", "IĞDIR", 0},       {"şişli", "ŞİŞLİ", 0},   {"çöğüş", "ÇÖĞÜŞ", 0},
        {"Ali", "ali ", -1},         {"ANKARA", "ankara", 0},
    };
    for (const Case& c : cases) {
        CString a = c.a;
        EXPECT_EQ(Sign(a.CollateNoCase(c.b)), c.noCase) << cp1254::ToUtf8(c.a);
        EXPECT_EQ(Sign(CString(c.b).CollateNoCase(c.a)), -c.noCase) << cp1254::ToUtf8(c.a);
        // with case only identical bytes are equal
        EXPECT_NE(a.Collate(c.b), 0) << cp1254::ToUtf8(c.a);
    }
    // Compare and CompareNoCase stay bytewise, as their callers expect.
    EXPECT_GT(CString("İki").Compare("On"), 0);
    EXPECT_LT(CString("İki").Collate("On"), 0);
    EXPECT_EQ(CString("I").CompareNoCase("i"), 0);
}

// Over every pair of bytes: equal without case exactly when the Turkish
// capitals agree, equal with case only for the same byte, and the order is
// antisymmetric and transitive, so sorting with it is sound.
TEST(Collation, EveryBytePairIsConsistent) {
    std::vector<std::string> all;
    for (int b = 1; b < 256; ++b) all.push_back(std::string(1, (char)b));
    for (const std::string& x : all)
        for (const std::string& y : all) {
            unsigned char a = (unsigned char)x[0], b = (unsigned char)y[0];
            int nc = cp1254::Collate(x.data(), 1, y.data(), 1, cp1254::kCollateIgnoreCase);
            int cs = cp1254::Collate(x.data(), 1, y.data(), 1, cp1254::kCollateCase);
            EXPECT_EQ(nc == 0, cp1254::TurkishUpper(a) == cp1254::TurkishUpper(b)) << (int)a << " " << (int)b;
            EXPECT_EQ(cs == 0, a == b) << (int)a << " " << (int)b;
            EXPECT_EQ(Sign(cs), -Sign(cp1254::Collate(y.data(), 1, x.data(), 1, cp1254::kCollateCase)));
            if (nc != 0) {
                EXPECT_EQ(Sign(cs), Sign(nc)) << (int)a << " " << (int)b;  // case decides last
            }
        }
    std::vector<std::string> sorted = all;
    std::sort(sorted.begin(), sorted.end(), [](const std::string& x, const std::string& y) {
        return cp1254::Collate(x.data(), 1, y.data(), 1, cp1254::kCollateCase) < 0;
    });
    for (size_t i = 0; i + 1 < sorted.size(); ++i)
        for (size_t j = i + 1; j < sorted.size(); ++j)
            ASSERT_LT(cp1254::Collate(sorted[i].data(), 1, sorted[j].data(), 1, cp1254::kCollateCase), 0);
}

TEST(Collation, TrailingBlanksCountOnlyWhenAsked) {
    const unsigned trim = cp1254::kCollateIgnoreCase | cp1254::kCollateIgnoreTrailingBlanks;
    EXPECT_EQ(cp1254::Collate("Ali  ", 5, "ALİ", 3, trim), 0);
    EXPECT_LT(cp1254::Collate("Ali", 3, "Ali ", 4, cp1254::kCollateIgnoreCase), 0);
    EXPECT_LT(cp1254::Collate(" Ali", 4, "Ali", 3, trim), 0);  // leading blanks still count
    EXPECT_LT(cp1254::Collate("Ali ", 4, "Alim", 4, trim), 0);
}
