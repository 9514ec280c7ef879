// The warning list "UyariList" through the binder's dlopen of the real
// library: what it shows, what its buttons answer, and copying a warning.
#include "data/DllVelkor.h"
#include "platform/afx/TestHost.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Paths.h"
#include "platform/system/System.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
enum { IDD_UYARI_LIST = 9154, IDC_ALAN = 1001, IDC_OKUDUM = 9049, IDC_LIST = 123 };
const COLORREF kDarkRed = RGB(0x8A, 0x08, 0x08);

// Rows of the picture that hold the dark red of the warnings, as runs of rows.
std::vector<std::pair<int, int>> RedLines(CWnd& wnd) {
    CBitmap bmp;
    std::vector<std::pair<int, int>> lines;
    if (!TestHost::Picture(wnd, bmp)) return lines;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bmp);
    BITMAP info;
    bmp.GetBitmap(&info);
    bool inLine = false;
    for (int y = 0; y < info.bmHeight; ++y) {
        int red = 0;
        for (int x = 0; x < info.bmWidth; ++x) red += dc.GetPixel(x, y) == kDarkRed;
        if (red && !inLine) lines.push_back({y, y + 1});
        if (red) lines.back().second = y + 1;
        inLine = red > 0;
    }
    return lines;
}
}  // namespace

TEST(UyariList, AWarningWithABreakShowsTwoDarkRedLinesAndKopyalaCopiesThem) {
    TestHost host;
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    CStringArray warnings;
    warnings.Add("Hastanın alerjisi var<br>Penisilin verilmeyecek");
    CString caption, copied;
    CRect placeRect, listRect;
    std::vector<std::pair<int, int>> lines;
    host.OnModal(IDD_UYARI_LIST, [&](CDialog& d) {
        d.GetWindowText(caption);
        CWnd* list = d.GetDlgItem(IDC_LIST);
        ASSERT_NE(list, nullptr);
        d.GetDlgItem(IDC_ALAN)->GetWindowRect(&placeRect);
        list->GetWindowRect(&listRect);
        list->UpdateWindow();
        TestHost::Pump();
        lines = RedLines(*list);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/UyariList.png"));
        // a click on the warning selects it, the right button's menu copies it
        TestHost::Click(*list, CPoint(60, 12));
        host.QueueMenuText("Kopyala");
        TestHost::Click(*list, CPoint(60, 12), TestHost::Button::Right);
        TestHost::Pump();
        copied = mexor_clipboard::GetText();
        TestHost::Press(d, IDC_OKUDUM);
    });
    EXPECT_TRUE(CDllVelkor::FormCagir("UyariList", &warnings));
    EXPECT_EQ(caption, "!!!UYARI !!");
    EXPECT_EQ(listRect, placeRect);  // the list lies where its static marks it
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GT(lines[1].first, lines[0].second);
    EXPECT_EQ(copied, "Hastanın alerjisi var\r\nPenisilin verilmeyecek\r\n");
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.Unexpected().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
}

TEST(UyariList, TheButtonsAnswerAndKopyalaWithoutASelectionAsksForOne) {
    TestHost host;
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    struct Case {
        std::vector<const char*> warnings;
        int button;
        BOOL result;
    } cases[] = {
        {{"Birinci uyarı", "İkinci uyarı", "Üçüncü uyarı"}, IDC_OKUDUM, TRUE},
        {{"Tek uyarı"}, IDCANCEL, FALSE},
        {{}, IDC_OKUDUM, TRUE},  // an empty list still answers
        {{}, IDCANCEL, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warnings.size());
        CStringArray warnings;
        for (const char* w : c.warnings) warnings.Add(w);
        size_t boxes = host.BoxTexts().size();
        CString clipboard;
        host.OnModal(IDD_UYARI_LIST, [&](CDialog& d) {
            CWnd* list = d.GetDlgItem(IDC_LIST);
            ASSERT_NE(list, nullptr);
            list->UpdateWindow();
            mexor_clipboard::SetText("önceki");
            host.QueueMenuText("Kopyala");
            TestHost::Click(*list, CPoint(60, 12), TestHost::Button::Right);
            TestHost::Pump();
            clipboard = mexor_clipboard::GetText();
            TestHost::Press(d, c.button);
        });
        EXPECT_EQ(CDllVelkor::FormCagir("UyariList", &warnings), c.result);
        ASSERT_EQ(host.BoxTexts().size(), boxes + 1);
        EXPECT_EQ(host.BoxTexts().back(), "Satır Seçiniz");
        EXPECT_EQ(clipboard, "önceki");
        EXPECT_EQ(warnings.GetSize(), (INT_PTR)c.warnings.size());  // the caller's array as it was
    }
    EXPECT_TRUE(host.LeftOpen().empty());
}

TEST(UyariList, WithoutAnArrayItSaysSoAndOpensNothing) {
    TestHost host;
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    EXPECT_FALSE(CDllVelkor::FormCagir("UyariList", nullptr));
    EXPECT_EQ(host.BoxTexts(),
              std::vector<CString>{"UyariList İsimli Forma Gerekli Bilgi Gönderilmemiş. Velkora Haber Veriniz"});
    EXPECT_EQ(host.ModalCount(), 0);
}
