// The diagnosis choice "TaniSec" on 15,000 diagnoses, as the host opens it
// through the binder: after the run's first opening has read them, each
// opening fills its list from the kept table and sorts it by name; and one
// "F1 - Ara" narrows the 15,000 to the names that hold a text. Measured: the
// whole opening (the dialog made, filled, closed), and the search alone.
// Goal: under 100 ms each.
#include "BenchSummary.h"
#include "BenchSite.h"
#include "data/DllVelkor.h"
#include "data/FnkDll.h"
#include "data/SessionContext.h"
#include "data/TaniSec.h"
#include "invoicing/resource.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include "platform/afx/TestHost.h"
#include "platform/system/TempRoot.h"
#include "tools/setup/RunSetup.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <string>

using mexor_test::TestHost;

namespace {
const int kDiagnoses = 15000;

// Names of a few words each, Turkish letters among them, so the sort and the
// search compare as they do on a site's list.
bool FillDiagnoses(std::string& why) {
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    const char* first[] = {"Akut", "Kronik", "Şüpheli", "Çoklu", "İleri", "Ölümcül olmayan", "Üst", "Alt"};
    const char* second[] = {"solunum yolu", "sindirim sistemi", "göğüs", "ığdır", "kalp", "böbrek", "deri", "göz"};
    const char* third[] = {"enfeksiyonu", "yetmezliği", "ağrısı", "hastalığı", "bozukluğu", "iltihabı"};
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES (?1, ?2, 0)", -1, &st, nullptr);
    bool ok = st != nullptr;
    for (int i = 0; ok && i < kDiagnoses; ++i) {
        char code[16], name[160];
        std::snprintf(code, sizeof code, "%c%02d.%d", 'A' + i % 26, i / 26 % 100, i % 10);
        std::snprintf(name, sizeof name, "%s %s %s %d", first[i % 8], second[i / 8 % 8], third[i / 64 % 6], i);
        sqlite3_bind_text(st, 1, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name, -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    if (!ok) why = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
}

// The names written with "kalp" in them, which one "F1 - Ara" keeps.
int KalpCount() {
    int n = 0;
    for (int i = 0; i < kDiagnoses; ++i) n += i / 8 % 8 == 4;
    return n;
}

int Rows(CDialog& d) { return static_cast<CListCtrl*>(d.GetDlgItem(IDC_TANI_LISTE))->GetItemCount(); }

void BM_OpeningOn15000Diagnoses(benchmark::State& state) {
    TestHost host;
    int shown = 0;
    for (auto _ : state) {
        host.OnModal(IDD_FATURA_TANI, [&](CDialog& d) {
            shown = Rows(d);
            d.EndDialog(IDCANCEL);
        });
        CTaniSec record;
        CFnkDll::FormCagir("TaniSec", &record);
        if (shown != kDiagnoses) {
            state.SkipWithError("the list did not show every diagnosis");
            break;
        }
    }
    state.counters["diagnoses"] = kDiagnoses;
}
BENCHMARK(BM_OpeningOn15000Diagnoses)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_F1AraOver15000Diagnoses(benchmark::State& state) {
    TestHost host;
    int found = 0;
    for (auto _ : state) {
        // only the press is timed: the opening and closing around it are not
        state.PauseTiming();
        host.OnModal(IDD_FATURA_TANI, [&](CDialog& d) {
            d.SetDlgItemText(IDC_TANI_ADI, "kalp");
            state.ResumeTiming();
            TestHost::Press(d, IDC_TANI_ARA);
            state.PauseTiming();
            found = Rows(d);
            d.EndDialog(IDCANCEL);
        });
        CTaniSec record;
        CFnkDll::FormCagir("TaniSec", &record);
        state.ResumeTiming();
        if (found != KalpCount()) {
            state.SkipWithError("the search did not keep the names that hold the text");
            break;
        }
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_F1AraOver15000Diagnoses)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-diagnosis-choice");
    if (mexor_setup_tool::Run(root.Path(), "--database FORMDB --dsn MERKEZ --user ADMIN", "bench-secret\n") != 0) {
        std::fprintf(stderr, "mexor-setup failed\n");
        return 1;
    }
    std::string why;
    if (!FillDiagnoses(why)) {
        std::fprintf(stderr, "the diagnoses could not be written: %s\n", why.c_str());
        return 1;
    }
    if (!CDllVelkor::SetUserInfo("ADMIN", "bench-secret", "MERKEZ") || !CFnkDll::LoadMexorDll()) {
        std::fprintf(stderr, "the login or MexorDLL failed\n");
        return 1;
    }
    CSessionContext session;
    session.UserName = "ADMIN";
    session.BIRIM_KOD = session.ServerBirimKod = "012";
    CFnkDll::SetMember("MEXORAPP", &session);
    {
        // the run's first opening reads the diagnoses; the measured ones do not
        TestHost host;
        host.OnModal(IDD_FATURA_TANI, [](CDialog& d) { d.EndDialog(IDCANCEL); });
        CTaniSec record;
        CFnkDll::FormCagir("TaniSec", &record);
    }
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    bench_summary::PrintTime(reporter, "the diagnosis choice opening on 15,000 diagnoses:", "BM_OpeningOn15000Diagnoses",
                             0.1);
    bench_summary::PrintTime(reporter, "one \"F1 - Ara\" over them:", "BM_F1AraOver15000Diagnoses", 0.1);
    CFnkDll::SetMember("MEXORAPP", nullptr);
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
