// The forms "CheckList" and "SablonSec" through the binder and the real
// library, acted on with clicks, Space and the buttons.
#include "VelkorSite.h"
#include "controls/CheckList.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
enum {
    IDD_VELKOR_HATA = 9000,
    IDD_ACIKLAMA_DETAY = 9097,
    IDD_CECK_LIST = 9095,
    IDD_SABLON_SECIM = 9109,
    IDC_LIST = 9016,
    IDC_SIL = 9108,
    IDC_TEXT = 9051,
    IDC_SABLON_SEC = 1353,
};

CListCtrl& ListOf(CDialog& d) { return *static_cast<CListCtrl*>(d.GetDlgItem(IDC_LIST)); }
std::vector<CString> Column(CDialog& d, int col) {
    std::vector<CString> out;
    for (int r = 0; r < ListOf(d).GetItemCount(); ++r) out.push_back(ListOf(d).GetItemText(r, col));
    return out;
}
int Selected(CDialog& d) { return ListOf(d).GetNextItem(-1, LVNI_SELECTED); }
void ClickCell(CDialog& d, int row, int col) {
    CRect cell;
    ASSERT_TRUE(ListOf(d).GetSubItemRect(row, col, LVIR_BOUNDS, cell));
    TestHost::Click(ListOf(d), cell.CenterPoint());
}
}  // namespace

class CheckList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_site.Open("AYSE"));
        ASSERT_TRUE(m_site.Run("CREATE TABLE SECENEK (ID INT, SECIM INT, ACIKLAMA VARCHAR(30))"));
        ASSERT_TRUE(m_site.Run("INSERT INTO SECENEK (ID, SECIM, ACIKLAMA) VALUES (10, 0, 'Bir')"));
        ASSERT_TRUE(m_site.Run("INSERT INTO SECENEK (ID, SECIM, ACIKLAMA) VALUES (20, 1, 'İki')"));
        ASSERT_TRUE(m_site.Run("INSERT INTO SECENEK (ID, SECIM, ACIKLAMA) VALUES (30, 0, 'Üç')"));
        m_list.m_strSql = "SELECT ID, SECIM, ACIKLAMA FROM SECENEK ORDER BY ID";
    }
    velkor_site::Site m_site;
    ::CCheckList m_list;
};

// Row 10 ticked by a click, 20 unticked by one, 30 ticked by Space; the
// ids the record held stay in front of the new ones.
TEST_F(CheckList, ClicksAndSpaceTickRowsWhoseIdsAreAppended) {
    TestHost host;
    std::vector<CString> names, before, after;
    host.OnModal(IDD_CECK_LIST, [&](CDialog& d) {
        names = Column(d, 2);
        before = Column(d, 1);
        ClickCell(d, 0, 1);
        ClickCell(d, 1, 1);
        ClickCell(d, 2, 2);  // selects the row without touching its tick
        ListOf(d).SetFocus();
        TestHost::KeyPress(VK_SPACE);
        after = Column(d, 1);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/CheckList.png"));
        TestHost::Press(d, IDOK);
    });
    m_list.m_Ids.Add(7);
    EXPECT_TRUE(m_list.Show());
    EXPECT_EQ(names, (std::vector<CString>{"Bir", "İki", "Üç"}));
    EXPECT_EQ(before, (std::vector<CString>{"0", "1", "0"}));
    EXPECT_EQ(after, (std::vector<CString>{"1", "0", "1"}));
    ASSERT_EQ(m_list.m_Ids.GetSize(), 3);
    EXPECT_EQ(m_list.m_Ids[0], 7u);
    EXPECT_EQ(m_list.m_Ids[1], 10u);
    EXPECT_EQ(m_list.m_Ids[2], 30u);
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
}

TEST_F(CheckList, NothingTickedIsRefusedUnlessTheRecordHeldIds) {
    TestHost host;
    bool open = false;
    host.OnModal(IDD_CECK_LIST, [&](CDialog& d) {
        ClickCell(d, 1, 1);  // the one starting tick taken off
        TestHost::Press(d, IDOK);
        open = d.IsModalRunning();
        TestHost::Press(d, IDCANCEL);
    });
    EXPECT_FALSE(m_list.Show());
    EXPECT_TRUE(open);
    EXPECT_EQ(m_list.m_Ids.GetSize(), 0);
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Seçim Yapmadınız"});

    // ids already in the record are a choice: the same OK ends the screen
    host.OnModal(IDD_CECK_LIST, [&](CDialog& d) {
        ClickCell(d, 1, 1);
        TestHost::Press(d, IDOK);
    });
    m_list.m_Ids.Add(5);
    EXPECT_TRUE(m_list.Show());
    ASSERT_EQ(m_list.m_Ids.GetSize(), 1);
    EXPECT_EQ(m_list.m_Ids[0], 5u);
    EXPECT_EQ(host.BoxTexts().size(), 1u);
    EXPECT_TRUE(host.LeftOpen().empty());
}

