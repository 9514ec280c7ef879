#include "platform/base/AfxBase.h"
#include "platform/system/System.h"
#include "platform/system/TempRoot.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {
class TempRoot : public ::testing::Test {
protected:
    void SetUp() override { root_ = temp_.Path(); ASSERT_FALSE(root_.empty()); }
    mexor_test::TempRoot temp_;
    std::string root_;
};
}  // namespace

TEST_F(TempRoot, WindowsPathsMapUnderTheRoot) {
    struct Case { const char* in; std::string out; } cases[] = {
        {"C:\\Windows\\Velkor.xml", root_ + "/c/Windows/Velkor.xml"},
        {"c:\\HASTANE\\MEXOR\\TEMP\\", root_ + "/c/HASTANE/MEXOR/TEMP/"},
        {".\\TEMP\\sceencapture.jpg", root_ + "/work/TEMP/sceencapture.jpg"},
        {"TEMP\\a.txt", root_ + "/work/TEMP/a.txt"},
        {"\\\\srv\\share\\x", root_ + "/unc/srv/share/x"},
        {"/etc/hosts", "/etc/hosts"},
        {"", ""},
        // "." and ".." are resolved before mapping; nothing may climb out of the root
        {"C:\\A\\..\\B\\.\\x.txt", root_ + "/c/B/x.txt"},
        {"C:\\..\\x", root_ + "/x"},
        {".\\TEMP\\..\\..\\data\\MEXOR.db", root_ + "/data/MEXOR.db"},
        {"C:\\..\\..\\etc\\passwd", ""},
        {".\\..\\..\\x", ""},
        {"\\\\h\\s\\..\\..\\..\\..\\etc", ""},
        {"C:..\\..\\..\\x", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(mexor_paths::Map(c.in).str(), c.out) << c.in;
}

TEST(PathsRoot, ARelativeRootIsRefused) {
    mexor_test::TempRoot temp;
    setenv("MEXOR_ROOT", "relative/root", 1);
    EXPECT_TRUE(mexor_paths::Root().IsEmpty());
    EXPECT_TRUE(mexor_paths::Map("C:\\Windows\\Velkor.xml").IsEmpty());
    EXPECT_FALSE(WritePrivateProfileString("S", "E", "v", "C:\\MEXOR\\mexor.ini"));
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST_F(TempRoot, ProfileRewriteKeepsModeAndLinks) {
    // a new profile is its owner's only: it may hold the database login
    ASSERT_TRUE(WritePrivateProfileString("S", "E", "1", "C:\\MEXOR\\new.ini"));
    struct stat st;
    ASSERT_EQ(stat(mexor_paths::Map("C:\\MEXOR\\new.ini"), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // a rewrite keeps the mode the file was given, and writes through a link
    std::string target = root_ + "/shared.ini";
    std::ofstream(target) << "[S]\nE=0\n";
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    std::string link = mexor_paths::Map("C:\\MEXOR\\linked.ini").str();
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(WritePrivateProfileString("S", "E", "2", "C:\\MEXOR\\linked.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(GetPrivateProfileString("S", "E", "", "C:\\MEXOR\\linked.ini"), "2");
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(TempRoot, ProfileValuesRoundTripWithTurkishText) {
    const char* file = "C:\\MEXOR\\mexor.ini";
    EXPECT_EQ(GetPrivateProfileString("USERGIRIS", "USER", "yok", file), "yok");
    EXPECT_TRUE(WritePrivateProfileString("USERGIRIS", "USER", "ŞÜKRÜ", file));
    EXPECT_TRUE(WritePrivateProfileString("USERGIRIS", "DNS", "MERKEZ", file));
    EXPECT_TRUE(WritePrivateProfileString("CSerialPort", "PORTTIP", "COM1", file));
    EXPECT_TRUE(WritePrivateProfileString("USERGIRIS", "USER", "AYŞE", file));
    EXPECT_EQ(GetPrivateProfileString("usergiris", "user", "", file), "AYŞE");
    EXPECT_EQ(GetPrivateProfileString("USERGIRIS", "DNS", "", file), "MERKEZ");
    EXPECT_EQ(GetPrivateProfileInt("CSerialPort", "RADYOLOJIETIKETI", 3, file), 3u);
    EXPECT_TRUE(WritePrivateProfileString("CSerialPort", "PORTTIP", nullptr, file));
    EXPECT_EQ(GetPrivateProfileString("CSerialPort", "PORTTIP", "", file), "");
    // the file on disk is UTF-8, readable by any editor
    std::ifstream in(mexor_paths::Map(file).GetString());
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find((const char*)u8"AYŞE"), std::string::npos);
}

TEST(ModuleLoader, LoadsOnlyFromTheProgramFolder) {
    EXPECT_EQ(MapModuleName(".\\Velkor.dll"), mexor_paths::ProgramFolder() + "/libVelkor.so");
    EXPECT_EQ(MapModuleName("MexorDLL.dll"), mexor_paths::ProgramFolder() + "/libMexorDLL.so");
    // a library planted in the current directory is never the one loaded
    char cwd[] = "/tmp/mexor-cwd-XXXXXX";
    ASSERT_NE(mkdtemp(cwd), nullptr);
    std::ofstream(std::string(cwd) + "/libPlanted.so") << "not a library";
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(cwd), 0);
    HMODULE h = LoadLibrary(".\\Planted.dll");
    ASSERT_EQ(chdir(old), 0);
    std::filesystem::remove_all(cwd);
    EXPECT_EQ(h, nullptr);
    EXPECT_NE(GetModuleLoadError().Find("libPlanted.so"), -1);
    EXPECT_NE(GetModuleLoadError().Find(mexor_paths::ProgramFolder()), -1);
    EXPECT_EQ(GetProcAddress(nullptr, "x"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
    // any folder but the program's is refused, with the name in the message
    for (const char* name : {"sub/x.dll", "sub\\x.dll", "..\\x.dll", ".\\..\\x.dll", "C:\\x.dll",
                             "/tmp/libx.so", ".\\..", ""}) {
        EXPECT_TRUE(MapModuleName(name).IsEmpty()) << name;
        EXPECT_EQ(LoadLibrary(name), nullptr) << name;
        EXPECT_NE(GetModuleLoadError().Find("only from the program's folder"), -1) << name;
    }
}

// A library already in the process is the one its name loads, wherever it
// was loaded from: never a second copy with globals of its own.
TEST(ModuleLoader, ALibraryAlreadyLoadedIsTheOneItsNameLoads) {
    EXPECT_EQ(LoadLibrary(".\\ModuleProbe.dll"), nullptr);  // not in the program folder
    void* loaded = dlopen(MEXOR_PROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(loaded, nullptr) << dlerror();
    HMODULE h = LoadLibrary(".\\ModuleProbe.dll");
    EXPECT_EQ((void*)h, loaded);
    EXPECT_EQ(LoadLibrary("ModuleProbe.dll"), h);
    auto probe = (int (*)())GetProcAddress(h, "ModuleProbe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe(), 7);
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_TRUE(FreeLibrary(h));
    dlclose(loaded);
}

TEST(MessageBoxSeam, AnswersFromTheQueueAndRecordsEveryText) {
    mexor_msgbox::SetScripted(true);
    mexor_msgbox::Clear();
    mexor_msgbox::QueueAnswer(IDYES);
    EXPECT_EQ(AfxMessageBox("Silmek İstediğinizden Emin misiniz", MB_YESNO), IDYES);
    EXPECT_EQ(AfxMessageBox("İkinci", MB_YESNO), IDNO);       // unanswered: the safe choice
    EXPECT_EQ(AfxMessageBox("Kaydedildi"), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "x", "Başlık", MB_OKCANCEL), IDCANCEL);
    auto shown = mexor_msgbox::Taken();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "Silmek İstediğinizden Emin misiniz");
    EXPECT_EQ(shown[3].caption, "Başlık");
    mexor_msgbox::Clear();
}

TEST(KeyState, TestsCanHoldKeys) {
    mexor_keys::SetForTest(VK_SHIFT, true);
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
    mexor_keys::SetProvider([](int vk) { return vk == VK_CONTROL; });
    EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
    mexor_keys::ClearForTest();
    mexor_keys::SetProvider(nullptr);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}
