// Bundle tracking through MexorDLL's FormCagir "BalyaTakip": the bundles its
// conditions list with their customer; invoices made for the chosen bundles
// in one go with one date and office; their prints one after another; the
// deletion of bundles without invoice, all or nothing.
#include "BundleSite.h"
#include "controls/PrinterDC.h"
#include "platform/gdi/TestPrinters.h"
#include "platform/system/Paths.h"

namespace bundle_site {
namespace {
// Dialogs and a control answered by bare resource number. This window is expected when a deletion
// statement fails; the two below are the print dialog and the printer list inside it.
const UINT kTakipErrorWindow = 9000;
const int kTakipPrintDialog = 1538, kTakipPrinterList = 1139;

// Fixture of the tracking tests. Bundles and files are written straight into the tables, the
// dialog is then driven through RunTracking, and the results are read back from the list, the
// message boxes and the database. Handlers for nested dialogs have to be registered on host before
// the button that opens them is pressed, because that press does not return until the nested
// dialog is closed.
class BalyaTakip : public BundleSite {
protected:
    // A bundle as stored; its id.
    static int Bundle(int kurum, int personel, int maxForm, int formSay, const char* fatura, const char* user,
                      const char* tarih) {
        // fatura goes into the statement unquoted, so callers pass an SQL literal: "NULL" and "0"
        // for no invoice, "7" for a number. user is passed through SqlText, so a name with an
        // apostrophe stays one value. A kurum of 0 together with a personel makes a doctor's
        // bundle.
        CString sql;
        sql.Format("INSERT INTO BALYA (KURUM_ID, SOZLESME_ID, PERSONEL_ID, MAX_FORM, FORM_SAY, USERNAME, FATURA_ID, "
                   "TARIH) VALUES (%d, -1, %d, %d, %d, %s, %s, '%s')",
                   kurum, personel, maxForm, formSay, SqlText(user).GetString(), fatura, tarih);
        // EXPECT and not ASSERT, since googletest's fatal assertions return without a value and so
        // do not compile in a function returning int.
        EXPECT_TRUE(velkor_site::Site::Run(sql)) << sql.GetString();
        return Tools::LastId("BALYA", "BALYA_ID");
    }
    // A file with one line in the bundle.
    static int FileIn(int bundle, int kurum, int doktor = 0, int hizmet = kMuayene) {
        const int form = LinedFile("001", kurum, 1, doktor, hizmet);
        // This update ties the file to the bundle but leaves BALYA.FORM_SAY alone, so the formSay
        // given to Bundle has to match the number of FileIn calls. The fixed time lets the
        // deletion test check that it is kept.
        Run({("UPDATE HASTA_FORM SET BALYA_ID = " + SqlInt(bundle) + ", BALYA_TARIH = '2026-03-08 08:00:00' "
              "WHERE FORM_ID = " + SqlInt(form)).GetString()});
        return form;
    }
    // The cast is unchecked and the control belongs to the dialog, so the reference is good only
    // while that dialog is open.
    static CListCtrl& TakipList(CDialog& d) { return *static_cast<CListCtrl*>(d.GetDlgItem(IDC_BTK_LISTE)); }
    // The bundles listed, by number (the list keeps the query's order, which
    // is none).
    static std::vector<int> Listed(CDialog& d) {
        std::vector<int> out;
        for (int r = 0; r < TakipList(d).GetItemCount(); ++r) out.push_back(atoi(TakipList(d).GetItemText(r, 0)));
        // Expected lists must therefore be written in ascending number order. Naming bundles in
        // the order they were created gives that, as their ids grow.
        std::sort(out.begin(), out.end());
        return out;
    }
    static CString CustomerOf(CDialog& d, int bundle) {
        for (int r = 0; r < TakipList(d).GetItemCount(); ++r)
            if (atoi(TakipList(d).GetItemText(r, 0)) == bundle) return TakipList(d).GetItemText(r, 1);
        // A text that cannot be mistaken for a customer, so a failed comparison shows that the row
        // was missing.
        return "(not listed)";
    }
    static void SelectBundles(CDialog& d, std::initializer_list<int> bundles) {
        // Index -1 addresses every row, so this clears the old selection and a call replaces it
        // instead of adding to it. A number that is not in the list is passed over without an
        // error.
        TakipList(d).SetItemState(-1, 0, LVIS_SELECTED);
        for (int r = 0; r < TakipList(d).GetItemCount(); ++r)
            for (int b : bundles)
                if (atoi(TakipList(d).GetItemText(r, 0)) == b) TakipList(d).SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
    // The dialog run by its form name, the handler working it.
    void RunTracking(const std::function<void(CDialog&)>& work) {
        // Without this flag a dialog that did not open would skip all the expectations inside work
        // and the test would pass.
        bool shown = false;
        host.OnModal(IDD_BALYA_TAKIP, [&](CDialog& d) {
            shown = true;
            work(d);
            // work may have closed the dialog itself; otherwise it is cancelled here, so that the
            // modal call below can return.
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        EXPECT_TRUE(CFnkDll::FormCagir("BalyaTakip", nullptr));
        EXPECT_TRUE(shown);
    }
    // Looked up by the same name that AnswerTheDate picks in the combo, so the stored MUDURLUK_ID
    // can be compared without a fixed id.
    static int OfficeId() { return Int("SELECT ID FROM MUDURLUK WHERE ADI = 'Döner Sermaye Müdürlüğü'"); }
    // The invoice date asked: first refused without an office, the date kept.
    void AnswerTheDate(const COleDateTime& when) {
        // when is captured by value because the handler runs later, after AnswerTheDate has
        // returned and its parameter is gone.
        host.OnModal(IDD_FATURA_TARIH, [this, when](CDialog& t) {
            CString caption;
            t.GetWindowText(caption);
            EXPECT_EQ(caption, "Fatura Tarihini Giriniz");
            auto* office = static_cast<CComboBox*>(t.GetDlgItem(IDC_FTR_MUDURLUK));
            // -1 is the combo's "nothing selected": no office is preset, which is what makes the
            // first OK below fail.
            EXPECT_EQ(office->GetCurSel(), -1);
            COleDateTime shown;
            static_cast<CDateTimeCtrl*>(t.GetDlgItem(IDC_FTR_TARIH))->GetTime(shown);
            EXPECT_EQ(shown.Format("%d.%m.%Y %H:%M"), "10.03.2026 10:00");  // the workstation's clock
            static_cast<CDateTimeCtrl*>(t.GetDlgItem(IDC_FTR_TARIH))->SetTime(when);
            TestHost::Press(t, IDOK);
            EXPECT_EQ(host.BoxTexts().back(), "Müdürlük Sweçini");
            EXPECT_TRUE(t.IsModalRunning());
            COleDateTime kept;
            static_cast<CDateTimeCtrl*>(t.GetDlgItem(IDC_FTR_TARIH))->GetTime(kept);
            // Only the day is compared here; the time of day is checked later on the stored
            // invoice.
            EXPECT_EQ(kept.Format("%d.%m.%Y"), when.Format("%d.%m.%Y"));
            TestHost::Choose(t, IDC_FTR_MUDURLUK, office->FindStringExact(-1, "Döner Sermaye Müdürlüğü"));
            EXPECT_TRUE(TestHost::SavePng(t, (mexor_paths::ProgramFolder() + "/FaturaTarih.png").GetString()));
            TestHost::Press(t, IDOK);
        });
    }
};

// The conditions in their pairs, the period of the server's month up to its
// last day's last second, the customer: the doctor's name for a doctor's
// bundle, which is never short of files and full only while empty.
TEST_F(BalyaTakip, TheConditionsPickTheBundles) {
    // Two files of at most two: full, and without an invoice.
    const int full = Bundle(kUst, 0, 2, 2, "NULL", "ADMIN", "2026-03-05 09:00:00");
    // One file of five, so short, and invoiced under 7. Its time is the last second of March, the
    // upper edge of the period, and its user name holds a quote and the wildcard characters of SQL
    // patterns.
    const int invoiced = Bundle(kBelediye, 0, 5, 1, "7", "O'Neil[%_", "2026-03-31 23:59:59");
    // Zero files of at most zero counts as full, and an invoice number of 0 counts as not
    // invoiced, just like NULL.
    const int emptyDoctor = Bundle(0, kDoktor, 0, 0, "0", "ADMIN", "2026-03-06 09:00:00");
    // One file with a maximum of 0 is neither short nor full, so this bundle shows up in neither
    // of the two single fill filters.
    const int doctor = Bundle(0, kTasinan, 0, 1, "NULL", "AYSE", "2026-03-07 09:00:00");
    // One second before the period starts, so it is listed only once the period is switched off.
    const int february = Bundle(kUst, 0, 3, 1, "NULL", "ADMIN", "2026-02-28 23:59:59");
    struct Case {
        const char* name;
        std::function<void(CDialog&)> set;
        std::vector<int> listed;
    } cases[] = {
        {"as it opens: this month", [](CDialog&) {}, {full, invoiced, emptyDoctor, doctor}},
        {"no period", [](CDialog& d) { TestHost::Check(d, IDC_BTK_TARIH_KONTROL, false); },
         {full, invoiced, emptyDoctor, doctor, february}},
        {"a bundle number, the period still on", [&](CDialog& d) { TestHost::SetText(d, IDC_BTK_BALYA_NO, SqlInt(february)); },
         {}},
        {"a bundle number", [&](CDialog& d) { TestHost::SetText(d, IDC_BTK_BALYA_NO, SqlInt(invoiced)); }, {invoiced}},
        {"short of files", [](CDialog& d) { TestHost::Check(d, IDC_BTK_EKSIK, true); }, {invoiced}},
        {"full", [](CDialog& d) { TestHost::Check(d, IDC_BTK_BITMIS, true); }, {full, emptyDoctor}},
        {"both fill states",
         [](CDialog& d) {
             // Ticking both is no filter at all and not the sum of the two: short gives invoiced,
             // full gives full and emptyDoctor, yet doctor is expected here as well.
             TestHost::Check(d, IDC_BTK_EKSIK, true);
             TestHost::Check(d, IDC_BTK_BITMIS, true);
         },
         {full, invoiced, emptyDoctor, doctor}},
        {"invoiced", [](CDialog& d) { TestHost::Check(d, IDC_BTK_FATURALI, true); }, {invoiced}},
        {"not invoiced", [](CDialog& d) { TestHost::Check(d, IDC_BTK_FATURASIZ, true); }, {full, emptyDoctor, doctor}},
        {"both invoice states",
         [](CDialog& d) {
             // As with the fill states, both ticks together lift the filter.
             TestHost::Check(d, IDC_BTK_FATURALI, true);
             TestHost::Check(d, IDC_BTK_FATURASIZ, true);
         },
         {full, invoiced, emptyDoctor, doctor}},
        {"a user of quotes and patterns", [](CDialog& d) { ChooseText(d, IDC_BTK_KULLANICI, "O'Neil[%_"); }, {invoiced}},
        {"a main institution", [](CDialog& d) { ChooseText(d, IDC_BTK_ANA_KURUM, "SGK"); }, {full}},
    };
    // A new dialog is opened for each case, so a condition set by one case does not carry over
    // into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunTracking([&](CDialog& d) {
            c.set(d);
            // Enter runs "Göster" and the dialog stays
            d.GetDlgItem(IDC_BTK_LISTE)->SetFocus();
            TestHost::KeyPress(VK_RETURN);
            // Enter must not end the dialog the way a default OK would.
            EXPECT_TRUE(d.IsModalRunning());
            EXPECT_EQ(Listed(d), c.listed);
        });
    }
    RunTracking([&](CDialog& d) {
        COleDateTime from, to;
        static_cast<CDateTimeCtrl*>(d.GetDlgItem(IDC_BTK_TARIH1))->GetTime(from);
        static_cast<CDateTimeCtrl*>(d.GetDlgItem(IDC_BTK_TARIH2))->GetTime(to);
        EXPECT_EQ(from.Format("%d.%m.%Y"), "01.03.2026");
        EXPECT_EQ(to.Format("%d.%m.%Y"), "31.03.2026");
        EXPECT_TRUE(d.GetDlgItem(IDC_BTK_TARIH1)->IsWindowEnabled());
        // Unticking the period disables its date fields. It is ticked again before listing, so the
        // rows below are those of March.
        TestHost::Check(d, IDC_BTK_TARIH_KONTROL, false);
        EXPECT_FALSE(d.GetDlgItem(IDC_BTK_TARIH2)->IsWindowEnabled());
        TestHost::Check(d, IDC_BTK_TARIH_KONTROL, true);
        TestHost::Press(d, IDC_BTK_GOSTER);
        EXPECT_EQ(mexor_site::Headings(d, IDC_BTK_LISTE),
                  (std::vector<CString>{"Balya No", "Müşteri", "Fatua No", "Tarih", "Form Sayısı", "Max Form Sayısı",
                                        "Kullanıcı", ""}));
        EXPECT_EQ(CustomerOf(d, full), "SGK İl Müdürlüğü");
        EXPECT_EQ(CustomerOf(d, invoiced), "O'Neil %50 [Belediye]");
        // With KURUM_ID 0 the customer column shows the doctor's name; the two rows above show the
        // institution's.
        EXPECT_EQ(CustomerOf(d, emptyDoctor), "Veli Yılmaz");
        EXPECT_EQ(CustomerOf(d, doctor), "Taşınan Hekim");
        TakipList(d).SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/BalyaTakip.png").GetString()));
    });
    // The message texts gather over all the runs above, so this also proves that a search finding
    // nothing, as for the February number with the period on, shows no message.
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.Unexpected().empty());
}

// "Fatura Oluştur": the date and office asked once, then an invoice for
// each chosen bundle without one, the doctor's to the doctor, every one of
// that date and office; the invoiced bundle is left as it is.
TEST_F(BalyaTakip, TheChosenBundlesAreInvoicedInOneGo) {
    Run({"UPDATE HIZMETLER SET DOKTORA_FATURA_EDILSIN = 1 WHERE KOD_ID = 3"});
    const int first = Bundle(kUst, 0, 10, 1, "NULL", "ADMIN", "2026-03-05 09:00:00");
    FileIn(first, kUst);
    // A doctor's bundle by its KURUM_ID of 0, although the file put in it belongs to an
    // institution. Its invoice must still go to the doctor.
    const int doctor = Bundle(0, kDoktor, 0, 1, "0", "ADMIN", "2026-03-06 09:00:00");
    const int doctorsFile = FileIn(doctor, kUst, kDoktor, kDisMuayene);
    Run({("UPDATE HASTA_FORM_ITEM SET ONAY_TARIH = '2026-03-06 10:00:00' WHERE FORM_ID = " + SqlInt(doctorsFile))
             .GetString()});
    // 900 has no row in FATURA, which is why the count after the cancelled run can be 0.
    const int invoiced = Bundle(kUst, 0, 10, 1, "900", "ADMIN", "2026-03-07 09:00:00");
    FileIn(invoiced, kUst);
    // Differs from the workstation's clock (10 March, 10:00) and from the bundles' own dates, so
    // this value in an invoice can only come from the date dialog.
    const COleDateTime when(2026, 3, 15, 9, 30, 0);
    // cancelled: nothing
    host.OnModal(IDD_FATURA_TARIH, [](CDialog& t) { TestHost::Press(t, IDCANCEL); });
    RunTracking([&](CDialog& d) {
        TestHost::Press(d, IDC_BTK_GOSTER);
        SelectBundles(d, {first, doctor, invoiced});
        TestHost::Press(d, IDC_BTK_FATURA_OLUSTUR);
        // Cancelling keeps the three rows chosen, whereas the completed run further down leaves
        // none chosen.
        EXPECT_EQ(TakipList(d).GetSelectedCount(), 3u);
    });
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA"), 0);
    AnswerTheDate(when);
    std::vector<CString> numbers;
    RunTracking([&](CDialog& d) {
        TestHost::Press(d, IDC_BTK_GOSTER);
        SelectBundles(d, {first, doctor, invoiced});
        TestHost::Press(d, IDC_BTK_FATURA_OLUSTUR);
        // The outer loop goes by bundle, so the numbers come out in a known order whatever the
        // order of the rows. "Göster" is not pressed again: the list has to show the new invoice
        // numbers by itself.
        for (int bundle : {first, doctor, invoiced}) {
            for (int r = 0; r < TakipList(d).GetItemCount(); ++r)
                if (atoi(TakipList(d).GetItemText(r, 0)) == bundle) numbers.push_back(TakipList(d).GetItemText(r, 2));
        }
        EXPECT_EQ(TakipList(d).GetSelectedCount(), 0u);
    });
    // Exactly two rows, so the bundle already invoiced got no second invoice. The type is K with
    // the institution's id for the first and P with the doctor's id for the second.
    EXPECT_EQ(mexor_site::Stored("SELECT F.BALYA_ID, F.CARI_MUSTERI_TIP, F.CARI_MUSTERI_ID, F.TARIH, F.MUDURLUK_ID "
                                 "FROM FATURA F ORDER BY F.FATURA_ID",
                                 {"BALYA_ID", "CARI_MUSTERI_TIP", "CARI_MUSTERI_ID", "TARIH", "MUDURLUK_ID"}),
              (std::vector<CString>{SqlInt(first) + "|K|10|2026-03-15 09:30:00|" + SqlInt(OfficeId()),
                                    SqlInt(doctor) + "|P|71|2026-03-15 09:30:00|" + SqlInt(OfficeId())}));
    const int a = Int("SELECT FATURA_ID FROM BALYA WHERE BALYA_ID = " + SqlInt(first));
    const int b = Int("SELECT FATURA_ID FROM BALYA WHERE BALYA_ID = " + SqlInt(doctor));
    EXPECT_EQ(numbers, (std::vector<CString>{SqlInt(a), SqlInt(b), "900"}));
    EXPECT_EQ(Int("SELECT FATURA_ID FROM BALYA WHERE BALYA_ID = " + SqlInt(invoiced)), 900);
    EXPECT_TRUE(host.Unexpected().empty());
}

// "Fatura Yazdır" prints the chosen rows' invoices one after another and
// stops at a row without one; "İcmal Yazdır" likewise; "Fatura Detay"
// opens the first chosen row's invoice for the user.
TEST_F(BalyaTakip, PrintsRunUntilABundleHasNoInvoice) {
    // The preconditions are ASSERTs: without a working spooler and test queue the print checks
    // below would mean nothing.
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    // The remembered printer is shared beyond this test. It is emptied here so that the print
    // dialog is expected to ask, and again at the end so that the temporary queue is not left
    // behind as the choice.
    CPrinterDC::Kept().device.Empty();
    const int withInvoice = Bundle(kUst, 0, 10, 1, "NULL", "ADMIN", "2026-03-05 09:00:00");
    FileIn(withInvoice, kUst);
    const int without = Bundle(kUst, 0, 10, 1, "NULL", "AYSE", "2026-03-06 09:00:00");
    FileIn(without, kUst);
    // The invoice is made by calling FaturaKes directly, without the tracking dialog. The call
    // writes the new number back into save, and the detail check at the end needs it.
    CFaturaKesBilgi save;
    save.BALYA_ID = withInvoice;
    save.ISLEM = "KAYDET";
    save.MUDURLUK_ID = OfficeId();
    save.TARIH = COleDateTime(2026, 3, 9, 0, 0, 0);
    CFnkDll::FaturaKes(&save);
    ASSERT_GT(save.FATURA_ID, 0);
    int printDialogs = 0;
    host.OnModal(kTakipPrintDialog, [&](CDialog& p) {
        ++printDialogs;
        auto* list = static_cast<CComboBox*>(p.GetDlgItem(kTakipPrinterList));
        TestHost::Choose(p, kTakipPrinterList, list->FindStringExact(-1, queue.Name()));
        TestHost::Press(p, IDOK);
    });
    CString detail;
    host.OnModal(IDD_FATURA, [&](CDialog& f) {
        f.GetDlgItemText(IDC_FAT_FATURA_NO, detail);
        TestHost::Press(f, IDCANCEL);
    });
    RunTracking([&](CDialog& d) {
        TestHost::Press(d, IDC_BTK_GOSTER);
        SelectBundles(d, {withInvoice, without});
        // The row with an invoice is printed and loses its selection; the other one stops the run
        // with the message and stays chosen.
        TestHost::Press(d, IDC_BTK_FATURA_YAZDIR);
        EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Faturası Kesilmemiş"}));
        // the printed row is no longer chosen, the other one is
        EXPECT_EQ(TakipList(d).GetSelectedCount(), 1u);
        // Only the row without an invoice is still chosen, so this button and the next each add
        // one message and neither prints nor opens anything.
        TestHost::Press(d, IDC_BTK_ICMAL_YAZDIR);
        TestHost::Press(d, IDC_BTK_FATURA_DETAY);
        EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Faturası Kesilmemiş", "Faturası Kesilmemiş",
                                                        "Faturası Kesilmemiş"}));
        SelectBundles(d, {withInvoice});
        TestHost::Press(d, IDC_BTK_FATURA_DETAY);
    });
    // One dialog and one job for the whole run: the row without an invoice was refused before any
    // printer was asked for.
    EXPECT_EQ(printDialogs, 1);
    // The spooler works on its own time, so the output is awaited before the jobs are counted.
    ASSERT_EQ(queue.WaitForOutput(), "");
    EXPECT_EQ(queue.Jobs().size(), 1u);
    EXPECT_EQ(detail, SqlInt(save.FATURA_ID));
    EXPECT_TRUE(host.Unexpected().empty());
    CPrinterDC::Kept().device.Empty();
}

