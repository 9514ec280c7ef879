// VelkorDll's modal error dialog among the program's windows: while it runs,
// a program window's messages run in the program's module state and find
// the program's own dialogs.
#include "platform/afx/Resources.h"
#include "platform/afx/TestHost.h"
#include "data/DllVelkor.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
enum { IDD_PROGRAM_FRAME = 7700, IDD_PROGRAM_FORM = 7701, IDD_VELKOR_HATA = 9000 };

DialogTemplate ProgramDialog(int id, DWORD style) {
    DialogTemplate t;
    t.id = id;
    t.cx = 120;
    t.cy = 40;
    t.style = WS_POPUP | WS_CAPTION | style;
    t.caption = "Program";
    return t;
}

// A program window whose timer opens one of the program's dialogs.
class CProgramFrame : public CDialog {
public:
    INT_PTR opened = 0;
    void OnTimer(UINT_PTR id) {
        KillTimer(id);
        CDialog form(IDD_PROGRAM_FORM, this);
        opened = form.DoModal();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CProgramFrame, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()
}  // namespace

TEST(VelkorModal, AProgramWindowsTimerFindsTheProgramsDialogWhileVelkorsDialogRuns) {
    TestHost host;
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    // this test program stands for the program, with resources of its own
    ResourceTable table;
    table.dialogs.push_back(ProgramDialog(IDD_PROGRAM_FRAME, WS_VISIBLE));
    table.dialogs.push_back(ProgramDialog(IDD_PROGRAM_FORM, 0));
    AfxRegisterResources(MexorThisModule(), "session_tests", std::move(table));
    AFX_MANAGE_STATE(AfxGetStaticModuleState());

    CProgramFrame frame;
    ASSERT_TRUE(frame.Create(IDD_PROGRAM_FRAME));
    frame.SetActiveWindow();
    TestHost::Pump();
    frame.SetTimer(1, 60000);

    HINSTANCE inVelkor = nullptr, afterTimer = nullptr;
    CWnd* velkorOwner = nullptr;
    BOOL frameEnabled = TRUE;
    host.OnModal(IDD_PROGRAM_FORM, [](CDialog& d) { d.EndDialog(IDOK); });
    host.OnModal(IDD_VELKOR_HATA, [&](CDialog& d) {
        inVelkor = AfxGetResourceHandle();
        velkorOwner = d.GetOwner();
        frameEnabled = frame.IsWindowEnabled();
        TestHost::FireTimer(frame, 1);
        afterTimer = AfxGetResourceHandle();
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(CDllVelkor::HataGoster("Kayıt bulunamadı", "SELECT 1"), 0);

    EXPECT_EQ(frame.opened, IDOK);  // not -1: the template is looked up in the program
    EXPECT_NE(inVelkor, MexorThisModule());
    EXPECT_EQ(afterTimer, inVelkor);  // VelkorDll's dialog is back in VelkorDll's state
    EXPECT_EQ(AfxGetResourceHandle(), MexorThisModule());
    // the dialog with no parent belongs to the active window and disables only it
    EXPECT_EQ(velkorOwner, &frame);
    EXPECT_FALSE(frameEnabled);
    EXPECT_TRUE(frame.IsWindowEnabled());
    EXPECT_TRUE(host.Unexpected().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
    frame.DestroyWindow();
}
