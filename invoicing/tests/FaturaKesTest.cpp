// The invoice dialog through the host's binder (dlopen of libMexorDLL.so and
// its export FaturaKes): which customer, lines and totals a request gives,
// or which message; the save with the bundle marked, all or nothing; the
// cancel; the request's actions.
#include "InvoicingSite.h"
#include "data/InstallSettings.h"
#include "invoicing/resource.h"
#include "platform/gdi/TestPrinters.h"
#include "controls/PrinterDC.h"
#include <functional>
#include <memory>
#include <vector>

using invoicing_site::InvoicingSite;
using mexor_site::Column;
using mexor_site::ComboChosen;
using mexor_site::Text;
using mexor_test::TestHost;
using namespace invoicing_site;

namespace {
// The modal window a refused save raises. The save test ends it from a handler, since the press on
// "Kaydet" returns only after this window is gone.
const UINT kErrorWindow = 9000;
const int kPrintDialog = 1538;

// What the dialog showed when it opened.
struct Shown {
    // Stays false when the handler of IDD_FATURA never ran, which is how a test tells that a
    // request opened no dialog.
    bool opened = false;
    CString faturaNo, balyaNo, customer, address, taxOffice, taxNo, kdvOrani, tevkifatTuru, office;
    CString net, vat, withheld, grand, user;
    std::vector<CString> lines;  // "code amount"
    bool kaydet = false, yazdir = false, iptal = false, icmal = false, liste = false;
};

// Copies texts and button states by value, so they can be compared after the dialog is gone. It
// must run while the window exists, that is, inside a handler. Numbers stay as displayed, with a
// decimal comma: "92,50" here is 92.50 in the tables.
Shown Read(CDialog& d) {
    Shown s;
    s.opened = true;
    s.faturaNo = Text(d, IDC_FAT_FATURA_NO);
    s.balyaNo = Text(d, IDC_FAT_BALYA_NO);
    s.customer = Text(d, IDC_FAT_MUSTERI);
    s.address = Text(d, IDC_FAT_ADRES);
    s.taxOffice = Text(d, IDC_FAT_VERGI_DAIRESI);
    s.taxNo = Text(d, IDC_FAT_VERGI_NO);
    s.kdvOrani = Text(d, IDC_FAT_KDV_ORANI);
    s.tevkifatTuru = ComboChosen(d, IDC_FAT_TEVKIFAT_TURU);
    s.office = ComboChosen(d, IDC_FAT_MUDURLUK);
    s.net = Text(d, IDC_FAT_TOPLAM);
    s.vat = Text(d, IDC_FAT_KDV);
    s.withheld = Text(d, IDC_FAT_TEVKIFAT);
    s.grand = Text(d, IDC_FAT_GENEL_TOPLAM);
    s.user = Text(d, IDC_FAT_KULLANICI);
    // Two list columns are read apart and joined by row index: "520030" from column 5 and "11,00"
    // from column 7 become "520030 11,00". One comparison of lines thus covers the codes, the
    // amounts, their order and their count.
    const std::vector<CString> codes = Column(d, IDC_FAT_LISTE, 5), amounts = Column(d, IDC_FAT_LISTE, 7);
    for (size_t i = 0; i < codes.size(); ++i) s.lines.push_back(codes[i] + " " + amounts[i]);
    // The enabled buttons are what tells an unsaved invoice from a saved one: "Kaydet" is enabled
    // only before the save, while print, cancel and summary print are enabled only after it. The
    // summary list is enabled in both states.
    s.kaydet = d.GetDlgItem(IDOK)->IsWindowEnabled();
    s.yazdir = d.GetDlgItem(IDC_FAT_YAZDIR)->IsWindowEnabled();
    s.iptal = d.GetDlgItem(IDC_FAT_IPTAL)->IsWindowEnabled();
    s.icmal = d.GetDlgItem(IDC_FAT_ICMAL_YAZDIR)->IsWindowEnabled();
    s.liste = d.GetDlgItem(IDC_FAT_ICMAL_LISTESI)->IsWindowEnabled();
    return s;
}

int IndexOf(CDialog& d, int id, const char* text) {
    // Searches from the top for the whole text, so a longer entry that merely begins with it does
    // not match. A text that is not in the list gives CB_ERR, which is -1.
    return static_cast<CComboBox*>(d.GetDlgItem(id))->FindStringExact(-1, text);
}

const char kOffice[] = "Döner Sermaye Müdürlüğü";
// The header's amounts as the server writes money.
const CString kAmounts = "FAT_TUTAR = CONVERT(VARCHAR(30), FAT_TUTAR), FAT_KDV = CONVERT(VARCHAR(30), FAT_KDV), "
                         "FAT_KDV_TEVKIFATI = CONVERT(VARCHAR(30), FAT_KDV_TEVKIFATI), "
                         "FAT_GENEL_TOPLAM = CONVERT(VARCHAR(30), FAT_GENEL_TOPLAM)";

class FaturaKes : public InvoicingSite {
protected:
    // The dialog on the request: the handler works it (after reading what it
    // shows), then "Çık" unless it closed.
    // Each opening has a host of its own: a dialog that closes as it opens
    // leaves no handler behind for the next one.
    Shown Open(CFaturaKesBilgi& request, const std::function<void(CDialog&)>& work = nullptr) {
        // The old host goes before the new one is made. A plain assignment would build the second
        // host while the first is still alive.
        m_host.reset();
        m_host = std::make_unique<TestHost>();
        Shown shown;
        // The handler runs inside the FaturaKes call below, in the dialog's own modal loop, so
        // capturing the locals by reference holds for as long as it is used.
        host().OnModal(IDD_FATURA, [&](CDialog& d) {
            shown = Read(d);
            if (work) work(d);
            // A dialog still open here would keep its modal loop, and FaturaKes would not return.
            // When the work already closed it, as the cancel of a hand-written invoice does, there
            // is nothing left to press.
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        // The request goes in by pointer and is also the answer: the new FATURA_ID, the bundle's
        // FORM_KEYS and the stored kind and bundle are read back from it after the call.
        CFnkDll::FaturaKes(&request);
        return shown;
    }
    // A request names its files either by a bundle or, with bundle 0, by keys. Each key is a file
    // id followed by the three-character unit code, as in "abc012" below, where the part before
    // "012" is no id.
    static CFaturaKesBilgi Request(char kind, int bundle, const std::vector<CString>& keys = {}) {
        CFaturaKesBilgi r;
        r.CARI_MUSTERI_TIP = kind;
        r.BALYA_ID = bundle;
        for (const CString& k : keys) r.FORM_KEYS.Add(k);
        return r;
    }
    // Looked up by name at each use, so no test depends on the id the database gave the office.
    static int OfficeId() { return Int(CString("SELECT ID FROM MUDURLUK WHERE ADI = ") + SqlText(kOffice)); }
    // Every saved invoice adds up as stored: grand = net + VAT - withholding,
    // net = the sum of its lines.
    static void ExpectEveryInvoiceAddsUp() {
        // The database compares its own stored amounts, so no rounding of displayed text gets in
        // between. For the invoice of 100 with 18 VAT and 9 withheld, the grand total must be 109.
        EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA WHERE FAT_GENEL_TOPLAM <> FAT_TUTAR + FAT_KDV - FAT_KDV_TEVKIFATI"),
                  0);
        // ISNULL turns the sum of an invoice without lines into 0. Without it the comparison with
        // NULL would be neither true nor false, and an invoice that had lost its lines would not
        // be counted.
        EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA F WHERE F.FAT_TUTAR <> (SELECT ISNULL(SUM(I.TUTAR), 0) "
                      "FROM FATURA_ITEM I WHERE I.FATURA_ID = F.FATURA_ID)"),
                  0);
    }
    // A saved invoice written straight into the tables: the customer, the
    // bundle (marked as invoiced when not hand-written), and one line.
    int SavedInvoice(const char* kind, int customer, int bundle, int kdvOrani, int tevkifatId, const char* net,
                     const char* vat, const char* withheld, const char* grand, const char* elden = "NULL",
                     const char* handName = "NULL") {
        CString sql;
        // The arguments are pasted in as SQL text. Amounts are bare numbers with a decimal point,
        // while handName and elden must bring their own quotes, as in "'E'", or be the word NULL.
        sql.Format("INSERT INTO FATURA (CARI_MUSTERI_TIP, CARI_MUSTERI_ID, CARI_MUSTERI_ADI, TARIH, FAT_TUTAR, FAT_KDV, "
                   "FAT_KDV_TEVKIFATI, FAT_GENEL_TOPLAM, KDV_ORANI, KDV_TEVKIFATI_ID, USERNAME, BALYA_ID, "
                   "MUDURLUK_ID, ELDEN_FATURA) VALUES ('%s', %d, %s, '2026-03-06 11:00:00', %s, %s, %s, %s, %d, "
                   "%d, 'AYSE', %d, %d, %s)",
                   kind, customer, handName, net, vat, withheld, grand, kdvOrani, tevkifatId, bundle, OfficeId(),
                   elden);
        EXPECT_TRUE(velkor_site::Site::Run(sql));
        // Read right after the header's insert, since the line and the bundle's mark below both
        // need this id.
        const int id = LastId("FATURA", "FATURA_ID");
        // The single line carries the whole net amount, so the invoice adds up by the same rule
        // ExpectEveryInvoiceAddsUp checks. The customer's id serves as the line's institution too.
        sql.Format("INSERT INTO FATURA_ITEM (FATURA_ID, KURUM_ID, FORM_ID, BIRIM_KOD, ITEM_ID, HIZMET_ID, SERVIS_ID, "
                   "MIKTAR, TUTAR) VALUES (%d, %d, %d, '012', 0, %d, 14, 5, %s)",
                   id, customer, F, kHemogram, net);
        EXPECT_TRUE(velkor_site::Site::Run(sql));
        // The comparison includes the quotes because elden is SQL text. A hand-written invoice
        // still stores its BALYA_ID in the header, but the bundle's own row is left alone, and the
        // cancel test relies on that difference.
        if (bundle > 0 && CString(elden) != "'E'") {
            sql.Format("UPDATE BALYA SET FATURA_ID = %d WHERE BALYA_ID = %d", id, bundle);
            EXPECT_TRUE(velkor_site::Site::Run(sql));
        }
        return id;
    }
    // After Open this is the host of the latest opening, so its message texts and modal count do
    // not include earlier openings.
    TestHost& host() { return *m_host; }
    // Made here as well as in Open, because a test may call the export directly before it opens
    // any dialog.
    std::unique_ptr<TestHost> m_host = std::make_unique<TestHost>();
};

// A request gives its customer, its lines priced as the kind prices them,
// and its totals; or the message that names what is wrong, and no dialog.
TEST_F(FaturaKes, TheRequestGivesTheCustomerTheLinesAndTheTotals) {
    // The two real files come first, then 9,998 ids from 100000 upwards. The case expects the same
    // lines and total as the two files alone, so keys that find no file among keys that do are
    // passed over without a message.
    std::vector<CString> many{Key(A, "012"), Key(B, "013")};
    for (int i = 0; many.size() < 10000; ++i) many.push_back(Key(100000 + i, "012"));
    // The five amounts add up to the expected net: 11,00 + 36,50 + 30,00 + 5,00 + 10,00 = 92,50.
    // The first four lines belong to the first file and the last one to the second.
    const std::vector<CString> linesAB{"520030 11,00", "901620 36,50", "700100 30,00", "902290 5,00",
                                       "520030 10,00"};
    // A refused case stops its initializer at opens. The fields after it are then null or empty,
    // and the loop leaves such a case before it reads them.
    struct Case {
        const char* name;
        CFaturaKesBilgi request;
        const char* setting;  // FATURA_DOKTOR_ANA_KURUM_ID as written; null: not there
        const char* message;  // null: none
        bool opens;
        const char* customer;
        const char* address;
        const char* taxOffice;
        const char* taxNo;
        std::vector<CString> lines;
        const char* net;
    } cases[] = {
        {"files of two institutions under one upper institution", Request('K', 0, {Key(A, "012"), Key(B, "013")}),
         nullptr, nullptr, true, "SGK İl Müdürlüğü", "Atatürk Cad. No:1", "Kavaklıdere", "1234567890", linesAB, "92,50"},
        {"the bundle: its institution's upper one, under the contract's name", Request('K', kBalya), nullptr, nullptr,
         true, "SGK Döner Sermaye", "Atatürk Cad. No:1", "Kavaklıdere", "1234567890", linesAB, "92,50"},
        {"10,000 keys", Request('K', 0, many), nullptr, nullptr, true, "SGK İl Müdürlüğü", "Atatürk Cad. No:1",
         "Kavaklıdere", "1234567890", linesAB, "92,50"},
        {"an unrelated institution", Request('K', 0, {Key(A, "012"), Key(C, "012")}), nullptr,
         "Dosyalarda Birden Fazla Kurum Var", false},
        {"the doctor's bundle at the doctors' price list", Request('P', kDoktorBalya), nullptr, nullptr, true,
         "Veli Yılmaz  - 4711", "Merkez Sağlık Ocağı", "", "", {"700100 50,00"}, "50,00"},
        {"the doctor's bundle at the list the setting names", Request('P', kDoktorBalya), "3", nullptr, true,
         "Veli Yılmaz  - 4711", "Merkez Sağlık Ocağı", "", "", {"700100 14,00"}, "14,00"},
        {"the doctor's bundle with the setting empty", Request('P', kDoktorBalya), "", nullptr, true,
         "Veli Yılmaz  - 4711", "Merkez Sağlık Ocağı", "", "", {"700100 60,00"}, "60,00"},
        {"the patient's shares less the discounts", Request('H', 0, {Key(C, "012")}), nullptr, nullptr, true,
         "Ayşe Demir502", "Keçiören", "", "", {"520030 2,50", "901620 2,00"}, "4,50"},
        {"files of two patients", Request('H', 0, {Key(A, "012"), Key(C, "012")}), nullptr,
         "Dosyalarda Birden Fazla Hasta Var", false},
        {"an invoiced bundle", Request('K', kFaturaliBalya), nullptr, "Balyada Form Bulunamadı", false},
        {"a bundle that does not exist", Request('K', 4711), nullptr, "Balyada Form Bulunamadı", false},
        {"no keys", Request('K', 0), nullptr, nullptr, false},
        {"bundle -1 and no keys", Request('K', -1), nullptr, nullptr, false},
        {"a key of no file", Request('K', 0, {Key(99999, "012")}), nullptr, "Dosya Bilgilerine Ulaşılamadı", false},
        {"a key that is no file id", Request('K', 0, {Key(A, "012"), "abc012"}), nullptr,
         "Dosya Bilgilerine Ulaşılamadı", false},
        {"a key that is SQL", Request('K', 0, {"1) OR 1=1; DELETE FROM FATURA --012"}), nullptr,
         "Dosya Bilgilerine Ulaşılamadı", false},
        {"a key too short", Request('K', 0, {"012"}), nullptr, "Dosya Bilgilerine Ulaşılamadı", false},
        {"a kind the invoices do not know", Request('X', kBalya), nullptr, nullptr, false},
    };
    // Not const, because Open hands the request itself to the export, which writes into it.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, so that none inherits the value of the one before. Absent and empty
        // are different settings: the same doctor's bundle comes to 50,00 without the setting,
        // 14,00 with "3" and 60,00 with an empty text.
        ASSERT_TRUE(CInstallSettings::Set("FATURA_DOKTOR_ANA_KURUM_ID", c.setting));
        const Shown s = Open(c.request);
        const std::vector<CString> said = host().BoxTexts();
        // The whole list is compared, so a second message fails the case too, and a request such
        // as one with no keys must end without any.
        EXPECT_EQ(said, c.message ? std::vector<CString>{c.message} : std::vector<CString>{});
        ASSERT_EQ(s.opened, c.opens);
        if (!c.opens) continue;
        EXPECT_EQ(s.customer, c.customer);
        EXPECT_EQ(s.address, c.address);
        EXPECT_EQ(s.taxOffice, c.taxOffice);
        EXPECT_EQ(s.taxNo, c.taxNo);
        EXPECT_EQ(s.lines, c.lines);
        EXPECT_EQ(s.net, c.net);
        // A new invoice starts with rate 0 and no withholding, which is why the grand total below
        // is compared with the net.
        EXPECT_EQ(s.vat, "0,00");
        EXPECT_EQ(s.withheld, "0,00");
        EXPECT_EQ(s.grand, c.net);
        EXPECT_EQ(s.kdvOrani, "0");
        EXPECT_EQ(s.tevkifatTuru, "");
        EXPECT_EQ(s.faturaNo, "0");
        // A request made of keys shows "0" as its bundle.
        EXPECT_EQ(s.balyaNo, c.request.BALYA_ID > 0 ? SqlInt(c.request.BALYA_ID) : CString("0"));
        EXPECT_EQ(s.user, "ADMIN");
        EXPECT_TRUE(s.kaydet && s.liste);
        EXPECT_FALSE(s.yazdir || s.iptal || s.icmal);
    }
    // the bundle's files became the request's keys, in order
    CFaturaKesBilgi bundle = Request('K', kBalya, {"stale"});
    Open(bundle);
    ASSERT_EQ(bundle.FORM_KEYS.GetSize(), 2);
    EXPECT_EQ(bundle.FORM_KEYS[0], Key(A, "012"));
    EXPECT_EQ(bundle.FORM_KEYS[1], Key(B, "013"));
    // Counted after all the openings above, so showing an invoice and leaving with "Çık" writes no
    // header.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA"), 0);
    EXPECT_TRUE(host().Unexpected().empty());
    // no request: nothing opens
    const int modals = host().ModalCount();
    CFnkDll::FaturaKes(nullptr);
    EXPECT_EQ(host().ModalCount(), modals);
}

