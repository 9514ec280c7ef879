// A patient's earlier results: 5,000 approved results of one patient (250
// samples of 20 tests, one test with two reference lines) listed from the
// results view on the embedded engine, every load the whole query and list
// (goal under 500 ms).
#include "BenchSummary.h"
#include "BenchSite.h"
#include "lab/samples/LabHastaninSonuclari.h"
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
// The expected row count in BM_EarlierResults is computed from these, so it follows a change here;
// the "5,000" in the label main prints does not.
const int kSamples = 250, kTests = 20, kPatient = 1001;

using bench_site::Exec;

// Every step runs only while ok holds, so the first failing statement stops the fill and leaves
// the transaction to be rolled back.
bool FillSite(std::string& why) {
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    bool ok = Exec(db, "BEGIN", why) && Exec(db, "INSERT INTO LAB_TUPLERI (TUP_ID, ADI, SIRA) VALUES (2, 'SERUM', 1)", why);
    for (int t = 1; ok && t <= kTests; ++t)
        ok = Exec(db, "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI) VALUES (" + std::to_string(t) + ", 'T" +
                          std::to_string(t) + "', 'TEST " + std::to_string(100 + t) + "')", why);
    ok = ok && Exec(db, "INSERT INTO LAB_AYRINTILI_REFERANS (KOD_ID, ALT_GRUP_ID, TEXT) VALUES (3, 0, 'Yetişkin: 1 - 2'), "
                        "(3, 0, 'Çocuk: 2 - 3')", why);
    // another patient's results, which the list leaves out
    for (int s = 1; ok && s <= kSamples * 2; ++s) {
        const std::string id = std::to_string(s);
        // Samples 1 to 250 go to patient 1001 and samples 251 to 500 to patient 1002.
        const int patient = s <= kSamples ? kPatient : kPatient + 1;
        ok = Exec(db, "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, HASTA_ID, FORM_ID, TUP_ID) VALUES (" + id +
                          ", '012', " + std::to_string(patient) + ", " + id + ", 2)", why);
        // BULGU cycles with the sample, so the 2 to 7 limits are both kept and broken: sample 10
        // gives 1,5 (below), sample 4 gives 4,5 (inside), sample 8 gives 8,5 (above). The approval
        // time moves one hour per sample, so sample 30 is approved on 2025-01-02 at 06:00.
        for (int t = 1; ok && t <= kTests; ++t)
            ok = Exec(db, "INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU, MINIMUM, MAXIMUM, "
                          "ONAY_TARIHI, ONAY_USER) VALUES (" + id + ", '012', " + std::to_string(t) + ", '" +
                              std::to_string(s % 9) + ",5', '2', '7', DATETIME('2025-01-01', '+" + id +
                              " hours'), 'UZMAN')", why);
    }
    // A string of its own, so that the closing statement cannot overwrite the reason already held
    // in why.
    std::string ignored;
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    sqlite3_close(db);
    return ok;
}

void BM_EarlierResults(benchmark::State& state) {
    TestHost host;
    CLabHastaninSonuclari dialog;
    dialog.HASTA_ID = kPatient;
    if (!dialog.Create(IDD_LAB_HASTANIN_SONUCLARI, nullptr)) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    // Holds the count of the last load only; 1 + 5,000 + 250 = 5,251 rows are expected.
    int rows = 0;
    for (auto _ : state) {
        dialog.LoadResults();
        rows = dialog.m_List.GetItemCount();
    }
    // a tube header, 5,000 results and one further reference line each of the 250 test 3 values
    if (rows != 1 + kSamples * kTests + kSamples) state.SkipWithError("the list lost rows");
    state.counters["rows"] = rows;
    dialog.DestroyWindow();
    TestHost::Pump();
}
BENCHMARK(BM_EarlierResults)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-earlier-results");
    // root is declared first and so outlives everything below that works under it.
    if (!bench_site::Prepare(root, FillSite)) return 1;
    CSessionContext& session = TheMexorApp().m_Session;
    session.UserName = "ADMIN";
    // The same unit code that FillSite writes into BIRIM_KOD of the samples and their items.
    session.BIRIM_KOD = session.ServerBirimKod = "012";
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    bench_summary::PrintTime(reporter, "5,000 earlier results listed:", "BM_EarlierResults", 0.500);
    // Done by hand here, while the temporary root still exists.
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
