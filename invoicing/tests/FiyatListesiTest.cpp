// The price list "FiyatListesi" through the binder's dlopen of libMexorDLL.so:
// the main institutions, cancelled ones too; the service chosen in MexorDLL's
// service choice; rows added per main institution and deleted per pair; the
// invoices' pricing function then prices by them.
#include "InvoicingSite.h"
#include "invoicing/resource.h"
#include "registration/resource.h"
#include <functional>
#include <vector>

using invoicing_site::InvoicingSite;
using mexor_site::Column;
using mexor_site::ComboItems;
using mexor_site::ComboOf;
using mexor_site::ListOf;
using mexor_test::TestHost;
using namespace invoicing_site;

namespace {
// Runs one long session in the price list dialog, with a second modal dialog, the service choice,
// opening inside it whenever text goes into the service field. The handler collects what the
// dialog shows into local variables, and most of them are compared after the dialog has closed.
// Prices are checked through the database function as well as in the list, so a row counts only if
// pricing really uses it. The constant is the template id by which the service choice is caught.
const UINT kHizmetSecim = 143;

class PriceList : public InvoicingSite {
protected:
    void SetUp() override {
        InvoicingSite::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is asked for
        // here before anything is inserted into a database that may not be ready.
        if (HasFatalFailure()) return;
        // the service choice offers services of a kind that a department gives
        Run({"INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (1, 'MY')", "UPDATE HIZMETLER SET TUR_ID = 1",
             "INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (14, 1)",
             "INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (15, 2)",
             "INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (14, 3)",
             "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI, IPTAL_FLG) VALUES (4, 'Kapanan Kurum', 'E')"});
    }
    // The next service choice takes the service of that name; null cancels it.
    void NextServiceChoice(const char* name) {
        // The name is captured by value because the handler runs after this function has returned.
        // Only the pointer is copied, so the text must live until then, as the string literals
        // passed here do.
        host.OnModal(kHizmetSecim, [name](CDialog& d) {
            if (!name) return TestHost::Press(d, IDCANCEL);
            CListCtrl& list = ListOf(d, IDC_HIZMET_LISTE);
            // Column 3 must equal the name exactly. OK is pressed even if no row matched, so a
            // wrong name shows up in the caller's expectations and not here.
            for (int row = 0; row < list.GetItemCount(); ++row)
                if (list.GetItemText(row, 3) == name) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            TestHost::Press(d, IDOK);
        });
    }
    static void ChooseAnaKurum(CDialog& d, const char* name) {
        // An unknown name gives -1, which clears the choice instead of leaving the previous
        // institution selected.
        TestHost::Choose(d, IDC_FL_ANA_KURUM, ComboOf(d, IDC_FL_ANA_KURUM).FindStringExact(-1, name));
    }
    // Joins name and amount of each row, such as "Muayene 12,00". The list's own order is kept, so
    // the comparisons also check where a new row appears.
    static std::vector<CString> Rows(CDialog& d) {
        std::vector<CString> rows;
        const std::vector<CString> names = Column(d, IDC_FL_LISTE, 2), amounts = Column(d, IDC_FL_LISTE, 3);
        for (size_t i = 0; i < names.size(); ++i) rows.push_back(names[i] + " " + amounts[i]);
        return rows;
    }
    // Asks the database function for the price of a service for a main institution. A failed or
    // empty query gives 0, which differs from both prices expected below.
    static COleCurrency Price(int anaKurum, int hizmet) {
        CAdoCtrl q;
        CString sql;
        sql.Format("SELECT P = dbo.FIYATBUL_2(%d, %d)", anaKurum, hizmet);
        q.SetSQL(sql);
        COleCurrency price(0, 0);
        if (q.Refresh() && q.RowCount() > 0) q.GetValue(0, price);
        return price;
    }
    TestHost host;
};
}  // namespace