// "Kaydet": the header, one line per row and the bundle's invoice, once; the
// request carries the new id. Without an office or with nothing to invoice
// nothing is written.
TEST_F(FaturaKes, KaydetWritesTheInvoiceItsLinesAndTheBundle) {
    // An office is chosen before the save, so that the zero total is what stops it and not the
    // question for an office.
    CFaturaKesBilgi zero = Request('H', 0, {Key(A, "012")});
    Open(zero, [&](CDialog& d) {
        TestHost::Choose(d, IDC_FAT_MUDURLUK, IndexOf(d, IDC_FAT_MUDURLUK, kOffice));
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(host().BoxTexts().back(), "Faturanın Toplamı Sıfır Olduğu İçin Kaydedemezsiniz");

    CFaturaKesBilgi request = Request('K', kBalya);
    Shown saved;
    Open(request, [&](CDialog& d) {
        EXPECT_TRUE(TestHost::SavePng(d, mexor_site::Png("FaturaDlg-yeni")));
        // the new site's office is the directorate, the fixture's after it
        EXPECT_EQ(mexor_site::ComboItems(d, IDC_FAT_MUDURLUK),
                  (std::vector<CString>{"DORLAK HALK SAĞLIĞI MÜDÜRLÜĞÜ", kOffice}));
        // The first press comes without an office. The dialog must stay open after the message,
        // because the same window is used to choose one and save.
        TestHost::Press(d, IDOK);
        EXPECT_EQ(host().BoxTexts().back(), "Müdürlük Seçiniz");
        // Also covers the zero-total attempt above, which ran against the same tables.
        EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA"), 0);
        TestHost::Choose(d, IDC_FAT_MUDURLUK, IndexOf(d, IDC_FAT_MUDURLUK, kOffice));
        TestHost::Press(d, IDOK);
        saved = Read(d);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_site::Png("FaturaDlg-kayitli")));
        // Enter on the saved invoice saves nothing more
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    const int id = LastId("FATURA", "FATURA_ID");
    ASSERT_GT(id, 0);
    // The id reaches the caller through the request, and it must be the one the database gave the
    // header.
    EXPECT_EQ(request.FATURA_ID, id);
    EXPECT_EQ(saved.faturaNo, SqlInt(id));
    EXPECT_FALSE(saved.kaydet);
    EXPECT_TRUE(saved.yazdir && saved.iptal && saved.icmal && saved.liste);
    // The WM_COMMAND sent from the handler reaches the dialog even though "Kaydet" is disabled by
    // then. A count of one therefore shows that the command itself saves nothing twice, not just
    // that the button is grey.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA"), 1);
    // Each row comes back as one text with its columns joined by "|", and a null column reads
    // NULL. The header bills institution 10, the upper one, while the lines below keep the files'
    // own institutions 11 and 12.
    EXPECT_EQ(mexor_site::Stored("SELECT CARI_MUSTERI_TIP, CARI_MUSTERI_ID, " + kAmounts + ", USERNAME, BALYA_ID, "
                                 "MUDURLUK_ID, KDV_TEVKIFATI_ID, KDV_ORANI, IPTAL_FLG, ELDEN_FATURA FROM FATURA",
                                 {"CARI_MUSTERI_TIP", "CARI_MUSTERI_ID", "FAT_TUTAR", "FAT_KDV", "FAT_KDV_TEVKIFATI",
                                  "FAT_GENEL_TOPLAM", "USERNAME", "BALYA_ID", "MUDURLUK_ID", "KDV_TEVKIFATI_ID",
                                  "KDV_ORANI", "IPTAL_FLG", "ELDEN_FATURA"}),
              (std::vector<CString>{"K|10|92.50|0.00|0.00|92.50|ADMIN|45|" + SqlInt(OfficeId()) + "|0|0|H|NULL"}));
    // Ordered by ID, the order of insertion, so the rows can be compared as a list with those the
    // dialog showed.
    const CString rows = "SELECT KURUM_ID, FORM_ID, BIRIM_KOD, HIZMET_ID, SERVIS_ID, MIKTAR, "
                         "TUTAR = CONVERT(VARCHAR(30), TUTAR), UYGULAYAN_DOKTOR_ID, ISTEYEN_DOKTOR_ID "
                         "FROM FATURA_ITEM WHERE FATURA_ID = " + SqlInt(id) + " ORDER BY ID";
    const CString a = SqlInt(A), b = SqlInt(B);
    // TUTAR is the amount of the whole line, not of one unit: the row with quantity 2 holds 36.50,
    // and the column adds up to 92.50 without multiplying by MIKTAR.
    EXPECT_EQ(mexor_site::Stored(rows, {"KURUM_ID", "FORM_ID", "BIRIM_KOD", "HIZMET_ID", "SERVIS_ID", "MIKTAR", "TUTAR",
                                        "UYGULAYAN_DOKTOR_ID", "ISTEYEN_DOKTOR_ID"}),
              (std::vector<CString>{"11|" + a + "|012|1|14|1|11.00|71|72", "11|" + a + "|012|2|14|2|36.50|71|72",
                                    "11|" + a + "|012|5|14|1|30.00|71|72", "11|" + a + "|012|6|14|1|5.00|71|72",
                                    "12|" + b + "|013|1|14|3|10.00|71|72"}));
    // each row names its own service line
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA_ITEM I INNER JOIN HASTA_FORM_ITEM L ON L.ITEM_ID = I.ITEM_ID "
                  "AND L.FORM_ID = I.FORM_ID AND L.BIRIM_KOD = I.BIRIM_KOD AND L.HIZMET_ID = I.HIZMET_ID "
                  "AND L.TARIH = I.TARIH"),
              5);
    EXPECT_EQ(Int("SELECT FATURA_ID FROM BALYA WHERE BALYA_ID = 45"), id);
    ExpectEveryInvoiceAddsUp();
    EXPECT_TRUE(host().Unexpected().empty());
}

