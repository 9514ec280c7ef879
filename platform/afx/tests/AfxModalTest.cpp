// Modal dialogs among the other windows: a modal dialog disables the
// top-level window that owns it and nothing else, and its loop ends with it.
#include "AfxFixture.h"
#include "platform/afx/WinApp.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using mexor_test::TestHost;

namespace {
const UINT WM_SAY = WM_USER + 41;

// A modeless frame standing for the main window or another top-level frame.
class CCerceve : public CDialog {
public:
    int clicks = 0;
    std::vector<int> said;
    void OnHesapla() { ++clicks; }
    LRESULT OnSay(WPARAM w, LPARAM) {
        said.push_back((int)w);
        if (w == 1) DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCerceve, CDialog)
    ON_BN_CLICKED(IDC_HESAPLA, OnHesapla)
    ON_MESSAGE(WM_SAY, OnSay)
END_MESSAGE_MAP()

class CModalDlg : public CDialog {
public:
    CModalDlg(const DialogTemplate* t, CWnd* parent) { InitModalIndirect(t, parent); }
};

QMessageBox* ShownBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w))
            if (box->isVisible()) return box;
    return nullptr;
}

// The user's click on a control, through the window system as a real one comes.
void Click(CWnd& frame, int id) {
    QWidget* button = frame.GetDlgItem(id)->GetWidget();
    QWidget* top = button->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(top, button->rect().center()));
    TestHost::Pump();
}

struct Frames : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(main.CreateIndirect(&frameTemplate));
        ASSERT_TRUE(other.CreateIndirect(&frameTemplate));
        main.SetWindowText("Ana Pencere");
        other.SetWindowText("Kütüphane Çerçevesi");
        other.GetWidget()->move(400, 0);
        TestHost::Pump();
    }
    void TearDown() override {
        main.DestroyWindow();
        other.DestroyWindow();
        TestHost::Pump();
    }
    // Ends a modal run stuck after its window went, so a fault fails instead of hanging.
    void Watch(CDialog& dlg) {
        QTimer::singleShot(30000, &watchdog, [&dlg, this] {
            if (!dlg.IsModalRunning()) return;
            stuck = true;
            dlg.EndDialog(IDCANCEL);
        });
    }
    TestHost host;
    DialogTemplate frameTemplate = DenemeTemplate(WS_VISIBLE);
    DialogTemplate modalTemplate = DenemeTemplate();
    CCerceve main, other;
    bool stuck = false;
    QObject watchdog;
};
}  // namespace

