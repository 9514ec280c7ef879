// The per-test tracking view over 1,000,000 test rows (100,000 samples of 200
// days, ten tests each) on the embedded engine, worked as the user works it on
// its own window in a frame of a main window: a day's search ("&Ara", 5,000
// rows with their prices; goal under 300 ms) and a month's grouped summary
// ("Gruplu Olarak Göster", 150,000 rows counted per test and state; goal
// under 1 s).
#include "BenchSummary.h"
#include "BenchSite.h"
#include "BenchViewWindow.h"
#include "data/DllVelkor.h"
#include "lab/definitions/LabOrnekTakipItemView.h"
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
// 200 days x 500 samples x 10 tests = 1,000,000 test rows. The benchmarks derive their expected
// counts from these constants.
const int kDays = 200, kSamplesPerDay = 500, kTestsPerSample = 10, kPatients = 20000, kDoctors = 20;
const COleDateTime kFirstDay(2025, 6, 1, 0, 0, 0);
// The samples run from 1 June to 17 December 2025 (day 199), so this clock stands on the morning
// after the last of them.
const COleDateTime kNow(2025, 12, 18, 10, 0, 0);
// Written both as the active list in PARAMETRELER and as the KURUM_ID of the prices; the two must
// agree for the tests to find their prices.
const int kPriceList = 7;

using bench_site::Exec;

std::string N(int n) { return std::to_string(n); }