// A statement that fails anywhere in the save (a line, the bundle's mark)
// leaves every table as it was and the dialog unsaved; a bundle another
// workstation invoiced meanwhile is not invoiced twice.
TEST_F(FaturaKes, ASaveIsAllOrNothingAndABundleIsInvoicedOnce) {
    // The trigger text is the middle of a CREATE TRIGGER statement. Its WHEN counts the lines
    // already stored, so 0, 2 and 4 refuse the first, third and fifth of five lines. This works
    // only while FATURA_ITEM is empty at the start of the save.
    struct Refusal {
        const char* name;
        const char* trigger;
    } refusals[] = {
        {"the first line", "BEFORE INSERT ON FATURA_ITEM WHEN (SELECT COUNT(*) FROM FATURA_ITEM) = 0"},
        {"the third line", "BEFORE INSERT ON FATURA_ITEM WHEN (SELECT COUNT(*) FROM FATURA_ITEM) = 2"},
        {"the last line", "BEFORE INSERT ON FATURA_ITEM WHEN (SELECT COUNT(*) FROM FATURA_ITEM) = 4"},
        {"the bundle's mark", "BEFORE UPDATE ON BALYA"},
    };
    // One snapshot serves all the passes and the late bundle after them, because each of those
    // saves must leave the tables exactly as they were.
    const std::string before = AllTables();
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // In SQLite, RAISE(ABORT) undoes just the statement that failed and leaves the transaction
        // open. The header and the lines written before it disappear only if the save rolls back
        // itself, and that is what the comparison below checks.
        Raw(std::string("CREATE TRIGGER MX_REFUSE ") + r.trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        CFaturaKesBilgi request = Request('K', kBalya);
        // With the office already in the request, the press on "Kaydet" goes straight to writing
        // instead of asking for one.
        request.MUDURLUK_ID = OfficeId();
        bool errorShown = false;
        Shown after;
        Open(request, [&](CDialog& d) {
            // Registered before the press, since the error window opens and must be ended while
            // that press is still running.
            host().OnModal(kErrorWindow, [&](CDialog& e) {
                errorShown = true;
                e.EndDialog(IDOK);
            });
            TestHost::Press(d, IDOK);
            after = Read(d);
        });
        // Dropped in every pass because the next one creates a trigger of the same name.
        Raw("DROP TRIGGER MX_REFUSE");
        EXPECT_TRUE(errorShown);
        EXPECT_EQ(Changes(before, AllTables()), "");
        EXPECT_EQ(request.FATURA_ID, 0);
        EXPECT_EQ(after.faturaNo, "0");
        // The dialog is still an unsaved invoice with its lines and total, so the user can press
        // "Kaydet" again.
        EXPECT_TRUE(after.kaydet);
        EXPECT_EQ(after.net, "92,50");
    }

    // another workstation's invoice lands between the reading of the files
    // and the bundle's mark
    Raw("CREATE TRIGGER MX_OTHER AFTER INSERT ON FATURA BEGIN "
        "UPDATE BALYA SET FATURA_ID = 999 WHERE BALYA_ID = 45; END");
    CFaturaKesBilgi late = Request('K', kBalya);
    late.MUDURLUK_ID = OfficeId();
    // The trigger fires on the header's insert, inside the save. By the time the save marks the
    // bundle, it already belongs to invoice 999.
    Open(late, [&](CDialog& d) { TestHost::Press(d, IDOK); });
    Raw("DROP TRIGGER MX_OTHER");
    EXPECT_EQ(host().BoxTexts().back(), "Balyada Form Bulunamadı");
    // The 999 was written within the same save, so undoing the save takes it back as well and
    // bundle 45 ends as it began.
    EXPECT_EQ(Changes(before, AllTables()), "");
    EXPECT_EQ(late.FATURA_ID, 0);

    // two workstations open the bundle; the second saves first
    CFaturaKesBilgi first = Request('K', kBalya), second = Request('K', kBalya);
    // Both need an office, or their saves would end at "Müdürlük Seçiniz" before they reach the
    // bundle.
    first.MUDURLUK_ID = second.MUDURLUK_ID = OfficeId();
    // The action lets the second request save without a dialog of its own while the first one's is
    // open.
    second.ISLEM = "KAYDET";
    Open(first, [&](CDialog& d) {
        // Runs inside the first dialog's handler, so that dialog has already read the bundle's
        // files and still shows them when the bundle is taken.
        CFnkDll::FaturaKes(&second);
        EXPECT_GT(second.FATURA_ID, 0);
        TestHost::Press(d, IDOK);
        EXPECT_EQ(host().BoxTexts().back(), "Balyada Form Bulunamadı");
    });
    EXPECT_EQ(first.FATURA_ID, 0);
    // The one invoice left is the second request's: the first save, refused at the bundle, leaves
    // no header behind.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA"), 1);
    EXPECT_EQ(Int("SELECT FATURA_ID FROM BALYA WHERE BALYA_ID = 45"), second.FATURA_ID);
    ExpectEveryInvoiceAddsUp();
}

