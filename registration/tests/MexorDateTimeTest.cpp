// MexorDLL's server time through the binder's dlopen of libMexorDLL.so on a
// site made by the setup tool: the database's time, and the 01.01.1900 marker
// once the database is gone, which the binder answers by ending the program.
#include "session/tests/VelkorSite.h"
#include "data/FnkDll.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>
#include <cstdio>

using mexor_test::TestHost;

namespace {
int g_ended = 0;
void CountEnd() { ++g_ended; }

TEST(MexorDateTime, TheServersTimeOrTheMarkerWhenItCannotBeRead) {
    velkor_site::Site site;
    ASSERT_TRUE(site.Open("ADMIN"));
    ASSERT_TRUE(CFnkDll::LoadMexorDll());
    TestHost host;
    g_pfnEndApplication = CountEnd;
    const COleDateTime now(2016, 3, 1, 10, 20, 30);
    mexor_clock::SetClock(now);
    EXPECT_EQ(CFnkDll::GetCurrentDateTime(), now);
    EXPECT_EQ(g_ended, 0);
    EXPECT_TRUE(host.BoxTexts().empty());

    // the database goes away under the session
    const std::string db = std::string(mexor_paths::Root()) + "/data/FORMDB.db";
    ASSERT_EQ(std::remove(db.c_str()), 0);
    mexor_ado::ClearConnectionPool();
    using Export = void (*)(COleDateTime*);
    auto direct = reinterpret_cast<Export>(GetProcAddress(g_hMexorDll, "GetCurrentDateTime"));
    ASSERT_NE(direct, nullptr);
    COleDateTime out(0.0);  // what the caller held before: 30.12.1899
    direct(&out);
    EXPECT_EQ(out, COleDateTime(1900, 1, 1, 0, 0, 0));
    EXPECT_EQ(out.GetStatus(), COleDateTime::valid);

    const size_t boxes = host.BoxTexts().size();
    EXPECT_EQ(CFnkDll::GetCurrentDateTime().Format("%d.%m.%Y"), "01.01.1900");
    EXPECT_EQ(g_ended, 1);
    ASSERT_GT(host.BoxTexts().size(), boxes);
    EXPECT_EQ(host.BoxTexts().back(), "Database erişimde problem oldu.Lütfen Programı Kapatıp Açin.");
    direct(nullptr);
}
}  // namespace
