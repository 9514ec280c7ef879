// The sample tracking view over 60,000 patient files of 90 days (two tubes
// of four tests each per file) on the embedded engine, worked as the user
// works it in its frame of a main window: a month's search ("&Ara" over 30
// days: 20,000 files, each coloured by its state from the state function;
// goal under 2 s), and the same month narrowed to the files awaiting
// approval, the tube state tested for every sample.
#include "BenchSummary.h"
#include "BenchSite.h"
#include "BenchViewWindow.h"
#include "data/DllVelkor.h"
#include "lab/samples/LabOrnekTakipView.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include "platform/afx/DocView.h"
#include "platform/afx/TestHost.h"
#include "platform/system/TempRoot.h"
#include "shell/MEXORApp.h"
#include "shell/MEXORDoc.h"
#include "tools/setup/RunSetup.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <string>

using mexor_test::TestHost;

namespace {
const int kDays = 90, kFilesPerDay = 667, kTestsPerTube = 4, kPatients = 20000, kDoctors = 20;
const int kTubes[] = {5, 7};
const COleDateTime kFirstDay(2025, 9, 1, 0, 0, 0);
const COleDateTime kNow(2025, 12, 18, 10, 0, 0);
// The month searched: days 30 to 59.
const int kMonthFirstDay = 30, kMonthDays = 30;

using bench_site::Exec;

std::string N(int n) { return std::to_string(n); }

// The site's rows, straight into its database in one transaction. A file's
// tests are, by the file's number, all empty, some with a result, all with a
// result, with an unapproved panic value, approved, or approved and printed.
bool FillSite(std::string& why) {
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    bool ok = Exec(db, "BEGIN", why) &&
              Exec(db, "INSERT INTO LAB_TUPLERI (TUP_ID, ADI, SIRA) VALUES (5, 'BİYOKİMYA', 1), (7, 'HEMOGRAM', 2)", why);
    for (int p = 1; ok && p <= kDoctors; ++p)
        ok = Exec(db, "INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI) VALUES (" + N(1000 + p) + ", 'DOKTOR', 'NO " +
                          N(p) + "')", why);
    sqlite3_stmt *patient = nullptr, *file = nullptr, *sample = nullptr, *item = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(db, "INSERT INTO HASTA (HASTA_ID, ADI, SOYADI, DOGUM_TARIHI, CINSIYET, TEL, TC_NO) VALUES "
                                "(?1, 'HASTA', ?2, ?3, ?4, '0374 000 00 00', ?5)", -1, &patient, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "INSERT INTO HASTA_FORM (FORM_ID, BIRIM_KOD, HASTA_ID, TARIH, DOKTOR_ID, ACIK_KAPALI, "
                                "FORM_TIP) VALUES (?1, '000', ?2, ?3, ?4, 'A', 'P')", -1, &file, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, ID, HASTA_ID, FORM_ID, TUP_ID, "
                                "TESLIM_TARIH, ONAY_TARIH, YAZDIRILDI) VALUES (?1, '000', ?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                            -1, &sample, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, TUP_ID, BULGU, "
                                "ONAY_TARIHI, PANIK) VALUES (?1, '000', ?2, ?3, ?4, ?5, ?6)",
                            -1, &item, nullptr) == SQLITE_OK;
    for (int p = 1; ok && p <= kPatients; ++p) {
        const std::string surname = "NO " + N(p), born = N(1940 + p % 80) + "-0" + N(1 + p % 9) + "-15 00:00:00",
                          tc = std::to_string(10000000000LL + p);
        sqlite3_bind_int(patient, 1, p);
        sqlite3_bind_text(patient, 2, surname.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(patient, 3, born.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(patient, 4, p % 2 ? "E" : "K", -1, SQLITE_STATIC);
        sqlite3_bind_text(patient, 5, tc.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(patient) == SQLITE_DONE;
        sqlite3_reset(patient);
    }
    int form = 0, ornek = 0;
    for (int day = 0; ok && day < kDays; ++day)
        for (int f = 0; ok && f < kFilesPerDay; ++f) {
            ++form;
            const COleDateTime opened = kFirstDay + COleDateTimeSpan(day, 7 + f / 60, f % 60, 0);
            const std::string at = opened.Format("%Y-%m-%d %H:%M:%S").GetString();
            const int patientId = 1 + form % kPatients, kind = form % 6;
            sqlite3_bind_int(file, 1, form);
            sqlite3_bind_int(file, 2, patientId);
            sqlite3_bind_text(file, 3, at.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(file, 4, 1001 + form % kDoctors);
            ok = sqlite3_step(file) == SQLITE_DONE;
            sqlite3_reset(file);
            for (int tube : kTubes) {
                ++ornek;
                sqlite3_bind_int(sample, 1, ornek);
                sqlite3_bind_int(sample, 2, patientId);
                sqlite3_bind_int(sample, 3, form);
                sqlite3_bind_int(sample, 4, tube);
                sqlite3_bind_text(sample, 5, at.c_str(), -1, SQLITE_TRANSIENT);
                if (kind >= 4) sqlite3_bind_text(sample, 6, at.c_str(), -1, SQLITE_TRANSIENT);
                else sqlite3_bind_null(sample, 6);
                sqlite3_bind_text(sample, 7, kind == 5 ? "E" : "H", -1, SQLITE_STATIC);
                ok = ok && sqlite3_step(sample) == SQLITE_DONE;
                sqlite3_reset(sample);
                for (int t = 1; ok && t <= kTestsPerTube; ++t) {
                    const bool result = kind >= 2 || (kind == 1 && t % 2);
                    const std::string value = N(50 + (form * 7 + t * 13) % 100);
                    sqlite3_bind_int(item, 1, ornek);
                    sqlite3_bind_int(item, 2, tube * 10 + t);
                    sqlite3_bind_int(item, 3, tube);
                    if (result) sqlite3_bind_text(item, 4, value.c_str(), -1, SQLITE_TRANSIENT);
                    else sqlite3_bind_null(item, 4);
                    if (kind >= 4) sqlite3_bind_text(item, 5, at.c_str(), -1, SQLITE_TRANSIENT);
                    else sqlite3_bind_null(item, 5);
                    if (kind == 3 && t == 1) sqlite3_bind_text(item, 6, "H", -1, SQLITE_STATIC);
                    else sqlite3_bind_null(item, 6);
                    ok = sqlite3_step(item) == SQLITE_DONE;
                    sqlite3_reset(item);
                }
            }
        }
    if (!ok && why.empty()) why = sqlite3_errmsg(db);
    for (sqlite3_stmt* s : {patient, file, sample, item}) sqlite3_finalize(s);
    std::string ignored;
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    ok = ok && Exec(db, "ANALYZE", why);
    sqlite3_close(db);
    return ok;
}

// The view in its window, set to the month searched.
struct TrackingWindow : BenchViewWindow<CLabOrnekTakipView> {
    TrackingWindow() : BenchViewWindow(RUNTIME_CLASS(CLabOrnekTakipView)) {
        if (!view) return;
        static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_LOTV_BAS_TARIH))
            ->SetTime(kFirstDay + COleDateTimeSpan(kMonthFirstDay, 0, 0, 0));
        static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_LOTV_BIT_TARIH))
            ->SetTime(kFirstDay + COleDateTimeSpan(kMonthFirstDay + kMonthDays - 1, 0, 0, 0));
    }
    // "&Ara": the files found, the totals row left out.
    int Search() {
        TestHost::Press(*view, IDC_LOTV_ARA);
        return view->m_List.GetItemCount() - 1;
    }
};

// "&Ara" on a month: its 20,000 files with their patients, doctors and states.
void BM_MonthSearch(benchmark::State& state) {
    TestHost host;
    TrackingWindow w;
    if (!w.view) {
        state.SkipWithError("the view did not open");
        return;
    }
    int files = 0;
    for (auto _ : state) files = w.Search();
    if (files != kMonthDays * kFilesPerDay) state.SkipWithError("the month's files were not all found");
    // every state the files have, each coloured
    int approved = 0;
    for (int r = 0; r < files; ++r) approved += w.view->m_List.GetItemColor(r) == 22;
    if (approved != files / 6) state.SkipWithError("the approved files are not coloured so");
    state.counters["files"] = files;
}
BENCHMARK(BM_MonthSearch)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The same month, only the files with a tube awaiting approval: the tube
// state of each of the month's 40,000 samples decides.
void BM_MonthAwaitingApproval(benchmark::State& state) {
    TestHost host;
    TrackingWindow w;
    if (!w.view) {
        state.SkipWithError("the view did not open");
        return;
    }
    TestHost::Check(*w.view, IDC_LOTV_ONAY_BEKLIYOR, true);
    int files = 0;
    for (auto _ : state) files = w.Search();
    // the files whose tests all have a result, unapproved and without a panic value
    if (files != kMonthDays * kFilesPerDay / 6) state.SkipWithError("the files awaiting approval are not all found");
    state.counters["files"] = files;
}
BENCHMARK(BM_MonthAwaitingApproval)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-sample-view");
    if (!bench_site::Prepare(root, FillSite)) return 1;
    mexor_clock::SetClock(kNow);
    TheMexorApp().m_Session.UserName = "ADMIN";
    TheMexorApp().m_Session.BIRIM_KOD = "000";
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    bench_summary::PrintTime(reporter, "a month's search over 20,000 files:", "BM_MonthSearch", 2.000);
    bench_summary::PrintTime(reporter, "the month's files awaiting approval:", "BM_MonthAwaitingApproval", 2.000);
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
