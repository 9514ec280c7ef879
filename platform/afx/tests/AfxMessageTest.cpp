// Message plumbing: message maps, reflection, timers, sends across threads,
// posted order, registered messages, the module-state switch.
#include "AfxFixture.h"
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using mexor_test::TestHost;

namespace {
// Drives a dialog through its message map and reads what the handlers leave behind. The fixture
// creates a fresh window for each of its tests, which then presses, sends, posts or lets a timer
// run and checks the counters and values stored in the dialog. Sends have their result on return,
// while posts wait for Pump. The module-state test uses no window.
const UINT WM_HESAP = WM_USER + 5;
const UINT WM_SIRA = WM_USER + 6;
// The number is handed out at run time for the name, so it can't be a constant like the two above.
UINT WM_KAYITLI = RegisterWindowMessage("MEXOR_TEST_KAYITLI");

// A button that handles its own click: the dialog must not see it.
class CKendiButonu : public CButton {
public:
    int clicks = 0;
    void OnClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKendiButonu, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CMesajDlg : public CDialog {
public:
    int hesapla = 0, ranged = 0, lastRangeId = 0, timers = 0;
    UINT_PTR lastTimer = 0;
    std::vector<int> posted;
    std::thread::id handlerThread;
    LRESULT registered = 0;
    // Set only while a test waits in its own loop; when null, OnTimer just counts.
    QEventLoop* quitOnTimer = nullptr;
    CKendiButonu kendi;

    void OnHesapla() { ++hesapla; }
    void OnRange(UINT id) {
        ++ranged;
        lastRangeId = (int)id;
    }
    void OnTimer(UINT_PTR id) {
        ++timers;
        lastTimer = id;
        if (quitOnTimer) quitOnTimer->quit();
    }
    // Doubling makes the reply differ from the argument, so 21 coming back as 42 proves that the
    // handler ran and its result returned.
    LRESULT OnHesap(WPARAM w, LPARAM) {
        handlerThread = std::this_thread::get_id();
        return (LRESULT)w * 2;
    }
    LRESULT OnSira(WPARAM w, LPARAM) {
        posted.push_back((int)w);
        return 0;
    }
    LRESULT OnKayitli(WPARAM w, LPARAM l) {
        registered = (LRESULT)(w + l);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMesajDlg, CDialog)
    ON_BN_CLICKED(IDC_HESAPLA, OnHesapla)
    ON_COMMAND_RANGE(2000, 2010, OnRange)
    ON_WM_TIMER()
    ON_MESSAGE(WM_HESAP, OnHesap)
    ON_MESSAGE(WM_SIRA, OnSira)
    ON_REGISTERED_MESSAGE(WM_KAYITLI, OnKayitli)
END_MESSAGE_MAP()

class AfxMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl = DenemeTemplate();
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl));
    }
    // Pumping after the destroy clears what is still queued while dlg exists. One test has already
    // destroyed the window by then, so this must work without one.
    void TearDown() override {
        dlg.DestroyWindow();
        TestHost::Pump();
    }
    // Declared before dlg, so the host is there first and outlives the dialog.
    TestHost host;
    DialogTemplate tmpl;
    CMesajDlg dlg;
};
}  // namespace

TEST_F(AfxMessageTest, ButtonPressReachesItsHandlerThroughTheMap) {
    TestHost::Press(dlg, IDC_HESAPLA);
    EXPECT_EQ(dlg.hesapla, 1);
    // a command id inside a handled range reaches the range handler with its id
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(2004, BN_CLICKED), 0);
    // 2011 is one past the range's end, so the count stays at 1 and the last id at 2004.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(2011, BN_CLICKED), 0);
    EXPECT_EQ(dlg.ranged, 1);
    EXPECT_EQ(dlg.lastRangeId, 2004);
}

TEST_F(AfxMessageTest, ReflectedClickStaysWithTheSubclassedButton) {
    ASSERT_TRUE(dlg.kendi.SubclassDlgItem(IDC_HESAPLA, &dlg));
    EXPECT_EQ(dlg.GetDlgItem(IDC_HESAPLA), &dlg.kendi);
    TestHost::Press(dlg, IDC_HESAPLA);
    EXPECT_EQ(dlg.kendi.clicks, 1);
    EXPECT_EQ(dlg.hesapla, 0);
    // once the object lets go, the dialog's handler has the click again
    dlg.kendi.UnsubclassWindow();
    TestHost::Press(dlg, IDC_HESAPLA);
    EXPECT_EQ(dlg.kendi.clicks, 1);
    EXPECT_EQ(dlg.hesapla, 1);
}

