// A window's messages run in the module state of the code that made it,
// whichever module's code is running when they arrive.
#include "AfxFixture.h"
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>

using mexor_test::TestHost;

namespace {
const UINT WM_DURUM = WM_USER + 40;

// Records whose resources each handler would load.
HINSTANCE g_seen = nullptr;
void Record() { g_seen = AfxGetResourceHandle(); }
void TimerProc(HWND, UINT, UINT_PTR, DWORD) { Record(); }

class CKutuphaneDlg : public CDialog {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) Record();
        return CDialog::PreTranslateMessage(pMsg);
    }
    LRESULT OnDurum(WPARAM, LPARAM) {
        Record();
        return 0;
    }
    void OnTimer(UINT_PTR) { Record(); }
    void OnHesapla() { Record(); }
    void OnLButtonDown(UINT, CPoint) { Record(); }
    void PostNcDestroy() override { Record(); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKutuphaneDlg, CDialog)
    ON_MESSAGE(WM_DURUM, OnDurum)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_HESAPLA, OnHesapla)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()
}  // namespace

TEST(AfxWindowState, EveryDeliveryRunsInTheStateOfTheModuleThatMadeTheWindow) {
    TestHost host;
    // a library's module: its code made the window
    HINSTANCE library = reinterpret_cast<HINSTANCE>(0x5a10);
    DialogTemplate t = DenemeTemplate(WS_VISIBLE);
    CKutuphaneDlg dlg;
    {
        AFX_MANAGE_STATE(mexor_afx::ModuleStateOf(library));
        ASSERT_TRUE(dlg.CreateIndirect(&t));
    }
    // the program's code runs now
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HINSTANCE program = AfxGetResourceHandle();
    ASSERT_NE(program, library);
    TestHost::Pump();

    struct Case {
        const char* how;
        std::function<void()> deliver;
    } cases[] = {
        {"sent", [&] { dlg.SendMessage(WM_DURUM); }},
        {"posted", [&] {
             dlg.PostMessage(WM_DURUM);
             TestHost::Pump();
         }},
        {"timer", [&] {
             dlg.SetTimer(3, 60000);
             TestHost::FireTimer(dlg, 3);
         }},
        {"timer procedure", [&] {
             dlg.SetTimer(4, 60000, &TimerProc);
             TestHost::FireTimer(dlg, 4);
         }},
        {"control notification", [&] { TestHost::Press(dlg, IDC_HESAPLA); }},
        {"mouse event", [&] {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), dlg.GetWidget()->mapToGlobal(QPointF(3, 3)),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(dlg.GetWidget(), &press);
         }},
        {"key walk", [&] {
             dlg.GetDlgItem(IDC_AD)->SetFocus();
             TestHost::KeyPress(VK_F5);
         }},
        {"window gone", [&] { dlg.DestroyWindow(); }},
    };
    for (const Case& c : cases) {
        g_seen = nullptr;
        c.deliver();
        EXPECT_EQ(g_seen, library) << c.how;
        EXPECT_EQ(AfxGetResourceHandle(), program) << c.how << ": the state before comes back";
    }
}
