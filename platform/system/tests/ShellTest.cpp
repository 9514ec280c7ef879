// The desktop folder as the user's desktop names it, and the opener's seam.
#include "platform/base/CodePage.h"
#include "platform/system/Shell.h"
#include "platform/system/TempRoot.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
// HOME, XDG_CONFIG_HOME and XDG_DESKTOP_DIR set for one test, put back after.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(home_.Path().empty());
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR"}) {
            const char* v = getenv(name);
            saved_.push_back({name, v ? v : "", v != nullptr});
        }
        setenv("HOME", home_.Path().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DESKTOP_DIR");
    }
    void TearDown() override {
        for (const auto& s : saved_) {
            if (s.had) setenv(s.name, s.value.c_str(), 1);
            else unsetenv(s.name);
        }
    }
    void WriteUserDirs(const std::string& folder, const std::string& line) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/user-dirs.dirs") << "# written by xdg-user-dirs-update\n" << line << "\n";
    }
    struct Saved {
        const char* name;
        std::string value;
        bool had;
    };
    std::vector<Saved> saved_;
    mexor_test::TempRoot home_{"mexor-home"};
};
}  // namespace

TEST_F(DesktopTest, TheDesktopIsTheUsersNamedFolderMadeWhenMissing) {
    const std::string home = home_.Path();
    struct {
        const char* what;
        std::function<void()> set;
        std::string expected;  // UTF-8
    } cases[] = {
        {"no setting", [] {}, home + "/Desktop"},
        {"user-dirs.dirs", [&] { WriteUserDirs(home + "/.config", "XDG_DESKTOP_DIR=\"$HOME/Masaüstü\""); },
         home + "/Masaüstü"},
        {"its own config folder", [&] {
             setenv("XDG_CONFIG_HOME", (home + "/ayar").c_str(), 1);
             WriteUserDirs(home + "/ayar", "XDG_DESKTOP_DIR=\"" + home + "/Belgeler/Masa\"");
         },
         home + "/Belgeler/Masa"},
        {"the environment", [&] { setenv("XDG_DESKTOP_DIR", (home + "/ortam").c_str(), 1); }, home + "/ortam"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_EQ(mexor_shell::DesktopFolder(), CString(cp1254::FromUtf8(c.expected).c_str()));
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
    setenv("XDG_DESKTOP_DIR", "/proc/self/yok", 1);
    EXPECT_EQ(mexor_shell::DesktopFolder(), "") << "a folder that cannot be made";
}

TEST(Shell, TestsTakeTheOpenersCallInsteadOfAProgram) {
    std::vector<CString> opened;
    mexor_shell::SetOpenerForTest([&](const CString& path) {
        opened.push_back(path);
        return TRUE;
    });
    EXPECT_TRUE(mexor_shell::OpenDocument("/tmp/Hasta Listesi.CSV"));
    EXPECT_FALSE(mexor_shell::OpenDocument(""));
    mexor_shell::SetOpenerForTest(nullptr);
    EXPECT_EQ(opened, std::vector<CString>{"/tmp/Hasta Listesi.CSV"});
}
