// VelkorDll's error dialog, opened through the binder and the real library.
#include "platform/afx/TestHost.h"
#include "data/DllVelkor.h"
#include "platform/system/Paths.h"
#include "platform/afx/ControlColors.h"
#include "platform/system/Clipboard.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
CString Clipboard() { return mexor_clipboard::GetText(); }
void SetClipboard(const char* text) { mexor_clipboard::SetText(text); }

struct Seen {
    CString message, detail, messageCopy, detailCopy, afterClose;
    bool openAfterClose = false;
    COLORREF messageBack = 0, detailBack = 0, messageText = 0, detailText = 0;
};
}  // namespace

TEST(HataGoster, ShowsBothTextsAndEachCopyButtonPutsItsTextOnTheClipboard) {
    TestHost host;
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    Seen seen;
    CString png = mexor_paths::ProgramFolder() + "/HataGoster.png";
    host.OnModal(9000, [&](CDialog& d) {
        d.GetDlgItemText(1034, seen.message);
        d.GetDlgItemText(1035, seen.detail);
        EXPECT_TRUE(GetControlColors(d.GetDlgItem(1034), seen.messageText, seen.messageBack));
        EXPECT_TRUE(GetControlColors(d.GetDlgItem(1035), seen.detailText, seen.detailBack));
        TestHost::Press(d, 2);
        seen.messageCopy = Clipboard();
        TestHost::Press(d, 3);
        seen.detailCopy = Clipboard();
        EXPECT_TRUE(TestHost::SavePng(d, png));
        // The close box is the cancel command, which copies the message.
        SetClipboard("eski");
        d.SendMessage(WM_CLOSE);
        seen.openAfterClose = d.IsModalRunning() != FALSE;
        seen.afterClose = Clipboard();
        TestHost::Press(d, 1);
    });
    int result = CDllVelkor::HataGoster("Kayıt bulunamadı\tİşlem yapılamadı",
                                        "INSERT INTO HASTA VALUES (1)\t\t\tSELECT * FROM HASTA");

    EXPECT_EQ(result, 0);
    EXPECT_TRUE(host.Unexpected().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
    EXPECT_EQ(seen.message, "Kayıt bulunamadı\r\nİşlem yapılamadı");
    EXPECT_EQ(seen.detail, "INSERT INTO HASTA VALUES (1)\r\nSELECT * FROM HASTA");
    EXPECT_EQ(seen.messageCopy, seen.message);
    EXPECT_EQ(seen.detailCopy, seen.detail);
    EXPECT_TRUE(seen.openAfterClose);
    EXPECT_EQ(seen.afterClose, seen.message);
    // white text on dark red-violet and on grey
    EXPECT_EQ(seen.messageBack, RGB(128, 0, 64));
    EXPECT_EQ(seen.messageText, RGB(255, 255, 255));
    EXPECT_EQ(seen.detailBack, RGB(128, 128, 128));
    EXPECT_EQ(seen.detailText, RGB(255, 255, 255));
}

TEST(HataGoster, EscapeCopiesAnEmptyMessageAndOnlyKapatCloses) {
    TestHost host;
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    bool openAfterEsc = false;
    CString afterEsc = "unset";
    host.OnModal(9000, [&](CDialog& d) {
        SetClipboard("eski metin");
        d.GetDlgItem(1034)->SetFocus();
        TestHost::KeyPress(VK_ESCAPE);
        TestHost::Pump();
        openAfterEsc = d.IsModalRunning() != FALSE;
        afterEsc = Clipboard();
        TestHost::Press(d, 1);
    });
    EXPECT_EQ(CDllVelkor::HataGoster("", "SELECT 1"), 0);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(afterEsc, "");
    EXPECT_TRUE(host.LeftOpen().empty());
}
