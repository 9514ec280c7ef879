#include "platform/ado/Procedures.h"
#include "platform/base/AfxBase.h"
#include "platform/system/System.h"
#include <gtest/gtest.h>

// Goes through the module loader as the other deliverables do.
TEST(VelkorLibrary, LoadsByItsWindowsNameAndCallsExportsByName) {
    HMODULE h = LoadLibrary(".\\Velkor.dll");
    ASSERT_NE(h, nullptr) << GetModuleLoadError().GetString();
    auto set = (void (*)(const char*, const char*))GetProcAddress(h, "SetGlobalValue");
    auto get = (void (*)(const char*, CString&))GetProcAddress(h, "GetGlobalValue");
    ASSERT_NE(set, nullptr);
    ASSERT_NE(get, nullptr);
    set("LIST_OZERINDEN_CIKTI_ALAMAZSIN", "H");
    set("LIST_OZERINDEN_CIKTI_ALAMAZSIN", "1");
    CString v;
    get("LIST_OZERINDEN_CIKTI_ALAMAZSIN", v);
    EXPECT_EQ(v, "1");
    // only the exports are visible
    EXPECT_EQ(GetProcAddress(h, "_ZN13CVelkorDllApp14SetGlobalValueEPKcS1_"), nullptr);
    EXPECT_EQ(GetProcAddress(h, "NoSuchExport"), nullptr);
}

TEST(VelkorLibrary, MissingLibraryFailsWithoutCrashing) {
    EXPECT_EQ(LoadLibrary(".\\Yok.dll"), nullptr);
    EXPECT_FALSE(GetModuleLoadError().IsEmpty());
}

// The database's own procedures come with every deliverable.
TEST(VelkorLibrary, BringsTheDatabasesProcedures) {
    ASSERT_NE(LoadLibrary(".\\Velkor.dll"), nullptr) << GetModuleLoadError().GetString();
    EXPECT_TRUE(mexor_sql::FindProcedure("dbo.GETSIRANO", nullptr));
}
