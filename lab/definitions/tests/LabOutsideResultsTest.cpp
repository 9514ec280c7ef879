// The result files of outside laboratories: a file chosen, stored whole with
// its date and description, written back byte for byte under its own
// extension in the temporary folder, owner-only, and opened; a stored
// extension that could leave the folder or name a program becomes "bin".
#include "LabSite.h"
#include "lab/definitions/LabDisLabSonuclari.h"
#include "platform/afx/FileDialog.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace lab_site;

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OutsideResults : public LabSite {
protected:
    void SetUp() override {
        LabSite::SetUp();
        if (HasFatalFailure()) return;
        mexor_clock::SetClock(COleDateTime(2024, 6, 14, 10, 0, 0));
        form = AddFile(1012, COleDateTime(2024, 6, 14, 9, 0, 0), "P", "A");
        folder = std::string(mexor_paths::Map(".\\gelen").GetString());
        std::filesystem::create_directories(folder);
        // 5 MB with NUL bytes all through it
        report.resize(5 * 1024 * 1024);
        for (size_t i = 0; i < report.size(); ++i) report[i] = (char)((i * 131) % 251);
        std::ofstream(folder + "/rapor.docx", std::ios::binary) << report;
        std::ofstream(folder + "/hemogram.pdf", std::ios::binary) << std::string("%PDF\0\x01x", 7);
        mexor_shell::SetOpenerForTest([this](const CString& path) {
            opened.push_back(path);
            return TRUE;
        });
    }
    void TearDown() override {
        mexor_shell::SetOpenerForTest(nullptr);
        LabSite::TearDown();
    }
    void Open(std::function<void(CLabDisLabSonuclari&)> work) {
        host.OnModal<CLabDisLabSonuclari>([&](CLabDisLabSonuclari& d) {
            work(d);
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        CLabDisLabSonuclari dlg;
        dlg.m_nFormId = form;
        dlg.DoModal();
    }
    // "..." answered with the file of that name.
    void ChooseFile(CLabDisLabSonuclari& d, const std::string& name) {
        host.OnModal<CFileDialog>([name, this](CFileDialog& f) {
            readOnlyShown = f.GetDlgItem(IDC_FD_READONLY)->IsWindowVisible() != FALSE;
            TestHost::SetText(f, IDC_FD_NAME, (folder + "/" + name).c_str());
            TestHost::Press(f, IDOK);
        });
        TestHost::Press(d, IDC_LDL_DOSYA_SEC);
    }
    std::string Temp(int id, const char* extension) {
        CString name;
        name.Format(".\\TEMP\\TEMP_%d.%s", id, extension);
        return std::string(mexor_paths::Map(name).GetString());
    }
    TestHost host;
    int form = 0;
    std::string folder, report;
    std::vector<CString> opened;
    bool readOnlyShown = true;
};
}  // namespace

// A description and a file are needed; two files make two rows, shown as two
// files named by their rows, each byte for byte, readable by the owner only;
// the list and the button show alike; deleting asks.
TEST_F(OutsideResults, FilesGoInWholeAndComeBackUnderTheirNames) {
    Strings listed, afterDelete;
    CString chosen;
    int first = 0, second = 0;
    Open([&](CLabDisLabSonuclari& d) {
        TestHost::Press(d, IDOK);
        TestHost::SetText(d, IDC_LDL_ACIKLAMA, "Merkez lab raporu");
        TestHost::Press(d, IDOK);
        ChooseFile(d, "rapor.docx");
        d.GetDlgItemText(IDC_LDL_DOSYA, chosen);
        TestHost::Press(d, IDOK);
        TestHost::SetText(d, IDC_LDL_ACIKLAMA, "Hemogram");
        ChooseFile(d, "hemogram.pdf");
        TestHost::Press(d, IDOK);
        listed = Texts(d, IDC_LDL_LISTE, "ACIKLAMA");
        d.m_List.GetItemValue(0, CString("ID"), first);
        d.m_List.GetItemValue(1, CString("ID"), second);
        if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(d, CString(dir) + "/outside-results.png");
        // no row, then a double click on the first and the button on the second
        d.m_List.SetItemState(-1, 0, LVIS_SELECTED);
        TestHost::Press(d, IDC_LDL_GOSTER);
        TestHost::DoubleClick(d.m_List, CellPoint(d.m_List, 0, 2));
        TestHost::Pump();
        d.m_List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        TestHost::Press(d, IDC_LDL_GOSTER);
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LDL_SIL);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LDL_SIL);
        afterDelete = Texts(d, IDC_LDL_LISTE, "ACIKLAMA");
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"Açıklama Giriniz", "Dosya Giriniz", "Satır Seçiniz",
                                        "Silmek İstediğinizden Emin misiniz", "Silmek İstediğinizden Emin misiniz"}));
    EXPECT_FALSE(readOnlyShown);
    EXPECT_EQ(std::string(chosen.GetString()), folder + "/rapor.docx");
    EXPECT_EQ(listed, (Strings{"Merkez lab raporu", "Hemogram"}));
    EXPECT_EQ(afterDelete, Strings{"Merkez lab raporu"});
    EXPECT_EQ(Values("SELECT DOSYA_UZANTISI + '|' + CONVERT(VARCHAR(20), TARIH, 120) + '|' + "
                     "CONVERT(VARCHAR(10), FORM_ID) FROM LAB_DIS_LAB_SONUCLARI"),
              Strings{"docx|2024-06-14 00:00:00|" + SqlInt(form)});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(std::string(opened[0].GetString()), Temp(first, "docx"));
    EXPECT_EQ(std::string(opened[1].GetString()), Temp(second, "pdf"));
    EXPECT_TRUE(ReadAll(Temp(first, "docx")) == report) << "byte for byte";
    EXPECT_EQ(ReadAll(Temp(second, "pdf")), std::string("%PDF\0\x01x", 7));
    struct stat st{};
    ASSERT_EQ(stat(Temp(first, "docx").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A stored extension that climbs out of the folder, or names a command, is
// written as "bin" inside the temporary folder; the extension of a chosen
// path is the text after its name's last point.
TEST_F(OutsideResults, AStoredExtensionNeverLeavesTheFolder) {
    int id = 0;
    Open([&](CLabDisLabSonuclari& d) {
        TestHost::SetText(d, IDC_LDL_ACIKLAMA, "x");
        ChooseFile(d, "hemogram.pdf");
        TestHost::Press(d, IDOK);
        d.m_List.GetItemValue(0, CString("ID"), id);
    });
    for (const char* stored : {"/../x", "sh;rm", "", "..", "a b"}) {
        SCOPED_TRACE(stored);
        opened.clear();
        Run("UPDATE LAB_DIS_LAB_SONUCLARI SET DOSYA_UZANTISI = " + SqlText(stored));
        Open([&](CLabDisLabSonuclari& d) {
            d.m_List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            TestHost::Press(d, IDC_LDL_GOSTER);
        });
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(std::string(opened[0].GetString()), Temp(id, "bin"));
    }
    EXPECT_FALSE(std::filesystem::exists(std::string(mexor_paths::Map(".\\x").GetString())));
    const struct {
        const char* path;
        const char* extension;
    } paths[] = {{"/a/b/rapor.docx", "docx"}, {"/a/b.c/rapor", "bin"}, {"C:\\x.y\\z", "bin"},
                 {"/a/r.tar.gz", "gz"},       {"/a/r.", "bin"},       {"/a/r.p df", "bin"}};
    for (const auto& p : paths) EXPECT_EQ(CLabDisLabSonuclari::ExtensionOf(p.path), p.extension) << p.path;
}
