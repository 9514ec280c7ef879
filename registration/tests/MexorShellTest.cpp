// MexorDLL's shell through the binder's dlopen of libMexorDLL.so, with this
// program as the host: its members by name, the host's session, its error
// window, its own frame, the templates it gives the host and its profile.
#include "controls/Chart.h"
#include "controls/PendingScreenView.h"
#include "controls/SerialPort.h"
#include "data/DllVelkor.h"
#include "data/FnkDll.h"
#include "data/MesajSocket.h"
#include "data/MyDocManager.h"
#include "data/MyMultiDocTemplate.h"
#include "data/SessionContext.h"
#include "data/Table.h"
#include "platform/afx/DocView.h"
#include "platform/afx/Resources.h"
#include "platform/afx/TestHost.h"
#include "platform/system/Paths.h"
#include "platform/system/Profile.h"
#include "platform/system/TempRoot.h"
#include "registration/WebSorgualamaDlg.h"
#include "platform/afx/tests/LocalHttpServer.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <sstream>

using mexor_test::TestHost;

namespace {
enum { kVelkorKopyala = 3 };

// The host: this program's application object with its main window, and
// the session record it hands to the library at login.
class MexorShell : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CFnkDll::LoadMexorDll());
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(IDR_MEXORDLL_MAINFRAME));
        app.m_pMainWnd = main;
        main->SetWindowText("Ana Pencere");
        session.BIRIM_ADI = "Merkez Sağlık Ocağı";
        session.UserName = "ayşe";
        session.Password = "gizli";
        session.ServerBirimKod = "012";
        session.DataSourceName = "MERKEZ";
        CFnkDll::SetMember("MEXORAPP", &session);
    }
    void TearDown() override {
        // as the host does before it frees the library
        if (CWinApp* mexor = CFnkDll::GetDllApp()) mexor->ExitInstance();
        CFnkDll::SetMember("MEXORAPP", nullptr);
        int shown = 1;
        CFnkDll::SetMember("HataEkrandaGoster", &shown);
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        TestHost::Pump();
    }
    static CMDIFrameWnd* MexorFrame() {
        CWinApp* mexor = CFnkDll::GetDllApp();
        return mexor ? dynamic_cast<CMDIFrameWnd*>(mexor->m_pMainWnd) : nullptr;
    }
    static CString Title(CWnd* w) {
        CString t;
        if (w) w->GetWindowText(t);
        return t;
    }
    static CString DocName(CDocTemplate* t) {
        CString name;
        t->GetDocString(name, CDocTemplate::docName);
        return name;
    }

    mexor_test::TempRoot root{"mexor-shell"};
    TestHost host;
    CWinApp app{"registration_tests"};
    CMDIFrameWnd* main = nullptr;
    CSessionContext session;
};

