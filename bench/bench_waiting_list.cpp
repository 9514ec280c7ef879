// One doctor's waiting list of a day as the doctor screen loads it, over
// 500,000 service lines of 250 days and 40 doctors on the embedded engine:
// the statement the page builds, tried and then run, every row read as the
// list reads it. Goal: under 100 ms.
#include "BenchSummary.h"
#include "BenchSite.h"
#include "admission/DoktorForm.h"
#include "data/AdoCtrl.h"
#include "data/DllVelkor.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include "platform/afx/TestHost.h"
#include "platform/base/CodePage.h"
#include "platform/system/TempRoot.h"
#include "shell/MEXORApp.h"
#include "tools/setup/RunSetup.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <string>

namespace {
const int kLines = 500000, kDoctors = 40, kDays = 250, kPatients = 50000;
const COleDateTime kToday(2026, 3, 9, 10, 0, 0);

using bench_site::Exec;

// The site's rows, written straight into its database in one transaction;
// the identities are the engine's.
bool FillSite(std::string& why) {
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    bool ok = Exec(db, "BEGIN", why) &&
              Exec(db, "INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (41, 'MY'), (42, 'LB')", why) &&
              Exec(db, "INSERT INTO HIZMETLER (KOD_TEXT, ADI, TUR_ID, FIYATI) VALUES ('M1', 'MUAYENE', 41, 12), "
                       "('L1', 'HEMOGRAM', 42, 5)", why) &&
              Exec(db, "INSERT INTO ANLASMALI_KURUM (ANA_KURUM_ID, KURUM_ADI) VALUES (1, 'SGK'), (1, 'EMEKLİ')", why);
    sqlite3_stmt* patient = nullptr;
    sqlite3_stmt* file = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, CINSIYET, DOGUM_TARIHI) "
                           "VALUES (?1, '012', 'AYŞE', 'KAYA', ?2, '1980-01-01 00:00:00')", -1, &patient, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO HASTA_FORM (BIRIM_KOD, HASTA_ID, TARIH, KURUM_ID, ACIK_KAPALI, FORM_TIP) "
                           "VALUES ('012', ?1, ?2, ?3, 'A', 'P')", -1, &file, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO HASTA_FORM_ITEM (BIRIM_KOD, FORM_ID, TARIH, HIZMET_ID, SERVIS_ID, MIKTAR, "
                           "HIZMET_VERILDI, UYGULAYAN_DOKTOR_ID, HASTA_TUTAR, ODEME_YAPILDI, SIRANO, IPTAL_FLG) "
                           "VALUES ('012', ?1, ?2, ?3, 14, 1, ?4, ?5, 0, 'H', ?6, 'H')", -1, &line, nullptr);
    ok = ok && patient && file && line;
    for (int i = 1; ok && i <= kPatients; ++i) {
        sqlite3_bind_int(patient, 1, i);
        sqlite3_bind_text(patient, 2, i % 2 ? "E" : "K", -1, SQLITE_STATIC);
        ok = sqlite3_step(patient) == SQLITE_DONE;
        sqlite3_reset(patient);
    }
    const long today = (long)kToday.m_dt;
    for (int i = 0; ok && i < kLines; ++i) {
        const int day = i / (kLines / kDays), doctor = 1 + i % kDoctors;
        const COleDateTime at(COleDateTime((double)(today - kDays + 1 + day)).GetYear(),
                              COleDateTime((double)(today - kDays + 1 + day)).GetMonth(),
                              COleDateTime((double)(today - kDays + 1 + day)).GetDay(), 8 + (i / kDoctors) % 9,
                              (i * 7) % 60, 0);
        const CString when = at.Format("%Y-%m-%d %H:%M:%S");
        sqlite3_bind_int(file, 1, 1 + i % kPatients);
        sqlite3_bind_text(file, 2, when.GetString(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(file, 3, i % 3);  // 0: no institution
        ok = sqlite3_step(file) == SQLITE_DONE;
        sqlite3_reset(file);
        sqlite3_bind_int(line, 1, (int)sqlite3_last_insert_rowid(db));
        sqlite3_bind_text(line, 2, when.GetString(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(line, 3, i % 10 < 7 ? 1 : 2);
        sqlite3_bind_int(line, 4, i % 5 == 0 ? 1 : 0);
        sqlite3_bind_int(line, 5, doctor);
        sqlite3_bind_int(line, 6, 1 + (i / kDoctors) % 50);
        ok = ok && sqlite3_step(line) == SQLITE_DONE;
        sqlite3_reset(line);
    }
    if (!ok && why.empty()) why = sqlite3_errmsg(db);
    sqlite3_finalize(patient);
    sqlite3_finalize(file);
    sqlite3_finalize(line);
    std::string ignored;
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    sqlite3_close(db);
    return ok;
}

// The page's statement for doctor 7 today: the try and the run, every row read.
void BM_WaitingListOfOneDoctor(benchmark::State& state) {
    CDoktorForm form;
    form.DOKTOR_ID = 7;
    form.m_Tarih = kToday;
    CDoktorHastalari& page = form.m_DoktorHastalari;
    page.m_pDoktorForm = &form;
    const CString sql = page.WaitingSql();
    CAdoCtrl q;
    long rows = 0;
    for (auto _ : state) {
        q.SetSQL(sql + " AND 1 = 0 ");
        if (!q.Refresh()) {
            state.SkipWithError("the statement failed");
            break;
        }
        q.SetSQL(sql);
        if (!q.Refresh()) {
            state.SkipWithError("the statement failed");
            break;
        }
        rows = q.RowCount();
        for (long r = 0; r < rows; ++r, q.MoveNext()) {
            int item = 0;
            CString name;
            q.GetValue(0, item);
            q.GetValue(4, name);
            benchmark::DoNotOptimize(item);
        }
    }
    // 2,000 lines a day, the doctor's 50 all waiting examinations
    state.counters["rows"] = (double)rows;
}
BENCHMARK(BM_WaitingListOfOneDoctor)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-waiting");
    if (!bench_site::Prepare(root, FillSite)) return 1;
    mexor_clock::SetClock(kToday);
    CSessionContext& session = TheMexorApp().m_Session;
    session.UserName = "ADMIN";
    session.BIRIM_KOD = session.ServerBirimKod = "012";
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    bench_summary::PrintTime(reporter, "one doctor's waiting list over 500,000 lines:", "BM_WaitingListOfOneDoctor", 0.100);
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
