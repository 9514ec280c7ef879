// The analyser console from the started program's menu: maximised, a row
// for each active analyser of a type with a driver among the first 20 by
// name, each on the receive edit of its place; every choice another console
// with drivers of its own.
#include "MainWindowFixture.h"
#include "lab/analysers/LabOnlineCihazlari.h"
#include "lab/analysers/Online.h"

using mexor_test::TestHost;
using shell_site::MainWindowTest;
using shell_site::Site;

namespace {
class ConsoleMenu : public MainWindowTest {
protected:
    CLabOnlineCihazlari* ConsoleOf(CMDIChildWnd* child) {
        return child ? dynamic_cast<CLabOnlineCihazlari*>(child->GetActiveView()) : nullptr;
    }
};

TEST_F(ConsoleMenu, OnlineCihazlarOpensAMaximisedConsoleAndEachChoiceAnother) {
    // 22 active analysers, the third of type 1 and the seventh of 1020; the
    // last two beyond the 20 examined; a passive one first by name
    std::vector<CString> expected;
    std::vector<int> edits;
    for (int i = 1; i <= 22; ++i) {
        const int type = i == 3 ? 1 : i == 7 ? 1020 : (i % 2 ? 1005 : 1001);
        CString name, sql;
        name.Format("CİHAZ %02d", i);
        sql.Format("INSERT INTO CIHAZLAR (CIHAZ_ADI, CIHAZ_TIP, AKTIF_PASIF, COM_PORT, COM_BAUD, COM_DATALENGTH, "
                   "COM_PARITY, COM_STOPBIT, STR_COMPORT) VALUES ('%s', %d, 'A', 'COM%d', 9600, 8, 0, 0, 'COM%d "
                   "9600 8N1')",
                   name.GetString(), type, 1 + i % 8, 1 + i % 8);
        ASSERT_TRUE(Site::Run(sql.str()));
        if (type != 1 && type != 1020 && i <= 20) {
            expected.push_back(name);
            edits.push_back(CLabOnlineCihazlari::kReceiveEdits[i - 1]);
        }
    }
    ASSERT_TRUE(Site::Run("INSERT INTO CIHAZLAR (CIHAZ_ADI, CIHAZ_TIP, AKTIF_PASIF) VALUES ('A PASİF', 1005, 'P')"));
    ASSERT_EQ(expected.size(), 18u);

    ASSERT_TRUE(TestHost::ChooseFromMenuBar(*frame, "Laboratuar", "Online Cihazlar"));
    TestHost::Pump();
    ASSERT_EQ(Children().size(), 1u);
    EXPECT_TRUE(Children()[0]->IsZoomed());
    EXPECT_EQ(DocNameOf(Children()[0]), "ONLINECIHAZ");
    CLabOnlineCihazlari* first = ConsoleOf(Children()[0]);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->m_lstCihazlar.GetItemCount(), 18);
    for (int r = 0; r < 18; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(first->m_lstCihazlar.GetItemText(r, 1), expected[(size_t)r]);
        EXPECT_EQ(first->m_lstCihazlar.GetItemText(r, 2), "<Off>");
        EXPECT_EQ(first->DriverOfRow(r)->m_nReceiveEditId, edits[(size_t)r]);
        EXPECT_EQ(first->DriverOfRow(r)->Row, r);
    }
    EXPECT_EQ(first->m_lstCihazlar.GetItemText(0, 8), "COM2 9600 8N1");
    EXPECT_TRUE(TestHost::SavePng(*Children()[0], shell_site::PngPath("LabOnlineCihazlari.png").c_str()));

    ASSERT_TRUE(TestHost::ChooseFromMenuBar(*frame, "Laboratuar", "Online Cihazlar"));
    TestHost::Pump();
    ASSERT_EQ(Children().size(), 2u);
    CLabOnlineCihazlari* second = nullptr;
    for (CMDIChildWnd* child : Children())
        if (ConsoleOf(child) != first) second = ConsoleOf(child);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->m_lstCihazlar.GetItemCount(), 18);
    for (int r = 0; r < 18; ++r) {
        EXPECT_EQ(second->m_lstCihazlar.GetItemText(r, 2), "<Off>");
        EXPECT_NE(second->DriverOfRow(r), first->DriverOfRow(r));
    }
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.Unexpected().empty());
}
}  // namespace