// A saved invoice shows what was stored; its cancel deletes it, gives its
// bundle back and builds the invoice again with its rate and withholding; a
// hand-written one's cancel closes the dialog and leaves every bundle.
TEST_F(FaturaKes, ASavedInvoiceShowsAndItsCancelRestoresTheBundle) {
    // The amounts follow from the rate and the withholding: 18 percent of 100 is 18, 5/10 of that
    // is 9 withheld, and 100 + 18 - 9 = 109. The cancel must arrive at the same figures when it
    // calculates them again.
    const int id = SavedInvoice("K", kBelediye, kYuzlukBalya, 18, 1, "100", "18", "9", "109");
    CFaturaKesBilgi request;
    request.FATURA_ID = id;
    request.CARI_MUSTERI_TIP = 'H';  // the invoice's own kind and bundle come back
    Shown rebuilt;
    int stillThere = 0;
    const Shown loaded = Open(request, [&](CDialog& d) {
        // Answers are queued before the press, because the question is asked and answered while
        // the press runs. "No" comes first, to show that the invoice stays.
        host().QueueAnswer(IDNO);
        TestHost::Press(d, IDC_FAT_IPTAL);
        stillThere = Int("SELECT COUNT(*) FROM FATURA");
        host().QueueAnswer(IDYES);
        TestHost::Press(d, IDC_FAT_IPTAL);
        // The dialog stays open after the cancel, so this reads the rebuilt, unsaved invoice in
        // the same window.
        rebuilt = Read(d);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA"), 0);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA_ITEM"), 0);
        EXPECT_EQ(Int("SELECT FATURA_ID FROM BALYA WHERE BALYA_ID = 48"), 0);
        EXPECT_EQ(request.FATURA_ID, 0);
        // No office is chosen before this save, so it succeeds only if the rebuilt invoice kept
        // the stored one.
        TestHost::Press(d, IDOK);  // saved anew
    });
    EXPECT_EQ(loaded.faturaNo, SqlInt(id));
    EXPECT_EQ(loaded.balyaNo, "48");
    // The apostrophe, percent sign and brackets have a meaning in SQL texts or LIKE patterns, as
    // does the underscore in the address. They must come through unchanged.
    EXPECT_EQ(loaded.customer, "O'Neil %50 [Belediye]");
    EXPECT_EQ(loaded.address, "Çarşı _ Mah.");
    EXPECT_EQ(loaded.taxOffice, "Ulus");
    EXPECT_EQ(loaded.taxNo, "99");
    EXPECT_EQ(loaded.office, kOffice);
    EXPECT_EQ(loaded.kdvOrani, "18");
    EXPECT_EQ(loaded.tevkifatTuru, "5/10");
    EXPECT_EQ(loaded.lines, (std::vector<CString>{"901620 100,00"}));
    EXPECT_EQ(loaded.net, "100,00");
    EXPECT_EQ(loaded.vat, "18,00");
    EXPECT_EQ(loaded.withheld, "9,00");
    EXPECT_EQ(loaded.grand, "109,00");
    // The user stored with the invoice, not the one logged in. After the cancel and the new save
    // the same field shows ADMIN.
    EXPECT_EQ(loaded.user, "AYSE");
    EXPECT_FALSE(loaded.kaydet);
    EXPECT_TRUE(loaded.yazdir && loaded.iptal && loaded.icmal && loaded.liste);
    EXPECT_EQ(stillThere, 1);
    // One question for each press and nothing else: the cancel and the save after it succeed
    // without a message.
    EXPECT_EQ(host().BoxTexts(), (std::vector<CString>{"İptal Etmek İstediğinizden Emin misiniz",
                                                     "İptal Etmek İstediğinizden Emin misiniz"}));
    EXPECT_EQ(rebuilt.faturaNo, "0");
    EXPECT_TRUE(rebuilt.kaydet);
    EXPECT_FALSE(rebuilt.yazdir || rebuilt.iptal || rebuilt.icmal);
    EXPECT_EQ(rebuilt.lines, (std::vector<CString>{"901620 100,00"}));
    EXPECT_EQ(rebuilt.customer, "O'Neil %50 [Belediye]");
    EXPECT_EQ(rebuilt.kdvOrani, "18");
    EXPECT_EQ(rebuilt.tevkifatTuru, "5/10");
    EXPECT_EQ(rebuilt.net, "100,00");
    EXPECT_EQ(rebuilt.vat, "18,00");
    EXPECT_EQ(rebuilt.withheld, "9,00");
    EXPECT_EQ(rebuilt.grand, "109,00");
    EXPECT_EQ(request.CARI_MUSTERI_TIP, 'K');
    EXPECT_EQ(request.BALYA_ID, kYuzlukBalya);
    EXPECT_GT(request.FATURA_ID, 0);
    // The same figures, rate and withholding as the invoice that was cancelled, now under a new
    // header.
    EXPECT_EQ(mexor_site::Stored("SELECT " + kAmounts + ", KDV_ORANI, KDV_TEVKIFATI_ID FROM FATURA",
                                 {"FAT_TUTAR", "FAT_KDV", "FAT_KDV_TEVKIFATI", "FAT_GENEL_TOPLAM", "KDV_ORANI",
                                  "KDV_TEVKIFATI_ID"}),
              (std::vector<CString>{"100.00|18.00|9.00|109.00|18|1"}));
    EXPECT_EQ(Int("SELECT FATURA_ID FROM BALYA WHERE BALYA_ID = 48"), request.FATURA_ID);
    ExpectEveryInvoiceAddsUp();

    // the invoice saved anew opens with its keys rebuilt, one per line
    CFaturaKesBilgi again;
    again.FATURA_ID = request.FATURA_ID;
    const Shown shown = Open(again);
    EXPECT_EQ(shown.grand, "109,00");
    EXPECT_EQ(shown.user, "ADMIN");
    ASSERT_EQ(again.FORM_KEYS.GetSize(), 1);
    EXPECT_EQ(again.FORM_KEYS[0], Key(F, "012"));

    // a hand-written invoice: its own name, no bundle touched, closed
    Run({"UPDATE BALYA SET FATURA_ID = NULL WHERE BALYA_ID = 45"});
    // Names bundle 45 in its header without marking it, and has no customer id, so the name shown
    // can come only from the invoice itself.
    const int hand = SavedInvoice("H", 0, kBalya, 0, 0, "7.5", "0", "0", "7.5", "'E'", "'Elden Müşteri'");
    CFaturaKesBilgi handRequest;
    handRequest.FATURA_ID = hand;
    bool closed = false;
    const Shown handShown = Open(handRequest, [&](CDialog& d) {
        host().QueueAnswer(IDYES);
        TestHost::Press(d, IDC_FAT_IPTAL);
        // Read inside the handler, because after Open the dialog is closed in any case and would
        // prove nothing.
        closed = !d.IsModalRunning();
    });
    EXPECT_EQ(handShown.customer, "Elden Müşteri");
    EXPECT_TRUE(closed);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA WHERE FATURA_ID = " + SqlInt(hand)), 0);
    // Asks for NULL itself, the value put there just before, so a cancel that wrote 0 into the
    // bundle would fail here.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM BALYA WHERE BALYA_ID = 45 AND FATURA_ID IS NULL"), 1);
    EXPECT_EQ(handRequest.FATURA_ID, 0);

    // an invoice that is not there
    CFaturaKesBilgi missing;
    missing.FATURA_ID = 4711;
    EXPECT_FALSE(Open(missing).opened);
    EXPECT_EQ(host().BoxTexts().back(), "Fatura Bilgisine Ulaşılamadı");
    EXPECT_TRUE(host().Unexpected().empty());
}

