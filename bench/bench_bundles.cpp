// The institutions' bundle screen on a month of 20,000 patient files with
// 100,000 service lines on the embedded engine, opened as the main program
// opens it (MexorDLL's template in a host frame, through the binder):
// "Göster" with the file-date filter over the month, filling the list with
// every file (goal: under 1 s); and one scan of a file number in "Balya
// Oluştur" on a list of 5,000 rows: the row found again, read, put at the
// top and its file bundled in one transaction (goal: under 20 ms). Between
// scans the file is taken out of its bundle behind the screen's back.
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
#include "platform/system/TempRoot.h"
#include "tools/setup/RunSetup.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <string>

using mexor_test::TestHost;

namespace {
// kFiles is also the row count that the first measurement insists on after each press. It must
// stay above 5000, or the second measurement's capped list comes up short.
const int kFiles = 20000, kLinesPerFile = 5;

using bench_site::Exec;

// Each caller gets its own connection and must close it; null means the open failed. The wait of
// up to 10,000 ms lets a statement sit out a lock held by the screen's own connection instead of
// failing at once.
sqlite3* OpenSite() {
    std::string why;
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (db) sqlite3_busy_timeout(db, 10000);
    return db;
}

// The site's rows, straight into its database: two units, institutions of
// two main institutions, five services, patients, and the month's files,
// spread over March 2026 and the units, each with five lines.
bool FillSite(std::string& why) {
    sqlite3* db = OpenSite();
    if (!db) {
        why = "cannot open the database";
        return false;
    }
    // Everything up to the final COMMIT is one transaction, so a failure leaves no half-filled
    // site, and the 120,000 file and line inserts are not committed one by one. The chain stops at
    // the first statement that fails. Institution 11 is inserted before it is hung under 10, its
    // parent of the same main institution.
    bool ok = Exec(db, "BEGIN", why) &&
              Exec(db, "INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('001', 'MERKEZ ASM'), "
                       "('042', 'KUZEY ASM')", why) &&
              Exec(db, "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI, MAX_FORM) VALUES (1, 'SGK', 0), "
                       "(3, 'BELEDİYELER', 0)", why) &&
              Exec(db, "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI, MAX_FORM) VALUES "
                       "(10, 1, 'SGK İL', 0), (11, 1, 'SGK ŞUBE', 0), (20, 3, 'BELEDİYE', 0)", why) &&
              Exec(db, "UPDATE ANLASMALI_KURUM SET UST_KURUM_ID = 10 WHERE KURUM_ID = 11", why) &&
              Exec(db, "INSERT INTO SOZLESME (SOZLESME_ID, ANA_KURUM_ID, SOZLESME_ADI) VALUES (1, 1, 'ÇALIŞAN')", why) &&
              Exec(db, "INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI) VALUES (14, 'POLİKLİNİK')", why) &&
              Exec(db, "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI) VALUES (1, '520030', 'MUAYENE', 10), "
                       "(2, '901620', 'HEMOGRAM', 20), (3, '901580', 'GLUKOZ', 3.5), (4, '530010', 'ENJEKSİYON', 0.5), "
                       "(5, '700100', 'PANSUMAN', 7)", why);
    // Patients 1000 to 1499. The files below take them in turn, so each gets 20,000 / 500 = 40
    // files, all in one unit because 500 is even.
    for (int p = 0; ok && p < 500; ++p) {
        char sql[160];
        std::snprintf(sql, sizeof sql, "INSERT INTO HASTA (HASTA_ID, ADI, SOYADI) VALUES (%d, 'HASTA', 'NO %d')",
                      1000 + p, p);
        ok = Exec(db, sql, why);
    }
    sqlite3_stmt* file = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO HASTA_FORM (BIRIM_KOD, HASTA_ID, TARIH, KURUM_ID, SOZLESME_ID, DOKTOR_ID, "
                           "BALYA_ID, PROVIZYON_NO) VALUES (?1, ?2, ?3, ?4, 1, 0, 0, 'P')",
                       -1, &file, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO HASTA_FORM_ITEM (BIRIM_KOD, FORM_ID, TARIH, HIZMET_ID, SERVIS_ID, MIKTAR, "
                           "HIZMET_VERILDI, KURUM_TUTAR, IPTAL_FLG) VALUES (?1, ?2, ?3, ?4, 14, 1, 1, 10, ?5)",
                       -1, &line, nullptr);
    // A statement that could not be prepared is still null here, which stops the fill before
    // anything is bound to it. Finalizing a null statement later does nothing.
    ok = ok && file && line;
    const int kurum[] = {10, 11, 20};
    for (int f = 0; ok && f < kFiles; ++f) {
        const char* unit = f % 2 ? "042" : "001";
        char when[32];
        // Days run from 1 to 31 and hours from 8 to 16, so no file falls outside March. File f =
        // 100 gets unit 001, patient 1100, institution 11 and the time 2026-03-08 09:40:00.
        std::snprintf(when, sizeof when, "2026-03-%02d %02d:%02d:00", 1 + f % 31, 8 + f % 9, f % 60);
        sqlite3_bind_text(file, 1, unit, -1, SQLITE_STATIC);
        sqlite3_bind_int(file, 2, 1000 + f % 500);
        // The text is copied because the buffer is local to this pass; the unit is a literal and
        // can be bound without a copy.
        sqlite3_bind_text(file, 3, when, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(file, 4, kurum[f % 3]);
        ok = sqlite3_step(file) == SQLITE_DONE;
        sqlite3_reset(file);
        // The lines point to their file by the rowid SQLite has just given it, so this must be
        // read before the first line is inserted. After a failed insert the value would be stale,
        // but then ok is false and the line loop does not run.
        const int formId = (int)sqlite3_last_insert_rowid(db);
        for (int l = 0; ok && l < kLinesPerFile; ++l) {
            sqlite3_bind_text(line, 1, unit, -1, SQLITE_STATIC);
            sqlite3_bind_int(line, 2, formId);
            sqlite3_bind_text(line, 3, when, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(line, 4, 1 + l);
            // The last of the five lines carries E in IPTAL_FLG and the other four H, which makes
            // 20,000 E lines in all.
            sqlite3_bind_text(line, 5, l == 4 ? "E" : "H", -1, SQLITE_STATIC);
            ok = sqlite3_step(line) == SQLITE_DONE;
            sqlite3_reset(line);
        }
    }
    // The message has to be taken before the finalize and ROLLBACK calls, which can replace it. A
    // text that Exec has already left in why is kept.
    if (!ok && why.empty()) why = sqlite3_errmsg(db);
    sqlite3_finalize(file);
    sqlite3_finalize(line);
    std::string ignored;
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    sqlite3_close(db);
    return ok;
}

// Every file out of every bundle, the bundles gone.
bool Unbundle(std::string& why) {
    sqlite3* db = OpenSite();
    if (!db) return false;
    // Both changes are in one transaction, so the screen's connection cannot see files that still
    // name a deleted bundle.
    const bool ok = Exec(db, "BEGIN; UPDATE HASTA_FORM SET BALYA_ID = 0 WHERE BALYA_ID > 0; DELETE FROM BALYA; COMMIT",
                         why);
    sqlite3_close(db);
    return ok;
}

// Gives the first column of the first row, or -1 when the open, the prepare or the step fails, so
// a failure cannot pass for a real count.
int Count(const char* sql) {
    sqlite3* db = OpenSite();
    int n = -1;
    if (!db) return n;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// The host program with MexorDLL's templates and one bundle view open.
struct Host {
    CWinApp app{"bench_bundles"};
    CMDIFrameWnd* main = nullptr;
    CView* view = nullptr;
    bool Open() {
        // The document manager has to be in place before the templates are added, since they are
        // registered with it and the cast below relies on its type.
        app.m_pDocManager = new CMyDocManager;
        main = new CMDIFrameWnd;
        if (!main->LoadFrame(1)) return false;
        app.m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        CFnkDll::AddDocTemplate(&app);
        if (!static_cast<CMyDocManager*>(app.m_pDocManager)->OpenNewDocument(1)) return false;
        // Waiting messages are handled before the active child is asked for its view.
        TestHost::Pump();
        CMDIChildWnd* child = main->MDIGetActive();
        view = child ? child->GetActiveView() : nullptr;
        return view != nullptr;
    }
    // Also runs after a failed Open, when there may be no main window yet. The last pump handles
    // what the destruction has posted.
    void Close() {
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        TestHost::Pump();
    }
    // Needs a successful Open, as the view is not checked here.
    int Rows() const { return static_cast<CListCtrl*>(view->GetDlgItem(IDC_BLY_LISTE))->GetItemCount(); }
    // The file-date filter over the whole month, at most `top` rows (0: all).
    void Filter(int top) {
        TestHost::Check(*view, IDC_BLY_FORM_TARIH_KONTROL, true);
        static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_BLY_FORM_TARIH1))->SetTime(COleDateTime(2026, 3, 1, 0, 0, 0));
        // The end date is set at midnight, yet files of 31 March carry later times, such as 11:30
        // for f = 30. The full row count is reached only if the screen takes in the whole last
        // day.
        static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_BLY_FORM_TARIH2))->SetTime(COleDateTime(2026, 3, 31, 0, 0, 0));
        // This only sets the controls; the list changes when IDC_BLY_GOSTER is pressed.
        TestHost::SetText(*view, IDC_BLY_TOPLAM_SATIR, std::to_string(top).c_str());
    }
};
// The measured functions receive nothing but their state, so they reach the open view through this
// pointer. It is set only while main's host exists.
Host* g_host = nullptr;

void BM_ShowAMonthOf20000Files(benchmark::State& state) {
    TestHost host;
    g_host->Filter(0);
    for (auto _ : state) {
        TestHost::Press(*g_host->view, IDC_BLY_GOSTER);
        state.PauseTiming();
        // The check runs with the clock stopped. A message box counts as a failure even when the
        // rows are right, and the loop must be left by hand after SkipWithError.
        if (g_host->Rows() != kFiles || !host.BoxTexts().empty()) {
            state.SkipWithError("the month's files were not all listed");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = kFiles;
}
// Three presses in each of three repetitions; the fixed count keeps the library from choosing its
// own.
BENCHMARK(BM_ShowAMonthOf20000Files)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_ScanAndBundleOnAListOf5000(benchmark::State& state) {
    TestHost host;
    g_host->Filter(5000);
    TestHost::Press(*g_host->view, IDC_BLY_GOSTER);
    TestHost::Check(*g_host->view, IDC_BLY_BALYA_OLUSTUR, true);
    // a file from the middle of the list
    const CString number = static_cast<CListCtrl*>(g_host->view->GetDlgItem(IDC_BLY_LISTE))->GetItemText(2500, 4) +
                           static_cast<CListCtrl*>(g_host->view->GetDlgItem(IDC_BLY_LISTE))->GetItemText(2500, 2);
    TestHost::SetText(*g_host->view, IDC_BLY_FORM_NO, number);
    std::string why;
    for (auto _ : state) {
        TestHost::Press(*g_host->view, IDC_BLY_KONTROL_ET);
        state.PauseTiming();
        // The count goes through a separate connection, so it sees the bundling only once it is
        // committed. Exactly one file may be bundled, and the list must keep its 5000 rows.
        if (g_host->Rows() != 5000 || Count("SELECT COUNT(*) FROM HASTA_FORM WHERE BALYA_ID > 0") != 1 ||
            !host.BoxTexts().empty()) {
            state.SkipWithError("the scanned file was not bundled");
            break;
        }
        // Without this the file would stay bundled, and a count of 1 after the next scan would
        // prove nothing.
        if (!Unbundle(why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        state.ResumeTiming();
    }
    // Reached after a failure as well, so the next repetition does not start in bundling mode.
    TestHost::Check(*g_host->view, IDC_BLY_SADECE_KONTROL, true);
}
BENCHMARK(BM_ScanAndBundleOnAListOf5000)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-bundles");
    if (mexor_setup_tool::Run(root.Path(), "--database FORMDB --dsn MERKEZ --user ADMIN", "bench-secret\n") != 0) {
        std::fprintf(stderr, "mexor-setup failed\n");
        return 1;
    }
    std::string why;
    if (!FillSite(why)) {
        std::fprintf(stderr, "the site's rows could not be written: %s\n", why.c_str());
        return 1;
    }
    if (!CDllVelkor::SetUserInfo("ADMIN", "bench-secret", "MERKEZ") || !CFnkDll::LoadMexorDll()) {
        std::fprintf(stderr, "the login or MexorDLL failed\n");
        return 1;
    }
    CSessionContext session;
    session.UserName = "ADMIN";
    // The session belongs to unit 001, while half of the files are in 042; the first measurement
    // still expects all of them in the list.
    session.BIRIM_KOD = session.ServerBirimKod = "001";
    // The session is handed over by address before the view opens, and the pointer is withdrawn
    // below while the object still exists.
    CFnkDll::SetMember("MEXORAPP", &session);
    int result = 0;
    {
        // The inner block ends the host's life before the session is withdrawn and the connection
        // pool cleared.
        Host host;
        g_host = &host;
        if (!host.Open()) {
            std::fprintf(stderr, "the bundle view did not open\n");
            result = 1;
        } else {
            bench_summary::RatioReporter reporter;
            if (!bench_summary::Run(argc, argv, reporter)) result = 1;
            // The goals are in seconds, though the measurements are shown in milliseconds: 1.0
            // here and 0.020 for the 20 ms scan.
            bench_summary::PrintTime(reporter, "Goster, a month of 20,000 files:", "BM_ShowAMonthOf20000Files",
                                     1.0);
            bench_summary::PrintTime(reporter, "a scan bundled on a list of 5,000 rows:",
                                     "BM_ScanAndBundleOnAListOf5000", 0.020);
        }
        host.Close();
        g_host = nullptr;
    }
    CFnkDll::SetMember("MEXORAPP", nullptr);
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return result;
}