// Names compare byte for byte; the session's four texts are the host's own
// strings, and only once the host has handed its record over.
TEST_F(MexorShell, MembersAreNamedExactlyAndTheSessionsTextsAreTheHostsOwn) {
    EXPECT_EQ(CFnkDll::GetMember("UserName"), &session.UserName);
    EXPECT_EQ(CFnkDll::GetMember("ServerBirimKod"), &session.ServerBirimKod);
    EXPECT_EQ(CFnkDll::GetMember("Password"), &session.Password);
    EXPECT_EQ(CFnkDll::GetMember("DataSourceName"), &session.DataSourceName);
    session.UserName = "mehmet";
    EXPECT_EQ(*static_cast<CString*>(CFnkDll::GetMember("UserName")), "mehmet");

    CSessionContext other;
    CFnkDll::SetMember("mexorapp", &other);
    EXPECT_EQ(CFnkDll::GetMember("UserName"), &session.UserName);
    CFnkDll::SetMember("HataEkrandaGoster", nullptr);
    CFnkDll::SetMember(nullptr, &other);
    const char* unknown[] = {"username", "UserName ", "", "Bilinmeyen"};
    for (const char* name : unknown) EXPECT_EQ(CFnkDll::GetMember(name), nullptr) << name;
    EXPECT_EQ(CFnkDll::GetMember(nullptr), nullptr);
    // before the host's record, and after it took it back
    CFnkDll::SetMember("MEXORAPP", nullptr);
    EXPECT_EQ(CFnkDll::GetMember("UserName"), nullptr);
    EXPECT_EQ(CFnkDll::GetMember("Password"), nullptr);

    std::vector<CString> expected = {"mexorapp Değişkeni Set Edilemedi", "HataEkrandaGoster Değişkeni Set Edilemedi",
                                     " Değişkeni Set Edilemedi",       "GetMember(username) Bulunamadı",
                                     "GetMember(UserName ) Bulunamadı", "GetMember() Bulunamadı",
                                     "GetMember(Bilinmeyen) Bulunamadı", "GetMember() Bulunamadı",
                                     "GetMember(UserName) Bulunamadı", "GetMember(Password) Bulunamadı"};
    EXPECT_EQ(host.BoxTexts(), expected);

    // the library's own members, the same object on every call
    auto* columns = static_cast<CTable*>(CFnkDll::GetMember("AktarTableFiled"));
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(CFnkDll::GetMember("AktarTableFiled"), columns);
    EXPECT_EQ(columns->GetCount(), 0);
    auto* checks = static_cast<CImageList*>(CFnkDll::GetMember("CheckImageList"));
    ASSERT_NE(checks, nullptr);
    EXPECT_EQ(checks->GetImageCount(), 3);
    int cx = 0, cy = 0;
    EXPECT_TRUE(checks->GetImageSize(cx, cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(host.BoxTexts().size(), expected.size());
}

// MexorDLL's window is the plainer one: the texts unchanged, one "Çık" that
// Esc also gives; with errors hidden it keeps "text / detail" unseen.
// VelkorDll's 9000 beside it has its copy buttons.
TEST_F(MexorShell, TheErrorWindowHasOneButtonOrKeepsTheTextsWhenErrorsAreHidden) {
    CString caption, message, detail, cik;
    bool copyButtons = true;
    CRect cikRect, expectRect(292, 210, 292 + 50, 210 + 14);
    host.OnModal(IDD_HATA_GOSTER, [&](CDialog& d) {
        caption = Title(&d);
        d.GetDlgItemText(IDC_HATA_MESAJ, message);
        d.GetDlgItemText(IDC_HATA_DETAY, detail);
        cik = Title(d.GetDlgItem(IDOK));
        d.GetDlgItem(IDOK)->GetWindowRect(&cikRect);
        d.ScreenToClient(&cikRect);
        d.MapDialogRect(&expectRect);
        copyButtons = d.GetDlgItem(IDCANCEL) || d.GetDlgItem(kVelkorKopyala);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/MexorHataGoster.png"));
        TestHost::KeyPress(VK_ESCAPE);
    });
    const char* text = "Kayıt yazılamadı\tikinci satır";
    const char* statement = "INSERT INTO HASTA (ADI)\r\n\r\n\r\nVALUES ('Ayşe')";
    CFnkDll::HataGoster(text, statement);
    EXPECT_EQ(host.ModalCount(), 1);
    EXPECT_TRUE(host.LeftOpen().empty());
    EXPECT_EQ(caption, "Hata");
    EXPECT_EQ(message, text);
    EXPECT_EQ(detail, statement);
    EXPECT_EQ(cik, "Çık");
    EXPECT_EQ(cikRect, expectRect);
    EXPECT_FALSE(copyButtons);

    int hidden = 0;
    CFnkDll::SetMember("HataEkrandaGoster", &hidden);
    CFnkDll::HataGoster("a", "b");
    EXPECT_EQ(host.ModalCount(), 1);
    EXPECT_TRUE(host.Unexpected().empty());
    auto* last = static_cast<CString*>(CFnkDll::GetMember("HataGosterAcklm"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(*last, "a / b");

    CString velkorCopy, velkorClose;
    host.OnModal(IDD_HATA_GOSTER, [&](CDialog& d) {
        velkorCopy = Title(d.GetDlgItem(kVelkorKopyala));
        velkorClose = Title(d.GetDlgItem(IDOK));
        TestHost::Press(d, IDOK);
    });
    CDllVelkor::HataGoster("a", "b");
    EXPECT_EQ(velkorCopy, "Kopyala");
    EXPECT_EQ(velkorClose, "Kapat");
    EXPECT_EQ(host.ModalCount(), 2);
}

CChart* SmallChart(const char* title) {
    auto* chart = new CChart;
    chart->m_strTitle = title;
    chart->m_nRowCount = 1;
    chart->m_nColumnCount = 1;
    chart->m_RowLabels.Add("Ocak");
    chart->m_ColumnLabels.Add("Sayı");
    chart->m_Values[0][0] = 3;
    return chart;
}

// The own frame is made once: a second chart opens a second view in it,
// maximised. Closing a view titles the host's window, never the own frame;
// the host's shutdown takes the frame away and a later chart makes it anew.
TEST_F(MexorShell, OwnViewsShareOneFrameAndAClosedOneTitlesTheHostsWindow) {
    CFnkDll::Chart(SmallChart("Birinci"));
    TestHost::Pump();
    CMDIFrameWnd* frame = MexorFrame();
    ASSERT_NE(frame, nullptr);
    CFnkDll::Chart(SmallChart("İkinci"));
    TestHost::Pump();
    EXPECT_EQ(MexorFrame(), frame);
    ASSERT_EQ(frame->MDIChildren().size(), 2u);
    BOOL maximized = FALSE;
    EXPECT_EQ(frame->MDIGetActive(&maximized), frame->MDIChildren()[1]);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(Title(main), "Ana Pencere");

    // the title as the close leaves it (a frame re-titles itself later, as
    // its active child changes)
    frame->MDIChildren()[1]->GetActiveDocument()->OnCloseDocument();
    EXPECT_EQ(Title(main), "Merkez Sağlık Ocağı - ayşe");
    EXPECT_EQ(Title(frame).Find("Merkez"), -1);
    TestHost::Pump();
    EXPECT_EQ(frame->MDIChildren().size(), 1u);

    CFnkDll::GetDllApp()->ExitInstance();
    TestHost::Pump();
    EXPECT_EQ(MexorFrame(), nullptr);
    CFnkDll::Chart(SmallChart("Üçüncü"));
    TestHost::Pump();
    ASSERT_NE(MexorFrame(), nullptr);
    EXPECT_EQ(MexorFrame()->MDIChildren().size(), 1u);
}

// CFnkDll::AddDocTemplate gives the host MexorDLL's four templates and then
// ZEZA's two, each on its own library's resources, with their views: those
// of the screens still to come name their screen, and closing one titles the
// host's window.
TEST_F(MexorShell, TheHostGetsFourTemplatesOfMexorAndTwoOfZezaOnTheirModules) {
    app.m_pDocManager = new CMyDocManager;
    CFnkDll::SetMember("MEXORAPP", &session);
    CFnkDll::ZezaSetMember("MEXORAPP", &session);
    // refused: neither library takes another record under another name
    CSessionContext other;
    other.BIRIM_ADI = "Başka Birim";
    CFnkDll::SetMember("mexorapp", &other);
    CFnkDll::ZezaSetMember("mexorapp", &other);
    EXPECT_EQ(host.BoxTexts().size(), 2u);
    CFnkDll::AddDocTemplate(&app);
    const struct {
        const char* name;
        HINSTANCE module;
        const char* view;
    } expected[] = {
        {"BALYA", CFnkDll::AfxGetInstanceHandleDll(), "CBalyaFormView"},
        {"Doktor Balya", CFnkDll::AfxGetInstanceHandleDll(), "CBalyaFormDoktorView"},
        {"ANLASMALIKURUM", CFnkDll::AfxGetInstanceHandleDll(), "CAnlasmaliKurumView"},
        {"FATURATAKIP", CFnkDll::AfxGetInstanceHandleDll(), "CFaturaTakip"},
        {"Ev Halkı Tespit Fişleri", CFnkDll::ZezaAfxGetResourceHandleDll(), "CPendingScreenView"},
        {"Nüfüs Tespiti", CFnkDll::ZezaAfxGetResourceHandleDll(), "CPendingScreenView"},
    };
    std::vector<CDocTemplate*> templates;
    for (POSITION pos = app.GetFirstDocTemplatePosition(); pos;) templates.push_back(app.GetNextDocTemplate(pos));
    ASSERT_EQ(templates.size(), 6u);
    const HINSTANCE before = AfxGetResourceHandle();
    for (size_t i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(DocName(templates[i]), expected[i].name);
        auto* own = dynamic_cast<CMyMultiDocTemplate*>(templates[i]);
        ASSERT_NE(own, nullptr);
        EXPECT_NE(expected[i].module, nullptr);
        EXPECT_EQ(own->m_hResource, expected[i].module);
        ASSERT_NE(own->m_pViewClass, nullptr);
        EXPECT_STREQ(own->m_pViewClass->m_lpszClassName, expected[i].view);
        // the built screens read a site's database: the invoicing tests open them
        if (strcmp(expected[i].view, "CPendingScreenView") != 0) continue;

        main->SetWindowText("Ana Pencere");
        ASSERT_TRUE(static_cast<CMyDocManager*>(app.m_pDocManager)->OpenNewDocument((int)i + 1));
        TestHost::Pump();
        EXPECT_EQ(AfxGetResourceHandle(), before);
        CMDIChildWnd* child = main->MDIGetActive();
        ASSERT_NE(child, nullptr);
        auto* view = dynamic_cast<CPendingScreenView*>(child->GetActiveView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->ScreenName(), expected[i].name);
        if (i == 3) EXPECT_TRUE(TestHost::SavePng(*main, mexor_paths::ProgramFolder() + "/MexorPendingView.png"));
        child->GetActiveDocument()->OnCloseDocument();
        EXPECT_EQ(Title(main), "Merkez Sağlık Ocağı - ayşe");
        TestHost::Pump();
        EXPECT_TRUE(main->MDIChildren().empty());
    }
    CFnkDll::ZezaSetMember("MEXORAPP", nullptr);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The library keeps its own templates (135, 139, 140, 141), picture and
// profile: the label printer's section "CSerialPort" is MexorDLL's, reached
// through GetDllApp without a change of module state.
TEST_F(MexorShell, OwnTemplatesPictureAndProfileAreTheLibrarys) {
    CWinApp* mexor = CFnkDll::GetDllApp();
    ASSERT_NE(mexor, nullptr);
    EXPECT_EQ(mexor, CFnkDll::AfxGetAppDll());
    std::vector<CString> names;
    CDocTemplate* last = nullptr;
    for (POSITION pos = mexor->GetFirstDocTemplatePosition(); pos;) {
        last = mexor->GetNextDocTemplate(pos);
        names.push_back(DocName(last));
    }
    EXPECT_EQ(names, (std::vector<CString>{"Önizleme", "Grafik", "Grafik Ekranı", "Doktor Balya"}));
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->m_pViewClass->m_lpszClassName, "CBalyaFormDoktorView");

    CBitmap* picture = CFnkDll::GetBitmap();
    ASSERT_NE(picture, nullptr);
    BITMAP info{};
    ASSERT_TRUE(picture->GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 64);

    EXPECT_NE(CFnkDll::AfxGetResourceHandleDll(), AfxGetResourceHandle());
    EXPECT_TRUE(mexor->WriteProfileString("CSerialPort", "PORTTIP", "COM2"));
    // the label printer of this program reads it there
    CSerialPort label;
    EXPECT_EQ(label.m_strPortTipi, "COM2");
    EXPECT_EQ(label.m_strYazici, "");
    EXPECT_EQ(app.GetProfileString("CSerialPort", "PORTTIP"), "");
    EXPECT_NE(ReadAll(root.Path() + "/profile/MexorDLL.ini").find("PORTTIP=COM2"), std::string::npos);
}

// A session without the server's address sends nothing, and the record says why.
TEST_F(MexorShell, SendTcpipWithoutAServerAddressSaysWhy) {
    CMesajSocket message;
    message.UnitCode = "012";
    message.Command = 10;
    message.Text = "UPDATE PERSONEL SET AKTIF = 'E'";
    EXPECT_FALSE(CFnkDll::SendTCPIP(&message));
    EXPECT_STREQ(message.ErrorText, "Create: 89 : Destination address required");
    EXPECT_TRUE(message.ReplyText.IsEmpty());
    EXPECT_FALSE(CFnkDll::SendTCPIP(nullptr));
}

// The web dialog's keys, now that MexorDLL has its error window and the
// session's user: Shift shows the body in MexorDLL's error window first; Ctrl
// held by the debug display's user keeps the answer on screen until "Tamam".
TEST_F(MexorShell, WebDialogShiftShowsTheBodyAndCtrlKeepsItForTheDebugUser) {
    ASSERT_TRUE(mexor_profile::WriteString(mexor_profile::AppProfileFile("VELKOR", "Velkor"), "DebugDisplay",
                                           "User1", "gelistirici"));
    struct Case {
        const char* what;
        int key;
        const char* user;
        bool errorWindow, keptOpen;
    } cases[] = {
        {"Shift", VK_SHIFT, "ayşe", true, false},
        {"Ctrl, the debug user", VK_CONTROL, "gelistirici", false, true},
        {"Ctrl, another user", VK_CONTROL, "ayşe", false, false},
        {"no key", 0, "gelistirici", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.UserName = c.user;
        mexor_test::LocalHttpServer server({200, "text/xml", "<Cevap/>"});
        CWebSorguKaydi kayit;
        kayit.m_strBody = "<Sorgu>Çağrı</Sorgu>";
        kayit.m_strUrl = server.Url("/ws").c_str();
        CString shownBody, shownDetail, cik;
        const int before = host.ModalCount();
        if (c.errorWindow) host.OnModal(IDD_HATA_GOSTER, [&](CDialog& d) {
            d.GetDlgItemText(IDC_HATA_MESAJ, shownBody);
            d.GetDlgItemText(IDC_HATA_DETAY, shownDetail);
            cik = Title(d.GetDlgItem(IDOK));
            TestHost::Press(d, IDOK);
        });
        bool keptOpen = false;
        host.OnModal(IDD_WEB_SORGULAMA, [&](CDialog& d) {
            auto answered = [&] { return !d.IsModalRunning() || d.GetDlgItem(IDOK)->IsWindowEnabled(); };
            keptOpen = TestHost::PumpUntil(answered, 60000) && d.IsModalRunning();
            if (keptOpen) TestHost::Press(d, IDOK);
        });
        if (c.key) TestHost::SetKey(c.key, true);
        const BOOL result = CFnkDll::FormCagir("WebSorgualamaDlg", &kayit);
        if (c.key) TestHost::SetKey(c.key, false);
        EXPECT_TRUE(result);
        EXPECT_EQ(kayit.m_strDonen, "<Cevap/>");
        EXPECT_EQ(keptOpen, c.keptOpen);
        if (c.errorWindow) {
            EXPECT_EQ(shownBody, kayit.m_strBody);
            EXPECT_EQ(shownDetail, "");
            EXPECT_EQ(cik, "Çık");
        }
        EXPECT_EQ(host.ModalCount() - before, c.errorWindow ? 2 : 1);
        EXPECT_TRUE(host.Unexpected().empty());
    }
}
}  // namespace
