// The report list's outputs: the spreadsheet file on the desktop (its name,
// columns in the header's order, texts as shown, UTF-8 a spreadsheet reads),
// the question that opens it, and the page outputs' table.
#include "FListInteractionSupport.h"
#include "controls/FListCtrlOutput.h"
#include "platform/base/CodePage.h"
#include "platform/system/Shell.h"
#include <QHeaderView>
#include <filesystem>
#include <fstream>
#include <sstream>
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