// The request's actions, compared exactly: "KAYDET" saves with the request's
// date and closes, "YAZDIR" prints and closes, any other text leaves the
// dialog to the user.
TEST_F(FaturaKes, TheActionsRunWithoutTheUser) {
    // Everything after this prints for real, so the test stops here when the spooler or its queue
    // cannot be used.
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    // With no printer kept from earlier, the print has to ask for one and the handler can choose
    // the test's queue. It is emptied again at the end, so that later tests do not inherit that
    // queue.
    CPrinterDC::Kept().device.Empty();

    CFaturaKesBilgi save = Request('K', kBalya);
    save.ISLEM = "KAYDET";
    save.MUDURLUK_ID = OfficeId();
    save.TARIH = COleDateTime(2026, 2, 1, 10, 30, 0);
    // Called directly and not through Open, since no dialog is expected. The modal count of 0
    // below confirms it.
    CFnkDll::FaturaKes(&save);
    ASSERT_GT(save.FATURA_ID, 0);
    EXPECT_EQ(host().ModalCount(), 0);
    // The date is compared to the second, which shows that the request's TARIH was stored and not
    // the time of the save.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA WHERE TARIH = '2026-02-01 10:30:00' AND BALYA_ID = 45"), 1);

    CFaturaKesBilgi print;
    print.FATURA_ID = save.FATURA_ID;
    print.ISLEM = "YAZDIR";
    // The handler belongs to the current host. Going through Open would replace that host and lose
    // it, so the print below is called directly too.
    host().OnModal(kPrintDialog, [&](CDialog& p) {
        auto* list = static_cast<CComboBox*>(p.GetDlgItem(1139));
        ASSERT_NE(list, nullptr);
        TestHost::Choose(p, 1139, list->FindStringExact(-1, queue.Name()));
        TestHost::Press(p, IDOK);
    });
    CFnkDll::FaturaKes(&print);
    // The same host counted 0 after the save, so this one modal is the print dialog and the
    // invoice dialog did not open.
    EXPECT_EQ(host().ModalCount(), 1);  // the printer's choice only
    // The output is written by the spooler, apart from the call that printed, so the file is read
    // only after the wait.
    ASSERT_EQ(queue.WaitForOutput(), "");
    const std::string pdf = mexor_test::PdfText(queue.OutputFile());
    // The printed number joins the invoice's id and its bundle: an invoice with id 7 would read
    // "F7-45".
    const std::string number = ("F" + SqlInt(save.FATURA_ID) + "-45").GetString();
    EXPECT_NE(pdf.find(number), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("SGK Döner Sermaye"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("HAZIRLAYAN : ADMIN"), std::string::npos) << pdf;

    // not an action: the user has the dialog
    CFaturaKesBilgi other;
    other.FATURA_ID = save.FATURA_ID;
    // Differs from the action in case alone, which is enough to make it no action.
    other.ISLEM = "yazdir";
    EXPECT_TRUE(Open(other).opened);
    // Still the one job from before: opening the invoice with this text printed nothing.
    EXPECT_EQ(queue.Jobs().size(), 1u);
    EXPECT_TRUE(host().Unexpected().empty());
    CPrinterDC::Kept().device.Empty();
}
}  // namespace
