// "GenelTanimlama" through the binder and the real library: the names of a
// code table renamed in place and added as new rows, on the site's database.
#include "VelkorSite.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
enum { IDD_GENEL_TANIMLAMA = 9089, IDC_LIST = 9016, IDC_ADI = 9051 };

CListCtrl& ListOf(CDialog& d) { return *static_cast<CListCtrl*>(d.GetDlgItem(IDC_LIST)); }
std::vector<CString> Names(CDialog& d) {
    std::vector<CString> out;
    for (int r = 0; r < ListOf(d).GetItemCount(); ++r) out.push_back(ListOf(d).GetItemText(r, 1));
    return out;
}
void ClickRow(CDialog& d, int row) {
    CRect cell;
    ListOf(d).GetSubItemRect(row, 1, LVIR_BOUNDS, cell);
    TestHost::Click(ListOf(d), cell.CenterPoint());
    TestHost::Pump();
}
CString NameShown(CDialog& d) {
    CString text;
    d.GetDlgItemText(IDC_ADI, text);
    return text;
}
const char kNew[] = "<<  Yeni Kayıt  >>";

class GenelTanimlama : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_site.Open("AYSE"));
        ASSERT_TRUE(m_site.Run("CREATE TABLE UNVAN (UNVAN_ID INT IDENTITY(1,1) PRIMARY KEY, UNVAN_ADI VARCHAR(50))"));
        ASSERT_TRUE(m_site.Run("INSERT INTO UNVAN (UNVAN_ADI) VALUES ('Doktor')"));
        ASSERT_TRUE(m_site.Run("INSERT INTO UNVAN (UNVAN_ADI) VALUES ('Hemşire')"));
    }
    BOOL Open(std::initializer_list<const char*> texts) {
        CStringArray args;
        for (const char* t : texts) args.Add(t);
        return CDllVelkor::FormCagir("GenelTanimlama", &args);
    }
    velkor_site::Site m_site;
    TestHost m_host;
};

// A selected row shows its name; "Kaydet" renames it in the table and in the
// list; on the new-record row it adds the name, and a new such row follows.
TEST_F(GenelTanimlama, RenamesTheSelectedRowAndAddsOnTheNewRecordRow) {
    std::vector<CString> opened, renamed, added;
    CString shownFirst, shownNew;
    std::vector<CString> boxes;
    m_host.OnModal(IDD_GENEL_TANIMLAMA, [&](CDialog& d) {
        TestHost::Pump();
        opened = Names(d);
        ClickRow(d, 0);
        shownFirst = NameShown(d);
        TestHost::SetText(d, IDC_ADI, "  Uzman Doktor ");
        TestHost::Press(d, IDOK);
        renamed = Names(d);
        ClickRow(d, 2);
        shownNew = NameShown(d);
        TestHost::SetText(d, IDC_ADI, "Ebe");
        TestHost::Press(d, IDOK);
        added = Names(d);
        if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(d, CString(dir) + "/GenelTanimlama.png");
        TestHost::SetText(d, IDC_ADI, "   ");
        TestHost::Press(d, IDOK);
        boxes = m_host.BoxTexts();
        TestHost::Press(d, IDCANCEL);
    });
    EXPECT_FALSE(Open({"UNVAN", "UNVAN_ADI", "UNVAN_ID"})) << "the screen never ends with OK";
    EXPECT_EQ(opened, (std::vector<CString>{"Doktor", "Hemşire", kNew}));
    EXPECT_EQ(shownFirst, "Doktor");
    EXPECT_EQ(renamed, (std::vector<CString>{"Uzman Doktor", "Hemşire", kNew}));
    EXPECT_EQ(shownNew, "");
    EXPECT_EQ(added, (std::vector<CString>{"Uzman Doktor", "Hemşire", "Ebe", kNew}));
    EXPECT_EQ(boxes, std::vector<CString>{"Adını Giriniz"});
    EXPECT_EQ(m_site.Column("SELECT UNVAN_ADI FROM UNVAN ORDER BY UNVAN_ID", "UNVAN_ADI"),
              (std::vector<CString>{"Uzman Doktor", "Hemşire", "Ebe"}));
}

// A name the database refuses leaves the list as it was: no row is read for
// an id the insert did not make, and no second new-record row comes.
TEST_F(GenelTanimlama, AFailedInsertLeavesTheListAsItWas) {
    ASSERT_TRUE(m_site.Run("CREATE TABLE BOLUM (BOLUM_ID INT IDENTITY(1,1) PRIMARY KEY, BOLUM_ADI VARCHAR(50), "
                           "KOD INT NOT NULL)"));
    ASSERT_TRUE(m_site.Run("INSERT INTO BOLUM (BOLUM_ADI, KOD) VALUES ('Dahiliye', 1)"));
    std::vector<CString> before, after;
    m_host.OnModal(IDD_GENEL_TANIMLAMA, [&](CDialog& d) {
        TestHost::Pump();
        before = Names(d);
        ClickRow(d, 1);
        TestHost::SetText(d, IDC_ADI, "Cildiye");
        TestHost::Press(d, IDOK);
        TestHost::Pump();
        after = Names(d);
        TestHost::Press(d, IDCANCEL);
    });
    Open({"BOLUM", "BOLUM_ADI", "BOLUM_ID"});
    EXPECT_EQ(before, (std::vector<CString>{"Dahiliye", kNew}));
    EXPECT_EQ(after, before);
}

// Too few texts, or a name that is not a plain table or column name: a
// message, FALSE, and no screen.
TEST_F(GenelTanimlama, ShortOrUnsafeArgumentsOpenNoScreen) {
    struct Case {
        std::vector<const char*> texts;
    } cases[] = {{{"UNVAN", "UNVAN_ADI"}}, {{"UNVAN; DELETE FROM UNVAN", "UNVAN_ADI", "UNVAN_ID"}},
                 {{"UNVAN", "UNVAN_ADI)", "UNVAN_ID"}}, {{"UNVAN", "UNVAN_ADI", ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.size() > 1 ? c.texts[1] : c.texts[0]);
        CStringArray args;
        for (const char* t : c.texts) args.Add(t);
        const size_t boxes = m_host.BoxTexts().size();
        EXPECT_FALSE(CDllVelkor::FormCagir("GenelTanimlama", &args));
        EXPECT_EQ(m_host.ModalCount(), 0);
        EXPECT_EQ(m_host.BoxTexts().size(), boxes + 1);
    }
    EXPECT_EQ(m_site.Column("SELECT UNVAN_ADI FROM UNVAN ORDER BY UNVAN_ID", "UNVAN_ADI").size(), 2u);
}
}  // namespace
