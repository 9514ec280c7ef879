#include "platform/ado/Procedures.h"
#include "platform/base/AfxBase.h"
#include "platform/system/System.h"
#include "platform/system/Paths.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <string>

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

// Each library's dynamic symbols are the names of its definition file, each
// ordinal once, and nothing of the shared code beside them.
TEST(DeliverableLibraries, ExportExactlyTheNamesOfTheirDefinitionFiles) {
    struct Library {
        const char* file;
        const char* definition;
        size_t count;
    } libraries[] = {
        {"libVelkor.so", MEXOR_TESTS_DIR "/../Velkor.def", 25},
        {"libMexorDLL.so", MEXOR_TESTS_DIR "/../../registration/MexorDLL.def", 16},
        {"libZEZA.so", MEXOR_TESTS_DIR "/../../fieldwork/ZEZA.def", 5},
    };
    const std::regex line(R"(^\s+([A-Za-z_]\w*)\s+@(\d+)\s*$)");
    for (const Library& l : libraries) {
        SCOPED_TRACE(l.file);
        std::set<std::string> listed, ordinals;
        std::ifstream def(l.definition);
        ASSERT_TRUE(def.good());
        for (std::string text; std::getline(def, text);) {
            std::smatch m;
            if (!std::regex_match(text, m, line)) continue;
            listed.insert(m[1]);
            EXPECT_TRUE(ordinals.insert(m[2]).second) << "ordinal " << m[2] << " twice";
        }
        EXPECT_EQ(listed.size(), l.count);
        const std::string lib = std::string(mexor_paths::ProgramFolder()) + "/" + l.file;
        FILE* nm = popen(("nm -D --defined-only " + lib).c_str(), "r");
        ASSERT_NE(nm, nullptr);
        std::set<std::string> exported;
        char buf[4096];
        while (fgets(buf, sizeof buf, nm)) {
            std::string s(buf);
            const size_t last = s.find_last_of(' ');
            exported.insert(s.substr(last + 1, s.find_last_not_of("\r\n") - last));
        }
        EXPECT_EQ(pclose(nm), 0);
        EXPECT_EQ(exported, listed);
    }
}
