// The invoice tracking view from MexorDLL's template: the filters and their
// pairs, the period up to the last day's last second, the customers' names
// by their rules, the totals row, the staff without invoice, and the
// dialogs its buttons open on the selected row.
#include "TrackingSite.h"
#include "platform/base/DateTime.h"
#include "registration/resource.h"
#include "platform/system/Paths.h"

namespace tracking_site {
namespace {
// Works the invoice tracking view through its own controls: each test opens it, sets filters,
// presses buttons and reads list cells, field texts and message boxes back. A press that opens a
// dialog does not return until that dialog closes, so the handler that works the dialog is
// registered with the host before the press or the typing that opens it. Message texts gather in
// the host over a whole test, so later expectations repeat the earlier ones. The constant here is
// the template id under which the institution chooser is caught.
const UINT kKurumSecimi = 134;

// Adds nothing to its base; it gives these tests a suite name of their own.
class FaturaTakip : public TrackingSite {};

// Reads the column titles from the list's header control, left to right. The view shows different
// columns for invoices and for staff without one, so two tests compare this result. A list without
// a header gives an empty vector.
std::vector<CString> TrackingHeadings(CWnd& view) {
    std::vector<CString> out;
    CHeaderCtrl* header = static_cast<CListCtrl*>(view.GetDlgItem(IDC_FTK_LISTE))->GetHeaderCtrl();
    for (int c = 0; header && c < header->GetItemCount(); ++c) {
        // Room for 63 characters and the terminator; a longer title would come back cut and fail
        // the comparison.
        char text[64] = {};
        HDITEM item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        header->GetItem(c, &item);
        out.push_back(text);
    }
    return out;
}

// Runs one view through a table of filter settings and compares the invoices listed after each.
// The institution field comes after the table because typing into it opens a chooser.
TEST_F(FaturaTakip, TheFiltersPickTheInvoices) {
    CView* view = OpenTracking();
    ASSERT_NE(view, nullptr);
    // The invoices inside the default period, and also the answer wherever a filter pair cancels
    // itself out. kFebruary and kApril lie outside it and turn up only when the period is switched
    // off.
    const std::vector<int> march = {kBundled, kCounter, kTyped, kDoctor, kPatient, kLastSecond};
    // One row of the table: set makes its change on top of the reset state, and listed holds the
    // expected invoices in list order, since the vectors are compared element by element.
    struct Case {
        const char* name;
        std::function<void(CWnd&)> set;
        std::vector<int> listed;
    } cases[] = {
        {"as it opens: this month to its last second", [](CWnd&) {}, march},
        {"no period", [](CWnd& v) { TestHost::Check(v, IDC_FTK_TARIH_KONTROL, false); },
         {kBundled, kCounter, kTyped, kDoctor, kPatient, kFebruary, kLastSecond, kApril}},
        {"over the counter only", [](CWnd& v) { TestHost::Check(v, IDC_FTK_ELDEN, true); }, {kCounter, kTyped}},
        {"normal only", [](CWnd& v) { TestHost::Check(v, IDC_FTK_OTOMASYON, true); },
         {kBundled, kDoctor, kPatient, kLastSecond}},
        {"both kinds", [](CWnd& v) {
             // Ticking both boxes of a pair lists the same as ticking neither. If the two
             // conditions were joined by AND, no invoice could meet both and the list would be
             // empty.
             TestHost::Check(v, IDC_FTK_ELDEN, true);
             TestHost::Check(v, IDC_FTK_OTOMASYON, true);
         }, march},
        {"staff only", [](CWnd& v) { TestHost::Check(v, IDC_FTK_PERSONEL, true); }, {kDoctor}},
        {"institutions only", [](CWnd& v) { TestHost::Check(v, IDC_FTK_KURUM_TIP, true); },
         {kBundled, kCounter, kLastSecond}},
        {"both customer kinds", [](CWnd& v) {
             TestHost::Check(v, IDC_FTK_PERSONEL, true);
             TestHost::Check(v, IDC_FTK_KURUM_TIP, true);
         }, march},
        {"an invoice number", [](CWnd& v) { TestHost::SetText(v, IDC_FTK_FATURA_NO, "804"); }, {kDoctor}},
        {"a bundle number", [](CWnd& v) { TestHost::SetText(v, IDC_FTK_BALYA_NO, "60"); }, {kBundled, kCounter}},
        {"a user", [](CWnd& v) { ChooseText(v, IDC_FTK_KULLANICI, "AYSE"); }, {kLastSecond}},
        {"a main institution", [](CWnd& v) { ChooseText(v, IDC_FTK_ANA_KURUM, "SGK"); }, {kBundled, kCounter}},
    };
    // The cases share one open view, so each filter a case can change is put back first. Without
    // that the cases would narrow each other: "a user" would still carry the bundle number 60 and
    // find nothing, as kLastSecond is not in that bundle.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int id : {IDC_FTK_TARIH_KONTROL})
            TestHost::Check(*view, id, true);
        for (int id : {IDC_FTK_ELDEN, IDC_FTK_OTOMASYON, IDC_FTK_PERSONEL, IDC_FTK_KURUM_TIP})
            TestHost::Check(*view, id, false);
        // "0" stands for no number here: with both fields at "0" the first case still lists all of
        // march.
        TestHost::SetText(*view, IDC_FTK_FATURA_NO, "0");
        TestHost::SetText(*view, IDC_FTK_BALYA_NO, "0");
        TestHost::Choose(*view, IDC_FTK_KULLANICI, -1);
        TestHost::Choose(*view, IDC_FTK_ANA_KURUM, -1);
        // Must follow the resets, which would otherwise undo the case's own change before the list
        // is filled.
        c.set(*view);
        TestHost::Press(*view, IDC_FTK_GOSTER);
        EXPECT_EQ(Listed(*view), c.listed);
    }
    // an institution through the chooser: the field shows it, the list takes its invoices
    host.OnModal(kKurumSecimi, [](CDialog& k) {
        // Picks the institution by the start of its text. The name holds a quote, a percent sign
        // and brackets, so the search that follows also shows that such characters do no harm to
        // the filter.
        CComboBox& list = mexor_site::ComboOf(k, IDC_KURUM_LISTE);
        for (int i = 0; i < list.GetCount(); ++i) {
            CString item;
            list.GetLBText(i, item);
            if (item.Find("O'Neil") == 0) list.SetCurSel(i);
        }
        TestHost::Press(k, IDOK);
    });
    // A single letter typed into the field opens the chooser, and the chosen name then replaces
    // the letter.
    TestHost::SetText(*view, IDC_FTK_KURUM, "o");
    CString kurum;
    view->GetDlgItemText(IDC_FTK_KURUM, kurum);
    EXPECT_EQ(kurum, "O'Neil %50 [Belediye]");
    // The last case of the table left "SGK" chosen as main institution. Its invoices are kBundled
    // and kCounter, so together with this institution, whose invoice is kLastSecond, the list
    // would be empty.
    TestHost::Choose(*view, IDC_FTK_KULLANICI, -1);
    TestHost::Choose(*view, IDC_FTK_ANA_KURUM, -1);
    TestHost::Press(*view, IDC_FTK_GOSTER);
    EXPECT_EQ(Listed(*view), std::vector<int>{kLastSecond});
    // cancelling the chooser clears the institution
    host.OnModal(kKurumSecimi, [](CDialog& k) { TestHost::Press(k, IDCANCEL); });
    // The typed "x" must not stay behind: an empty field and the full march list together show
    // that both the text and the filter are gone.
    TestHost::SetText(*view, IDC_FTK_KURUM, "x");
    view->GetDlgItemText(IDC_FTK_KURUM, kurum);
    EXPECT_EQ(kurum, "");
    TestHost::Press(*view, IDC_FTK_GOSTER);
    EXPECT_EQ(Listed(*view), march);
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(TestHost::SavePng(*view, (mexor_paths::ProgramFolder() + "/FaturaTakip.png").GetString()));
}

// The names by the first rule that holds, the columns, and the totals row of
// the money columns only.
TEST_F(FaturaTakip, TheCustomersNamesAndTheTotalsRow) {
    CView* view = OpenTracking();
    ASSERT_NE(view, nullptr);
    TestHost::Press(*view, IDC_FTK_GOSTER);
    EXPECT_EQ(TrackingHeadings(*view),
              (std::vector<CString>{"", "", "Fatua No", "Tarih", "Birim", "Kurum", "Tutar", "Tutar Kdvli",
                                    "Elden Fatura", "Kullanıcı", "Balya No", "Hasta Sayısı", "BirimAdı"}));
    // One invoice for each way a customer's name comes about. The texts are compared exactly, with
    // the two spaces before "- 4711" and with no gap between "Ali Kaya" and "501", so a change in
    // how the parts are joined fails here.
    const struct {
        int invoice;
        const char* customer;
        const char* unit;
        const char* kind;
        const char* patients;
    } rows[] = {
        {kBundled, "SGK Döner Sermaye", "", "Normal Fatura", "2"},
        {kCounter, "SGK Döner Sermaye", "", "Elden Fatura", "0"},
        {kTyped, "O'Neil [%_", "", "Elden Fatura", "0"},
        {kDoctor, "Veli Yılmaz  - 4711", "Merkez ASM", "Normal Fatura", "0"},
        {kPatient, "Ali Kaya501", "", "Normal Fatura", "0"},
        {kLastSecond, "O'Neil %50 [Belediye]", "", "Normal Fatura", "0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.invoice);
        EXPECT_EQ(CellOf(*view, r.invoice, 5), r.customer);
        EXPECT_EQ(CellOf(*view, r.invoice, 4), r.unit);
        EXPECT_EQ(CellOf(*view, r.invoice, 8), r.kind);
        EXPECT_EQ(CellOf(*view, r.invoice, 11), r.patients);
    }
    EXPECT_EQ(CellOf(*view, kBundled, 6), "100,00");
    EXPECT_EQ(CellOf(*view, kBundled, 7), "118,00");
    CListCtrl& list = TrackingList(*view);
    // Six invoices and the totals row. It is an ASSERT because the checks below read the totals at
    // a fixed index, 6, which is right only with this count.
    ASSERT_EQ(list.GetItemCount(), 7);
    const int totals = 6;
    EXPECT_EQ(list.GetItemText(totals, 6), "202,50");  // 100 + 10 + 20,50 + 30 + 40 + 2
    EXPECT_EQ(list.GetItemText(totals, 7), "224,19");
    // The bundle number and the patient count are numbers too, but stay blank in the totals row;
    // kBundled alone has 2 patients, so a sum there would show.
    EXPECT_EQ(list.GetItemText(totals, 10), "");
    EXPECT_EQ(list.GetItemText(totals, 11), "");

    // "Çıkart" takes the rows off the list and the totals follow
    SelectInvoice(*view, kBundled);
    // Removing kBundled takes its 100,00 out of the sum: 202,50 becomes 102,50. The totals row
    // moves up with the rest, so it is looked up as the last row and no longer at index 6.
    TestHost::Press(*view, IDC_FTK_CIKART);
    EXPECT_EQ(Listed(*view), (std::vector<int>{kCounter, kTyped, kDoctor, kPatient, kLastSecond}));
    EXPECT_EQ(list.GetItemText(list.GetItemCount() - 1, 6), "102,50");
    // Only the list loses the row; the invoice itself stays in the table.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA WHERE FATURA_ID = 801"), 1);
}

// The staff in service without a doctor's invoice in the period, which
// counts with or without "Tarih Kontrol".
TEST_F(FaturaTakip, TheStaffWithoutInvoice) {
    CView* view = OpenTracking();
    ASSERT_NE(view, nullptr);
    TestHost::Check(*view, IDC_FTK_KESILMEYEN, true);
    // Joins the four staff columns with bars so that empty cells stay visible: "Kuzey
    // ASM|||Taşınan Hekim" has neither a TC_NO nor a Hekim No.
    auto doctors = [&]() {
        std::vector<CString> out;
        CListCtrl& list = TrackingList(*view);
        for (int r = 0; r < list.GetItemCount(); ++r)
            out.push_back(list.GetItemText(r, 0) + "|" + list.GetItemText(r, 1) + "|" + list.GetItemText(r, 2) + "|" +
                          list.GetItemText(r, 3));
        return out;
    };
    TestHost::Press(*view, IDC_FTK_GOSTER);
    EXPECT_EQ(TrackingHeadings(*view),
              (std::vector<CString>{"Sağlık Oçağı", "TC_NO", "Hekim No", "Doktor"}));
    EXPECT_EQ(doctors(), std::vector<CString>{"Kuzey ASM|||Taşınan Hekim"});
    TestHost::Check(*view, IDC_FTK_TARIH_KONTROL, false);
    TestHost::Press(*view, IDC_FTK_GOSTER);
    EXPECT_EQ(doctors(), std::vector<CString>{"Kuzey ASM|||Taşınan Hekim"});
    // The period check is still off here, and this is the step that proves the dates count anyway.
    // Veli Yılmaz has his invoice kDoctor in March, so he is missing from the lists above and
    // appears once the dates cover February only.
    SetDate(*view, IDC_FTK_TARIH1, COleDateTime(2026, 2, 1, 0, 0, 0));
    SetDate(*view, IDC_FTK_TARIH2, COleDateTime(2026, 2, 28, 0, 0, 0));
    TestHost::Press(*view, IDC_FTK_GOSTER);
    EXPECT_EQ(doctors(), (std::vector<CString>{"Kuzey ASM|||Taşınan Hekim", "Merkez ASM|12345678901|4711|Veli Yılmaz"}));
    // the invoice buttons want an invoice row
    SelectInvoice(*view, -1);
    // The row is selected by its position because staff rows carry no invoice to find them by. A
    // selection alone is not enough for the button: it answers as if nothing were chosen.
    TrackingList(*view).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    TestHost::Press(*view, IDC_FTK_FATURA_DETAY);
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Fatura Seçiniz"});
}

// The directorate must be one of id above 0; the period of a December.
TEST_F(FaturaTakip, TheDirectorateIsAskedForAndDecemberEndsOnThe31st) {
    // An explicit ID can be written to an identity column only while IDENTITY_INSERT is on, and
    // that setting belongs to the session, so switching it on, inserting and switching it off go
    // as one batch.
    Run({"SET IDENTITY_INSERT MUDURLUK ON INSERT INTO MUDURLUK (ID, ADI) VALUES (0, 'Sıfır') "
         "SET IDENTITY_INSERT MUDURLUK OFF"});
    // The clock is set before the view opens, because the two date fields take their month from it
    // at that moment. December is the month whose following month falls in another year.
    mexor_clock::SetClock(COleDateTime(2026, 12, 10, 10, 0, 0));
    CView* view = m_view = Open(kTrackingTemplate);
    ASSERT_NE(view, nullptr);
    COleDateTime first, last;
    static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_FTK_TARIH1))->GetTime(first);
    static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_FTK_TARIH2))->GetTime(last);
    EXPECT_EQ(first.Format("%d.%m.%Y"), "01.12.2026");
    EXPECT_EQ(last.Format("%d.%m.%Y"), "31.12.2026");
    CString office;
    view->GetDlgItemText(IDC_FTK_MUDURLUK, office);
    EXPECT_EQ(office, "Sıfır");  // the first row
    // Three refusals: the chosen directorate has id 0, then none is chosen at all, and then the
    // report button makes the same check. None of them fills the list.
    TestHost::Press(*view, IDC_FTK_GOSTER);
    TestHost::Choose(*view, IDC_FTK_MUDURLUK, -1);
    TestHost::Press(*view, IDC_FTK_GOSTER);
    TestHost::Press(*view, IDC_FTK_RAPOR_KURUM);
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Müdürlüğü Belirtiniz", "Müdürlüğü Belirtiniz",
                                                     "Müdürlüğü Belirtiniz"}));
    EXPECT_FALSE(TrackingList(*view).GetItemCount() > 0);
}

