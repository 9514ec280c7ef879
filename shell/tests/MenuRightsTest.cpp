// The main window's menu pruned to a group's rights in a unit: the menu the
// user then sees, for roles with defaults, defined groups, grants of another
// unit and no rights at all; and a command of a pruned item that is posted
// all the same opens nothing.
#include "ShellSite.h"
#include "controls/PendingScreenDlg.h"
#include "data/CommandRights.h"
#include "shell/MEXORApp.h"
#include "shell/MainFrm.h"
#include "shell/MenuRights.h"
#include "shell/resource.h"
#include "platform/afx/TestHost.h"

using mexor_test::TestHost;
using shell_site::Site;

namespace {
// The menu bar as text: "Popup[item|-|item]" for each popup, one per line.
std::string Tree(const std::vector<TestHost::MenuBarItem>& items) {
    std::string out;
    for (const auto& p : items) {
        out += p.text.GetString();
        out += "[";
        for (size_t i = 0; i < p.items.size(); ++i) {
            if (i) out += "|";
            out += p.items[i].separator ? "-" : p.items[i].text.GetString();
        }
        out += "]\n";
    }
    return out;
}

int CountItems(const std::vector<TestHost::MenuBarItem>& items) {
    int n = 0;
    for (const auto& i : items) n += i.items.empty() ? (i.separator ? 0 : 1) : CountItems(i.items);
    return n;
}

// No popup starts or ends with a separator or holds two in a row.
bool SeparatorsTidy(const std::vector<TestHost::MenuBarItem>& items) {
    for (const auto& p : items) {
        const auto& in = p.items;
        for (size_t i = 0; i < in.size(); ++i)
            if (in[i].separator && (i == 0 || i + 1 == in.size() || in[i - 1].separator)) return false;
        if (!SeparatorsTidy(in)) return false;
    }
    return true;
}

class MenuRights : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.Make());
        // the grants: a defined group "DOKTOR" (id 21021), the group 30021 in two units
        ASSERT_TRUE(Site::Run("INSERT INTO GRUP_BIRIM (GRUP_ID, GRUP_ADI) VALUES (21021, 'DOKTOR')"));
        ASSERT_TRUE(Site::Run("INSERT INTO GRUP_BIRIM (GRUP_ID, GRUP_ADI) VALUES (30021, 'KAYIT')"));
        ASSERT_TRUE(Site::Run("INSERT INTO GRUP_BIRIM_MENU (GRUP_ID, MENU_ID, BIRIM_KOD) VALUES (30021, 32780, '000')"));
        ASSERT_TRUE(Site::Run("INSERT INTO GRUP_BIRIM_MENU (GRUP_ID, MENU_ID, BIRIM_KOD) VALUES (30021, 32773, '001')"));
        ASSERT_TRUE(Site::Run("INSERT INTO GRUP_BIRIM_MENU (GRUP_ID, MENU_ID, BIRIM_KOD) VALUES (30021, 32808, '001')"));
    }
    // A main window of the program's resources, its menu pruned so.
    std::string Pruned(const char* role, int grupId, const char* unit, CMainFrame*& frame) {
        frame = new CMainFrame;
        if (!frame->LoadFrame(IDR_MAINFRAME)) return "no frame";
        CAdoCtrl query;
        PruneMainMenu(frame, AllowedCommands(&query, role, grupId, unit));
        std::vector<TestHost::MenuBarItem> bar = TestHost::MenuBar(*frame);
        EXPECT_TRUE(SeparatorsTidy(bar)) << Tree(bar);
        return Tree(bar);
    }
    Site site;
    TestHost host;
};

const char kKept[] =
    "Mesajlar[Mesajlarım]\n"
    "Sistem Operatörü[Şifre Değiştirme|-|Port Tipi Ayarlanması]\n"
    "Programı Kapat[Çıkış]\n";
}  // namespace

TEST_F(MenuRights, EachRoleGroupAndUnitSeesItsOwnMenu) {
    struct Case {
        const char* name;
        const char* role;
        int grupId;
        const char* unit;
        std::string tree;
    } cases[] = {
        {"no rights", "AŞI ODASI", 8, "000", kKept},
        {"LABORATUAR with no rows", "LABORATUAR", 9, "000",
         std::string("Laboratuar[Hastadan Örnek Alma|Örnek Takip]\n") + kKept},
        {"DOKTOR", "DOKTOR", 0, "000",
         std::string("Doktor İşlemleri[Muayene İşlemleri|-|Doktor Puanları|-|Tanı İstatistiği|Laboratuar Hizmet "
                     "Dağılımı]\n") +
             kKept},
        {"a defined group named DOKTOR", "DOKTOR", 21021, "000",
         std::string("Doktor İşlemleri[Muayene İşlemleri|-|Doktor Puanları|-|Tanı İstatistiği|Laboratuar Hizmet "
                     "Dağılımı]\n") +
             kKept},
        {"grants of its own unit", "KAYIT", 30021, "000",
         "Mesajlar[Mesajlarım]\n"
         "Sistem Operatörü[Grup ve Kullanıcı Yetkileri|Şifre Değiştirme|-|Port Tipi Ayarlanması]\n"
         "Programı Kapat[Çıkış]\n"},
        {"grants of another unit", "KAYIT", 30021, "001",
         "Mesajlar[Mesajlarım]\n"
         "Sistem Operatörü[Şifre Değiştirme|-|Hizmet Tanımlama|-|Port Tipi Ayarlanması]\n"
         "Programı Kapat[Çıkış]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame* frame = nullptr;
        EXPECT_EQ(Pruned(c.role, c.grupId, c.unit, frame), c.tree);
        if (frame) frame->DestroyWindow();
        TestHost::Pump();
    }
    // the resource's menu itself is left whole: a window made now has all 73
    auto* whole = new CMainFrame;
    ASSERT_TRUE(whole->LoadFrame(IDR_MAINFRAME));
    EXPECT_EQ(CountItems(TestHost::MenuBar(*whole)), 73);
    whole->DestroyWindow();
}

TEST_F(MenuRights, APostedCommandOfAPrunedItemOpensNothing) {
    CMainFrame* frame = nullptr;
    Pruned("LABORATUAR", 9, "000", frame);
    ASSERT_NE(frame, nullptr);
    CAdoCtrl query;
    CSessionContext& session = TheMexorApp().m_Session;
    SetCommandRights(session, FALSE, AllowedCommands(&query, "LABORATUAR", 9, "000"));
    host.OnModal<CPendingScreenDlg>([](CPendingScreenDlg& d) { TestHost::Press(d, IDCANCEL); });
    for (UINT id : {32773u, 32771u, 32775u}) {
        frame->PostMessage(WM_COMMAND, id);
        TestHost::Pump();
    }
    EXPECT_EQ(host.ModalCount(), 0);
    // an allowed one opens
    frame->PostMessage(WM_COMMAND, ID_HASTADAN_ORNEK_ALMA);
    TestHost::Pump();
    EXPECT_EQ(host.ModalCount(), 1);
    // the administrator may use every command
    SetCommandRights(session, TRUE, {});
    host.OnModal<CPendingScreenDlg>([](CPendingScreenDlg& d) { TestHost::Press(d, IDCANCEL); });
    frame->PostMessage(WM_COMMAND, 32773);
    TestHost::Pump();
    EXPECT_EQ(host.ModalCount(), 2);
    EXPECT_FALSE(MayUseCommand(CSessionContext(), 57665));
    frame->DestroyWindow();
}
