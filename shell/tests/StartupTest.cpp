// The program's start-up and shutdown on a site made by the setup tool: the
// user types the login, the libraries load by dlopen from the program
// folder, the main window comes maximised with its title; the end frees the
// libraries after what they made.
#include "ShellSite.h"
#include "shell/MEXORApp.h"
#include "lab/samples/LabOrnekTakipView.h"
#include "shell/UserGiris.h"
#include "controls/Chart.h"
#include "data/DllVelkor.h"
#include "data/FnkDll.h"
#include "data/MyMultiDocTemplate.h"
#include "data/Table.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;
using shell_site::Site;

namespace {
const char kTitle[] = "Merkez Sağlık Ocağı - ADMIN";

// The login as the user types it: name, Tab, password, Enter.
void TypeLogin(TestHost& host, const char* password, const char* png = nullptr) {
    host.OnModal(IDD_USERGIRIS, [password, png](CDialog& d) {
        TestHost::Type("ADMIN");
        TestHost::KeyPress(VK_TAB);
        TestHost::Type(password);
        if (png) TestHost::SavePng(d, png);
        TestHost::KeyPress(VK_RETURN);
    });
}

std::vector<CMDIChildWnd*> Children() {
    auto* frame = dynamic_cast<CMDIFrameWnd*>(TheMexorApp().m_pMainWnd);
    return frame ? frame->MDIChildren() : std::vector<CMDIChildWnd*>();
}

int MainWithArguments(std::vector<const char*> args) {
    std::vector<char*> argv;
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    return AfxWinMain((int)args.size(), argv.data());
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(site.Make()); }
    Site site;
    TestHost host;
};
}  // namespace

