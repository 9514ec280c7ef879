// The report list's outputs: the spreadsheet file on the desktop (its name,
// columns in the header's order, texts as shown, UTF-8 a spreadsheet reads),
// the question that opens it, the word-processor table as a word processor
// reads it, and the page outputs' table.
#include "FListInteractionSupport.h"
#include "controls/FListCtrlOutput.h"
#include "controls/PrinterDC.h"
#include "platform/base/CodePage.h"
#include "platform/gdi/TestPrinters.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include "platform/system/TempRoot.h"
#include <QHeaderView>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using flist_test::FListHostTest;
using mexor_test::TestHost;

namespace {
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

class FListExcelTest : public FListHostTest {
protected:
    void SetUp() override {
        FListHostTest::SetUp();
        m_desktop = std::string("/tmp/flist-excel-") + std::to_string(getpid()) + cp1254::ToUtf8("/Masaüstü");
        setenv("XDG_DESKTOP_DIR", m_desktop.c_str(), 1);
        mexor_shell::SetOpenerForTest([this](const CString& path) {
            m_opened.push_back(path);
            return TRUE;
        });
    }
    void TearDown() override {
        mexor_shell::SetOpenerForTest(nullptr);
        unsetenv("XDG_DESKTOP_DIR");
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(m_desktop).parent_path(), ec);
        FListHostTest::TearDown();
    }
    std::string m_desktop;  // UTF-8, as on the disk
    std::vector<CString> m_opened;
};

TEST_F(FListExcelTest, TheFileTakesTheWindowTitleTheShownColumnsInHeaderOrderAndTheShownTexts) {
    AddColumns({{"ADI", 100, VT_BSTR, 0},
                {"GIZLI", 0, VT_BSTR, 0},
                {"ILCE", 90, VT_BSTR, 0},
                {"TUTAR", 80, VT_CY, 0, LVCFMT_RIGHT}});
    AddRow({"Ayşe Öztürk", "x", "Şişli;Merkez", ""});
    list.SetItemText(0, 3, COleCurrency(1234567, 5000));
    AddRow({"Ali \"Usta\"", "y", "Çankaya", ""});
    list.SetItemText(1, 3, COleCurrency(10, 0));
    list.SetItemText(1, 2, "Çankaya\r\nAnkara");  // shown as given, with its line break
    auto* h = qobject_cast<QHeaderView*>(list.GetHeaderCtrl()->GetWidget());
    ASSERT_TRUE(h);
    h->moveSection(2, 0);  // ILCE dragged to the front

    list.SendToExcel();
    const std::string first = m_desktop + "/Hasta Listesi.CSV";
    ASSERT_TRUE(std::filesystem::exists(first)) << "the title without its colon";
    const std::string expected = "\xEF\xBB\xBF" + cp1254::ToUtf8("ILCE;ADI;TUTAR\r\n"
                                                                "ŞişliMerkez;Ayşe Öztürk;1.234.567,50\r\n"
                                                                "\"Çankaya\r\nAnkara\";\"Ali \"\"Usta\"\"\";10,00");
    EXPECT_EQ(ReadFile(first), expected);
    ASSERT_EQ(host.BoxTexts().size(), 1u);
    const CString shownPath = cp1254::FromUtf8(first).c_str();
    EXPECT_EQ(host.BoxTexts()[0], "[ " + shownPath + " ] Excel Dosyası Açılsın mı");
    EXPECT_TRUE(m_opened.empty()) << "answered No";

    // the next exports take _1 and _2; Yes opens the file
    list.SendToExcel();
    host.QueueAnswer(IDYES);
    list.SendToExcel();
    EXPECT_EQ(ReadFile(m_desktop + "/Hasta Listesi_1.CSV"), expected);
    EXPECT_EQ(ReadFile(m_desktop + "/Hasta Listesi_2.CSV"), expected);
    EXPECT_EQ(m_opened, std::vector<CString>{cp1254::FromUtf8(m_desktop + "/Hasta Listesi_2.CSV").c_str()});
}

TEST_F(FListExcelTest, WithoutADesktopNothingIsWritten) {
    AddColumns({{"ADI", 100, VT_BSTR, 0}});
    AddRow({"a"});
    setenv("XDG_DESKTOP_DIR", "/proc/self/yok/Desktop", 1);
    list.SendToExcel();
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Desktop Path Bulunamadı"});
    EXPECT_TRUE(m_opened.empty());
}

namespace {
std::vector<CFListCtrl*> g_printed;
int g_headingCalls = 0;
}  // namespace

TEST_F(FListHostTest, ThePageOutputsRunThroughTheirTable) {
    RECT band{};
    // the printer's outputs are there from the start; a heading needs a context
    EXPECT_EQ(list.PrintPageHeading(nullptr, &band), -1);
    FListOutputs outputs;
    outputs.print = [](CFListCtrl* l) { g_printed.push_back(l); };
    outputs.printPageHeading = [](CFListCtrl*, CPrinterDC*, RECT*) { return ++g_headingCalls; };
    SetFListOutputs(outputs);
    list.Print();
    list.SendByEmail();  // empty entries do nothing
    list.SendToWord();
    EXPECT_EQ(list.PrintPageHeading(nullptr, &band), 1);
    SetFListOutputs(DefaultFListOutputs());
    EXPECT_EQ(g_printed, std::vector<CFListCtrl*>{&list});
    EXPECT_TRUE(host.BoxTexts().empty());
}

