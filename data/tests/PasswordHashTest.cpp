#include "data/PasswordHash.h"
#include <crypt.h>
#include <gtest/gtest.h>

namespace {
// A hash at the lowest cost, so that the cases below stay quick; the check
// reads the cost from the stored value.
CString CheapHash(const char* password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$y$", 1, nullptr, 0, setting, sizeof setting)) return CString();
    crypt_data data{};
    const char* hash = crypt_r(password, setting, &data);
    return hash ? CString(hash) : CString();
}
}  // namespace

TEST(PasswordHash, SaltedHashesMatchOnlyTheirPassword) {
    const CString made = CPasswordHash::Make("Gül'ün 7 Şifresi");
    ASSERT_TRUE(CPasswordHash::IsHash(made)) << made.GetString();
    EXPECT_EQ(made.Find("j9T$"), 3);  // the default cost
    EXPECT_NE(made, CPasswordHash::Make("Gül'ün 7 Şifresi"));  // a fresh salt each time
    EXPECT_EQ(CPasswordHash::Check("Gül'ün 7 Şifresi", made), CPasswordHash::kMatch);
    EXPECT_EQ(CPasswordHash::Check("Gül'ün 7 şifresi", made), CPasswordHash::kNoMatch);

    const CString longOne(std::string(200, 'ş').c_str());
    for (const CString& password : {CString(""), longOne}) {
        CString hash = CheapHash(password);
        ASSERT_TRUE(CPasswordHash::IsHash(hash));
        EXPECT_EQ(CPasswordHash::Check(password, hash), CPasswordHash::kMatch);
        EXPECT_EQ(CPasswordHash::Check(password + "x", hash), CPasswordHash::kNoMatch);
        EXPECT_EQ(CPasswordHash::Check(hash, hash), CPasswordHash::kNoMatch);  // the hash typed in
    }
}

TEST(PasswordHash, DamagedHashesNeverMatch) {
    const CString good = CheapHash("gizli");
    ASSERT_EQ(CPasswordHash::Check("gizli", good), CPasswordHash::kMatch);
    const CString damaged[] = {
        "$y$", "$y$j75$", good.Left(good.GetLength() - 5), good.Left(good.ReverseFind('$')),
        good.Left(good.GetLength() - 1) + (good.Right(1) == "a" ? "b" : "a"), "$y$*0", "$y$j75$$",
    };
    for (const CString& d : damaged)
        for (const char* typed : {"", "gizli", "*0"})
            EXPECT_EQ(CPasswordHash::Check(typed, d), CPasswordHash::kNoMatch) << d.GetString() << " / " << typed;
}

TEST(PasswordHash, ClearTextOfOlderDatabasesMatchesExactly) {
    struct Case {
        const char* typed;
        const char* stored;
        CPasswordHash::Result result;
    } cases[] = {
        {"", "", CPasswordHash::kMatchClearText},  // a NULL password reads as empty
        {"abc", "abc", CPasswordHash::kMatchClearText},
        {"ABC", "abc", CPasswordHash::kNoMatch},
        {"abc", "abc ", CPasswordHash::kNoMatch},
        {"ab", "abc", CPasswordHash::kNoMatch},
        {"O'Neil", "O'Neil", CPasswordHash::kMatchClearText},
        {"Işık", "ışık", CPasswordHash::kNoMatch},
        {"", "x", CPasswordHash::kNoMatch},
    };
    for (const Case& c : cases) EXPECT_EQ(CPasswordHash::Check(c.typed, c.stored), c.result) << c.typed << " / " << c.stored;
}