TEST_F(PriceList, RowsAreAddedForTheMainInstitutionAndDeletedByTheirPair) {
    CString caption, typed, chosenName;
    std::vector<CString> anaKurumlar, atStart, ofSgk, twice, afterSil, ofCancelled;
    std::vector<CString> boxes;
    // Registered before FormCagir opens the dialog; all of this runs inside that call, while the
    // variables it fills are still alive.
    host.OnModal(IDD_FIYAT_LISTESI, [&](CDialog& d) {
        d.GetWindowText(caption);
        anaKurumlar = ComboItems(d, IDC_FL_ANA_KURUM);
        atStart = Rows(d);
        // First of three refused additions. The institution is checked before the service, so this
        // press and the next, which has a service, give the same message; the third has an
        // institution but no service.
        TestHost::Press(d, IDOK);  // nothing chosen
        NextServiceChoice("Enjeksiyon");
        TestHost::SetText(d, IDC_FL_HIZMET, "e");
        chosenName = mexor_site::Text(d, IDC_FL_HIZMET);
        TestHost::Press(d, IDOK);  // a service, but no main institution
        // a letter typed and the choice cancelled: the letter stays, no service
        NextServiceChoice(nullptr);
        TestHost::SetText(d, IDC_FL_HIZMET, "x");
        typed = mexor_site::Text(d, IDC_FL_HIZMET);
        ChooseAnaKurum(d, "SGK");
        ofSgk = Rows(d);
        // Refused because the cancelled choice also dropped the "Enjeksiyon" picked earlier,
        // although the field still shows text.
        TestHost::Press(d, IDOK);
        NextServiceChoice("Enjeksiyon");
        TestHost::SetText(d, IDC_FL_HIZMET, "en");
        TestHost::SetText(d, IDC_FL_TUTAR, "7,5");
        TestHost::Press(d, IDOK);
        // The same service and amount go in a second time: duplicates are accepted, and the list
        // shows two equal rows.
        d.GetDlgItem(IDC_FL_HIZMET)->SetFocus();
        TestHost::KeyPress(VK_RETURN);  // Enter adds too
        twice = Rows(d);
        EXPECT_EQ(Price(1, kEnjeksiyon), COleCurrency(7, 5000)) << "priced by the new row";
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/FiyatListesi.png"));
        // Row 3 is the first of the two equal rows. Deleting goes by institution and service, so
        // both disappear and five rows become three.
        ListOf(d, IDC_FL_LISTE).SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
        TestHost::Press(d, IDC_FL_SIL);
        afterSil = Rows(d);
        ChooseAnaKurum(d, "Kapanan Kurum");
        NextServiceChoice("Muayene");
        TestHost::SetText(d, IDC_FL_HIZMET, "m");
        TestHost::SetText(d, IDC_FL_TUTAR, "1");
        TestHost::Press(d, IDOK);
        ofCancelled = Rows(d);
        boxes = host.BoxTexts();
        TestHost::Press(d, IDCANCEL);
    });
    EXPECT_TRUE(CFnkDll::FormCagir("FiyatListesi", nullptr));
    EXPECT_EQ(caption, "Fiyat Listesi");
    EXPECT_EQ(anaKurumlar, (std::vector<CString>{"Belediyeler", "Hekim Fiyatları", "Kapanan Kurum", "SGK"}));
    EXPECT_TRUE(atStart.empty());
    EXPECT_EQ(chosenName, "Enjeksiyon");
    EXPECT_EQ(typed, "x");
    EXPECT_EQ(ofSgk, (std::vector<CString>{"Muayene 12,00", "Muayene 11,00", "Hemogram 18,25"}));
    EXPECT_EQ(twice, (std::vector<CString>{"Muayene 12,00", "Muayene 11,00", "Hemogram 18,25", "Enjeksiyon 7,50",
                                           "Enjeksiyon 7,50"}));
    EXPECT_EQ(afterSil, (std::vector<CString>{"Muayene 12,00", "Muayene 11,00", "Hemogram 18,25"}));
    EXPECT_EQ(ofCancelled, std::vector<CString>{"Muayene 1,00"});
    EXPECT_EQ(boxes, (std::vector<CString>{"Ana Kurum Seçiniz", "Ana Kurum Seçiniz", "Hizmet Seçiniz"}));
    // COleCurrency takes units and ten-thousandths, so this is 0,50. With both rows deleted the
    // function falls back from 7,50 to this price.
    EXPECT_EQ(Price(1, kEnjeksiyon), COleCurrency(0, 5000)) << "the list price again";
    // The cancelled institution's row is stored like the others, with 0 as its SOZLESME_ID.
    EXPECT_EQ(mexor_site::Stored("SELECT KURUM_ID, HIZMET_ID, SOZLESME_ID FROM FIYAT_LISTESI WHERE KURUM_ID = 4",
                                 {"KURUM_ID", "HIZMET_ID", "SOZLESME_ID"}),
              std::vector<CString>{"4|1|0"});
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FIYAT_LISTESI WHERE HIZMET_ID = 3"), 0);
    EXPECT_TRUE(host.Unexpected().empty());
}
