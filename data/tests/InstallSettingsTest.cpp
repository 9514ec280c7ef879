#include "platform/system/TempRoot.h"
#include "platform/system/System.h"
#include "data/InstallSettings.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

// The administrator is named exactly; an unset or empty setting names nobody.
TEST(InstallSettings, AdministratorIsTheExactNameOnly) {
    mexor_test::TempRoot root("mexor-install");
    ASSERT_FALSE(root.Path().empty());
    EXPECT_FALSE(CInstallSettings::IsAdminUser(""));
    EXPECT_FALSE(CInstallSettings::IsAdminUser("ADMIN"));

    ASSERT_TRUE(CInstallSettings::Set(CInstallSettings::kAdminUserName, ""));
    EXPECT_FALSE(CInstallSettings::IsAdminUser(""));

    ASSERT_TRUE(CInstallSettings::Set(CInstallSettings::kAdminUserName, "Şükrü"));
    ASSERT_TRUE(CInstallSettings::Set(CInstallSettings::kDirectorateName, "DORLAK HALK SAĞLIĞI MÜDÜRLÜĞÜ"));
    EXPECT_TRUE(CInstallSettings::IsAdminUser("Şükrü"));
    for (const char* other : {"şükrü", "ŞÜKRÜ", "Şükrü ", "Şükr", ""}) EXPECT_FALSE(CInstallSettings::IsAdminUser(other)) << other;
    EXPECT_STREQ(CInstallSettings::DirectorateName(), "DORLAK HALK SAĞLIĞI MÜDÜRLÜĞÜ");

    struct stat st;
    ASSERT_EQ(stat(CInstallSettings::File(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
