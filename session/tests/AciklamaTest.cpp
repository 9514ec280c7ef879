// The text-entry forms "Aciklama" and "AciklamaDetay" through the binder and
// the real library, acted on as a user does.
#include "VelkorSite.h"
#include "platform/afx/TestHost.h"
#include "platform/afx/Font.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
enum { IDD_ACIKLAMA = 9091, IDD_ACIKLAMA_DETAY = 9097, IDC_TEXT = 9051, IDC_KAYDET = 1188 };

// Types into the focused text edit of the dialog.
void TypeInto(CDialog& d, const char* text) {
    d.GetDlgItem(IDC_TEXT)->SetFocus();
    TestHost::Type(text);
}
}  // namespace

TEST(Aciklama, TheQuestionIsTheCaptionAndTheAnswerComesBackTrimmed) {
    TestHost host;
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    struct Case {
        const char* question;
        const char* typed;
        const char* answer;
    } cases[] = {
        {"İptal Nedeni", "  cevap  ", "cevap"},
        {"", "iki kelime", "iki kelime"},  // an empty question still replaces the caption
        {"Neden", "\tsekme ", "sekme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CString caption = "unset", start = "unset";
        host.OnModal(IDD_ACIKLAMA, [&](CDialog& d) {
            d.GetWindowText(caption);
            d.GetDlgItemText(IDC_TEXT, start);
            TypeInto(d, c.typed);
            TestHost::Press(d, IDOK);
        });
        CString text = c.question;
        EXPECT_TRUE(CDllVelkor::FormCagir("Aciklama", &text));
        EXPECT_EQ(text, c.answer);
        EXPECT_EQ(caption, c.question);
        EXPECT_EQ(start, "");
    }
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
}

TEST(Aciklama, ABlankAnswerIsRefusedAndCancelLeavesTheTextAlone) {
    TestHost host;
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    bool openAfterBlank = false, openAfterEmpty = false;
    host.OnModal(IDD_ACIKLAMA, [&](CDialog& d) {
        TypeInto(d, "   ");
        TestHost::Press(d, IDOK);
        openAfterBlank = d.IsModalRunning();
        TestHost::SetText(d, IDC_TEXT, "");
        TestHost::KeyPress(VK_RETURN);
        openAfterEmpty = d.IsModalRunning();
        TestHost::Press(d, IDCANCEL);
    });
    CString text = "Soru";
    EXPECT_FALSE(CDllVelkor::FormCagir("Aciklama", &text));
    EXPECT_EQ(text, "Soru");
    EXPECT_TRUE(openAfterBlank);
    EXPECT_TRUE(openAfterEmpty);
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Lütfen Açıklama Doldurunuz", "Lütfen Açıklama Doldurunuz"}));
    EXPECT_TRUE(host.LeftOpen().empty());
}

TEST(AciklamaDetay, ShowsTheTextSelectedInCourierAndF2ReturnsItUntrimmed) {
    TestHost host;
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    LOGFONT lf;
    CString shown;
    int selStart = -1, selEnd = -1;
    host.OnModal(IDD_ACIKLAMA_DETAY, [&](CDialog& d) {
        CEdit* edit = static_cast<CEdit*>(d.GetDlgItem(IDC_TEXT));
        edit->GetWindowText(shown);
        edit->GetSel(selStart, selEnd);
        ASSERT_NE(edit->GetFont(), nullptr);
        edit->GetFont()->GetLogFont(&lf);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/AciklamaDetay.png"));
        // the user adds a line and blanks, then presses F2 where the focus is
        edit->SetSel(-1, -1);
        TestHost::KeyPress(VK_RETURN);
        TestHost::Type("  son satır  ");
        TestHost::KeyPress(VK_F2);
    });
    CString text = "Birinci satır\r\nikinci";
    EXPECT_TRUE(CDllVelkor::FormCagir("AciklamaDetay", &text));
    EXPECT_EQ(text, "Birinci satır\r\nikinci\r\n  son satır  ");
    EXPECT_EQ(shown, "Birinci satır\r\nikinci");
    EXPECT_EQ(selStart, 0);
    EXPECT_EQ(selEnd, shown.GetLength());
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    EXPECT_EQ(lf.lfHeight, 20);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfPitchAndFamily & 3, FIXED_PITCH);
    EXPECT_EQ(lf.lfCharSet, 0);
    EXPECT_TRUE(host.LeftOpen().empty());
}