// "Balya Sil": the chosen bundles without invoice go and their files are
// free (their bundling time kept), with no question; a failing deletion, or
// an invoice the list has not seen, leaves everything as it was.
TEST_F(BalyaTakip, DeletingBundlesFreesTheirFilesAllOrNothing) {
    const int one = Bundle(kUst, 0, 10, 2, "NULL", "ADMIN", "2026-03-05 09:00:00");
    const int a = FileIn(one, kUst), b = FileIn(one, kUst);
    const int two = Bundle(0, kDoktor, 0, 1, "0", "ADMIN", "2026-03-06 09:00:00");
    const int c = FileIn(two, kUst, kDoktor);
    const int invoiced = Bundle(kUst, 0, 10, 1, "900", "ADMIN", "2026-03-07 09:00:00");
    const int d1 = FileIn(invoiced, kUst);
    // Has no invoice when the list is filled; it gets one behind the dialog's back further down.
    const int late = Bundle(kUst, 0, 10, 1, "NULL", "ADMIN", "2026-03-08 09:00:00");
    const int e = FileIn(late, kUst);

    // refused: an invoiced row ends the run, an invoice made meanwhile, a failing statement
    std::string before = Tools::AllTables();
    // All steps share one dialog and "Göster" is pressed once, so from here on the list can be
    // older than the database.
    RunTracking([&](CDialog& d) {
        TestHost::Press(d, IDC_BTK_GOSTER);
        SelectBundles(d, {invoiced});
        TestHost::Press(d, IDC_BTK_BALYA_SIL);
        EXPECT_EQ(host.BoxTexts().back(), "Faturası Kesilmiş");
        // The list still shows this bundle without an invoice, so the refusal below has to come
        // from the stored row and not from the list's column.
        Run({("UPDATE BALYA SET FATURA_ID = 901 WHERE BALYA_ID = " + SqlInt(late)).GetString()});
        // Taken again after the test's own update, which would otherwise be reported as a change
        // made by the deletion.
        before = Tools::AllTables();
        SelectBundles(d, {late});
        TestHost::Press(d, IDC_BTK_BALYA_SIL);
        EXPECT_EQ(host.BoxTexts().size(), 2u);
        EXPECT_EQ(host.BoxTexts().back(), "Faturası Kesilmiş");
        EXPECT_EQ(Tools::Changes(before, Tools::AllTables()), "");
        // Makes every delete on BALYA fail. In SQLite, ABORT undoes just the failing statement, so
        // files already freed by earlier statements come back only if the whole transaction is
        // rolled back.
        Tools::Raw("CREATE TRIGGER MX_REFUSE BEFORE DELETE ON BALYA BEGIN SELECT RAISE(ABORT, 'refused'); END");
        bool errorShown = false;
        host.OnModal(kTakipErrorWindow, [&](CDialog& w) {
            errorShown = true;
            w.EndDialog(IDOK);
        });
        SelectBundles(d, {one, two});
        TestHost::Press(d, IDC_BTK_BALYA_SIL);
        // Dropped before the tables are compared and before the same deletion is tried again, this
        // time to succeed.
        Tools::Raw("DROP TRIGGER MX_REFUSE");
        EXPECT_TRUE(errorShown);
        EXPECT_EQ(Tools::Changes(before, Tools::AllTables()), "");
        EXPECT_EQ(TakipList(d).GetItemCount(), 4);
        // and now both go
        SelectBundles(d, {one, two});
        TestHost::Press(d, IDC_BTK_BALYA_SIL);
        EXPECT_EQ(Listed(d), (std::vector<int>{invoiced, late}));
    });
    // Still the two refusals: the successful deletion asked nothing and reported nothing in a
    // message box.
    EXPECT_EQ(host.BoxTexts().size(), 2u);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM BALYA WHERE BALYA_ID IN (" + SqlInt(one) + ", " + SqlInt(two) + ")"), 0);
    // The three freed files hold BALYA_ID 0, not NULL, and keep the bundling time that FileIn gave
    // them.
    EXPECT_EQ(mexor_site::Stored(("SELECT BALYA_ID, BALYA_TARIH FROM HASTA_FORM WHERE FORM_ID IN (" + SqlInt(a) + ", " +
                                  SqlInt(b) + ", " + SqlInt(c) + ") ORDER BY FORM_ID").GetString(),
                                 {"BALYA_ID", "BALYA_TARIH"}),
              (std::vector<CString>(3, "0|2026-03-08 08:00:00")));
    // The files of the two refused bundles are still in them.
    EXPECT_EQ(BundleOf(d1), invoiced);
    EXPECT_EQ(BundleOf(e), late);
    ExpectCountsHold();
}
}  // namespace
}  // namespace bundle_site
