// The quality-control screens over 200,000 control results of 20 analysers
// (a year, ten tests each, two batches and three levels) on the embedded
// engine, worked as the user works them on their own windows: a Levey-Jennings
// chart request (the materials of the day, a material's series, a series'
// results and the chart's paint; goal under 200 ms) and the results list of
// one analyser over 31 days (goal under 100 ms).
#include "BenchSummary.h"
#include "BenchSite.h"
#include "lab/definitions/LabKaliteKontrol.h"
#include "lab/definitions/LabKaliteKontrolGrafik.h"
#include "data/DllVelkor.h"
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
const int kResults = 200000, kAnalysers = 20, kTests = 10, kDays = 365;
const char* const kLots[] = {"LOT-A", "LOT-B"};
const char* const kLevels[] = {"Düşük", "Normal", "Yüksek"};
const COleDateTime kNow(2026, 3, 9, 10, 0, 0);

using bench_site::Exec;

// The site's rows, straight into its database in one transaction.
bool FillSite(std::string& why) {
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    bool ok = Exec(db, "BEGIN", why) && Exec(db, "INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (2, 'LAB')", why);
    for (int t = 1; ok && t <= kTests; ++t)
        ok = Exec(db, "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, TUR_ID) VALUES (" + std::to_string(t) + ", 'T" +
                          std::to_string(t) + "', 'TEST " + std::to_string(t) + "', 2)", why) &&
             Exec(db, "INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID, BIRIM) VALUES (20, " + std::to_string(t) +
                          ", 'mg/dL'), (21, " + std::to_string(t) + ", 'mmol/L')", why);
    for (int a = 1; ok && a <= kAnalysers; ++a) {
        char name[32];
        std::snprintf(name, sizeof name, "CİHAZ %02d", a);
        ok = Exec(db, std::string("INSERT INTO CIHAZLAR (CIHAZ_ID, CIHAZ_ADI, CIHAZ_TIP, AKTIF_PASIF) VALUES (") +
                          std::to_string(a) + ", '" + name + "', 1013, 'A')", why);
        for (int t = 1; ok && t <= kTests; ++t) {
            ok = Exec(db, "INSERT INTO CIHAZ_TETKIK (CIHAZ_ID, HIZMET_ID) VALUES (" + std::to_string(a) + ", " +
                              std::to_string(t) + ")", why);
            for (const char* lot : kLots)
                for (const char* level : kLevels)
                    ok = ok && Exec(db, "INSERT INTO LAB_CIHAZ_KALITE_KONTROL_REFERANS (CIHAZ_ID, HIZMET_ID, "
                                        "ALT_GRUP_ID, LOTNO, SEVIYE, MEAN, SD) VALUES (" + std::to_string(a) + ", " +
                                        std::to_string(t) + ", 0, '" + lot + "', '" + level + "', '100', '10')", why);
        }
    }
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO LAB_CIHAZ_KALITE_KONTROL (CIHAZ_ID, HIZMET_ID, ALT_GRUP_ID, LOTNO, "
                                      "SEVIYE, BULGU, TARIH) VALUES (?1, ?2, 0, ?3, ?4, ?5, ?6)", -1, &insert,
                                  nullptr) == SQLITE_OK;
    const double first = (double)(kNow - COleDateTimeSpan(kDays, 0, 0, 0)).m_dt;
    for (int i = 0; ok && i < kResults; ++i) {
        const COleDateTime when(first + (double)kDays * i / kResults);
        const CString text = when.Format("%Y-%m-%d %H:%M:%S");
        const std::string value = std::to_string(70 + (i * 7919) % 60);
        sqlite3_bind_int(insert, 1, 1 + i % kAnalysers);
        sqlite3_bind_int(insert, 2, 1 + (i / kAnalysers) % kTests);
        sqlite3_bind_text(insert, 3, kLots[(i / 7) % 2], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, kLevels[(i / 3) % 3], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, value.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, text.GetString(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    if (!ok && why.empty()) why = sqlite3_errmsg(db);
    sqlite3_finalize(insert);
    std::string ignored;
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    sqlite3_close(db);
    return ok;
}

void Select(CListCtrl& list, int row) { list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }

// "Yenile" (the materials of the working day), a material chosen (its test
// series with their counts), a series chosen (its results of the 15 days) and
// the chart painted.
void BM_ChartRequest(benchmark::State& state) {
    TestHost host;
    CLabKaliteKontrolGrafik dlg;
    if (!dlg.Create(IDD_LAB_KALITE_KONTROL_GRAFIK, nullptr)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    TestHost::Pump();
    int materials = 0, points = 0;
    for (auto _ : state) {
        TestHost::Press(dlg, IDC_LKG_YENILE);
        materials = dlg.m_Malzeme.GetItemCount();
        if (materials < 1) {
            state.SkipWithError("no materials");
            break;
        }
        Select(dlg.m_Malzeme, materials / 2);
        if (dlg.m_Seri.GetItemCount() < 1) {
            state.SkipWithError("no series");
            break;
        }
        Select(dlg.m_Seri, 0);
        TestHost::PixelAt(dlg.m_Grafik, 1, 1);
        points = (int)dlg.m_Bulgular.GetCount();
    }
    state.counters["materials"] = materials;
    state.counters["points"] = points;
    dlg.DestroyWindow();
    TestHost::Pump();
}
BENCHMARK(BM_ChartRequest)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// One analyser's results of 31 days ("Göster"), each with its material's limits.
void BM_ResultsOf31Days(benchmark::State& state) {
    TestHost host;
    CLabKaliteKontrol dlg;
    if (!dlg.Create(IDD_LAB_KALITE_KONTROL, nullptr)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    TestHost::Pump();
    dlg.m_Tarih1.SetTime(kNow - COleDateTimeSpan(30, 0, 0, 0));
    dlg.m_Tarih2.SetTime(kNow);
    dlg.m_cmbCihaz.SetCurSel(7);
    int rows = 0;
    for (auto _ : state) {
        TestHost::Press(dlg, IDOK);
        rows = dlg.m_List.GetItemCount() - 1;
    }
    state.counters["rows"] = rows;
    dlg.DestroyWindow();
    TestHost::Pump();
}
BENCHMARK(BM_ResultsOf31Days)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-qc");
    if (!bench_site::Prepare(root, FillSite)) return 1;
    mexor_clock::SetClock(kNow);
    TheMexorApp().m_Session.UserName = "ADMIN";
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    bench_summary::PrintTime(reporter, "a Levey-Jennings chart request:", "BM_ChartRequest", 0.200);
    bench_summary::PrintTime(reporter, "an analyser's results of 31 days:", "BM_ResultsOf31Days", 0.100);
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
