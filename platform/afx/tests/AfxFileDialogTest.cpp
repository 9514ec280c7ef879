// The file choice as a user works it: where it opens for the name given, the
// folders and files it lists, a folder entered, a pattern, the checks of a
// missing folder or file, and the full path it gives.
#include "platform/afx/FileDialog.h"
#include "platform/afx/TestHost.h"
#include "platform/system/TempRoot.h"
#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using mexor_test::TestHost;

namespace {
std::vector<CString> ListTexts(CDialog& d) {
    std::vector<CString> out;
    auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_FD_LIST));
    for (int i = 0; i < list->GetCount(); ++i) {
        CString t;
        list->GetText(i, t);
        out.push_back(t);
    }
    return out;
}

class FileChoice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root.Path().empty());
        folder = root.Path() + "/loglar";
        std::filesystem::create_directories(folder + "/eski");
        // a Turkish name on disk is UTF-8: "cihaz_ç.log"
        for (const char* f : {"cihaz.log", "cihaz.txt", "cihaz_\xc3\xa7.log"}) std::ofstream(folder + "/" + f) << "x";
        std::filesystem::create_directories(root.Path() + "/c/LOG");
        std::ofstream(root.Path() + "/c/LOG/cihaz1.txt") << "x";
    }
    // The dialog for the name, worked by the handler; its result.
    INT_PTR Run(const CString& name, DWORD flags, std::function<void(CDialog&)> work, CString* path = nullptr) {
        TestHost host;
        host.OnModal(IDD_FILE_DIALOG, [&](CDialog& d) { work(d); });
        CFileDialog dlg(TRUE, nullptr, name, flags);
        const INT_PTR result = dlg.DoModal();
        boxes = host.BoxTexts();
        if (path) *path = dlg.GetPathName();
        return result;
    }
    mexor_test::TempRoot root{"mexor-filedialog"};
    std::string folder;
    std::vector<CString> boxes;
};

// An existing file's path opens its folder with its name; folders come first
// in brackets, files in name order; OK gives the full path.
TEST_F(FileChoice, AFileGivenOpensItsFolderAndOkGivesTheFullPath) {
    std::vector<CString> shown;
    CString name, folderShown, path;
    bool readOnlyShown = true;
    const CString given = CString(folder.c_str()) + "/cihaz.txt";
    EXPECT_EQ(Run(given, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                  [&](CDialog& d) {
                      shown = ListTexts(d);
                      d.GetDlgItemText(IDC_FD_NAME, name);
                      d.GetDlgItemText(IDC_FD_FOLDER, folderShown);
                      readOnlyShown = d.GetDlgItem(IDC_FD_READONLY)->IsWindowVisible() != FALSE;
                      TestHost::Press(d, IDOK);
                  },
                  &path),
              IDOK);
    EXPECT_EQ(shown, (std::vector<CString>{"[..]", "[eski]", "cihaz.log", "cihaz.txt", "cihaz_ç.log"}));
    EXPECT_STREQ(name, "cihaz.txt");
    EXPECT_STREQ(folderShown, folder.c_str());
    EXPECT_FALSE(readOnlyShown);
    EXPECT_STREQ(path, given);
    EXPECT_TRUE(boxes.empty());
}

// A pattern lists only its files; a folder typed is entered; a file picked
// from the list and a Turkish name come back as the user reads them; a
// Windows path opens its folder under the root.
TEST_F(FileChoice, PatternsFoldersAndPickedFiles) {
    std::vector<CString> filtered, inside;
    CString path;
    EXPECT_EQ(Run(CString(folder.c_str()) + "/*.log", OFN_HIDEREADONLY,
                  [&](CDialog& d) {
                      filtered = ListTexts(d);
                      TestHost::SetText(d, IDC_FD_NAME, "eski");
                      TestHost::Press(d, IDOK);
                      inside = ListTexts(d);
                      TestHost::SetText(d, IDC_FD_NAME, "..");
                      TestHost::Press(d, IDOK);
                      TestHost::SetText(d, IDC_FD_NAME, "*.*");
                      TestHost::Press(d, IDOK);
                      TestHost::Choose(d, IDC_FD_LIST, 4);
                      TestHost::Press(d, IDOK);
                  },
                  &path),
              IDOK);
    EXPECT_EQ(filtered, (std::vector<CString>{"[..]", "[eski]", "cihaz.log", "cihaz_ç.log"}));
    EXPECT_EQ(inside, std::vector<CString>{"[..]"});
    EXPECT_STREQ(path, CString(folder.c_str()) + "/cihaz_ç.log");

    std::vector<CString> mapped;
    EXPECT_EQ(Run("C:\\LOG\\yeni.txt", OFN_HIDEREADONLY,
                  [&](CDialog& d) {
                      mapped = ListTexts(d);
                      TestHost::Press(d, IDOK);
                  },
                  &path),
              IDOK);
    EXPECT_EQ(mapped, (std::vector<CString>{"[..]", "cihaz1.txt"}));
    EXPECT_STREQ(path, CString(root.Path().c_str()) + "/c/LOG/yeni.txt");
}

// A missing folder (and, where asked, a missing file) is refused with a
// message and the dialog stays; Cancel chooses nothing.
TEST_F(FileChoice, MissingFoldersAndFilesAreRefused) {
    struct Case {
        DWORD flags;
        const char* name;
        std::vector<CString> boxes;
    } cases[] = {
        {OFN_PATHMUSTEXIST, "yok/cihaz.log", {"Klasör bulunamadı. Yolu denetleyip tekrar deneyiniz."}},
        {OFN_FILEMUSTEXIST, "yeni.log", {"Dosya bulunamadı. Dosya adını denetleyip tekrar deneyiniz."}},
        {OFN_PATHMUSTEXIST, "yeni.log", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString path;
        bool readOnlyShown = false;
        const INT_PTR result = Run(CString(folder.c_str()) + "/cihaz.log", c.flags,
                                   [&](CDialog& d) {
                                       readOnlyShown = d.GetDlgItem(IDC_FD_READONLY)->IsWindowVisible() != FALSE;
                                       TestHost::SetText(d, IDC_FD_NAME, c.name);
                                       TestHost::Press(d, IDOK);
                                       if (!c.boxes.empty()) TestHost::Press(d, IDCANCEL);
                                   },
                                   &path);
        EXPECT_TRUE(readOnlyShown);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(result, c.boxes.empty() ? IDOK : IDCANCEL);
        EXPECT_STREQ(path, c.boxes.empty() ? CString(folder.c_str()) + "/yeni.log" : CString());
    }
}
}  // namespace
