// The selection edits reaching MexorDLL, answered by the stand-in library
// built beside this program as libMexorDLL.so: VelkorDll's "GenelSecimTnm"
// hands MexorDLL's keys over with the same edit, and the staff edit chooses
// through MexorDLL's "PersonelSec".
#include "controls/EditSecim.h"
#include "data/DllVelkor.h"
#include "data/FnkDll.h"
#include "platform/afx/TestHost.h"
#include "platform/system/Paths.h"
#include <gtest/gtest.h>
#include <dlfcn.h>

using mexor_test::TestHost;

namespace {
// Functions looked up by name in the loaded library. Its call list only grows and is shared by the
// tests in this process, so they compare against an earlier count or take the last entry instead
// of expecting fixed positions.
struct StandIn {
    int (*count)() = nullptr;
    const char* (*name)(int) = nullptr;
    void* (*arg)(int) = nullptr;
};

class MexorHandOver : public ::testing::Test {
protected:
    void SetUp() override {
        // VelkorDll by its path from the folder above, as a host may load it
        ASSERT_NE(dlopen(mexor_paths::ProgramFolder() + "/../libVelkor.so", RTLD_NOW | RTLD_LOCAL), nullptr) << dlerror();
        // Comes after the dlopen above, so that the binder finds the copy already loaded by path.
        ASSERT_TRUE(CDllVelkor::LoadVelkorDll());
        ASSERT_TRUE(CFnkDll::LoadMexorDll());
        // The handle set by LoadMexorDll is used for the lookups, so a missing StandIn function
        // proves that some other library was bound.
        HMODULE mexor = g_hMexorDll.load();
        standIn.count = reinterpret_cast<int (*)()>(GetProcAddress(mexor, "StandInCallCount"));
        standIn.name = reinterpret_cast<const char* (*)(int)>(GetProcAddress(mexor, "StandInCallName"));
        standIn.arg = reinterpret_cast<void* (*)(int)>(GetProcAddress(mexor, "StandInCallArg"));
        ASSERT_TRUE(standIn.count && standIn.name && standIn.arg) << "the stand-in is not the MexorDLL loaded";
        ASSERT_TRUE(window.CreateEx(0, "#32770", "Hizmet", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0));
    }
    void TearDown() override { window.DestroyWindow(); }
    TestHost host;
    StandIn standIn;
    CWnd window;
};

TEST_F(MexorHandOver, MexorsKeysGoToMexorDLLWithTheSameEdit) {
    CEditSecim edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 32), &window, 100));
    for (const char* key : {"HIZMET", "PERSONEL", "SATINALMA_FIRMA"}) {
        SCOPED_TRACE(key);
        edit.m_strKey = key;
        edit.m_nSelectedId = 4;
        edit.m_strText = "Önceki";
        // The count before the call is also the index of the record the call will add: with 2
        // calls kept, the new one is number 2 and the count becomes 3.
        const int before = standIn.count();
        EXPECT_TRUE(CDllVelkor::FormCagir("GenelSecimTnm", &edit));
        ASSERT_EQ(standIn.count(), before + 1);
        EXPECT_EQ(CString(standIn.name(before)), CString(key) + "_EDITSECIM");
        EXPECT_EQ(standIn.arg(before), &edit);
        // The id still holds the 4 set above, so a TRUE answer alone does not count as a choice.
        EXPECT_EQ(edit.m_nSelectedId, 4) << "MexorDLL changes nothing";
    }
    EXPECT_EQ(host.ModalCount(), 0) << "no screen of VelkorDll's opened";

    // "HIZMET" has no drop-down: a typed character asks MexorDLL at once
    CEditSecim hizmet;
    ASSERT_TRUE(hizmet.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 50, 200, 72), &window, 110));
    hizmet.Init("HIZMET", 0);
    EXPECT_TRUE(host.BoxTexts().empty());
    const int before = standIn.count();
    // The typed character needs a focused edit: the window is activated, the edit focused and the
    // messages pumped, and the assertion stops the test here if the focus went elsewhere.
    window.SetActiveWindow();
    hizmet.SetFocus();
    TestHost::Pump();
    ASSERT_EQ(CWnd::GetFocus(), &hizmet);
    TestHost::Type("k");
    ASSERT_EQ(standIn.count(), before + 1);
    EXPECT_EQ(CString(standIn.name(before)), "HIZMET_EDITSECIM");
    EXPECT_EQ(standIn.arg(before), &hizmet);
}

TEST_F(MexorHandOver, TheStaffEditChoosesThroughMexorDLL) {
    CEditPersonel edit;
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 32), &window, 100));
    ASSERT_NE(edit.m_pButton, nullptr);
    TestHost::Click(*edit.m_pButton, CPoint(5, 5));
    const int last = standIn.count() - 1;
    ASSERT_GE(last, 0);
    EXPECT_EQ(CString(standIn.name(last)), "PersonelSec");
    EXPECT_EQ(edit.m_nPersonelId, 7);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "AYŞE YILMAZ");
}
}  // namespace
