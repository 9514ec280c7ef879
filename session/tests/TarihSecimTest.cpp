// The date choice "TarihSec" through FormCagir and through GetMember, on a
// site whose server time is the fixed platform clock.
#include "VelkorSite.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>
#include <memory>

using mexor_test::TestHost;

namespace {
enum { IDD_TARIH_SECIM = 9065, IDC_TARIH = 9007, IDC_SAAT = 9005 };

// Its date and time parts are easy to tell apart, so a mixed-up day, month or time shows in the
// text.
const COleDateTime kServerNow(2016, 3, 1, 10, 20, 30);

class TarihSec : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_site.Open("AYSE"));
        // With the clock fixed, the server's time can be compared to the second.
        mexor_clock::SetClock(kServerNow);
    }
    void TearDown() override {
        COleDateTime running;
        // The clock is shared by the whole process, so a date with null status ends the fixed time
        // before other tests run.
        running.SetStatus(COleDateTime::null);
        mexor_clock::SetClock(running);
    }
    static CString Shown(CDialog& d, int id) {
        CString text;
        d.GetDlgItemText(id, text);
        return text;
    }
    velkor_site::Site m_site;
};
}  // namespace

TEST_F(TarihSec, TheDayComesFromOnePickerAndTheTimeOfDayFromTheOther) {
    struct Case {
        const char* what;
        // 0.0 is OLE's zero date, 30.12.1899 at midnight, and stands for no date. 01.01.1900 is
        // 2.0 and must be kept, as the last row checks.
        COleDateTime start;
        const char* day;   // typed into the date picker, or null
        const char* time;  // typed into the time picker, or null
        const char* shownDay;
        const char* shownTime;
        COleDateTime chosen;
    } cases[] = {
        {"no date: the server's time", COleDateTime(0.0), nullptr, nullptr, "01.03.2016", "10:20:30", kServerNow},
        {"another day keeps the time of day", COleDateTime(2020, 5, 4, 8, 15, 0), "19.05.2020", nullptr,
         "04.05.2020", "08:15:00", COleDateTime(2020, 5, 19, 8, 15, 0)},
        {"another time keeps the day", COleDateTime(2020, 5, 4, 8, 15, 0), nullptr, "23:59:58", "04.05.2020",
         "08:15:00", COleDateTime(2020, 5, 4, 23, 59, 58)},
        {"a start of 01.01.1900 is a date", COleDateTime(1900, 1, 1, 0, 0, 0), nullptr, nullptr, "01.01.1900",
         "00:00:00", COleDateTime(1900, 1, 1, 0, 0, 0)},
    };
    TestHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString day, time;
        // The handler is set up first because FormCagir returns only after the dialog closes. It
        // reads both pickers before typing, so the shown values are those the dialog opened with.
        host.OnModal(IDD_TARIH_SECIM, [&](CDialog& d) {
            day = Shown(d, IDC_TARIH);
            time = Shown(d, IDC_SAAT);
            if (c.day) TestHost::SetText(d, IDC_TARIH, c.day);
            if (c.time) TestHost::SetText(d, IDC_SAAT, c.time);
            TestHost::Press(d, IDOK);
        });
        // The date goes in as the start and comes back through the same pointer, so each row works
        // on a copy.
        COleDateTime date = c.start;
        EXPECT_TRUE(CDllVelkor::FormCagir("TarihSec", &date));
        EXPECT_EQ(day, c.shownDay);
        EXPECT_EQ(time, c.shownTime);
        EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(date, c.chosen) << date.Format("%d.%m.%Y %H:%M:%S").GetString();
    }
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
}

TEST_F(TarihSec, CancellingLeavesTheCallersDate) {
    TestHost host;
    host.OnModal(IDD_TARIH_SECIM, [](CDialog& d) {
        TestHost::SetText(d, IDC_TARIH, "19.05.2020");
        TestHost::Press(d, IDCANCEL);
    });
    // The zero date makes the dialog show the server's time, yet after cancelling neither that nor
    // the typed day may reach the caller.
    COleDateTime date(0.0);
    EXPECT_FALSE(CDllVelkor::FormCagir("TarihSec", &date));
    EXPECT_EQ(date, COleDateTime(0.0));
    EXPECT_TRUE(host.LeftOpen().empty());
}

// The member is a new date the caller owns: the chosen one, or 01.01.1900
// when the user cancelled; the dialog starts at the server's time.
TEST_F(TarihSec, GetMemberGivesANewDateTheCallerDeletes) {
    // Two handlers wait for the same dialog and serve its openings in order: the first chooses a
    // day, the second cancels.
    TestHost host;
    CString shown;
    host.OnModal(IDD_TARIH_SECIM, [&](CDialog& d) {
        shown = Shown(d, IDC_TARIH) + " " + Shown(d, IDC_SAAT);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/TarihSec.png"));
        TestHost::SetText(d, IDC_TARIH, "02.03.2016");
        TestHost::Press(d, IDOK);
    });
    host.OnModal(IDD_TARIH_SECIM, [](CDialog& d) { TestHost::Press(d, IDCANCEL); });

    // GetMember returns an untyped pointer, so the cast must name the real type for the right
    // delete to run.
    std::unique_ptr<COleDateTime> chosen(static_cast<COleDateTime*>(CDllVelkor::GetMember("TarihSec")));
    ASSERT_TRUE(chosen);
    // Only the day was typed; 10:20:30 is left from the server's time.
    EXPECT_EQ(*chosen, COleDateTime(2016, 3, 2, 10, 20, 30));
    EXPECT_EQ(shown, "01.03.2016 10:20:30");

    std::unique_ptr<COleDateTime> cancelled(static_cast<COleDateTime*>(CDllVelkor::GetMember("TarihSec")));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(*cancelled, COleDateTime(1900, 1, 1, 0, 0, 0));
    EXPECT_EQ(cancelled->GetStatus(), COleDateTime::valid);
    // Both dates are still alive here, so different addresses prove that each call made its own
    // object.
    EXPECT_NE(chosen.get(), cancelled.get());
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
}
