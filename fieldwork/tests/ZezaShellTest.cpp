// ZEZA's exports through the binder's dlopen of libZEZA.so: the host's
// session by its exact member name, its forms by name (stand-ins naming them
// until their screens are built, answering FALSE), its application object
// and resource handle.
#include "controls/PendingScreenDlg.h"
#include "data/FnkDll.h"
#include "data/SessionContext.h"
#include "platform/afx/Resources.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
// What ZEZA keeps of the record shows when its views close (the template
// test of MexorDLL's shell); here, the names it refuses.
TEST(ZezaShell, SetMemberTakesOnlyItsExactName) {
    ASSERT_TRUE(CFnkDll::LoadZezaDll());
    TestHost host;
    CSessionContext session;
    CFnkDll::ZezaSetMember("MEXORAPP", &session);
    EXPECT_TRUE(host.BoxTexts().empty());
    CFnkDll::ZezaSetMember("mexorapp", &session);
    CFnkDll::ZezaSetMember("MEXORAPP ", &session);
    CFnkDll::ZezaSetMember(nullptr, &session);
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"mexorapp Değişkeni Set Edilemedi",
                                                     "MEXORAPP  Değişkeni Set Edilemedi",
                                                     " Değişkeni Set Edilemedi"}));
    CFnkDll::ZezaSetMember("MEXORAPP", nullptr);
}

TEST(ZezaShell, EveryFormNameOpensItsStandInAndAnswersFalse) {
    ASSERT_TRUE(CFnkDll::LoadZezaDll());
    TestHost host;
    // the host's menu passes no argument, the doctor screen's side window an id
    const char* menu[] = {"EtfSorgulama",    "NufusPiramidi", "AsiTakip",       "AsiDurum",
                          "BildirimZorunluHastalikListesi", "KuduzHastaTakip", "TaniEslestirme",
                          "BebekDostu",      "SOAylikRaporlar", "FenilketoruniTakip"};
    const char* sideWindow[] = {"ASILAR", "AILEPLANLAMASI", "BebekDostu", "BEBEKIZLENIM",
                                "GEBEIZLENIM", "KADINIZLENIM", "ETFFORM"};
    int id = 42;
    std::vector<CString> expected, captions;
    auto open = [&](const char* name, int* arg) {
        SCOPED_TRACE(name);
        expected.push_back(name);
        host.OnModal(IDD_PENDING_SCREEN, [&](CDialog& d) {
            CString caption;
            d.GetWindowText(caption);
            captions.push_back(caption);
            TestHost::Press(d, IDCANCEL);
        });
        const HINSTANCE before = AfxGetResourceHandle();
        EXPECT_FALSE(CFnkDll::ZezaFormCagir(name, arg));
        EXPECT_EQ(AfxGetResourceHandle(), before);
    };
    for (const char* name : menu) open(name, nullptr);
    for (const char* name : sideWindow) open(name, &id);
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(id, 42);

    for (const char* name : {"etfform", "ETFFORM ", "", "HastaArama"}) EXPECT_FALSE(CFnkDll::ZezaFormCagir(name, &id)) << name;
    EXPECT_FALSE(CFnkDll::ZezaFormCagir(nullptr, nullptr));
    EXPECT_EQ(host.ModalCount(), (int)expected.size());
    EXPECT_TRUE(host.Unexpected().empty());
    EXPECT_TRUE(host.BoxTexts().empty());
}

TEST(ZezaShell, ItsApplicationAndResourcesAreZezasOwn) {
    ASSERT_TRUE(CFnkDll::LoadZezaDll());
    HINSTANCE zeza = nullptr;
    for (const AfxResourceModule& m : AfxResourceModules())
        if (m.name == "ZEZA") zeza = m.module;
    ASSERT_NE(zeza, nullptr);
    const HINSTANCE before = AfxGetResourceHandle();
    EXPECT_EQ(CFnkDll::ZezaAfxGetResourceHandleDll(), zeza);
    EXPECT_EQ(AfxGetResourceHandle(), before);
    CWinApp* app = CFnkDll::ZezaAfxGetAppDll();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->m_hInstance, zeza);
    EXPECT_EQ(CFnkDll::ZezaAfxGetAppDll(), app);
}
}  // namespace
