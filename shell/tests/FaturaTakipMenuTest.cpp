// "Fatura Takip" through the real menu: MexorDLL's invoice tracking view in
// its document window, listing the directorate's invoices of the server's
// month, and of every date without "Tarih Kontrol".
#include "MainWindowFixture.h"
#include "invoicing/resource.h"

using mexor_test::TestHost;
using shell_site::MainWindowTest;
using shell_site::Site;

namespace {
// The class adds nothing to the fixture; it gives these tests a suite name of their own.
class FaturaTakipMenu : public MainWindowTest {};

TEST_F(FaturaTakipMenu, TheViewListsTheMonthsInvoicesOfTheDirectorate) {
    // The directorate goes in first, because both invoices select its ID by name and would insert
    // no row without it. One invoice of 12.5 is dated now, the other of 1 lies in 2001.
    for (const char* sql :
         {"INSERT INTO MUDURLUK (ADI) VALUES ('Menü Müdürlüğü')",
          "INSERT INTO FATURA (TARIH, IPTAL_FLG, MUDURLUK_ID, CARI_MUSTERI_TIP, CARI_MUSTERI_ID, CARI_MUSTERI_ADI, "
          "FAT_TUTAR, FAT_GENEL_TOPLAM, USERNAME, BALYA_ID, ELDEN_FATURA) SELECT GETDATE(), 'H', ID, 'H', 0, "
          "'Bu Ay', 12.5, 12.5, 'ADMIN', 0, 'E' FROM MUDURLUK WHERE ADI = 'Menü Müdürlüğü'",
          "INSERT INTO FATURA (TARIH, IPTAL_FLG, MUDURLUK_ID, CARI_MUSTERI_TIP, CARI_MUSTERI_ID, CARI_MUSTERI_ADI, "
          "FAT_TUTAR, FAT_GENEL_TOPLAM, USERNAME, BALYA_ID, ELDEN_FATURA) SELECT '2001-01-01 10:00:00', 'H', ID, 'H', "
          "0, 'Eski', 1, 1, 'ADMIN', 0, 'E' FROM MUDURLUK WHERE ADI = 'Menü Müdürlüğü'"})
        ASSERT_TRUE(Site::Run(sql)) << sql;
    ASSERT_TRUE(TestHost::ChooseFromMenuBar(*frame, "Fatura", "Fatura Takip"));
    TestHost::Pump();
    ASSERT_FALSE(Children().empty());
    CView* view = Children().back()->GetActiveView();
    ASSERT_NE(view, nullptr);
    auto* office = static_cast<CComboBox*>(view->GetDlgItem(IDC_FTK_MUDURLUK));
    ASSERT_NE(office, nullptr);
    // The entry is looked up by its full text, so the test does not depend on its position among
    // other directorates.
    TestHost::Choose(*view, IDC_FTK_MUDURLUK, office->FindStringExact(-1, "Menü Müdürlüğü"));
    auto* list = static_cast<CListCtrl*>(view->GetDlgItem(IDC_FTK_LISTE));
    // Reads the list afresh on each call, so it must follow the press that fills it. Columns 5 and
    // 6 are joined, as in "Bu Ay|12,50".
    auto customers = [&]() {
        std::vector<CString> out;
        for (int r = 0; r < list->GetItemCount(); ++r) out.push_back(list->GetItemText(r, 5) + "|" + list->GetItemText(r, 6));
        return out;
    };
    TestHost::Press(*view, IDC_FTK_GOSTER);
    // One invoice of this month and the totals row make two.
    ASSERT_EQ(customers().size(), 2u);
    EXPECT_EQ(customers()[0], "Bu Ay|12,50");
    // Six characters cover "|12,50", which leaves the totals row's own text in column 5 unchecked.
    EXPECT_EQ(customers()[1].Right(6), "|12,50") << "the totals row";
    TestHost::Check(*view, IDC_FTK_TARIH_KONTROL, false);
    TestHost::Press(*view, IDC_FTK_GOSTER);
    // With the date check off the 2001 invoice joins in: two invoices and the totals row make
    // three, and 12.5 + 1 gives 13,50.
    EXPECT_EQ(customers().size(), 3u);
    EXPECT_EQ(customers().back().Right(6), "|13,50");
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(TestHost::SavePng(*frame, shell_site::PngPath("FaturaTakipMenu.png").c_str()));
}
}  // namespace
