// "GenelForm" through the binder and the real library: a query's rows with
// their colours, strike-through and totals row, sorted by a heading click in
// Turkish order; the notes caption's own three columns.
#include "VelkorSite.h"
#include "controls/FListCtrl.h"
#include "data/GlobalHelpers.h"
#include "platform/afx/TestHost.h"
#include "platform/gdi/TestPrinters.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
enum { IDD_GENEL_FORM = 9084, IDC_LIST = 9016, IDC_YAZDIR = 3, IDD_FPRINT_DIALOG = 1538 };

CListCtrl& ListOf(CDialog& d) { return *static_cast<CListCtrl*>(d.GetDlgItem(IDC_LIST)); }
std::vector<CString> Column(CDialog& d, int col) {
    std::vector<CString> out;
    for (int r = 0; r < ListOf(d).GetItemCount(); ++r) out.push_back(ListOf(d).GetItemText(r, col));
    return out;
}
// The colour of a row where no text is drawn: the left part of a right-aligned
// cell, near its top (the sorted column gets a colour of its own).
COLORREF Ground(CDialog& d, int row, int col) {
    CRect cell;
    ListOf(d).GetSubItemRect(row, col, LVIR_BOUNDS, cell);
    return TestHost::PixelAt(ListOf(d), cell.left + 4, cell.top + 2);
}
// Red pixels on the row's middle lines, from its left edge to x.
int RedPixels(CDialog& d, int row, int x) {
    CRect cell;
    ListOf(d).GetItemRect(row, &cell, LVIR_BOUNDS);
    int red = 0;
    for (int y = cell.top + cell.Height() / 2 - 1; y <= cell.top + cell.Height() / 2 + 1; ++y)
        for (int px = cell.left; px < x; ++px)
            if (TestHost::PixelAt(ListOf(d), px, y) == ColorCodeToRgb(1)) ++red;
    return red;
}
void ClickHeading(CDialog& d, int col) {
    CHeaderCtrl* header = ListOf(d).GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    CRect item;
    header->GetItemRect(col, &item);
    TestHost::Click(*header, item.CenterPoint());
    TestHost::Pump();
}

class GenelForm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_site.Open("AYSE"));
        ASSERT_TRUE(m_site.Run("CREATE TABLE KISILER (NO INT, ADI VARCHAR(30), GELIS DATETIME, TUTAR MONEY, "
                               "RENK INT, KIRMIZICIZGI INT)"));
        const char* rows[] = {
            "(1, 'Şule', '2024-03-05 14:30:00', 10.50, 0, 0)", "(2, 'Cemil', '2024-03-06 08:00:00', 1, 3, 0)",
            "(3, 'İpek', '2024-03-07 09:15:00', 2, 0, 1)",     "(4, 'Çetin', '2024-03-08 10:00:00', 3, 0, 0)",
            "(5, 'Irmak', '2024-03-09 11:00:00', 4, 0, 0)",    "(6, 'Selim', '2024-03-10 12:00:00', 5.25, 0, 0)",
        };
        for (const char* r : rows)
            ASSERT_TRUE(m_site.Run(CString("INSERT INTO KISILER (NO, ADI, GELIS, TUTAR, RENK, KIRMIZICIZGI) VALUES ") + r));
    }
    velkor_site::Site m_site;
};
}  // namespace

