// The general result entry opening a file: 60 tests in three tubes of a
// patient with 200 earlier approved results of the same tests (each row
// carries its two latest), loaded with the particulars on the embedded
// engine, every load the whole queries and grid (goal under 300 ms).
#include "BenchSummary.h"
#include "BenchSite.h"
#include "lab/samples/LabOrnekTakipGenel.h"
#include "data/DllVelkor.h"
#include "data/FnkDll.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include "platform/afx/TestHost.h"
#include "platform/system/TempRoot.h"
#include "shell/MEXORApp.h"
#include "tools/setup/RunSetup.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <string>

using mexor_test::TestHost;

namespace {
// Fills a temporary site with one patient's files, then times the result entry dialog on file 500
// in two ways: loading again in a dialog that stays open, and making, loading and closing a new
// one each time. FillSite and both benchmarks share these constants, so the inserted rows and the
// expected grid of 63 rows change together. main must prepare the site and set the session before
// the benchmarks run, and prints the times at the end.
const int kTubes = 3, kTestsPerTube = 20, kEarlierSamples = 10, kPatient = 1001, kFile = 500;

using bench_site::Exec;

// The test of a tube: tube t (1..3) holds the tests (t-1)*20+1 .. t*20.
int TestOf(int tube, int n) { return (tube - 1) * kTestsPerTube + n; }

bool FillSite(std::string& why) {
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    // Everything goes into one transaction, and ok is tested in each loop condition, so the first
    // failed statement stops the filling and leads to the ROLLBACK.
    bool ok = Exec(db, "BEGIN", why) &&
              Exec(db, "INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, CINSIYET, DOGUM_TARIHI) VALUES (" +
                           std::to_string(kPatient) + ", '012', 'AYŞE', 'ÇELİK', 'K', '1980-05-17 00:00:00')",
                       why);
    for (int t = 1; ok && t <= kTubes; ++t)
        ok = Exec(db, "INSERT INTO LAB_TUPLERI (TUP_ID, ADI, SIRA) VALUES (" + std::to_string(t) + ", 'TÜP " +
                          std::to_string(t) + "', " + std::to_string(t) + ")",
                  why);
    // Adding 100 keeps the names at three digits, 'TEST 101' to 'TEST 160', so they sort as text
    // in the same order as by number.
    for (int k = 1; ok && k <= kTubes * kTestsPerTube; ++k)
        ok = Exec(db, "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI) VALUES (" + std::to_string(k) + ", 'T" +
                          std::to_string(k) + "', 'TEST " + std::to_string(100 + k) + "')",
                  why);
    // the earlier files: ten samples of the first tube's tests, approved
    int sample = 0;
    // Passes 1 to 10 are the earlier files; pass 11 is the open one, stored under kFile instead of
    // its pass number.
    for (int f = 1; ok && f <= kEarlierSamples + 1; ++f) {
        const bool open = f > kEarlierSamples;
        const int form = open ? kFile : f;
        // The date grows with f, from 2025-01-02 for the first file to 2025-01-12 for the open
        // one, so the open file is the latest.
        ok = Exec(db, "INSERT INTO HASTA_FORM (FORM_ID, BIRIM_KOD, HASTA_ID, TARIH) VALUES (" + std::to_string(form) +
                          ", '012', " + std::to_string(kPatient) + ", DATETIME('2025-01-01', '+" + std::to_string(f) +
                          " days'))",
                  why);
        for (int t = 1; ok && t <= (open ? kTubes : 1); ++t) {
            // The counter runs across files: samples 1 to 10 belong to the earlier files, 11 to 13
            // to the three tubes of the open one.
            const std::string id = std::to_string(++sample);
            ok = Exec(db, "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, ID, HASTA_ID, FORM_ID, TUP_ID, ALINDI_TARIH, "
                          "TESLIM_TARIH) VALUES (" + id + ", '012', " + id + ", " + std::to_string(kPatient) + ", " +
                              std::to_string(form) + ", " + std::to_string(t) +
                              ", '2026-03-09 08:00:00', '2026-03-09 08:30:00')",
                      why);
            // the earlier ones cover the open file's tests 1..20 each, 200 in all
            for (int n = 1; ok && n <= (open ? kTestsPerTube : kTestsPerTube); ++n) {
                const int test = open ? TestOf(t, n) : TestOf(1, n);
                // The value depends on n alone: n = 1 gives '1,5', n = 8 gives '8,5' and n = 9
                // gives '0,5'. Test 1 therefore reads '1,5' in every earlier file, which the first
                // benchmark checks for. Only the open file's rows stay unapproved.
                ok = Exec(db, "INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU, MINIMUM, MAXIMUM, "
                              "ONAY_TARIHI, ONAY_USER) VALUES (" + id + ", '012', " + std::to_string(test) + ", '" +
                                  std::to_string(n % 9) + ",5', '2', '7', " +
                                  (open ? std::string("NULL, NULL") :
                                          "DATETIME('2025-01-01', '+" + std::to_string(f) + " days'), 'UZMAN'") + ")",
                          why);
            }
        }
    }
    std::string ignored;
    // The message of this last statement goes to a separate string, so why keeps the reason the
    // filling stopped.
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    sqlite3_close(db);
    return ok;
}

void BM_ResultEntryOpening(benchmark::State& state) {
    TestHost host;
    CLabOrnekTakipGenel dialog;
    // The file and unit are set before Create because Create already loads them: the second
    // benchmark counts its rows with no load call of its own.
    dialog.FORM_ID = kFile;
    dialog.BIRIM_KOD = "012";
    if (!dialog.Create(IDD_LAB_ORNEK_TAKIP_GENEL, nullptr)) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    int rows = 0;
    CString earlier;
    for (auto _ : state) {
        // Each pass loads over a grid that is already full, so the count stays at 63 only if a
        // load replaces the old rows instead of adding to them.
        dialog.LoadPatientInfo();
        dialog.LoadResults();
        rows = dialog.m_Grid.GetItemCount();
    }
    // Row 0 is the first tube's heading, so row 1 is test 1.
    dialog.m_Grid.GetItemValue(1, CString("ONCEKI_BULGU1"), earlier);
    // three tube headings and 60 results; the first test's latest earlier value
    if (rows != kTubes + kTubes * kTestsPerTube) state.SkipWithError("the grid lost rows");
    else if (earlier != "1,5") state.SkipWithError("the earlier results are missing");
    state.counters["rows"] = rows;
    dialog.DestroyWindow();
    TestHost::Pump();
}
BENCHMARK(BM_ResultEntryOpening)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The whole opening: the dialog made from its template with its grid, list,
// pictures and layout, the file loaded, then closed.
void BM_ResultEntryDialog(benchmark::State& state) {
    TestHost host;
    int rows = 0;
    for (auto _ : state) {
        // The dialog is declared inside the loop so that its construction and destruction are
        // timed too.
        CLabOrnekTakipGenel dialog;
        dialog.FORM_ID = kFile;
        dialog.BIRIM_KOD = "012";
        if (!dialog.Create(IDD_LAB_ORNEK_TAKIP_GENEL, nullptr)) {
            state.SkipWithError("the dialog did not open");
            return;
        }
        // The rows are counted before DestroyWindow, while the grid's window still exists.
        rows = dialog.m_Grid.GetItemCount();
        dialog.DestroyWindow();
    }
    if (rows != kTubes + kTubes * kTestsPerTube) state.SkipWithError("the grid lost rows");
    state.counters["rows"] = rows;
    TestHost::Pump();
}
BENCHMARK(BM_ResultEntryDialog)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-result-entry");
    if (!bench_site::Prepare(root, FillSite)) return 1;
    CSessionContext& session = TheMexorApp().m_Session;
    session.UserName = "ADMIN";
    // The session's unit differs from the '012' of the rows; the dialogs get that one through
    // their own BIRIM_KOD.
    session.BIRIM_KOD = session.ServerBirimKod = "000";
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    // The goal is given in seconds, and the name has to match the benchmark function's.
    bench_summary::PrintTime(reporter, "A 60-row file loaded with 200 earlier results:", "BM_ResultEntryOpening", 0.300);
    bench_summary::PrintTime(reporter, "The dialog made, loaded and closed:", "BM_ResultEntryDialog", 0.300);
    // The pooled connections are dropped here while root, destroyed only when main returns, still
    // exists.
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
