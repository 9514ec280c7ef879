// The invoice's doctor detail (the dialog's class, on invoicing's
// resources): the lines grouped per main institution and service, the
// unit price of each group, the totals row, nothing of a cancelled invoice
// or of lines without a file, and the print that ends the dialog.
#include "BundleSite.h"
#include "controls/PrinterDC.h"
#include "invoicing/FaturaDoktorDetay.h"
#include "platform/gdi/TestPrinters.h"
#include "platform/system/Paths.h"

namespace bundle_site {
namespace {
const int kDetayPrintDialog = 1538, kDetayPrinterList = 1139;

class FaturaDoktorDetay : public BundleSite {
protected:
    // An invoice (valid or cancelled) with its lines: file, service, quantity, amount.
    struct Item {
        int form;
        int hizmet;
        int miktar;
        const char* tutar;
    };
    static int Invoice(const char* iptal, std::initializer_list<Item> items) {
        CString sql;
        sql.Format("INSERT INTO FATURA (CARI_MUSTERI_TIP, CARI_MUSTERI_ID, TARIH, IPTAL_FLG, FAT_TUTAR, FAT_KDV, "
                   "FAT_KDV_TEVKIFATI, FAT_GENEL_TOPLAM) VALUES ('P', 71, '2026-03-09 12:00:00', '%s', 0, 0, 0, 0)",
                   iptal);
        EXPECT_TRUE(velkor_site::Site::Run(sql));
        const int id = Tools::LastId("FATURA", "FATURA_ID");
        for (const Item& i : items) {
            sql.Format("INSERT INTO FATURA_ITEM (FATURA_ID, FORM_ID, BIRIM_KOD, ITEM_ID, HIZMET_ID, MIKTAR, TUTAR) "
                       "VALUES (%d, %d, '001', 0, %d, %d, %s)",
                       id, i.form, i.hizmet, i.miktar, i.tutar);
            EXPECT_TRUE(velkor_site::Site::Run(sql));
        }
        return id;
    }
    // The rows the dialog shows for the invoice: every column joined by "|".
    std::vector<CString> Shown(int invoice, const std::function<void(CDialog&)>& work = nullptr) {
        std::vector<CString> rows;
        host.OnModal(IDD_FATURA_DOKTOR_DETAY, [&](CDialog& d) {
            CListCtrl& list = *static_cast<CListCtrl*>(d.GetDlgItem(IDC_FDD_LISTE));
            for (int r = 0; r < list.GetItemCount(); ++r) {
                CString row;
                for (int c = 0; c < 6; ++c) row += (c ? "|" : "") + list.GetItemText(r, c);
                rows.push_back(row);
            }
            if (work) work(d);
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        CFaturaDoktorDetay dlg;
        dlg.m_nFaturaId = invoice;
        dlg.m_strTitle = "Veli Yılmaz - Merkez ASM";
        m_nResult = (int)dlg.DoModal();
        return rows;
    }
    int m_nResult = 0;
};

TEST_F(FaturaDoktorDetay, TheLinesAddUpPerMainInstitutionAndService) {
    const int sgk = LinedFile("001", kUst), sube = LinedFile("001", kSube), belediye = LinedFile("001", kBelediye);
    const int none = LinedFile("001", 0, 0);
    const int invoice = Invoice("H", {{sgk, kMuayene, 1, "10"},
                                      {sube, kMuayene, 1, "10"},
                                      {sgk, kMuayene, 2, "20"},
                                      {belediye, kMuayene, 1, "3.33"},
                                      {belediye, kHemogram, 0, "0"},
                                      {none, kHemogram, 2, "30"},
                                      {99999, kMuayene, 5, "50"}});  // no such file
    const std::vector<CString> rows = Shown(invoice, [](CDialog& d) {
        EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/FaturaDoktorDetay.png").GetString()));
    });
    EXPECT_EQ(rows, (std::vector<CString>{
                        "SGK|901620|Hemogram|2|15,00|30,00",
                        "Belediyeler|520030|Muayene|1|3,33|3,33",
                        "Belediyeler|901620|Hemogram|0||0,00",
                        "SGK|520030|Muayene|4|10,00|40,00",
                        "<<Toplam>> 4 Satır|||0|28,33|73,33",  // the quantities are not added up
                    }));
    EXPECT_EQ(m_nResult, IDCANCEL);
    // a cancelled invoice shows nothing
    EXPECT_TRUE(Shown(Invoice("E", {{sgk, kMuayene, 1, "10"}})).empty());
    EXPECT_TRUE(host.BoxTexts().empty());
}

// "Yazdır" prints the list under the title and ends the dialog with OK.
TEST_F(FaturaDoktorDetay, ThePrintCarriesTheTitleAndEndsTheDialog) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    CPrinterDC::Kept().device.Empty();
    const int invoice = Invoice("H", {{LinedFile("001", kUst), kMuayene, 3, "30"}});
    host.OnModal(kDetayPrintDialog, [&queue](CDialog& p) {
        auto* list = static_cast<CComboBox*>(p.GetDlgItem(kDetayPrinterList));
        TestHost::Choose(p, kDetayPrinterList, list->FindStringExact(-1, queue.Name()));
        TestHost::Press(p, IDOK);
    });
    Shown(invoice, [](CDialog& d) { TestHost::Press(d, IDOK); });
    EXPECT_EQ(m_nResult, IDOK);
    ASSERT_EQ(queue.WaitForOutput(), "");
    const std::string text = mexor_test::PdfText(queue.OutputFile());
    EXPECT_NE(text.find("Veli Yılmaz - Merkez ASM"), std::string::npos) << text;
    EXPECT_NE(text.find("Muayene"), std::string::npos) << text;
    CPrinterDC::Kept().device.Empty();
}
}  // namespace
}  // namespace bundle_site