// The site's rows, straight into its database in one transaction.
bool FillSite(std::string& why) {
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    bool ok = Exec(db, "BEGIN", why) && Exec(db, "INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (2, 'LAB')", why) &&
              Exec(db, "UPDATE PARAMETRELER SET AKTIF_BUT_FIYAT_LISTESI_ID = " + N(kPriceList), why) &&
              Exec(db, "INSERT INTO SERVIS_GRUP (GRUP_SERVIS_ID, GRUP_ADI, HIZMET_ID) VALUES (1, 'DAHİLİ', 1)", why) &&
              Exec(db, "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI) VALUES (1, 'SGK')", why);
    // Odd tests get a short name and even ones NULL, so both cases occur in the list. Prices run
    // from 6.25 for test 1 to 15.25 for test 10.
    for (int t = 1; ok && t <= kTestsPerSample; ++t)
        ok = Exec(db, "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, KISA_ADI, TUR_ID) VALUES (" + N(t) + ", 'T" + N(t) +
                          "', 'TEST " + N(t) + "', " + (t % 2 ? "'T" + N(t) + "'" : std::string("NULL")) + ", 2)", why) &&
             Exec(db, "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (" + N(kPriceList) + ", " +
                          N(t) + ", " + N(5 + t) + ".25)", why);
    // Three tubes, devices and institutions, because the rows below pick theirs with 1 + n % 3.
    for (int i = 1; ok && i <= 3; ++i)
        ok = Exec(db, "INSERT INTO LAB_TUPLERI (TUP_ID, ADI, SIRA) VALUES (" + N(i) + ", 'TÜP " + N(i) + "', " + N(i) + ")",
                  why) &&
             Exec(db, "INSERT INTO CIHAZLAR (CIHAZ_ID, CIHAZ_ADI, AKTIF_PASIF) VALUES (" + N(i) + ", 'CİHAZ " + N(i) +
                          "', 'A')", why) &&
             Exec(db, "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_KOD, KURUM_ADI) VALUES (" + N(i) +
                          ", 1, 'K" + N(i) + "', 'KURUM " + N(i) + "')", why);
    // Services 30 to 34 are the range of 30 + id % 5 used for the samples.
    for (int s = 30; ok && s < 35; ++s)
        ok = Exec(db, "INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP, TELEFON, SERVIS_GRUP_ID) VALUES (" + N(s) +
                          ", 'SERVİS " + N(s) + "', 'P', '0312 555 00 " + N(s) + "', 1)", why);
    // Doctors 1001 to 1020 are the range of 1001 + id % kDoctors used below.
    for (int p = 1; ok && p <= kDoctors; ++p)
        ok = Exec(db, "INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI) VALUES (" + N(1000 + p) + ", 'DOKTOR', 'NO " +
                          N(p) + "')", why);
    sqlite3_stmt *patient = nullptr, *sample = nullptr, *specimen = nullptr, *item = nullptr;
    // Parameters used twice tie the rows together: a sample's number is also its FORM_ID and its
    // specimen's ID, and a test's position is also its HIZMET_ID. A failed prepare stops the chain
    // and leaves the later statements null, which finalize accepts.
    ok = ok &&
         sqlite3_prepare_v2(db, "INSERT INTO HASTA (HASTA_ID, ADI, SOYADI, DOGUM_TARIHI, TC_NO) VALUES (?1, 'HASTA', "
                                "?2, ?3, ?4)", -1, &patient, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, HASTA_ID, FORM_ID, KURUM_ID, "
                                "ISTEYEN_DOKTOR_ID, ISTEYEN_SERVIS_ID, KABUL_TARIHI, TESLIM_TARIH, YAZDIRILDI) VALUES "
                                "(?1, '012', ?2, ?1, ?3, ?4, ?5, ?6, ?6, ?7)", -1, &sample, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "INSERT INTO LAB_ORNEKLERI_NUMUNE (ID, ORNEK_ID) VALUES (?1, ?1)", -1, &specimen,
                            nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, NUMUNE_ID, SIRANO, HIZMET_ID, "
                                "TUP_ID, CIHAZ_ID, HL, BULGU, MINIMUM, MAXIMUM, PANIK_MIN, PANIK_MAX, ISLEME_SAYISI, "
                                "MIKTAR, SONUC_TARIH, ONAY_USER, ONAY_TARIHI) VALUES (?1, '012', ?1, ?2, ?2, ?3, ?4, ?5, "
                                "?6, '70.5', '110', '40', '400', ?7, ?8, ?9, ?10, ?11)", -1, &item, nullptr) == SQLITE_OK;
    for (int p = 1; ok && p <= kPatients; ++p) {
        // The month is 1 + p % 9, never above 9, so the fixed leading zero always gives two
        // digits: patient 1 is born 1941-02-15. The TC_NO has eleven digits and needs the 64-bit
        // constant.
        const std::string surname = "NO " + N(p), born = N(1940 + p % 80) + "-0" + N(1 + p % 9) + "-15 00:00:00",
                          tc = std::to_string(10000000000LL + p);
        sqlite3_bind_int(patient, 1, p);
        sqlite3_bind_text(patient, 2, surname.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(patient, 3, born.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(patient, 4, tc.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(patient) == SQLITE_DONE;
        sqlite3_reset(patient);
    }
    // Runs on across the days, from 1 to 100,000, so sample numbers do not repeat.
    int id = 0;
    for (int day = 0; ok && day < kDays; ++day)
        for (int s = 0; ok && s < kSamplesPerDay; ++s) {
            ++id;
            // 50 samples an hour from 07:00, the minute taken from s % 60. Sample 130 comes at
            // 09:10 and the last, 499, at 16:19, so each one stays within its day.
            const COleDateTime received = kFirstDay + COleDateTimeSpan(day, 7 + s / 50, s % 60, 0);
            const std::string at = received.Format("%Y-%m-%d %H:%M:%S").GetString();
            const bool printed = s % 3 == 0;
            sqlite3_bind_int(sample, 1, id);
            // Goes round all 20,000 patients, giving each five samples.
            sqlite3_bind_int(sample, 2, 1 + id % kPatients);
            sqlite3_bind_int(sample, 3, 1 + id % 3);
            sqlite3_bind_int(sample, 4, 1001 + id % kDoctors);
            sqlite3_bind_int(sample, 5, 30 + id % 5);
            sqlite3_bind_text(sample, 6, at.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(sample, 7, printed ? "E" : "H", -1, SQLITE_STATIC);
            ok = sqlite3_step(sample) == SQLITE_DONE;
            sqlite3_reset(sample);
            sqlite3_bind_int(specimen, 1, id);
            ok = ok && sqlite3_step(specimen) == SQLITE_DONE;
            sqlite3_reset(specimen);
            for (int t = 1; ok && t <= kTestsPerSample; ++t) {
                // The four states come in equal shares. State 0 leaves result, dates and approver
                // NULL, 1 has a result and its date, 2 and 3 also have the approver, and 3 alone
                // has ISLEME_SAYISI 1. Sample 1, test 1 gives 2.
                const int state = (id + t) % 4;  // 0 none, 1 a result, 2 and 3 approved
                // Values lie between 50 and 149, so they fall below, within and above the limits
                // 70.5 and 110. Sample 1, test 1 gives 50 + 20 = 70, just under the lower one.
                const std::string value = N(50 + (id * 7 + t * 13) % 100);
                sqlite3_bind_int(item, 1, id);
                sqlite3_bind_int(item, 2, t);
                sqlite3_bind_int(item, 3, 1 + t % 3);
                sqlite3_bind_int(item, 4, 1 + t % 3);
                // The flag follows the row's numbers and is not computed from the value; where
                // both divisors fit, as at 35, H wins.
                sqlite3_bind_text(item, 5, (id + t) % 5 == 0 ? "H" : ((id + t) % 7 == 0 ? "L" : ""), -1, SQLITE_STATIC);
                // Resetting a statement keeps its bindings, so NULL must be bound explicitly, or a
                // test without a result would take over the value of the row before.
                if (state) sqlite3_bind_text(item, 6, value.c_str(), -1, SQLITE_TRANSIENT);
                else sqlite3_bind_null(item, 6);
                sqlite3_bind_int(item, 7, state == 3 ? 1 : 0);
                if (t == 4) sqlite3_bind_int(item, 8, 2);
                else sqlite3_bind_null(item, 8);
                // Clears the result date and the approval first, for the same reason; the two
                // conditions below then fill in what the state calls for.
                for (int c = 9; c <= 11; ++c) sqlite3_bind_null(item, c);
                if (state) sqlite3_bind_text(item, 9, at.c_str(), -1, SQLITE_TRANSIENT);
                if (state >= 2) {
                    sqlite3_bind_text(item, 10, "ADMIN", -1, SQLITE_STATIC);
                    sqlite3_bind_text(item, 11, at.c_str(), -1, SQLITE_TRANSIENT);
                }
                ok = sqlite3_step(item) == SQLITE_DONE;
                sqlite3_reset(item);
            }
        }
    // Taken before the cleanup, while the connection still holds the message of the failed step.
    if (!ok && why.empty()) why = sqlite3_errmsg(db);
    for (sqlite3_stmt* s : {patient, sample, specimen, item}) sqlite3_finalize(s);
    std::string ignored;
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    // Gathers the statistics SQLite's planner uses to choose indexes. It runs after the
    // transaction has ended, so that it counts the full tables.
    ok = ok && Exec(db, "ANALYZE", why);
    sqlite3_close(db);
    return ok;
}

// The per-test view in its window.
struct TrackingWindow : BenchViewWindow<CLabOrnekTakipItemView> {
    TrackingWindow() : BenchViewWindow(RUNTIME_CLASS(CLabOrnekTakipItemView)) {}
    // Both ends are days that belong to the period: the same date twice means one day.
    void Period(const COleDateTime& from, const COleDateTime& to) {
        static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_LOTI_BAS_TARIH))->SetTime(from);
        static_cast<CDateTimeCtrl*>(view->GetDlgItem(IDC_LOTI_BIT_TARIH))->SetTime(to);
    }
};

// "&Ara" on one day: its 5,000 tests with names, patients, limits and prices.
void BM_OneDaySearch(benchmark::State& state) {
    TestHost host;
    TrackingWindow w;
    // The view is null when its window could not be opened, and Period would use it unchecked.
    if (!w.view) {
        state.SkipWithError("the view did not open");
        return;
    }
    // Day 100 is 9 September 2025, in the middle of the data, so the search has to pick its day
    // from rows on both sides.
    const COleDateTime day = kFirstDay + COleDateTimeSpan(100, 0, 0, 0);
    w.Period(day, day);
    int rows = 0;
    for (auto _ : state) {
        TestHost::Press(*w.view, IDC_LOTI_ARA);
        // The last row of the list is not a test and is left out.
        rows = w.view->m_List.GetItemCount() - 1;
    }
    // Looks at the last pass only, after the timing has ended: 500 x 10 = 5,000 rows.
    if (rows != kSamplesPerDay * kTestsPerSample) state.SkipWithError("the day's rows were not all found");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OneDaySearch)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The grouped summary of 30 days: 150,000 tests counted per test and state.
void BM_MonthGroupedSummary(benchmark::State& state) {
    TestHost host;
    TrackingWindow w;
    if (!w.view) {
        state.SkipWithError("the view did not open");
        return;
    }
    // Days 60 to 89, 31 July to 29 August, are 30 days with both ends counted.
    w.Period(kFirstDay + COleDateTimeSpan(60, 0, 0, 0), kFirstDay + COleDateTimeSpan(89, 0, 0, 0));
    // Turns the same search button into the grouped summary; set once, before the timing.
    TestHost::Check(*w.view, IDC_LOTI_GRUPLU, true);
    int tests = 0, total = 0;
    for (auto _ : state) {
        TestHost::Press(*w.view, IDC_LOTI_ARA);
        // With the totals row at the end, this is both the number of test rows and the index of
        // the totals row read below.
        tests = w.view->m_List.GetItemCount() - 1;
        // Started anew on each pass, or the counts of several passes would add up.
        total = 0;
        // The columns are found by name, so their order in the list does not matter. Every test
        // falls under one of the three states, so their totals must add up to all tests of the
        // period.
        for (const char* c : {"ONAYLANDI", "SONUCTAMAM", "SONUCYOK"})
            total += atoi(w.view->m_List.GetItemText(tests, w.view->m_List.FindColumn(c)));
    }
    // Expects 10 rows and 30 x 500 x 10 = 150,000 tests; a smaller sum means that a day or a state
    // was missed.
    if (tests != kTestsPerSample || total != 30 * kSamplesPerDay * kTestsPerSample)
        state.SkipWithError("the month's counts are not whole");
    state.counters["tests"] = tests;
    state.counters["counted"] = total;
}
BENCHMARK(BM_MonthGroupedSummary)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-tracking");
    // Sets up the site in the temporary root and has FillSite write its rows.
    if (!bench_site::Prepare(root, FillSite)) return 1;
    // The clock and the user name are fixed before a benchmark opens the view, so a run does not
    // depend on the real date.
    mexor_clock::SetClock(kNow);
    TheMexorApp().m_Session.UserName = "ADMIN";
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    // The goals are given in seconds: 0.300 here and 1.000 for the summary.
    bench_summary::PrintTime(reporter, "a day's search among 1,000,000 tests:", "BM_OneDaySearch", 0.300);
    bench_summary::PrintTime(reporter, "a month's grouped summary:", "BM_MonthGroupedSummary", 1.000);
    // Releases the pooled connections before the root, declared first, is destroyed at the end of
    // main.
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
