// The choice form "Secim" through the binder and the real library: the user
// types the beginning of a name, moves with the arrow keys and confirms; the
// rows of one SQL text are read from the database once per process.
#include "VelkorSite.h"
#include "session/GenelSecimParam.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
enum { IDD_GENEL_SECIM = 9121, IDC_ARA = 1043, IDC_YENILE = 9277, IDC_LIST = 9016 };

CListCtrl& ListOf(CDialog& d) { return *static_cast<CListCtrl*>(d.GetDlgItem(IDC_LIST)); }
int Selected(CDialog& d) { return ListOf(d).GetNextItem(-1, LVNI_SELECTED); }
CString SelectedText(CDialog& d) {
    int row = Selected(d);
    return row < 0 ? CString("(none)") : ListOf(d).GetItemText(row, 1);
}
std::vector<CString> Shown(CDialog& d) {
    std::vector<CString> out;
    for (int r = 0; r < ListOf(d).GetItemCount(); ++r) out.push_back(ListOf(d).GetItemText(r, 1));
    return out;
}

class Secim : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_site.Open("AYSE"));
        const char* rows[] = {"(6, 'ANKARA')", "(34, 'İSTANBUL')", "(32, 'ISPARTA')", "(1, 'ADANA')",
                              "(35, 'İZMİR')", "(134, 'İSTANBUL')", "(7, 'ANTALYA')"};
        for (const char* r : rows) ASSERT_TRUE(m_site.Run(CString("INSERT INTO ILLER (KOD_ID, ADI) VALUES ") + r));
    }
    velkor_site::Site m_site;
};

// Each test uses its own text: the cache lives as long as the library.
CString Sql(const char* tag) {
    CString sql;
    sql.Format("SELECT ID = KOD_ID, ACIKLAMA = ADI FROM ILLER WHERE '%s' = '%s' ORDER BY KOD_ID", tag, tag);
    return sql;
}
}  // namespace

TEST_F(Secim, TypingSelectsTheFirstRowThatBeginsWithItAndEnterReturnsIt) {
    TestHost host;
    CString caption, first, typed, down, downAgain, up;
    host.OnModal(IDD_GENEL_SECIM, [&](CDialog& d) {
        d.GetWindowText(caption);
        first = SelectedText(d);
        d.GetDlgItem(IDC_ARA)->SetFocus();
        TestHost::Type("ist");
        typed = SelectedText(d);
        TestHost::KeyPress(VK_DOWN);
        down = SelectedText(d);
        TestHost::KeyPress(VK_DOWN);
        downAgain = SelectedText(d);
        TestHost::KeyPress(VK_UP);
        TestHost::KeyPress(VK_UP);
        up = SelectedText(d);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/Secim.png"));
        TestHost::KeyPress(VK_RETURN);
    });
    CGenelSecimParam param;
    param.m_strCaption = "İl Seçimi";
    param.m_strSql = Sql("typing");
    EXPECT_TRUE(CDllVelkor::FormCagir("Secim", &param));
    EXPECT_EQ(caption, "İl Seçimi");
    EXPECT_EQ(first, "ADANA");  // the cached rows in the query's order, the first selected
    EXPECT_EQ(typed, "İSTANBUL");
    EXPECT_EQ(down, "İSTANBUL");
    EXPECT_EQ(downAgain, "İZMİR");
    EXPECT_EQ(up, "İSTANBUL");
    EXPECT_EQ(param.m_nId, 34);
    EXPECT_EQ(param.m_strAciklama, "İSTANBUL");
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
}

TEST_F(Secim, ADoubleClickChoosesAndOkWithoutARowDoesNothing) {
    TestHost host;
    CString caption;
    bool openAfterOk = false;
    host.OnModal(IDD_GENEL_SECIM, [&](CDialog& d) {
        d.GetWindowText(caption);
        CListCtrl& list = ListOf(d);
        list.SetItemState(Selected(d), 0, LVIS_SELECTED | LVIS_FOCUSED);
        TestHost::Press(d, IDOK);
        openAfterOk = d.IsModalRunning();
        CRect cell;
        list.GetSubItemRect(4, 1, LVIR_BOUNDS, cell);
        TestHost::DoubleClick(list, cell.CenterPoint());
    });
    CGenelSecimParam param;
    param.m_nId = -5;
    param.m_strSql = Sql("double click");
    EXPECT_TRUE(CDllVelkor::FormCagir("Secim", &param));
    EXPECT_EQ(caption, "Genel Seçim");
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(param.m_nId, 34);  // the fifth row in the query's order
    EXPECT_EQ(param.m_strAciklama, "İSTANBUL");
    EXPECT_TRUE(host.LeftOpen().empty());
}

// The first opening loads the table; later ones show it without a query even
// after the table changed. "Yenile" asks the database once and shows the
// change, but the cache keeps its rows. A direct query asks every time.
TEST_F(Secim, OneSqlTextIsQueriedOncePerProcessUnlessRefreshedOrDirect) {
    TestHost host;
    long statements = 0, yenileStatements = 0;
    std::vector<CString> shown, afterYenile;
    auto open = [&](int direct, bool yenile) {
        host.OnModal(IDD_GENEL_SECIM, [&, yenile](CDialog& d) {
            statements = mexor_ado::StatementCount() - statements;
            shown = Shown(d);
            if (yenile) {
                long before = mexor_ado::StatementCount();
                TestHost::Press(d, IDC_YENILE);
                yenileStatements = mexor_ado::StatementCount() - before;
                afterYenile = Shown(d);
            }
            TestHost::Press(d, IDCANCEL);
        });
        CGenelSecimParam param;
        param.m_bDirect = direct;
        param.m_strSql = Sql("cache");
        statements = mexor_ado::StatementCount();
        EXPECT_FALSE(CDllVelkor::FormCagir("Secim", &param));
        EXPECT_EQ(param.m_nId, 0);
    };
    open(0, false);
    EXPECT_GE(statements, 1);
    EXPECT_EQ(shown.size(), 7u);

    ASSERT_TRUE(m_site.Run("INSERT INTO ILLER (KOD_ID, ADI) VALUES (67, 'ZONGULDAK')"));
    open(0, true);
    EXPECT_EQ(statements, 0);
    EXPECT_EQ(shown.size(), 7u);
    ASSERT_EQ(afterYenile.size(), 8u);
    EXPECT_EQ(afterYenile[6], "ZONGULDAK");
    EXPECT_EQ(yenileStatements, 1);

    open(0, false);
    EXPECT_EQ(statements, 0);
    EXPECT_EQ(shown.size(), 7u);

    open(1, false);
    EXPECT_EQ(statements, 1);
    EXPECT_EQ(shown.size(), 8u);
    EXPECT_TRUE(host.LeftOpen().empty());
}
