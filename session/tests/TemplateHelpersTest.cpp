// The shared helpers that open VelkorDll's forms: CSablonSec and CCheckList,
// in this program's copy of the controls, reaching the real library.
#include "VelkorSite.h"
#include "controls/CheckList.h"
#include "controls/SablonSec.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
enum { IDD_ACIKLAMA = 9091, IDD_CECK_LIST = 9095, IDD_SABLON_SECIM = 9109 };
}  // namespace

TEST(SablonSec, SavingStoresOneRowOnTheQueryObjectsConnection) {
    velkor_site::Site site;
    ASSERT_TRUE(site.Open("D'ARCY"));
    TestHost host;
    host.OnModal(IDD_ACIKLAMA, [](CDialog& d) {
        TestHost::SetText(d, 9051, "Kısa 'ad'");
        TestHost::Press(d, IDOK);
    });
    CAdoCtrl query;
    CSablonSec sablon(&query);
    sablon.SaveTemplate("LABMIKROACKLM", "Metin");
    const char* sql = "SELECT SABLON_TIP, USERNAME, SABLON_ADI, ACIKLAMA FROM SABLON_ACIKLAMA";
    ASSERT_EQ(site.Column(sql, "SABLON_TIP"), std::vector<CString>{"LABMIKROACKLM"});
    EXPECT_EQ(site.Column(sql, "USERNAME")[0], "D'ARCY");
    EXPECT_EQ(site.Column(sql, "SABLON_ADI")[0], "Kısa 'ad'");
    EXPECT_EQ(site.Column(sql, "ACIKLAMA")[0], "Metin");

    // an object without a query object has no connection to save on: nothing is asked
    CSablonSec chooser;
    chooser.SaveTemplate("LABMIKROACKLM", "Başka");
    EXPECT_EQ(host.ModalCount(), 1);
    EXPECT_EQ(site.Column(sql, "SABLON_TIP").size(), 1u);
}

// Each helper opens its own form; cancelled, neither changes what the caller had.
TEST(TemplateHelpers, EachHelperAsksForItsOwnForm) {
    velkor_site::Site site;
    ASSERT_TRUE(site.Open("AYSE"));
    TestHost host;
    host.OnModal(IDD_CECK_LIST, [](CDialog& d) { TestHost::Press(d, IDCANCEL); });
    host.OnModal(IDD_SABLON_SECIM, [](CDialog& d) { TestHost::Press(d, IDCANCEL); });

    CCheckList list;
    list.m_strSql = "SELECT ID = 1, ACIKLAMA = 'A', SECIM = 0";
    list.m_Ids.Add(7);
    EXPECT_FALSE(list.Show());
    EXPECT_EQ(list.m_Ids.GetSize(), 1);

    CSablonSec sablon;
    CString out = "önceki";
    EXPECT_FALSE(sablon.SelectTemplate("ACIKLAMADETAY", &out));
    EXPECT_EQ(out, "önceki");
    EXPECT_EQ(host.ModalCount(), 2);
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.Unexpected().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
}