TEST_F(Frames, AModalRunDisablesItsOwnerAndOtherFramesTakeClicks) {
    struct Seen {
        bool mainEnabled = true, otherEnabled = false;
        QWidget* ownerWidget = nullptr;
    };
    auto during = [&](Seen& seen, QWidget* modal) {
        seen.mainEnabled = main.IsWindowEnabled();
        seen.otherEnabled = other.IsWindowEnabled();
        seen.ownerWidget = modal->parentWidget();
        Click(other, IDC_HESAPLA);
        Click(main, IDC_HESAPLA);
    };
    struct Case {
        const char* what;
        std::function<int(Seen&)> run;
        int answer;
    } cases[] = {
        {"dialog", [&](Seen& seen) {
             CModalDlg dlg(&modalTemplate, &main);
             host.OnModal<CModalDlg>([&](CModalDlg& d) {
                 during(seen, d.GetWidget());
                 d.EndDialog(IDOK);
             });
             return (int)dlg.DoModal();
         }, IDOK},
        {"message box", [&](Seen& seen) {
             mexor_msgbox::SetScripted(false);
             QTimer::singleShot(0, [&] {
                 QMessageBox* box = ShownBox();
                 ASSERT_NE(box, nullptr);
                 during(seen, box);
                 for (QAbstractButton* b : box->buttons())
                     if (b->text() == "Evet") b->click();
             });
             int answer = MessageBox(main.m_hWnd, "Kayıt silinsin mi?", "Mexor", MB_YESNO);
             mexor_msgbox::SetScripted(true);
             return answer;
         }, IDYES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main.clicks = other.clicks = 0;
        Seen seen;
        EXPECT_EQ(c.run(seen), c.answer);
        EXPECT_EQ(seen.ownerWidget, main.GetWidget());
        EXPECT_FALSE(seen.mainEnabled);
        EXPECT_TRUE(seen.otherEnabled);
        EXPECT_EQ(other.clicks, 1);  // another frame stays usable
        EXPECT_EQ(main.clicks, 0);   // the owner takes no input while the dialog runs
        EXPECT_TRUE(main.IsWindowEnabled());
        Click(main, IDC_HESAPLA);
        EXPECT_EQ(main.clicks, 1);
    }
}

// A dialog made with no parent belongs to the active top-level window, else
// to the program's main window.
TEST_F(Frames, ADialogWithNoParentIsOwnedByTheActiveWindowElseTheMainWindow) {
    CWinApp app("afx_tests");
    app.m_pMainWnd = &main;
    QWidget foreign;  // a window that is none of the layer's
    struct Case {
        const char* what;
        QWidget* activate;
        CCerceve* owner;
        CCerceve* usable;
    } cases[] = {
        {"the active frame", other.GetWidget(), &other, &main},
        {"no window of the layer active", &foreign, &main, &other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.activate->show();
        c.activate->activateWindow();
        TestHost::Pump();
        ASSERT_EQ(QApplication::activeWindow(), c.activate);
        CModalDlg dlg(&modalTemplate, nullptr);
        CWnd* owner = nullptr;
        bool ownerEnabled = true;
        int usableClicks = c.usable->clicks;
        host.OnModal<CModalDlg>([&](CModalDlg& d) {
            owner = d.GetOwner();
            ownerEnabled = c.owner->IsWindowEnabled();
            Click(*c.usable, IDC_HESAPLA);
            d.EndDialog(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(owner, c.owner);
        EXPECT_FALSE(ownerEnabled);
        EXPECT_EQ(c.usable->clicks, usableClicks + 1);
    }
    app.m_pMainWnd = nullptr;
}

// A pop-up made with no parent while a modal dialog runs stands over the
// dialog but is not its own: it stays, shown and usable, when the dialog
// ends; one made with the dialog as its parent goes with it.
TEST_F(Frames, APopupMadeWithNoParentOutlivesTheModalDialogItStoodOver) {
    CModalDlg dlg(&modalTemplate, &main);
    CCerceve unowned, owned;
    host.OnModal<CModalDlg>([&](CModalDlg& d) {
        ASSERT_TRUE(unowned.CreateIndirect(&frameTemplate));
        ASSERT_TRUE(owned.CreateIndirect(&frameTemplate, &d));
        unowned.GetWidget()->move(300, 200);
        Click(unowned, IDC_HESAPLA);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    TestHost::Pump();
    EXPECT_FALSE(::IsWindow(owned.m_hWnd));
    ASSERT_TRUE(::IsWindow(unowned.m_hWnd));
    EXPECT_TRUE(unowned.IsWindowVisible());
    EXPECT_EQ(unowned.GetWidget()->pos(), QPoint(300, 200));
    Click(unowned, IDC_HESAPLA);
    EXPECT_EQ(unowned.clicks, 2);
    unowned.DestroyWindow();
}

// DestroyWindow on the running dialog, or on its owner, ends DoModal with -1,
// the answer of a dialog that did not end through EndDialog.
TEST_F(Frames, DestroyingTheDialogOrItsOwnerEndsDoModal) {
    struct Case {
        const char* what;
        bool nested;
        std::function<void(CDialog& dlg)> destroy;
    } cases[] = {
        {"the dialog", false, [](CDialog& d) { d.DestroyWindow(); }},
        {"its owner", false, [&](CDialog&) { main.DestroyWindow(); }},
        {"the owner of two nested dialogs", true, [&](CDialog&) { main.DestroyWindow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!main.m_hWnd) {
            ASSERT_TRUE(main.CreateIndirect(&frameTemplate));
        }
        stuck = false;
        CModalDlg dlg(&modalTemplate, &main);
        std::unique_ptr<CModalDlg> inner;
        INT_PTR innerResult = 0;
        host.OnModal<CModalDlg>([&](CModalDlg& d) {
            Watch(d);
            if (!c.nested) {
                c.destroy(d);
                return;
            }
            inner = std::make_unique<CModalDlg>(&modalTemplate, &d);
            host.OnModal<CModalDlg>([&](CModalDlg& in) {
                Watch(in);
                c.destroy(in);
            });
            innerResult = inner->DoModal();
        });
        EXPECT_EQ(dlg.DoModal(), -1);
        EXPECT_FALSE(stuck);
        EXPECT_FALSE(dlg.m_hWnd);
        if (c.nested) {
            EXPECT_EQ(innerResult, -1);
        }
        TestHost::Pump();
        EXPECT_TRUE(host.LeftOpen().empty());
    }
    // the other frame was never disabled
    EXPECT_TRUE(other.IsWindowEnabled());

    // a message box whose owner goes is gone too and answers its safe choice
    ASSERT_TRUE(main.CreateIndirect(&frameTemplate));
    mexor_msgbox::SetScripted(false);
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(30000, &watchdog, [&] {
            if (QMessageBox* box = ShownBox()) {
                stuck = true;
                box->reject();
            }
        });
        main.DestroyWindow();
    });
    stuck = false;
    EXPECT_EQ(MessageBox(main.m_hWnd, "Kayıt silinsin mi?", "Mexor", MB_YESNO), IDNO);
    mexor_msgbox::SetScripted(true);
    EXPECT_FALSE(stuck);
    EXPECT_EQ(ShownBox(), nullptr);
}

// Messages queued for a window that goes before they arrive are dropped,
// also when the window goes in the handler of one of them and its object
// was the dialog of a modal run.
TEST_F(Frames, MessagesQueuedForAWindowThatWentAreDropped) {
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(main.PostMessage(WM_SAY, i));
    CModalDlg dlg(&modalTemplate, &other);
    host.OnModal<CModalDlg>([&](CModalDlg& d) {
        for (int i = 0; i < 3; ++i) d.PostMessage(WM_COMMAND, IDC_HESAPLA);
        d.SetTimer(1, 1);
        d.DestroyWindow();
    });
    EXPECT_EQ(dlg.DoModal(), -1);
    TestHost::Pump();
    EXPECT_EQ(main.said, std::vector<int>{1});  // the first one destroyed the window
    EXPECT_FALSE(main.m_hWnd);
    EXPECT_FALSE(main.PostMessage(WM_SAY, 4));
}

namespace {
// A dialog that may hide itself while it initialises; a message it posts then
// is handled before the loop first goes idle.
class CHidingDlg : public CDialog {
public:
    CHidingDlg(const DialogTemplate* t, bool hide) : m_hide(hide) { InitModalIndirect(t, nullptr); }
    bool m_hide;
    int visibleBeforeIdle = -1;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_hide) ShowWindow(SW_HIDE);
        PostMessage(WM_SAY);
        return TRUE;
    }
    LRESULT OnSay(WPARAM, LPARAM) {
        visibleBeforeIdle = IsWindowVisible() ? 1 : 0;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHidingDlg, CDialog)
    ON_MESSAGE(WM_SAY, OnSay)
END_MESSAGE_MAP()
}  // namespace

// A modal dialog that hid itself in its initialisation shows when its loop
// first goes idle; any other shows at once.
TEST_F(Frames, ADialogThatHidItselfShowsWhenItsLoopFirstGoesIdle) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "not hidden");
        CHidingDlg dlg(&modalTemplate, hide);
        bool visibleInLoop = false;
        host.OnModal<CHidingDlg>([&](CHidingDlg& d) {
            TestHost::Pump();
            visibleInLoop = d.IsWindowVisible();
            d.EndDialog(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.visibleBeforeIdle, hide ? 0 : 1);
        EXPECT_TRUE(visibleInLoop);
    }
}