TEST(AciklamaDetay, F2PressesTamamOnlyWhileItIsEnabledAndAnEmptyTextIsAnAnswer) {
    TestHost host;
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    bool openWhileDisabled = false;
    host.OnModal(IDD_ACIKLAMA_DETAY, [&](CDialog& d) {
        TestHost::SetText(d, IDC_TEXT, "");
        d.GetDlgItem(IDOK)->EnableWindow(FALSE);
        d.GetDlgItem(IDC_TEXT)->SetFocus();
        TestHost::KeyPress(VK_F2);
        openWhileDisabled = d.IsModalRunning();
        d.GetDlgItem(IDOK)->EnableWindow(TRUE);
        TestHost::KeyPress(VK_F2);
    });
    CString text = "silinecek";
    EXPECT_TRUE(CDllVelkor::FormCagir("AciklamaDetay", &text));
    EXPECT_TRUE(openWhileDisabled);
    EXPECT_EQ(text, "");

    host.OnModal(IDD_ACIKLAMA_DETAY, [&](CDialog& d) {
        TestHost::SetText(d, IDC_TEXT, "değişti");
        TestHost::Press(d, IDCANCEL);
    });
    text = "aynı kalır";
    EXPECT_FALSE(CDllVelkor::FormCagir("AciklamaDetay", &text));
    EXPECT_EQ(text, "aynı kalır");
    EXPECT_TRUE(host.LeftOpen().empty());
}

// The save button asks for the name with "Aciklama" and stores one row for the
// logged-in user, whose name holds an apostrophe; a cancelled name stores none.
TEST(AciklamaDetay, SavingATemplateAsksItsNameAndInsertsOneRowForTheUser) {
    velkor_site::Site site;
    ASSERT_TRUE(site.Open("O'NEIL"));
    TestHost host;
    CString nameCaption;
    host.OnModal(IDD_ACIKLAMA_DETAY, [&](CDialog& d) {
        TestHost::SetText(d, IDC_TEXT, "Kültür: üreme yok\r\n'ikinci' satır");
        host.OnModal(IDD_ACIKLAMA, [&](CDialog& name) {
            name.GetWindowText(nameCaption);
            TypeInto(name, " Üreme Yok ");
            TestHost::Press(name, IDOK);
        });
        TestHost::Press(d, IDC_KAYDET);
        host.OnModal(IDD_ACIKLAMA, [&](CDialog& name) { TestHost::Press(name, IDCANCEL); });
        TestHost::Press(d, IDC_KAYDET);
        TestHost::Press(d, IDCANCEL);
    });
    CString text = "";
    EXPECT_FALSE(CDllVelkor::FormCagir("AciklamaDetay", &text));

    EXPECT_EQ(nameCaption, "Şablon Adını Giriniz");
    const char* sql = "SELECT SABLON_ID, SABLON_TIP, USERNAME, SABLON_ADI, ACIKLAMA FROM SABLON_ACIKLAMA";
    ASSERT_EQ(site.Column(sql, "SABLON_ID").size(), 1u);
    EXPECT_EQ(site.Column(sql, "SABLON_TIP")[0], "ACIKLAMADETAY");
    EXPECT_EQ(site.Column(sql, "USERNAME")[0], "O'NEIL");
    EXPECT_EQ(site.Column(sql, "SABLON_ADI")[0], "Üreme Yok");
    EXPECT_EQ(site.Column(sql, "ACIKLAMA")[0], "Kültür: üreme yok\r\n'ikinci' satır");
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.Unexpected().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
}