// Each button reaches its dialog with the first selected row's invoice.
TEST_F(FaturaTakip, TheButtonsOpenTheirDialogsOnTheSelectedInvoice) {
    CView* view = OpenTracking();
    ASSERT_NE(view, nullptr);
    TestHost::Press(*view, IDC_FTK_GOSTER);
    // Nothing is selected yet, so each button must stop at the message before it opens a dialog;
    // the modal count of 0 below confirms it.
    for (int button : {IDC_FTK_FATURA_DETAY, IDC_FTK_FATURA_YAZ, IDC_FTK_ICMAL_YAZ}) TestHost::Press(*view, button);
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Fatura Seçiniz", "Fatura Seçiniz", "Fatura Seçiniz"}));
    EXPECT_EQ(host.ModalCount(), 0);

    // the invoice dialog with the doctor's invoice, by the button and by a double click
    std::vector<CString> opened;
    // Registered anew before each opening. The handler notes the invoice number and customer the
    // dialog shows, then cancels so that the press which opened it can return.
    auto nextInvoiceDialog = [&]() {
        host.OnModal(IDD_FATURA, [&](CDialog& d) {
            opened.push_back(mexor_site::Text(d, IDC_FAT_FATURA_NO) + "|" + mexor_site::Text(d, IDC_FAT_MUSTERI));
            TestHost::Press(d, IDCANCEL);
        });
    };
    SelectInvoice(*view, kDoctor);
    nextInvoiceDialog();
    TestHost::Press(*view, IDC_FTK_FATURA_DETAY);
    nextInvoiceDialog();
    CRect r;
    // The double click needs a real point on the doctor's row. Without a valid rectangle it would
    // land elsewhere, so the test stops here instead.
    ASSERT_TRUE(TrackingList(*view).GetSubItemRect(RowOfInvoice(*view, kDoctor), 2, LVIR_LABEL, r));
    TestHost::DoubleClick(TrackingList(*view), r.CenterPoint());
    EXPECT_EQ(opened, (std::vector<CString>{"804|Veli Yılmaz  - 4711", "804|Veli Yılmaz  - 4711"}));

    // the prints reach the invoice dialog with their actions: the doctor's
    // invoice has no line to print, the summary asks its question first
    TestHost::Press(*view, IDC_FTK_FATURA_YAZ);
    // The answer is queued before the press because the question comes up, and must be answered,
    // while the press is still running.
    host.QueueAnswer(IDNO);
    TestHost::Press(*view, IDC_FTK_ICMAL_YAZ);
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Fatura Seçiniz", "Fatura Seçiniz", "Fatura Seçiniz",
                                                     "Yazdırılacak Kayıt Yok", "Hızlı Yazmak İster misiniz",
                                                     "Yazdırılacak Kayıt Yok"}));

    // the over-the-counter invoice, its row read again after the dialog
    CString shownInDialog;
    host.OnModal(IDD_FATURA_ELDEN, [&](CDialog& d) {
        shownInDialog = mexor_site::Text(d, IDC_ELDEN_FATURA_NO);
        // Changes the stored amounts while the dialog is open and then cancels it. The row must
        // still show 55,00 and 60,00 afterwards, so it is read again from the database whatever
        // the dialog answered.
        ASSERT_TRUE(velkor_site::Site::Run("UPDATE FATURA SET FAT_TUTAR = 55, FAT_GENEL_TOPLAM = 60 WHERE FATURA_ID = 802"));
        TestHost::Press(d, IDCANCEL);
    });
    SelectInvoice(*view, kCounter);
    TestHost::Press(*view, IDC_FTK_ELDEN_DETAY);
    EXPECT_EQ(shownInDialog, "802");
    EXPECT_EQ(CellOf(*view, kCounter, 6), "55,00");
    EXPECT_EQ(CellOf(*view, kCounter, 7), "60,00");

    // the doctor detail of the selected invoice
    int detailRows = -1;
    host.OnModal(IDD_FATURA_DOKTOR_DETAY, [&](CDialog& d) {
        detailRows = mexor_site::ListOf(d, IDC_FDD_LISTE).GetItemCount();
        TestHost::Press(d, IDCANCEL);
    });
    SelectInvoice(*view, kBundled);
    TestHost::Press(*view, IDC_FTK_DOKTOR_DETAY);
    EXPECT_EQ(detailRows, 3);  // two services and the totals row

    // the batch and the manual invoice open and close without touching the list
    const int rows = TrackingList(*view).GetItemCount();
    std::vector<CString> captions;
    // Both handlers can wait together because each is tied to its own template id. The captions
    // are therefore collected in the order of the two presses below.
    for (UINT id : {(UINT)IDD_FATURA_OLUSTUR, (UINT)IDD_ELDEN_FATURA_MANUEL})
        host.OnModal(id, [&](CDialog& d) {
            CString caption;
            d.GetWindowText(caption);
            captions.push_back(caption);
            TestHost::Press(d, IDCANCEL);
        });
    TestHost::Press(*view, IDC_FTK_TOPLU_FATURA);
    TestHost::Press(*view, IDC_FTK_MANUEL_FATURA);
    EXPECT_EQ(captions, (std::vector<CString>{"Fatura Oluştur", "Manuel Fatura"}));
    EXPECT_EQ(TrackingList(*view).GetItemCount(), rows);
    EXPECT_TRUE(host.Unexpected().empty());

    // "Kapat" closes the window
    TestHost::Press(*view, IDC_FTK_KAPAT);
    TestHost::Pump();
    // The window is gone, so the fixture must not keep a pointer to it.
    m_view = nullptr;
    EXPECT_EQ(main->MDIGetActive(), nullptr);
}
}  // namespace
}  // namespace tracking_site