TEST_F(AfxMessageTest, TimerFiresOnTimerAndStopsWhenKilled) {
    ASSERT_EQ(dlg.SetTimer(7, 1), 7u);
    QEventLoop loop;
    dlg.quitOnTimer = &loop;
    loop.exec();  // the real timer ends the loop
    dlg.quitOnTimer = nullptr;
    EXPECT_GE(dlg.timers, 1);
    EXPECT_EQ(dlg.lastTimer, 7u);

    // The real timer may have ticked more than once, so the check is relative to the count so far.
    int before = dlg.timers;
    EXPECT_TRUE(TestHost::FireTimer(dlg, 7));
    EXPECT_EQ(dlg.timers, before + 1);
    EXPECT_FALSE(TestHost::FireTimer(dlg, 8));
    EXPECT_TRUE(dlg.KillTimer(7));
    EXPECT_FALSE(TestHost::FireTimer(dlg, 7));
    EXPECT_FALSE(dlg.KillTimer(7));
}

TEST_F(AfxMessageTest, SendFromWorkerRunsOnTheUserInterfaceThread) {
    std::atomic<LRESULT> result{0};
    QEventLoop loop;
    HWND h = dlg.m_hWnd;
    // The send waits for the dialog's thread, which must therefore be running its loop. The quit
    // is queued so that it executes on that thread, after the result is stored.
    std::thread worker([&] {
        result = ::SendMessage(h, WM_HESAP, 21, 0);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(dlg.handlerThread, std::this_thread::get_id());
    // the user-interface thread sending to itself is a plain call
    EXPECT_EQ(dlg.SendMessage(WM_HESAP, 5), 10);
}

TEST_F(AfxMessageTest, PostedMessagesArriveLaterInTheirOrder) {
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(dlg.PostMessage(WM_SIRA, i));
    EXPECT_TRUE(dlg.posted.empty());
    TestHost::Pump();
    EXPECT_EQ(dlg.posted, (std::vector<int>{1, 2, 3}));
}

TEST_F(AfxMessageTest, PostToAWindowDestroyedBeforeDeliveryIsDropped) {
    EXPECT_TRUE(dlg.PostMessage(WM_SIRA, 9));
    HWND h = dlg.m_hWnd;
    dlg.DestroyWindow();
    TestHost::Pump();
    EXPECT_TRUE(dlg.posted.empty());
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_FALSE(::PostMessage(h, WM_SIRA, 1, 0));
    // OnHesap would have returned 2 for this argument, so 0 shows it was not reached.
    EXPECT_EQ(::SendMessage(h, WM_HESAP, 1, 0), 0);
}

TEST_F(AfxMessageTest, RegisteredMessagesShareOneNumberPerName) {
    EXPECT_GE(WM_KAYITLI, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("MEXOR_TEST_KAYITLI"), WM_KAYITLI);
    EXPECT_NE(RegisterWindowMessage("MEXOR_TEST_BASKA"), WM_KAYITLI);
    // The reply of 1 and the stored sum 3 + 4 = 7 show that both parameters arrived.
    EXPECT_EQ(dlg.SendMessage(WM_KAYITLI, 3, 4), 1);
    EXPECT_EQ(dlg.registered, 7);
}

TEST(AfxModuleState, SwitchSelectsAModuleAndRestoresTheOneBefore) {
    HINSTANCE self = MexorThisModule();
    AFX_MODULE_STATE* before = AfxGetModuleState();
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        EXPECT_EQ(AfxGetInstanceHandle(), self);
        EXPECT_EQ(AfxGetResourceHandle(), self);
        // An invented handle that stands for a second module.
        HINSTANCE other = reinterpret_cast<HINSTANCE>(0x1234);
        {
            // The switch lasts until its block closes, so the inner one gives way to self, and the
            // outer one to the state saved in before.
            AFX_MANAGE_STATE(mexor_afx::ModuleStateOf(other));
            EXPECT_EQ(AfxGetResourceHandle(), other);
        }
        EXPECT_EQ(AfxGetResourceHandle(), self);
    }
    EXPECT_EQ(AfxGetModuleState(), before);
    // one state per module, whoever asks
    EXPECT_EQ(AfxGetStaticModuleState(), mexor_afx::ModuleStateOf(self));
}