class SablonSecim : public ::testing::Test {
protected:
    void SetUp() override {
        // a user name with a quote still finds its own templates
        ASSERT_TRUE(m_site.Open("O'NEIL"));
        const char* rows[] = {
            "('ACIKLAMADETAY', 'O''NEIL', 'Beta', 'metin b')",
            "('ACIKLAMADETAY', 'O''NEIL', 'Alfa', 'metin a')",
            "('ACIKLAMADETAY', 'AYSE', 'Başkasının', 'gizli')",
            "('LABMIKRO', 'O''NEIL', 'Başka tip', 'başka')",
        };
        for (const char* r : rows)
            ASSERT_TRUE(m_site.Run(CString("INSERT INTO SABLON_ACIKLAMA (SABLON_TIP, USERNAME, SABLON_ADI, ACIKLAMA) "
                                           "VALUES ") + r));
    }
    static std::vector<CString> Names() {
        return velkor_site::Site::Column("SELECT SABLON_ADI FROM SABLON_ACIKLAMA ORDER BY SABLON_ID", "SABLON_ADI");
    }
    velkor_site::Site m_site;
};

TEST_F(SablonSecim, TheUsersOwnTemplatesOfTheTypeAreChosenOrDeleted) {
    TestHost host;
    std::vector<CString> shown, afterNo, afterYes;
    int firstSelected = -1;
    host.OnModal(IDD_SABLON_SECIM, [&](CDialog& d) {
        shown = Column(d, 0);
        firstSelected = Selected(d);
        ClickCell(d, 1, 0);
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_SIL);
        afterNo = Column(d, 0);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_SIL);
        afterYes = Column(d, 0);
        ClickCell(d, 0, 0);
        TestHost::Press(d, IDOK);
    });
    CString text = "ACIKLAMADETAY";
    EXPECT_TRUE(CDllVelkor::FormCagir("SablonSec", &text));
    EXPECT_EQ(shown, (std::vector<CString>{"Alfa", "Beta"}));
    EXPECT_EQ(firstSelected, 0);
    EXPECT_EQ(afterNo, shown);
    EXPECT_EQ(afterYes, std::vector<CString>{"Alfa"});
    EXPECT_EQ(text, "metin a");
    EXPECT_EQ(Names(), (std::vector<CString>{"Alfa", "Başkasının", "Başka tip"}));
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Silmek İstediğinizden Emin misiniz",
                                                     "Silmek İstediğinizden Emin misiniz"}));
    EXPECT_TRUE(host.LeftOpen().empty());
}

TEST_F(SablonSecim, WithoutASelectedRowBothButtonsAskForOneAndAFailedDeleteKeepsTheRow) {
    TestHost host;
    bool openAfterSec = false;
    std::vector<CString> afterFailedDelete;
    host.OnModal(IDD_SABLON_SECIM, [&](CDialog& d) {
        ListOf(d).SetItemState(Selected(d), 0, LVIS_SELECTED | LVIS_FOCUSED);
        TestHost::Press(d, IDOK);
        openAfterSec = d.IsModalRunning();
        TestHost::Press(d, IDC_SIL);
        // the table is gone under the screen: the delete fails and is reported
        ASSERT_TRUE(velkor_site::Site::Run("DROP TABLE SABLON_ACIKLAMA"));
        host.OnModal(IDD_VELKOR_HATA, [](CDialog& e) { TestHost::Press(e, IDOK); });
        ClickCell(d, 0, 0);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_SIL);
        afterFailedDelete = Column(d, 0);
        TestHost::Press(d, IDCANCEL);
    });
    CString text = "ACIKLAMADETAY";
    EXPECT_FALSE(CDllVelkor::FormCagir("SablonSec", &text));
    EXPECT_EQ(text, "ACIKLAMADETAY");
    EXPECT_TRUE(openAfterSec);
    EXPECT_EQ(afterFailedDelete, (std::vector<CString>{"Alfa", "Beta"}));
    std::vector<CString> boxes = host.BoxTexts();
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Şablon Seçiniz");
    EXPECT_EQ(boxes[1], "Şablon Seçiniz");
    EXPECT_EQ(boxes[2], "Silmek İstediğinizden Emin misiniz");
    EXPECT_TRUE(host.LeftOpen().empty());
}

// "Şablon &Seç" of the long-text editor: a chosen template replaces the whole
// text; a cancelled choice keeps the text as the user left it.
TEST_F(SablonSecim, AciklamaDetayTakesTheChosenTemplatesText) {
    TestHost host;
    CString afterCancel, afterChoice;
    host.OnModal(IDD_ACIKLAMA_DETAY, [&](CDialog& d) {
        TestHost::SetText(d, IDC_TEXT, "yazılmakta olan");
        host.OnModal(IDD_SABLON_SECIM, [](CDialog& s) { TestHost::Press(s, IDCANCEL); });
        TestHost::Press(d, IDC_SABLON_SEC);
        d.GetDlgItemText(IDC_TEXT, afterCancel);
        host.OnModal(IDD_SABLON_SECIM, [](CDialog& s) {
            ClickCell(s, 1, 0);
            TestHost::Press(s, IDOK);
        });
        TestHost::Press(d, IDC_SABLON_SEC);
        d.GetDlgItemText(IDC_TEXT, afterChoice);
        TestHost::Press(d, IDOK);
    });
    CString text = "ilk";
    EXPECT_TRUE(CDllVelkor::FormCagir("AciklamaDetay", &text));
    EXPECT_EQ(afterCancel, "yazılmakta olan");
    EXPECT_EQ(afterChoice, "metin b");
    EXPECT_EQ(text, "metin b");
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
}