TEST_F(Startup, TheUserLogsInAndTheMainWindowComes) {
    CMEXORApp& app = TheMexorApp();
    const std::string loginPng = ::testing::TempDir() + "mexor-startup-login.png";
    TypeLogin(host, shell_site::kOperatorPassword, loginPng.c_str());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts()[0].GetString();
    EXPECT_TRUE(host.Unexpected().empty());
    EXPECT_NE(g_hVelkorDll.load(), nullptr);
    EXPECT_NE(g_hMexorDll.load(), nullptr);
    EXPECT_NE(g_hZezaDll.load(), nullptr);

    CWnd* frame = app.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    TestHost::Pump();
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsZoomed());
    CString title;
    frame->GetWindowText(title);
    EXPECT_STREQ(title, kTitle);
    EXPECT_TRUE(TestHost::FireTimer(*frame, 1));

    // the grantable screens, in the rights view's order
    ASSERT_EQ(app.m_MenuList.GetSize(), 62);
    EXPECT_STREQ(app.m_MenuList[0]->m_strGrup, "Hasta Kabul");
    EXPECT_EQ(app.m_MenuList[0]->m_nMenuId, 32771);
    EXPECT_STREQ(app.m_MenuList[54]->m_strGrup, "System Operatorü");
    EXPECT_STREQ(app.m_MenuList[54]->m_strEkran, "Grup ve Kullanıcı Yetkileri");
    EXPECT_EQ(app.m_MenuList[61]->m_nMenuId, 32799);

    // the host's four templates first, on the program's own resources
    std::vector<CString> names;
    for (POSITION pos = app.GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = app.GetNextDocTemplate(pos);
        CString name;
        t->GetDocString(name, CDocTemplate::docName);
        names.push_back(name);
        if (names.size() <= 4) {
            EXPECT_EQ(static_cast<CMyMultiDocTemplate*>(t)->m_hResource, app.m_hInstance);
        }
    }
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<CString>(names.begin(), names.begin() + 4),
              (std::vector<CString>{"", "ONLINECIHAZ", "Grup Yetkileri", "Örnek Takip"}));
    // then MexorDLL's and ZEZA's
    EXPECT_GT(names.size(), 4u);

    // the identity list MexorDLL hands out holds what the login loaded
    auto* identities = static_cast<CTable*>(CFnkDll::GetMember("AktarTableFiled"));
    ASSERT_NE(identities, nullptr);
    CTable direct;
    CAdoCtrl query;
    direct.Load(CUserGiris::kIdentityColumnsSql, &query);
    EXPECT_GT(direct.GetCount(), 0);
    EXPECT_EQ(identities->GetCount(), direct.GetCount());
    // and the session record it was given is the host's own
    EXPECT_EQ(CFnkDll::GetMember("UserName"), &app.m_Session.UserName);

    // a view by name: always a new one, maximised, the title put back
    app.OpenViewByName("Örnek Takip");
    app.OpenViewByName("Örnek Takip");
    app.OpenViewByName("örnek takip");
    TestHost::Pump();
    ASSERT_EQ(Children().size(), 2u);
    auto* view = dynamic_cast<CLabOrnekTakipView*>(Children()[1]->GetActiveView());
    ASSERT_NE(view, nullptr);
    CString docName;
    view->GetDocument()->GetDocTemplate()->GetDocString(docName, CDocTemplate::docName);
    EXPECT_STREQ(docName, "Örnek Takip");
    EXPECT_TRUE(Children()[1]->IsZoomed());
    // a maximised child's name follows the frame's own title in its caption
    const CString withChild = CString(kTitle) + " - [Örnek Takip2]";
    frame->GetWindowText(title);
    EXPECT_STREQ(title, withChild);
    const std::string mainPng = ::testing::TempDir() + "mexor-startup-main.png";
    EXPECT_TRUE(TestHost::SavePng(*frame, mainPng.c_str()));
    // closing a document puts the title back too
    frame->SetWindowText("başka");
    Children()[0]->GetActiveView()->GetDocument()->OnCloseDocument();
    TestHost::Pump();
    EXPECT_EQ(Children().size(), 1u);
    frame->GetWindowText(title);
    EXPECT_STREQ(title, withChild);

    // MexorDLL's own frame is open when the user closes the main window
    auto* chart = new CChart;
    chart->m_nRowCount = 1;
    chart->m_nColumnCount = 1;
    chart->m_RowLabels.Add("Ocak");
    chart->m_ColumnLabels.Add("Sayı");
    CFnkDll::Chart(chart);
    TestHost::Pump();
    CWinApp* mexorDll = CFnkDll::AfxGetAppDll();
    ASSERT_NE(mexorDll, nullptr);
    ASSERT_NE(mexorDll->m_pMainWnd, nullptr);

    frame->PostMessage(WM_CLOSE);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.m_pDocManager, nullptr);
    EXPECT_EQ(g_hMexorDll.load(), nullptr);
    EXPECT_EQ(g_hZezaDll.load(), nullptr);
    EXPECT_EQ(app.m_MenuList.GetSize(), 0);
}

TEST_F(Startup, EscapeOnTheLoginEndsTheProgram) {
    host.OnModal(IDD_USERGIRIS, [](CDialog&) { TestHost::KeyPress(VK_ESCAPE); });
    EXPECT_NE(MainWithArguments({"mexor"}), 0);
    EXPECT_EQ(host.ModalCount(), 1);
    EXPECT_EQ(TheMexorApp().m_pMainWnd, nullptr);
    EXPECT_EQ(g_hMexorDll.load(), nullptr);
}

TEST_F(Startup, AnArgumentOfItsOwnEndsTheStartBeforeTheLogin) {
    EXPECT_NE(MainWithArguments({"mexor", "rapor.txt"}), 0);
    EXPECT_EQ(host.ModalCount(), 0);
    EXPECT_EQ(TheMexorApp().m_pMainWnd, nullptr);
}

TEST_F(Startup, WithoutSiteParametersTheProgramEnds) {
    ASSERT_TRUE(Site::Run("DELETE FROM PARAMETRELER"));
    TypeLogin(host, shell_site::kOperatorPassword);
    EXPECT_NE(MainWithArguments({"mexor"}), 0);
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Parametre Bilgileri Alınamadı"});
    EXPECT_EQ(TheMexorApp().m_pMainWnd, nullptr);
}
