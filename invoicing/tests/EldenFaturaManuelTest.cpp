// The manual invoice from the tracking view's "Yeni Manuel Fatura": the
// header's checks and kinds, the line total as currency times the count,
// the person of each line, the totals after every change, the VAT rate as
// typed, the prints through the invoice dialog and the cancel.
#include "TrackingSite.h"
#include "invoicing/EldenFaturaManuel.h"
#include "registration/resource.h"
#include "platform/gdi/TestPrinters.h"
#include "platform/system/Paths.h"
#include <climits>

namespace tracking_site {
namespace {
// Each test scripts its dialogs: a handler is registered for a dialog's id, then a press opens
// that dialog and the handler works its controls while it runs modally. What a handler sees goes
// into locals of the test, and most comparisons wait until the dialog has closed. Screen texts
// carry a decimal comma, while amounts read back from the database carry a point, so the same sum
// appears as "118,00" and "118.00". Message boxes are answered from a queue filled before the
// press that raises them, and their texts are checked afterwards as one ordered list.
const UINT kServiceChoice = 143, kPrinterChoice = 1538, kInstitutionChoice = 134;

class EldenFaturaManuel : public TrackingSite {
protected:
    // The manual invoice opened from the view, worked by the handler.
    void RunManual(CView& view, const std::function<void(CDialog&)>& work) {
        // Without this flag a press that opened nothing would leave the test's captured values at
        // their defaults, and the failures would point at the wrong place.
        bool shown = false;
        host.OnModal(IDD_ELDEN_FATURA_MANUEL, [&](CDialog& d) {
            shown = true;
            work(d);
            // The work may already have ended the dialog, as the invoice's cancel does, so the
            // closing press is sent just to a dialog that still runs.
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        TestHost::Press(view, IDC_FTK_MANUEL_FATURA);
        EXPECT_TRUE(shown);
    }
    // "Hizmet Seç" answered with the service of that name.
    void ChooseService(CDialog& d, const char* name) {
        // The handler must be in place before the button is pressed, because the press returns
        // after the chooser has closed. A name that matches no row selects nothing here and OK is
        // pressed all the same, so the name has to equal the list's text exactly.
        host.OnModal(kServiceChoice, [name](CDialog& s) {
            const std::vector<CString> names = mexor_site::Column(s, 9016, 3);
            for (size_t r = 0; r < names.size(); ++r)
                if (names[r] == name) mexor_site::SelectRow(s, 9016, (int)r);
            TestHost::Press(s, IDOK);
        });
        TestHost::Press(d, IDC_EFM_HIZMET_SEC);
    }
    // Fills the fields without saving. Whether the line gets a new person is decided at the
    // caller's next press of the line's save button.
    static void Person(CDialog& d, const char* adi, const char* soyadi, const char* protokol) {
        TestHost::SetText(d, IDC_EFM_ADI, adi);
        TestHost::SetText(d, IDC_EFM_SOYADI, soyadi);
        TestHost::SetText(d, IDC_EFM_PROTOKOL_NO, protokol);
    }
    // Gives the stored invoice as one text of net, VAT, grand total and rate. Converting the money
    // columns to text on the server fixes two decimals, so 100 at 18 percent reads
    // "100.00|18.00|118.00|18".
    static std::vector<CString> Amounts(int id) {
        return mexor_site::Stored(("SELECT NET = CONVERT(VARCHAR(30), FAT_TUTAR), KDV = CONVERT(VARCHAR(30), FAT_KDV), "
                                   "GENEL = CONVERT(VARCHAR(30), FAT_GENEL_TOPLAM), KDV_ORANI FROM FATURA WHERE FATURA_ID = " +
                                   SqlInt(id))
                                      .GetString(),
                                  {"NET", "KDV", "GENEL", "KDV_ORANI"});
    }
};

// The rate is the run of digits at the start of the text: "18a" gives 18, while "a18" and "-18"
// begin with something else and give 0. A number too large for an int stops at INT_MAX instead of
// wrapping. No dialog is needed, as the function is static.
TEST_F(EldenFaturaManuel, RateOfTheTypedText) {
    const struct {
        const char* text;
        int rate;
    } cases[] = {{"18", 18}, {"18a", 18}, {"a18", 0}, {"-18", 0}, {"", 0}, {"8 ", 8},
                 {"123456789012345678901234567890", INT_MAX}};
    for (const auto& c : cases) EXPECT_EQ(CEldenFaturaManuel::RateOfText(c.text), c.rate) << c.text;
}

// One dialog session goes through the refusals, the rates, the line total, the persons and a
// removal, so each part starts from what the one before it left stored.
TEST_F(EldenFaturaManuel, ATypedNameItsLinesPersonsAndTotals) {
    CView* view = OpenTracking();
    ASSERT_NE(view, nullptr);
    int id = 0;
    std::vector<CString> hundred, rate18a, rateA18, rateHuge, rateMinus, lineTotals, afterDelete;
    CString genel, user, total37, emptyQuantity, letterQuantity;
    RunManual(*view, [&](CDialog& d) {
        user = mexor_site::Text(d, IDC_EFM_KULLANICI);
        // The presses up to the chosen service meet the refusals one at a time: neither
        // institution nor name, then no office, then a line before the invoice is saved, and
        // finally a line without a service. The box list checked at the end depends on this order.
        TestHost::Press(d, IDC_EFM_FATURA_KAYDET);
        TestHost::SetText(d, IDC_EFM_SAHIS, "O'Neil [%_");
        // Clears the office choice, so that the typed name passes its check and the office is the
        // next thing missing.
        TestHost::Choose(d, IDC_EFM_MUDURLUK, -1);
        TestHost::Press(d, IDC_EFM_FATURA_KAYDET);
        TestHost::Press(d, IDC_EFM_HIZMET_KAYDET);
        ChooseText(d, IDC_EFM_MUDURLUK, "Döner Sermaye Müdürlüğü");
        TestHost::SetText(d, IDC_EFM_KDV, "18");
        TestHost::Press(d, IDC_EFM_FATURA_KAYDET);
        // The number is read after the successful save, and the later queries on the invoice
        // depend on it.
        id = atoi(mexor_site::Text(d, IDC_EFM_FATURA_NO));
        TestHost::Press(d, IDC_EFM_HIZMET_KAYDET);

        // 100,00 on no person: VAT 18,00, then the rate as typed
        ChooseService(d, "Muayene");
        // The quantity is not typed here, and the expected line total of 100,00 shows that it
        // counts as 1.
        TestHost::SetText(d, IDC_EFM_BIRIM_FIYAT, "100,00");
        TestHost::Press(d, IDC_EFM_HIZMET_KAYDET);
        hundred = Amounts(id);
        genel = mexor_site::Text(d, IDC_EFM_GENEL_TOPLAM);
        const struct {
            const char* text;
            std::vector<CString>* out;
        } rates[] = {{"18a", &rate18a}, {"a18", &rateA18}, {"123456789012345678901234567890", &rateHuge},
                     {"-18", &rateMinus}};
        // Each text is saved over the same invoice with its single line of 100,00. The huge one
        // becomes 2147483647 percent, so the VAT on 100 is 2147483647.00 and the grand total
        // 2147483747.00.
        for (const auto& r : rates) {
            TestHost::SetText(d, IDC_EFM_KDV, r.text);
            TestHost::Press(d, IDC_EFM_FATURA_KAYDET);
            *r.out = Amounts(id);
        }
        TestHost::SetText(d, IDC_EFM_KDV, "0");

        // 12,50 times 3 on every change; no count is 0
        TestHost::SetText(d, IDC_EFM_BIRIM_FIYAT, "12,50");
        // The total is read straight after each change of the quantity, with no save between. An
        // empty or lettered quantity gives 0,00, and 3 gives 12,50 * 3 = 37,50.
        TestHost::SetText(d, IDC_EFM_MIKTAR, "");
        emptyQuantity = mexor_site::Text(d, IDC_EFM_TOPLAM_FIYAT);
        TestHost::SetText(d, IDC_EFM_MIKTAR, "üç");
        letterQuantity = mexor_site::Text(d, IDC_EFM_TOPLAM_FIYAT);
        TestHost::SetText(d, IDC_EFM_MIKTAR, "3");
        total37 = mexor_site::Text(d, IDC_EFM_TOPLAM_FIYAT);

        // the persons: kept while the three fields match exactly
        const char* persons[][3] = {{"Ali", "Kaya", "P1"}, {"Ali", "Kaya", "P1"}, {"Ali", "Kaya", "P2"},
                                    {"Ali", "Kaya", "P1"}, {"", "", ""},          {"ali", "Kaya", "P1"},
                                    {"Ayşe'", "[%_", "'"}};
        // The service, price and quantity stay in the fields, so each press adds another line of
        // 37,50. The seven lines make five persons: the second repeats the first, and the fifth
        // has empty fields and keeps the fourth's.
        for (const auto& p : persons) {
            Person(d, p[0], p[1], p[2]);
            TestHost::Press(d, IDC_EFM_HIZMET_KAYDET);
        }
        lineTotals = mexor_site::Column(d, IDC_EFM_LISTE, 3);
        EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/EldenFaturaManuel.png").GetString()));

        // the first line removed, the totals with it
        mexor_site::SelectRow(d, IDC_EFM_LISTE, 0);
        // The answer has to be queued before the press, since the confirmation comes up during it.
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_EFM_ISLEM_SIL);
        afterDelete = Amounts(id);
    });
    // The texts must match in number and order, which also proves that the valid saves raised no
    // box.
    EXPECT_EQ(host.BoxTexts(),
              (std::vector<CString>{"Kurum seçiniz veya Şahis Adını Giriniz", "Müdürlük Belirtiniz",
                                    "Lütfen Önçe Faturayı Kaydediniz", "Lütfen Hizmet Seçiniz",
                                    "Silmek İstediğinizden Emin misiniz?"}));
    EXPECT_EQ(user, "ADMIN");
    ASSERT_GT(id, 0);
    // A typed name without an institution is stored as kind H with customer id 0, and the quote
    // and wildcard characters arrive unchanged.
    EXPECT_EQ(mexor_site::Stored(("SELECT CARI_MUSTERI_TIP, CARI_MUSTERI_ID, CARI_MUSTERI_ADI, ELDEN_FATURA, BALYA_ID, "
                                  "USERNAME FROM FATURA WHERE FATURA_ID = " + SqlInt(id)).GetString(),
                                 {"CARI_MUSTERI_TIP", "CARI_MUSTERI_ID", "CARI_MUSTERI_ADI", "ELDEN_FATURA", "BALYA_ID",
                                  "USERNAME"}),
              std::vector<CString>{"H|0|O'Neil [%_|E|0|ADMIN"});
    EXPECT_EQ(hundred, std::vector<CString>{"100.00|18.00|118.00|18"});
    EXPECT_EQ(genel, "118,00");
    EXPECT_EQ(rate18a, std::vector<CString>{"100.00|18.00|118.00|18"});
    EXPECT_EQ(rateA18, std::vector<CString>{"100.00|0.00|100.00|0"});
    EXPECT_EQ(rateHuge, std::vector<CString>{"100.00|2147483647.00|2147483747.00|2147483647"});
    EXPECT_EQ(rateMinus, std::vector<CString>{"100.00|0.00|100.00|0"});
    EXPECT_EQ(emptyQuantity, "0,00");
    EXPECT_EQ(letterQuantity, "0,00");
    EXPECT_EQ(total37, "37,50");
    EXPECT_EQ(lineTotals, (std::vector<CString>{"100,00", "37,50", "37,50", "37,50", "37,50", "37,50", "37,50", "37,50"}));
    // one person for the first two, new ones for another number, for a return
    // to the first and for another case; the empty fields keep the last
    const std::vector<CString> forms = mexor_site::Stored(
        ("SELECT FORM_ID FROM FATURA_ITEM WHERE FATURA_ID = " + SqlInt(id) + " ORDER BY ID").GetString(), {"FORM_ID"});
    // The indexes below need seven entries. With the 100,00 line removed, forms[0] belongs to the
    // first "Ali Kaya P1" and forms[6] to the last person.
    ASSERT_EQ(forms.size(), 7u);  // the first line is gone
    EXPECT_EQ(forms[0], forms[1]);
    EXPECT_NE(forms[1], forms[2]);
    EXPECT_NE(forms[2], forms[3]);
    // The fields are compared with the last person, not with all earlier ones, so going back to P1
    // after P2 makes a new record with the same data.
    EXPECT_NE(forms[0], forms[3]);
    EXPECT_EQ(forms[3], forms[4]);
    EXPECT_NE(forms[4], forms[5]);
    // The typed protocol number is stored in both the registry and the protocol column. The line
    // saved without a person added no row here.
    EXPECT_EQ(mexor_site::Stored("SELECT ADI, SOYADI, SICILNO, PROTOKOLNO FROM HASTA_DIGER ORDER BY FORM_ID",
                                 {"ADI", "SOYADI", "SICILNO", "PROTOKOLNO"}),
              (std::vector<CString>{"Ali|Kaya|P1|P1", "Ali|Kaya|P2|P2", "Ali|Kaya|P1|P1", "ali|Kaya|P1|P1",
                                    "Ayşe'|[%_|'|'"}));
    // TUTAR holds the line's total, 37.50 for three, and not the unit price of 12.50.
    EXPECT_EQ(mexor_site::Stored(("SELECT BIRIM_KOD, ITEM_ID, SERVIS_ID, MIKTAR, T = CONVERT(VARCHAR(30), TUTAR) "
                                  "FROM FATURA_ITEM WHERE FATURA_ID = " + SqlInt(id) + " ORDER BY ID").GetString(),
                                 {"BIRIM_KOD", "ITEM_ID", "SERVIS_ID", "MIKTAR", "T"})
                  .front(),
              "000|0|0|3|37.50");
    // Seven lines of 37.50 remain, which is 262.50, and the rate of 0 adds no VAT.
    EXPECT_EQ(afterDelete, std::vector<CString>{"262.50|0.00|262.50|0"});
    EXPECT_TRUE(host.Unexpected().empty());

    // the tracking lists it with the typed name, and the invoice dialog shows that name
    TestHost::Press(*view, IDC_FTK_GOSTER);
    EXPECT_EQ(CellOf(*view, id, 5), "O'Neil [%_");
    CString customer;
    host.OnModal(IDD_FATURA, [&](CDialog& d) {
        customer = mexor_site::Text(d, IDC_FAT_MUSTERI);
        TestHost::Press(d, IDCANCEL);
    });
    // The detail button works on the selected invoice, so the row is selected after the list was
    // filled and before the press.
    SelectInvoice(*view, id);
    TestHost::Press(*view, IDC_FTK_FATURA_DETAY);
    EXPECT_EQ(customer, "O'Neil [%_");
}

// The summary is printed, not the summary list; the cancel removes the
// invoice and its lines and keeps the persons.
TEST_F(EldenFaturaManuel, TheSummaryPrintAndTheCancel) {
    // The test stops here when printing is not available, before any dialog is opened.
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    CView* view = OpenTracking();
    ASSERT_NE(view, nullptr);
    int id = 0;
    bool printerAsked = false, closed = false;
    CString kurum;
    std::vector<CString> stored;
    RunManual(*view, [&](CDialog& d) {
        // nothing saved: nothing printed
        TestHost::Press(d, IDC_EFM_ICMAL_YAZDIR);
        ChooseText(d, IDC_EFM_MUDURLUK, "Döner Sermaye Müdürlüğü");
        TestHost::SetText(d, IDC_EFM_SAHIS, "Kişi");
        // an institution from the chooser: an institution's invoice
        host.OnModal(kInstitutionChoice, [](CDialog& k) {
            CComboBox& list = mexor_site::ComboOf(k, IDC_KURUM_LISTE);
            for (int i = 0; i < list.GetCount(); ++i) {
                CString item;
                list.GetLBText(i, item);
                if (item.Find("O'Neil") == 0) list.SetCurSel(i);
            }
            TestHost::Press(k, IDOK);
        });
        TestHost::Press(d, IDC_EFM_KURUM_SEC);
        kurum = mexor_site::Text(d, IDC_EFM_KURUM);
        TestHost::Press(d, IDC_EFM_FATURA_KAYDET);
        // The row is read while the dialog is open, because the cancel further down deletes it.
        // The institution makes the invoice kind K with id 20, although the customer name stays
        // the typed "Kişi".
        stored = mexor_site::Stored(("SELECT CARI_MUSTERI_TIP, CARI_MUSTERI_ID, CARI_MUSTERI_ADI FROM FATURA WHERE "
                                     "FATURA_ID = " + mexor_site::Text(d, IDC_EFM_FATURA_NO)).GetString(),
                                    {"CARI_MUSTERI_TIP", "CARI_MUSTERI_ID", "CARI_MUSTERI_ADI"});
        id = atoi(mexor_site::Text(d, IDC_EFM_FATURA_NO));
        ChooseService(d, "Hemogram");
        Person(d, "Ali", "Kaya", "P1");
        TestHost::Press(d, IDC_EFM_HIZMET_KAYDET);
        // Two steps follow the summary button: the question about fast printing, answered here,
        // and then the printer choice. That choice is cancelled, so reaching it is the proof and
        // no output is awaited.
        host.QueueAnswer(IDNO);  // not the fast summary
        host.OnModal(kPrinterChoice, [&](CDialog& p) {
            printerAsked = true;
            TestHost::Press(p, IDCANCEL);
        });
        TestHost::Press(d, IDC_EFM_ICMAL_YAZDIR);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_EFM_FATURA_IPTAL);
        // The invoice's cancel ends the dialog by itself, and RunManual then sends no closing
        // press.
        closed = !d.IsModalRunning();
    });
    EXPECT_EQ(kurum, "O'Neil %50 [Belediye]");
    EXPECT_EQ(stored, std::vector<CString>{"K|20|Kişi"});
    EXPECT_TRUE(printerAsked);
    EXPECT_TRUE(closed);
    // The first box is the fast printing question, so the summary press before the save stayed
    // silent.
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Hızlı Yazmak İster misiniz",
                                                     "Faturayı İptal Etmek İstediğinizden Emin misiniz?",
                                                     "Fatura İptal Edildi"}));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA WHERE FATURA_ID = " + SqlInt(id)), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA_ITEM WHERE FATURA_ID = " + SqlInt(id)), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM HASTA_DIGER"), 1);
}
}  // namespace
}  // namespace tracking_site
