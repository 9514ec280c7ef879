// The invoice tracking view on a year of 12,000 invoices with 300,000 lines
// on the embedded engine, opened as the main program opens it (MexorDLL's
// template in a host frame, through the binder): "Göster" over the year with
// its totals row (goal: under 1 s); and "Kurumlara Göre Gelir Dağılımı" over
// a list of 5,000 invoices, its checks, its query and its pages handed to a
// queue of the tests' spooler (goal: under 1 s). Needs the tests' spooler:
//   scripts/test-cupsd start $PWD/build/test-spooler $PWD/build/test-spooler.sock
#include "BenchSummary.h"
#include "BenchSite.h"
#include "data/DllVelkor.h"
#include "data/FnkDll.h"
#include "data/MyDocManager.h"
#include "data/SessionContext.h"
#include "invoicing/resource.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include "platform/afx/DocView.h"
#include "platform/afx/TestHost.h"
#include "platform/gdi/TestPrinters.h"
#include "platform/system/TempRoot.h"
#include "tools/setup/RunSetup.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <string>

using mexor_test::TestHost;

namespace {
// The lines total 12,000 x 25 = 300,000. The first kListed invoices carry bundle 1, so filtering
// by that bundle lists exactly 5,000.
const int kInvoices = 12000, kLinesPerInvoice = 25, kListed = 5000;
const int kTrackingTemplate = 4;
// The dialog id the report benchmark waits for, and the id of the printer combo box inside it.
const int kPrintDialog = 1538, kPrinterList = 1139;

using bench_site::Exec;

// The 10 second busy timeout makes a statement wait for a lock held by another connection instead
// of failing at once. The caller closes the handle; on failure it is null and there is nothing to
// close.
sqlite3* OpenSite() {
    std::string why;
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (db) sqlite3_busy_timeout(db, 10000);
    return db;
}

// The year's invoices of one directorate, straight into the database: most
// of three institutions with income codes, some of a doctor and of
// patients; the first 5,000 from bundle 1, the rest without; each with 25
// lines over five files and five services.
bool FillSite(std::string& why) {
    sqlite3* db = OpenSite();
    if (!db) {
        why = "cannot open the database";
        return false;
    }
    // The chain stops at the first insert that fails. The ids set here (directorate 77,
    // institutions 10, 11 and 20, doctor 71, patient 501, services 1 to 5) are the ones the
    // generated invoices and lines refer to, so they must change together.
    bool ok = Exec(db, "BEGIN", why) &&
              Exec(db, "INSERT INTO MUDURLUK (ID, ADI) VALUES (77, 'DÖNER SERMAYE MÜDÜRLÜĞÜ')", why) &&
              Exec(db, "INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('001', 'MERKEZ ASM')", why) &&
              Exec(db, "INSERT INTO GELIR_KODLARI (ID, KOD, ACIKLAMA, TIP) VALUES (1, '600.01', 'KURUM', 'K'), "
                       "(2, '600.02', 'MUAYENE', 'H'), (3, '600.03', 'TAHLİL', 'H')", why) &&
              Exec(db, "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI, MAX_FORM) VALUES (1, 'SGK', 0), "
                       "(3, 'BELEDİYELER', 0)", why) &&
              Exec(db, "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI, KURUM_KOD, GELIR_KOD_ID, "
                       "GELIR_600_KOD_ID) VALUES (10, 1, 'SGK İL', 'K10', 1, 2), (11, 1, 'SGK ŞUBE', 'K11', 1, 2), "
                       "(20, 3, 'BELEDİYE', 'K20', 1, 3)", why) &&
              Exec(db, "INSERT INTO DONER_KURUM_ADI (ANA_KURUM_ID, SOZLESME_ID, ADI) VALUES (1, 1, 'SGK DÖNER')", why) &&
              Exec(db, "INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI, DIPLOMA_NO, BIRIM_KOD, GOREV_DISINDA) "
                       "VALUES (71, 'VELİ', 'YILMAZ', '4711', '001', 'H')", why) &&
              Exec(db, "INSERT INTO HASTA (HASTA_ID, ADI, SOYADI) VALUES (501, 'ALİ', 'KAYA')", why) &&
              Exec(db, "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI, GELIR_KOD_ID) VALUES "
                       "(1, '520030', 'MUAYENE', 10, 2), (2, '901620', 'HEMOGRAM', 20, 3), (3, '901580', 'GLUKOZ', 3.5, 3), "
                       "(4, '530010', 'ENJEKSİYON', 0.5, 2), (5, '700100', 'PANSUMAN', 7, 2)", why);
    // Both start as null because finalizing a null statement does nothing, which lets the cleanup
    // below run on every path.
    sqlite3_stmt* invoice = nullptr;
    sqlite3_stmt* line = nullptr;
    // The header amounts agree with the lines: 25 lines of 10 make 250, and 250 + 45 = 295.
    sqlite3_prepare_v2(db, "INSERT INTO FATURA (FATURA_ID, TARIH, IPTAL_FLG, MUDURLUK_ID, CARI_MUSTERI_TIP, "
                           "CARI_MUSTERI_ID, FAT_TUTAR, FAT_KDV, FAT_GENEL_TOPLAM, USERNAME, BALYA_ID, ELDEN_FATURA) "
                           "VALUES (?1, ?2, 'H', 77, ?3, ?4, 250, 45, 295, 'ADMIN', ?5, ?6)",
                       -1, &invoice, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO FATURA_ITEM (FATURA_ID, KURUM_ID, FORM_ID, BIRIM_KOD, ITEM_ID, HIZMET_ID, "
                           "SERVIS_ID, MIKTAR, TUTAR, TARIH) VALUES (?1, 0, ?2, '001', 0, ?3, 14, 1, 10, ?4)",
                       -1, &line, nullptr);
    // A failed prepare leaves its statement null, so this test also catches SQL that does not fit
    // the tables.
    ok = ok && invoice && line;
    const int kurum[] = {10, 11, 20};
    for (int i = 1; ok && i <= kInvoices; ++i) {
        char when[32];
        // Spreads the invoices evenly over the year, about 33 a day. Invoice 1 gets day 0 (1
        // January) and invoice 12,000 gets 11,999 * 365 / 12,000 = 364 (31 December), so none
        // falls outside the year that Filter sets.
        const int day = (i - 1) * 365 / kInvoices;
        COleDateTime date = COleDateTime(2026, 1, 1, 9, 0, 0) + COleDateTimeSpan(day, 0, 0, 0);
        // Format returns a temporary string, so its text is copied into the buffer, which stays
        // valid for all the lines of this invoice.
        std::snprintf(when, sizeof when, "%s", (LPCTSTR)date.Format("%Y-%m-%d %H:%M:%S"));
        // Of every 20 invoices one is of type P, one of type H and 18 of type K. The customer id
        // must come from the table of that type: invoice 20 gets P and 71, 21 gets H and 501, 22
        // gets K and kurum[1] = 11.
        const char* kind = i % 20 == 0 ? "P" : i % 20 == 1 ? "H" : "K";
        const int customer = *kind == 'P' ? 71 : *kind == 'H' ? 501 : kurum[i % 3];
        sqlite3_bind_int(invoice, 1, i);
        sqlite3_bind_text(invoice, 2, when, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(invoice, 3, kind, -1, SQLITE_STATIC);
        sqlite3_bind_int(invoice, 4, customer);
        sqlite3_bind_int(invoice, 5, i <= kListed ? 1 : 0);
        sqlite3_bind_text(invoice, 6, i % 7 == 0 ? "E" : "H", -1, SQLITE_STATIC);
        ok = sqlite3_step(invoice) == SQLITE_DONE;
        // A statement that has been stepped must be reset before it takes new bindings, or the
        // next bind fails.
        sqlite3_reset(invoice);
        for (int l = 0; ok && l < kLinesPerInvoice; ++l) {
            sqlite3_bind_int(line, 1, i);
            // File and service both follow l % 5, so each of the five files holds five lines of
            // one service. File numbers do not overlap between invoices: invoice 1 has files 5 to
            // 9, invoice 2 has 10 to 14.
            sqlite3_bind_int(line, 2, i * 5 + l % 5);
            sqlite3_bind_int(line, 3, 1 + l % 5);
            sqlite3_bind_text(line, 4, when, -1, SQLITE_TRANSIENT);
            ok = sqlite3_step(line) == SQLITE_DONE;
            sqlite3_reset(line);
        }
    }
    // Read before the statements are finalized and the transaction ends, as later calls on the
    // connection replace its message. A text already in why is kept.
    if (!ok && why.empty()) why = sqlite3_errmsg(db);
    // SQLite refuses to close a connection that still has open statements, so both go before
    // sqlite3_close.
    sqlite3_finalize(invoice);
    sqlite3_finalize(line);
    // A separate string, so that the rollback cannot overwrite the reason already in why.
    std::string ignored;
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    sqlite3_close(db);
    return ok;
}

// The host program with MexorDLL's templates and the tracking view open.
struct Host {
    CWinApp app{"bench_invoice_tracking"};
    CMDIFrameWnd* main = nullptr;
    CView* view = nullptr;
    // The order matters: the document manager must be in place before the templates are added, and
    // the main frame before a document opens its child window in it. False means that a step
    // failed; Close may still be called.
    bool Open() {
        app.m_pDocManager = new CMyDocManager;
        main = new CMDIFrameWnd;
        if (!main->LoadFrame(1)) return false;
        app.m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        CFnkDll::AddDocTemplate(&app);
        // The cast holds because the manager was set to a CMyDocManager at the top of this method.
        if (!static_cast<CMyDocManager*>(app.m_pDocManager)->OpenNewDocument(kTrackingTemplate)) return false;
        // Handles the messages still waiting from the opening before the active child is asked
        // for.
        TestHost::Pump();
        CMDIChildWnd* child = main->MDIGetActive();
        view = child ? child->GetActiveView() : nullptr;
        return view != nullptr;
    }
    // Works after a failed Open too, since the main window is set only once its frame has loaded.
    // The members main and view keep their old values, so nothing may use them afterwards.
    void Close() {
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        TestHost::Pump();
    }
    // Counts the totals row as well, so callers compare with the number of invoices plus one.
    int Rows() const { return static_cast<CListCtrl*>(view->GetDlgItem(IDC_FTK_LISTE))->GetItemCount(); }
    // The year, and the bundle (0: any).
    void Filter(int bundle) {
        auto* office = static_cast<CComboBox*>(view->GetDlgItem(IDC_FTK_MUDURLUK));
        // Finds the directorate by the name FillSite wrote; the two texts must stay identical.
        TestHost::Choose(*view, IDC_FTK_MUDURLUK, office->FindStringExact(-1, "DÖNER SERMAYE MÜDÜRLÜĞÜ"));
        static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_FTK_TARIH1))->SetTime(COleDateTime(2026, 1, 1, 0, 0, 0));
        // The invoices are stamped 09:00, so the 32 of 31 December are listed only if the view
        // takes the end date as a whole day. The row count checked in the benchmark relies on
        // that.
        static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_FTK_TARIH2))->SetTime(COleDateTime(2026, 12, 31, 0, 0, 0));
        TestHost::SetText(*view, IDC_FTK_BALYA_NO, std::to_string(bundle).c_str());
    }
};
// Benchmark functions receive only their State, so main passes the open host and the print queue
// through these pointers. Both must be set before the benchmarks run.
Host* g_host = nullptr;
mexor_test::TestQueue* g_queue = nullptr;