TEST_F(GenelForm, ShowsTheRowsColouredAndTotalledAndSortsThemByAHeadingInTurkishOrder) {
    TestHost host;
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;  // a printer the print dialog can offer
    ASSERT_EQ(queue.Error(), "");
    bool printDialogAsked = false;
    host.OnModal(IDD_FPRINT_DIALOG, [&](CDialog& d) {
        printDialogAsked = true;
        TestHost::Press(d, IDCANCEL);
    });
    CString caption, printTitle;
    std::vector<CString> names, dates, money, renk, sorted, reversed;
    std::vector<COLORREF> grounds, sortedGrounds;
    int struck = 0, plain = 0;
    host.OnModal(IDD_GENEL_FORM, [&](CDialog& d) {
        TestHost::Pump();
        d.GetWindowText(caption);
        names = Column(d, 0);
        dates = Column(d, 1);
        money = Column(d, 2);
        renk = Column(d, 3);
        for (int r = 0; r < ListOf(d).GetItemCount(); ++r) grounds.push_back(Ground(d, r, 2));
        CRect last;
        ListOf(d).GetSubItemRect(2, 4, LVIR_BOUNDS, last);
        struck = RedPixels(d, 2, last.left);
        plain = RedPixels(d, 3, last.left);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/GenelForm.png"));

        ClickHeading(d, 0);
        sorted = Column(d, 0);
        for (int r = 0; r < ListOf(d).GetItemCount(); ++r) sortedGrounds.push_back(Ground(d, r, 2));
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/GenelFormSorted.png"));
        ClickHeading(d, 0);
        reversed = Column(d, 0);

        TestHost::Press(d, IDC_YAZDIR);
        printTitle = static_cast<CFListCtrl&>(ListOf(d)).m_strPrintTitle1;
        TestHost::Press(d, IDCANCEL);
    });
    CStringArray texts;
    texts.Add("SELECT ADI, GELIS, TUTAR, RENK, KIRMIZICIZGI FROM KISILER ORDER BY NO");
    texts.Add("Gelen Kişiler");
    EXPECT_TRUE(CDllVelkor::FormCagir("GenelForm", &texts));  // cancelled, still TRUE

    EXPECT_EQ(caption, "Gelen Kişiler");
    EXPECT_EQ(printTitle, "Gelen Kişiler");
    EXPECT_EQ(names, (std::vector<CString>{"Şule", "Cemil", "İpek", "Çetin", "Irmak", "Selim", "<<Toplam>> 6 Satır"}));
    ASSERT_EQ(dates.size(), 7u);
    EXPECT_EQ(dates[0], "05.03.2024 14:30:00");  // dates with their time
    EXPECT_EQ(money[6], "25,75");                // money is summed, integers are not
    EXPECT_EQ(renk[1], "3");
    EXPECT_EQ(renk[6], "0");
    // uncoloured rows alternate by their place; RENK colours its row; the totals row is grey
    const COLORREF a = ColorCodeToRgb(13), b = ColorCodeToRgb(9);
    EXPECT_EQ(grounds, (std::vector<COLORREF>{a, ColorCodeToRgb(3), a, b, a, b, ColorCodeToRgb(12)}));
    EXPECT_GT(struck, 100);
    EXPECT_EQ(plain, 0);

    EXPECT_EQ(sorted, (std::vector<CString>{"Cemil", "Çetin", "Irmak", "İpek", "Selim", "Şule", "<<Toplam>> 6 Satır"}));
    EXPECT_EQ(reversed, (std::vector<CString>{"Şule", "Selim", "İpek", "Irmak", "Çetin", "Cemil", "<<Toplam>> 6 Satır"}));
    // the rows keep the colours they were first drawn with
    EXPECT_EQ(sortedGrounds, (std::vector<COLORREF>{ColorCodeToRgb(3), b, a, a, b, a, ColorCodeToRgb(12)}));
    // "Yazdır" went to the printer: it asked for the print dialog, where the user cancelled
    EXPECT_TRUE(printDialogAsked);
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.Unexpected().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
}

// The notes of a patient's visits: date only, three columns of their own, tall
// rows, the notes' editor (which leaves rows without a colour unfilled), no totals.
TEST_F(GenelForm, TheNotesCaptionHasItsOwnThreeColumnsAndNoTotals) {
    TestHost host;
    int columns = 0, rowHeight = 0;
    std::vector<CString> dates, notes;
    std::vector<COLORREF> grounds;
    host.OnModal(IDD_GENEL_FORM, [&](CDialog& d) {
        TestHost::Pump();
        columns = ListOf(d).GetHeaderCtrl()->GetItemCount();
        dates = Column(d, 0);
        notes = Column(d, 2);
        CRect row;
        ListOf(d).GetItemRect(0, &row, LVIR_BOUNDS);
        rowHeight = row.Height();
        grounds = {Ground(d, 0, 0), Ground(d, 1, 0)};
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/GenelFormNotlar.png"));
        TestHost::Press(d, IDCANCEL);
    });
    CStringArray texts;
    texts.Add("SELECT TARIH = GELIS, DOKTOR = ADI, NOTLAR2 = 'Not ' + ADI FROM KISILER WHERE NO <= 2 ORDER BY NO");
    texts.Add("Hastanın Tüm Gelişlerindeki Not2ler");
    EXPECT_TRUE(CDllVelkor::FormCagir("GenelForm", &texts));
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(dates, (std::vector<CString>{"05.03.2024", "06.03.2024"}));
    EXPECT_EQ(notes, (std::vector<CString>{"Not Şule", "Not Cemil"}));
    EXPECT_GE(rowHeight, 15 + 4 + 8);
    // rows without a colour take the alternating codes, which the editor fills
    EXPECT_EQ(grounds, (std::vector<COLORREF>{ColorCodeToRgb(13), ColorCodeToRgb(9)}));
    EXPECT_TRUE(host.LeftOpen().empty());
}

TEST_F(GenelForm, AnArrayWithoutItsCaptionIsRefusedWithoutAScreen) {
    TestHost host;
    CStringArray texts;
    texts.Add("SELECT ADI FROM KISILER");
    EXPECT_FALSE(CDllVelkor::FormCagir("GenelForm", &texts));
    EXPECT_EQ(host.ModalCount(), 0);
    EXPECT_EQ(host.BoxTexts(),
              std::vector<CString>{"GenelForm İsimli Forma Gerekli Bilgi Gönderilmemiş. Velkora Haber Veriniz"});
}