// "MS Word'e Gönder": the document lands in the printouts' folder, for the
// owner only, and opens; LibreOffice Writer reads one landscape table of the
// shown columns and every row, Turkish letters intact.
class FListWordTest : public FListHostTest {
protected:
    void SetUp() override {
        FListHostTest::SetUp();
        ASSERT_FALSE(m_root.Path().empty());
        combo_test::SetGlobalValue("LIST_OZERINDEN_CIKTI_ALAMAZSIN", "0");
        mexor_shell::SetOpenerForTest([this](const CString& path) {
            m_opened.push_back(path);
            return TRUE;
        });
    }
    void TearDown() override {
        mexor_shell::SetOpenerForTest(nullptr);
        FListHostTest::TearDown();
    }
    // The document converted by LibreOffice Writer, run headless with a profile of its own.
    std::string Convert(const std::string& rtf, const char* format) {
        const std::string out = m_root.Path() + "/converted";
        mexor_test::RunForOutput({"soffice", "-env:UserInstallation=file://" + m_root.Path() + "/lo", "--headless",
                                  "--convert-to", format, "--outdir", out, rtf});
        const std::string base = rtf.substr(rtf.rfind('/') + 1);
        return out + "/" + base.substr(0, base.rfind('.')) + "." + std::string(format).substr(0, 4);
    }
    static size_t Count(const std::string& text, const char* what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    mexor_test::TempRoot m_root{"flist-word"};
    std::vector<CString> m_opened;
};

TEST_F(FListWordTest, WriterReadsOneLandscapeTableOfTheShownColumnsAndEveryRow) {
    ASSERT_EQ(system("command -v soffice >/dev/null"), 0) << "LibreOffice Writer (scripts/deps) is not installed";
    AddColumns({{"ADI", 120, VT_BSTR, 0},
                {"GIZLI", 0, VT_BSTR, 0},
                {"ILCE", 90, VT_BSTR, 0, LVCFMT_CENTER},
                {"TUTAR", 80, VT_CY, 0, LVCFMT_RIGHT}});
    AddRow({"Şükrü Öztürk", "gizli1", "Çankaya", ""});
    AddRow({"İpek Ağaoğlu", "gizli2", "Iğdır", ""});
    AddRow({"Gülşen Işık", "gizli3", "Şişli", ""});
    list.SetItemText(0, 3, COleCurrency(1234, 5000));
    ChooseFromMenu("MS Word'e Gönder");

    ASSERT_EQ(m_opened.size(), 1u);
    const std::string rtf = cp1254::ToUtf8(m_opened[0].str());
    EXPECT_EQ(m_opened[0], mexor_paths::Map(MEXOR_TEMP_FOLDER "Hasta Listesi.rtf"));
    struct stat st;
    ASSERT_EQ(stat(rtf.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string doc = ReadFile(rtf);
    for (const char* word : {"\\landscape", "\\trrh284", "\\fs18", "\\clcbpat", "\\brdrs", "Tablo \\'c7a\\'f0da\\'fe;"})
        EXPECT_NE(doc.find(word), std::string::npos) << word;

    const std::string pdf = Convert(rtf, "pdf");
    EXPECT_EQ(mexor_test::PageMM(pdf), std::make_pair(297, 210)) << "A4 turned";
    const std::string text = mexor_test::PdfText(pdf);
    for (const char* shown : {"ADI", "ILCE", "TUTAR", "Şükrü Öztürk", "İpek Ağaoğlu", "Iğdır", "Gülşen Işık", "Şişli", "1.234,50"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    EXPECT_EQ(text.find("GIZLI"), std::string::npos);
    EXPECT_EQ(text.find("gizli"), std::string::npos);
    EXPECT_LT(text.find("ADI"), text.find("ILCE"));
    EXPECT_LT(text.find("ILCE"), text.find("TUTAR"));

    const std::string html = ReadFile(Convert(rtf, "html"));
    EXPECT_EQ(Count(html, "<table"), 1u);
    EXPECT_EQ(Count(html, "<tr"), 4u);  // the header and three rows
    EXPECT_EQ(Count(html, "<td"), 12u);
    // the header alone is shaded and aligned as its columns: centred, right, else left
    EXPECT_EQ(Count(html, "bgcolor=\"#d9d9d9\""), 3u);
    EXPECT_EQ(Count(html, "<p align=\"center\""), 1u);
    EXPECT_EQ(Count(html, "<p align=\"right\""), 1u);

    // the next table does not replace the one the word processor has open
    ChooseFromMenu("MS Word'e Gönder");
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[1], mexor_paths::Map(MEXOR_TEMP_FOLDER "Hasta Listesi_1.rtf"));
}
