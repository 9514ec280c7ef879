/*
 * Checks what the binder classes make of the answers they get from a library. The fixture points
 * the library handles at this program, whose own exports supply dates and record calls, and
 * replaces the hook that ends the application with a counter. Each test then scripts an answer,
 * calls a binder and looks at the result, the boxes and the counts. Exports this program does not
 * have show how a binder behaves when a lookup fails.
 */
#include "data/DllVelkor.h"
#include "platform/system/System.h"
#include "data/FnkDll.h"
#include "BinderFake.h"
#include "SiteFixture.h"
#include "data/GlobalHelpers.h"
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

namespace {
// The binders take this date as a sign that the server gave no real one.
const COleDateTime kUnreachable(1900, 1, 1, 0, 0, 0);

int g_endCalls = 0;
void CountEnd() { ++g_endCalls; }

class BinderAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        binder_fake::UseThisProgram();
        mexor_msgbox::SetScripted(true);
        mexor_msgbox::Clear();
        g_endCalls = 0;
        // Saved so that TearDown can put it back. Without the replacement, the test of the 1900
        // date would run the real end-of-application routine.
        m_savedEnd = g_pfnEndApplication;
        g_pfnEndApplication = CountEnd;
    }
    void TearDown() override {
        g_pfnEndApplication = m_savedEnd;
        binder_fake::Release();
        mexor_msgbox::SetScripted(false);
    }
    void (*m_savedEnd)() = nullptr;
};
}

TEST_F(BinderAnswers, VelkorServerDateIsAskedAgainWhileItIs1900) {
    const COleDateTime good(2016, 3, 1, 9, 15, 0);
    // Two unusable answers and then a good one make three calls, and the user sees no box.
    binder_fake::SetServerDates({kUnreachable, kUnreachable, good});
    EXPECT_EQ(CDllVelkor::GetCurrentDateTime(), good);
    EXPECT_EQ(binder_fake::ServerDateCalls(), 3);
    EXPECT_TRUE(mexor_msgbox::Texts().empty());
}

TEST_F(BinderAnswers, VelkorServerDateGivesUpAfterTheBoundedRetries) {
    // The single date repeats without end, so only the retry limit stops the loop: one first call
    // plus kServerDateRetries more.
    binder_fake::SetServerDates({kUnreachable});
    EXPECT_EQ(CDllVelkor::GetCurrentDateTime().Format("%d.%m.%Y"), "01.01.1900");
    EXPECT_EQ(binder_fake::ServerDateCalls(), 1 + CDllVelkor::kServerDateRetries);
}

// The out value starts as 0.0, valid: an export that writes nothing hands that back.
TEST_F(BinderAnswers, ServerDateThatTheExportLeavesAloneIsThePreset) {
    // With no dates the export leaves its argument alone. The preset 0.0 is 30.12.1899 in OLE
    // dates, not 1.1.1900, so it triggers no retry and one call is enough.
    binder_fake::SetServerDates({});
    COleDateTime dt = CDllVelkor::GetCurrentDateTime();
    EXPECT_EQ((double)dt, 0.0);
    EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(binder_fake::ServerDateCalls(), 1);
}

TEST_F(BinderAnswers, MexorServerDateOf1900EndsTheProgramButIsStillHandedBack) {
    // Unlike CDllVelkor, this binder asks once, shows the message and calls the end hook at once.
    binder_fake::SetServerDates({kUnreachable});
    EXPECT_EQ(CFnkDll::GetCurrentDateTime(), kUnreachable);
    ASSERT_EQ(mexor_msgbox::Texts().size(), 1u);
    EXPECT_STREQ(mexor_msgbox::Texts()[0], "Database erişimde problem oldu.Lütfen Programı Kapatıp Açin.");
    EXPECT_EQ(g_endCalls, 1);
    EXPECT_EQ(binder_fake::ServerDateCalls(), 1);

    const COleDateTime good(2016, 3, 1, 9, 15, 0);
    binder_fake::SetServerDates({good});
    EXPECT_EQ(CFnkDll::GetCurrentDateTime(), good);
    EXPECT_EQ(g_endCalls, 1);
}

TEST_F(BinderAnswers, AddDocTemplateGoesToMexorDllThenZezaWithTheSameObject) {
    // Only the address counts: the fake stores the pointer and never looks behind it. Both handles
    // lead to the same export, so it is recorded twice.
    CWinApp* host = reinterpret_cast<CWinApp*>(&g_endCalls);
    CFnkDll::AddDocTemplate(host);
    EXPECT_EQ(binder_fake::TemplateCalls(), (std::vector<CWinApp*>{host, host}));
}

// A loaded library that lacks the export: nothing is called, the result is empty.
TEST_F(BinderAnswers, MissingExportsGiveEmptyResults) {
    // Passed by address to the form calls; it must still be 7 at the end.
    int record = 7;
    EXPECT_FALSE(CDllVelkor::FormCagir("CheckList", &record));
    EXPECT_FALSE(CDllVelkor::SetUserInfo("U", "P", "DSN"));
    EXPECT_TRUE(CDllVelkor::GetUsername().IsEmpty());
    EXPECT_TRUE(CDllVelkor::GetGlobalValue("HASTANE_ADI").IsEmpty());
    EXPECT_EQ(CDllVelkor::GetEkranTable("PERSONEL"), nullptr);
    EXPECT_EQ(CDllVelkor::GetMember("CheckImageList"), nullptr);
    EXPECT_EQ(CDllVelkor::SecimEkraniEkle("X", "SELECT 1"), 0);
    EXPECT_EQ(CDllVelkor::MVCFunction(5), 0);
    EXPECT_FALSE(CFnkDll::FormCagir("HastaArama", &record));
    EXPECT_EQ(CFnkDll::GetMember("UserName"), nullptr);
    EXPECT_FALSE(CFnkDll::SendTCPIP(nullptr));
    EXPECT_EQ(CFnkDll::GetDllApp(), nullptr);
    EXPECT_FALSE(CFnkDll::ZezaFormCagir("X", &record));
    EXPECT_EQ(record, 7);
    EXPECT_TRUE(mexor_msgbox::Texts().empty());
}

TEST_F(BinderAnswers, GlobalHelperWrappersReachTheirExports) {
    // The list of dialogs may already hold entries, so the checks count from here.
    size_t dialogs = site_fixture::ErrorDialogs().size();
    EXPECT_STREQ(GetRegisterValue("AYAR", "PORT"), "DEGER");
    EXPECT_EQ(ShowErrorDetail("Hata", "Ayrıntı"), 1);
    // Set directly before the call, because other calls may overwrite errno.
    errno = ECONNREFUSED;
    ShowLastSocketError();
    using Call = std::pair<CString, CString>;
    EXPECT_EQ(binder_fake::ExportCalls(),
              (std::vector<Call>{{"GetRegister", "AYAR|PORT"}}));
    const auto& shown = site_fixture::ErrorDialogs();
    ASSERT_EQ(shown.size(), dialogs + 2);
    EXPECT_STREQ(shown[dialogs].message, "Hata");
    EXPECT_STREQ(shown[dialogs].detail, "Ayrıntı");
    CString refused;
    refused.Format("Socket Hatası : %d", ECONNREFUSED);
    EXPECT_STREQ(shown[dialogs + 1].message, refused);
    EXPECT_STREQ(shown[dialogs + 1].detail, strerror(ECONNREFUSED));
}
