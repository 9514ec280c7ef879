// The hemogram form stepping through the tracking list: "Sonraki >>" and
// "<< Önceki" between two blood counts of 30 sub-parameters each, every step
// a whole load (header, summary, rows) with the row controls made anew from
// the templates (goal under 50 ms a step).
#include "BenchSummary.h"
#include "BenchSite.h"
#include "lab/samples/LabOrnekTakip.h"
#include "lab/samples/LabOrnekTakipHemogram.h"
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
// FillSite writes this many sub-parameters per sample, and the form must show exactly as many
// rows, both when it opens and after the last step.
const int kSubParameters = 30;
// Two hours after the samples' TESLIM_TARIH of 08:00 on the same day; move both dates together.
const COleDateTime kNow(2026, 3, 9, 10, 0, 0);

using bench_site::Exec;

// Two received blood counts of unit 012, each with its summary and rows.
bool FillSite(std::string& why) {
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    bool ok = Exec(db, "BEGIN", why) &&
              Exec(db, "INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('012', 'MERKEZ SAĞLIK OCAĞI')", why) &&
              Exec(db, "INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (21, 'HEMATOLOJİ', 'L')", why) &&
              Exec(db, "INSERT INTO LAB_TUPLERI (TUP_ID, ADI, FORM_TIP) VALUES (3, 'EDTA', 2)", why) &&
              Exec(db, "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI) VALUES (1, 'HMG', 'HEMOGRAM')", why);
    // Patients 1001 and 1002, the numbers samples 1 and 2 refer to below.
    for (int p = 1; ok && p <= 2; ++p)
        ok = Exec(db, "INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, CINSIYET, DOGUM_TARIHI) VALUES (" +
                          std::to_string(1000 + p) + ", '012', 'HASTA" + std::to_string(p) +
                          "', 'ÇELİK', 'K', '1980-05-17 00:00:00')", why);
    std::string summary;
    for (int s = 1; ok && s <= kSubParameters; ++s) {
        const std::string name = s == 16 ? "PLT" : "P" + std::to_string(s);
        ok = Exec(db, "INSERT INTO LAB_HASHIZ_ALTGRUP (ALT_GRUP_ID, HIZMET_KOD_ID, SERVIS_ID, ADI, SIRA, K_MIN, K_MAX, "
                      "BIRIM, PANIK_MIN, PANIK_MAX) VALUES (" + std::to_string(s) + ", 1, 21, '" + name + "', " +
                          std::to_string(s) + ", '4', '10', 'g/dL', '1', '100')", why);
        // Appends one entry per sub-parameter: the text begins #P1:4.5#P2:5.5, and the values run
        // from 3.5 to 11.5.
        summary += "#" + name + ":" + std::to_string(3 + s % 9) + ".5";
    }
    for (int sample = 1; ok && sample <= 2; ++sample) {
        const std::string id = std::to_string(sample);
        // The 30 entries come to 237 characters, so the summary fits into BULGU and BULGU2 stays
        // empty. A longer one would be cut at 255 characters, with the rest in BULGU2.
        ok = Exec(db, "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, HASTA_ID, FORM_ID, TUP_ID, LABORATUAR_ID, "
                      "TESLIM_TARIH) VALUES (" + id + ", '012', " + std::to_string(1000 + sample) +
                          ", 1, 3, 21, '2026-03-09 08:00:00')", why) &&
             Exec(db, "INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ITEM_ID, BULGU, BULGU2) VALUES (" +
                          id + ", '012', 1, " + id + ", '" + summary.substr(0, 255) + "', '" +
                          (summary.size() > 255 ? summary.substr(255) : "") + "')", why);
        for (int s = 1; ok && s <= kSubParameters; ++s)
            ok = Exec(db, "INSERT INTO LAB_ORNEKLERI_ALTGRUP (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ALT_GRUP_ID, BULGU) "
                          "VALUES (" + id + ", '012', 1, " + std::to_string(s) + ", '5')", why);
    }
    // Kept apart from why, so that the rollback cannot replace the first error.
    std::string ignored;
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    sqlite3_close(db);
    return ok;
}

void BM_NextHemogram(benchmark::State& state) {
    TestHost host;
    CLabOrnekTakip list;
    // Both samples have to be listed, because the loop below steps back and forth between them.
    if (!list.Create(IDD_LAB_ORNEK_TAKIP, nullptr) || list.m_List.GetItemCount() != 2) {
        state.SkipWithError("the tracking list did not show the two samples");
        return;
    }
    list.m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    int first = 0;
    // The ID is read from the list's first row rather than taken to be 1, so the form opens on the
    // selected sample whatever the list's order.
    list.m_List.GetItemValue(0, CString("ORNEK_ID"), first);
    CLabOrnekTakipHemogram form;
    form.ORNEK_ID = first;
    form.BIRIM_KOD = "012";
    // The form works on the list's own control through this pointer, so list is declared before
    // form and its window is destroyed after the form's.
    form.m_pOrnekList = &list.m_List;
    if (!form.Create(IDD_LAB_ORNEK_TAKIP_HEMOGRAM, nullptr) || form.m_Rows.GetCount() != kSubParameters) {
        state.SkipWithError("the form did not load the sample's rows");
        return;
    }
    TestHost::Pump();
    // Starting on the first row, the presses alternate next and previous, so no step runs past
    // either end of the two-row list.
    bool forward = true;
    int loaded = 0;
    for (auto _ : state) {
        TestHost::Press(form, forward ? IDC_LRF_SONRAKI : IDC_LRF_ONCEKI);
        forward = !forward;
        loaded = (int)form.m_Rows.GetCount();
    }
    if (loaded != kSubParameters) state.SkipWithError("a step lost the rows");
    state.counters["rows"] = loaded;
    form.DestroyWindow();
    static_cast<CWnd&>(list).DestroyWindow();
    TestHost::Pump();
}
// 20 steps in each of 3 repetitions; every repetition calls the function again and opens both
// windows anew.
BENCHMARK(BM_NextHemogram)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-hemogram");
    if (!bench_site::Prepare(root, FillSite)) return 1;
    // The clock is fixed before any window is created, so the screens see the same moment in every
    // run.
    mexor_clock::SetClock(kNow);
    CSessionContext& session = TheMexorApp().m_Session;
    session.UserName = "ADMIN";
    session.BIRIM_KOD = session.ServerBirimKod = "012";
    // The library has to be loaded before SetMember can hand it the session.
    if (!CFnkDll::LoadMexorDll()) {
        std::fprintf(stderr, "MexorDLL did not load\n");
        return 1;
    }
    CFnkDll::SetMember("MEXORAPP", &session);
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    // The limit is in seconds, so 0.050 is the 50 ms goal.
    bench_summary::PrintTime(reporter, "the next hemogram of 30 rows:", "BM_NextHemogram", 0.050);
    // Takes back the session pointer handed over above before the program shuts down.
    CFnkDll::SetMember("MEXORAPP", nullptr);
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
