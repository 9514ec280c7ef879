// The admission's least-busy doctor on the embedded engine: 20 doctors of the
// unit and 300,000 service lines, as the examination choice and the
// emergency examination run the query (a query object's Refresh, the first
// row read). On one site the lines lie over 300 days, about a thousand of
// them today; on a second all of them are today's, the worst a day can bring.
// Goal: under 20 ms on the first site.
#include "BenchSummary.h"
#include "BenchSite.h"
#include "admission/LeastBusyDoctor.h"
#include "data/AdoCtrl.h"
#include "data/DllVelkor.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include "platform/base/DateTime.h"
#include "platform/system/TempRoot.h"
#include "tools/setup/RunSetup.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <filesystem>
#include <vector>
#include <string>

namespace {
const int kDoctors = 20;
const int kLines = 300000;
const int kMuayene = 1, kSevk = 2, kLab = 3;
const int kPoliklinik = 10, kBiyokimya = 20;
const COleDateTime kNow(2026, 3, 9, 10, 30, 0);

// Doctors 1..20 of unit 012 (every fifth a dentist, one passive this
// morning) and the lines: three to a file, one file in ten an emergency,
// one line in twenty cancelled. days: how many days back the lines reach.
bool Fill(const char* database, int days, std::string& why) {
    sqlite3* db = bench_site::Open(database, why);
    if (!db) return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    bool ok = true;
    char sql[512];
    for (int d = 1; ok && d <= kDoctors; ++d) {
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO PERSONEL (PERSONEL_ID, BIRIM_KOD, ADI, SOYADI, GOREV_DISINDA, AKTIF, AKTIF_DATE, "
                      "DIS_DOKTORU) VALUES (%d, '012', 'Doktor', '%d', 'H', 'E', %s, '%s')",
                      d, d, d == 7 ? "'2026-03-09 09:00:00'" : "NULL", d % 5 == 0 ? "E" : "H");
        ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_stmt* file = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO HASTA_FORM (BIRIM_KOD, HASTA_ID, TARIH, FORM_TIP) VALUES (?1, ?2, ?3, ?4)", -1,
                       &file, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO HASTA_FORM_ITEM (BIRIM_KOD, FORM_ID, TARIH, HIZMET_ID, SERVIS_ID, MIKTAR, "
                       "UYGULAYAN_DOKTOR_ID, IPTAL_FLG) VALUES (?1, ?2, ?3, ?4, ?5, 1, ?6, ?7)",
                       -1, &line, nullptr);
    ok = ok && file && line;
    int formId = 0;
    for (int i = 0; ok && i < kLines; ++i) {
        // the day back and the time of day, spread evenly over the days
        const int back = (i * days) / kLines;
        const COleDateTime at = COleDateTime(2026, 3, 9, 0, 0, 0) - COleDateTimeSpan(back, 0, 0, 0) +
                                COleDateTimeSpan(0, 7 + i % 14, (i * 7) % 60, 0);
        const std::string when = at.Format("%Y-%m-%d %H:%M:%S").GetString();
        const char* unit = i % 4 == 3 ? "013" : "012";
        if (i % 3 == 0) {
            sqlite3_bind_text(file, 1, unit, -1, SQLITE_STATIC);
            sqlite3_bind_int(file, 2, 1000 + i);
            sqlite3_bind_text(file, 3, when.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(file, 4, (i / 3) % 10 == 0 ? "A" : "P", -1, SQLITE_STATIC);
            ok = sqlite3_step(file) == SQLITE_DONE;
            sqlite3_reset(file);
            formId = (int)sqlite3_last_insert_rowid(db);
        }
        const int service = i % 3 == 0 ? (i % 9 == 0 ? kSevk : kMuayene) : kLab;
        sqlite3_bind_text(line, 1, unit, -1, SQLITE_STATIC);
        sqlite3_bind_int(line, 2, formId);
        sqlite3_bind_text(line, 3, when.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(line, 4, service);
        sqlite3_bind_int(line, 5, service == kLab ? kBiyokimya : kPoliklinik);
        sqlite3_bind_int(line, 6, 1 + (i * 13) % kDoctors);
        sqlite3_bind_text(line, 7, i % 20 == 0 ? "E" : "H", -1, SQLITE_STATIC);
        ok = ok && sqlite3_step(line) == SQLITE_DONE;
        sqlite3_reset(line);
    }
    if (!ok) why = sqlite3_errmsg(db);
    sqlite3_finalize(file);
    sqlite3_finalize(line);
    sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
}

// The connection strings of the two sites: lines over 300 days, and all today.
CString g_spread, g_packed;

void Choose(benchmark::State& state, const CString& sql) {
    CAdoCtrl q;
    q.m_strConnectionString = state.range(0) == 1 ? g_packed : g_spread;
    int doctor = 0;
    for (auto _ : state) {
        doctor = mexor_least_busy::Find(&q, sql);
        if (doctor < 1) {
            state.SkipWithError("no doctor was chosen");
            break;
        }
    }
    benchmark::DoNotOptimize(doctor);
}

// The best time of a benchmark's repetitions in milliseconds, against the goal.
void PrintMs(const bench_summary::RatioReporter& rep, const char* what, const char* name) {
    const bench_summary::RatioReporter::Times* t = rep.Find(name);
    if (t) std::printf("%-48s %9.3f ms real, %9.3f ms cpu (goal under 20 ms)\n", what, t->real * 1e3, t->cpu * 1e3);
}

CString ExaminationSql(const char* mode) {
    mexor_least_busy::Choice choice;
    choice.unit = "012";
    choice.service = kMuayene;
    choice.service2 = kSevk;
    choice.department = kPoliklinik;
    return mexor_least_busy::Sql(choice, mexor_least_busy::TodayWindow(kNow, mode));
}

// Argument: the days the lines reach back (300, or 1 for all of them today).
void BM_ExaminationWholeDay(benchmark::State& state) { Choose(state, ExaminationSql("")); }
BENCHMARK(BM_ExaminationWholeDay)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
// every line of the table in today's window: a second or so per choice
BENCHMARK(BM_ExaminationWholeDay)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

void BM_ExaminationHalfDay(benchmark::State& state) { Choose(state, ExaminationSql(mexor_least_busy::kHalfDay)); }
BENCHMARK(BM_ExaminationHalfDay)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);

void BM_EmergencyExamination(benchmark::State& state) {
    Choose(state, mexor_least_busy::EmergencySql("012", kMuayene, kPoliklinik, kNow));
}
BENCHMARK(BM_EmergencyExamination)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_EmergencyExamination)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-leastbusy");
    if (mexor_setup_tool::Run(root.Path(), "--database FORMDB --dsn MERKEZ --user ADMIN", "bench-secret\n") != 0) {
        std::fprintf(stderr, "mexor-setup failed\n");
        return 1;
    }
    // the second site is a copy of the empty first one
    std::error_code ec;
    std::filesystem::copy_file(mexor_ado::EmbeddedDatabasePath("FORMDB").GetString(),
                               mexor_ado::EmbeddedDatabasePath("FORMDB2").GetString(), ec);
    std::string why;
    if (ec || !Fill("FORMDB", 300, why) || !Fill("FORMDB2", 1, why)) {
        std::fprintf(stderr, "the lines could not be written: %s %s\n", why.c_str(), ec.message().c_str());
        return 1;
    }
    if (!CDllVelkor::SetUserInfo("ADMIN", "bench-secret", "MERKEZ")) {
        std::fprintf(stderr, "the login failed\n");
        return 1;
    }
    g_spread = CDllVelkor::GetConnectionString();
    g_packed = g_spread;
    g_packed.Replace("FORMDB", "FORMDB2");
    if (g_packed == g_spread) {
        std::fprintf(stderr, "the connection string names no database: %s\n", g_spread.GetString());
        return 1;
    }
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    PrintMs(reporter, "least-busy doctor, lines over 300 days:", "BM_ExaminationWholeDay/300");
    PrintMs(reporter, "the same by the half day:", "BM_ExaminationHalfDay/300");
    PrintMs(reporter, "least-busy emergency doctor:", "BM_EmergencyExamination/300");
    PrintMs(reporter, "least-busy doctor, all 300,000 lines today:", "BM_ExaminationWholeDay/1");
    PrintMs(reporter, "least-busy emergency doctor, all today:", "BM_EmergencyExamination/1");
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
