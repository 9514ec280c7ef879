// The deliverables' application objects, through the real dlopen of each
// library: each starts when its library loads, each export runs in its own
// library's module state, and none of them takes the program's place.
#include "platform/afx/WinApp.h"
#include "platform/system/System.h"
#include "platform/system/TempRoot.h"
#include "data/FnkDll.h"
#include <gtest/gtest.h>

TEST(AppObjects, VelkorsExportsRunInItsStateAndItsBoxesCarryTheProductCaption) {
    mexor_test::TempRoot root{"mexor-app"};  // no settings file: the data source is an ODBC one
    mexor_msgbox::SetScripted(true);
    mexor_msgbox::Clear();
    HMODULE h = LoadLibrary(".\\Velkor.dll");
    ASSERT_NE(h, nullptr) << GetModuleLoadError().GetString();
    auto setUserInfo = (BOOL(*)(const char*, const char*, const char*))GetProcAddress(h, "SetUserInfo");
    ASSERT_NE(setUserInfo, nullptr);

    AFX_MODULE_STATE* mine = AfxGetModuleState();
    EXPECT_FALSE(setUserInfo("U", "P", "A;Driver=x"));
    EXPECT_EQ(AfxGetModuleState(), mine);
    AfxMessageBox("programın kutusu");

    std::vector<mexor_msgbox::Shown> boxes = mexor_msgbox::Taken();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "[ A;Driver=x ] Geçersiz Veri Kaynağı Adı");
    EXPECT_EQ(boxes[0].caption, "Velkor");
    // back in this program's state, whose application has no name
    EXPECT_EQ(boxes[1].caption, "");
    EXPECT_EQ(AfxGetApp(), nullptr);
    mexor_msgbox::SetScripted(false);
}

TEST(AppObjects, EachLibraryHasItsOwnStartedApplicationObject) {
    CWinApp* mexorDll = CFnkDll::AfxGetAppDll();
    CWinApp* zeza = CFnkDll::ZezaAfxGetAppDll();
    ASSERT_NE(mexorDll, nullptr);
    // ZEZA's export gives what its start-up recorded: null had it not run
    ASSERT_NE(zeza, nullptr);
    EXPECT_NE(mexorDll, zeza);
    EXPECT_NE(mexorDll->m_hInstance, zeza->m_hInstance);
    EXPECT_NE(mexorDll->m_hInstance, MexorThisModule());
    EXPECT_EQ(AfxGetApp(), nullptr);
}