void BM_ShowAYearOf12000Invoices(benchmark::State& state) {
    TestHost host;
    // Set once outside the loop, so that only the button press is timed.
    g_host->Filter(0);
    for (auto _ : state) {
        TestHost::Press(*g_host->view, IDC_FTK_GOSTER);
        state.PauseTiming();
        // Checked with the clock stopped: 12,001 rows are expected, and a message box during the
        // search also counts as a failure.
        if (g_host->Rows() != kInvoices + 1 || !host.BoxTexts().empty()) {
            state.SkipWithError("the year's invoices and their totals row were not listed");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = kInvoices;
}
BENCHMARK(BM_ShowAYearOf12000Invoices)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_InstitutionsReportOver5000Invoices(benchmark::State& state) {
    TestHost host;
    g_host->Filter(1);
    // The list is filled before the timing starts, as the report works on the invoices listed in
    // the view.
    TestHost::Press(*g_host->view, IDC_FTK_GOSTER);
    if (g_host->Rows() != kListed + 1) {
        state.SkipWithError("the 5,000 invoices were not listed");
        return;
    }
    bool printed = false;
    for (auto _ : state) {
        printed = false;
        // Set before the button is pressed, because the modal dialog runs inside that press, which
        // returns only after the dialog has closed. The handler picks the test queue by name and
        // presses OK, and this time is part of the measurement.
        host.OnModal(kPrintDialog, [&](CDialog& p) {
            auto* list = static_cast<CComboBox*>(p.GetDlgItem(kPrinterList));
            TestHost::Choose(p, kPrinterList, list->FindStringExact(-1, g_queue->Name()));
            TestHost::Press(p, IDOK);
            // Shows that the dialog came up and was confirmed; cleared on each pass so an earlier
            // print cannot count for a later one.
            printed = true;
        });
        TestHost::Press(*g_host->view, IDC_FTK_RAPOR_KURUM);
        state.PauseTiming();
        if (!printed || !host.BoxTexts().empty()) {
            state.SkipWithError("the report was not printed");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["invoices"] = kListed;
}
BENCHMARK(BM_InstitutionsReportOver5000Invoices)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    // Asked first, so that a run without the spooler ends before a site is built.
    const std::string problem = mexor_test::SpoolerProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    mexor_test::TempRoot root("mexor-bench-invoice-tracking");
    if (mexor_setup_tool::Run(root.Path(), "--database FORMDB --dsn MERKEZ --user ADMIN", "bench-secret\n") != 0) {
        std::fprintf(stderr, "mexor-setup failed\n");
        return 1;
    }
    std::string why;
    if (!FillSite(why)) {
        std::fprintf(stderr, "the site's rows could not be written: %s\n", why.c_str());
        return 1;
    }
    // The login repeats the user, password and DSN given to the setup above. MexorDLL must be
    // loaded before Host::Open adds its templates.
    if (!CDllVelkor::SetUserInfo("ADMIN", "bench-secret", "MERKEZ") || !CFnkDll::LoadMexorDll()) {
        std::fprintf(stderr, "the login or MexorDLL failed\n");
        return 1;
    }
    CSessionContext session;
    session.UserName = "ADMIN";
    // The same unit code that FillSite gives to the health centre, the doctor and the invoice
    // lines.
    session.BIRIM_KOD = session.ServerBirimKod = "001";
    session.SEVK_KODID = 5;
    // Only the address is handed over, so the session has to outlive every use of it; the member
    // is cleared before main returns.
    CFnkDll::SetMember("MEXORAPP", &session);
    int result = 0;
    {
        // Declared before the host, so it is destroyed after it and the queue exists as long as
        // the window does.
        mexor_test::TestQueue queue;
        g_queue = &queue;
        Host host;
        g_host = &host;
        if (!queue.Error().empty()) {
            std::fprintf(stderr, "%s\n", queue.Error().c_str());
            result = 1;
        } else if (!host.Open()) {
            std::fprintf(stderr, "the tracking view did not open\n");
            result = 1;
        } else {
            bench_summary::RatioReporter reporter;
            // A failed run only sets the result, so that the window is still closed below.
            if (!bench_summary::Run(argc, argv, reporter)) result = 1;
            bench_summary::PrintTime(reporter, "Goster, a year of 12,000 invoices with the totals row:",
                                     "BM_ShowAYearOf12000Invoices", 1.0);
            bench_summary::PrintTime(reporter, "Kurumlara Gore Gelir Dagilimi over 5,000 listed invoices:",
                                     "BM_InstitutionsReportOver5000Invoices", 1.0);
        }
        // Done while the host and the queue still exist, and also when Open failed halfway.
        host.Close();
        g_host = nullptr;
        g_queue = nullptr;
    }
    CFnkDll::SetMember("MEXORAPP", nullptr);
    // Drops the pooled connections while the temporary root still exists.
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return result;
}
