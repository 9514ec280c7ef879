// The query object against raw SQLite on a 100,000-row, 6-column result, and
// Refresh (a new connection every run) against a connection kept open.
#include "BenchSummary.h"
#include "data/AdoCtrl.h"
#include "platform/system/System.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {
// Both read benchmarks compare the rows they got with this count and report an error on a
// mismatch. Setup repeats the number as a literal in its SQL, so the two change together.
const int kRows = 100000;
// BM_RawSqliteStep reads these columns by position, 0 to 5, and BM_AdoCtrlReadByName by name.
// Reordering the list breaks the first, renaming a column the second.
const char kQuery[] = "SELECT ID, ADI, SOYADI, YAS, TARIH, TUTAR FROM BENCHKISI ORDER BY ID";
const char kSmallQuery[] = "SELECT ID, ADI FROM BENCHKISI WHERE ID = 1";
CString g_conn;

// One database under a temporary root, filled once for every benchmark.
void Setup() {
    // The connection string doubles as the done flag: it is empty until the first benchmark has
    // filled the table, so later calls return here.
    if (!g_conn.IsEmpty()) return;
    // A writable array, because mkdtemp puts the directory's real name over the X's. MEXOR_ROOT is
    // set before the database is created, so that it lands under this directory.
    char tmpl[] = "/tmp/mexor-bench-XXXXXX";
    setenv("MEXOR_ROOT", mkdtemp(tmpl), 1);
    mexor_ado::CreateEmbeddedDatabase("BENCH");
    sqlite3* db = nullptr;
    sqlite3_open(mexor_ado::EmbeddedDatabasePath("BENCH"), &db);
    // Row 1000, for example, holds 'Ad1000', 'Soyad23' (1000 % 977), 10 (1000 % 90), '2015-05-21
    // 10:40:00' and 1250. The day is at most 28, so the date exists in whichever month the row
    // gets.
    sqlite3_exec(db,
                 "CREATE TABLE BENCHKISI (ID INT PRIMARY KEY, ADI VARCHAR(40), SOYADI VARCHAR(40), YAS INT, "
                 "TARIH DATETIME, TUTAR MONEY);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                 "INSERT INTO BENCHKISI SELECT i, 'Ad' || i, 'Soyad' || (i % 977), i % 90, "
                 "printf('2015-%02d-%02d 10:%02d:00', i % 12 + 1, i % 28 + 1, i % 60), (i % 5000) * 1.25 FROM n;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    g_conn = "Provider=SQLOLEDB;Server=(embedded);Database=BENCH;User Id=VELKOR_USER;Password=bench;";
    mexor_adoctrl::SessionSource s;
    s.connectionString = [] { return g_conn; };
    mexor_adoctrl::SetSessionSourceForTest(s);
    mexor_msgbox::SetScripted(true);
}

void BM_AdoCtrlReadByName(benchmark::State& state) {
    Setup();
    CAdoCtrl q;
    q.SetSQL(kQuery);
    long long sum = 0;
    for (auto _ : state) {
        if (!q.Refresh()) state.SkipWithError("Refresh failed");
        const long rows = q.RowCount();
        int id = 0, age = 0;
        CString name, surname;
        COleDateTime when;
        COleCurrency money;
        for (long r = 0; r < rows; ++r) {
            q.GetValue("ID", id);
            q.GetValue("ADI", name);
            q.GetValue("SOYADI", surname);
            q.GetValue("YAS", age);
            q.GetValue("TARIH", when);
            q.GetValue("TUTAR", money);
            // Adding up what was read keeps the reads from being dropped as unused. The currency
            // goes in as its integer of ten-thousandths, 1.25 as 12500, which is why the raw loop
            // multiplies by 10000.
            sum += id + age + name.GetLength() + surname.GetLength() + (long long)when.m_dt + money.m_cur.int64;
            q.MoveNext();
        }
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AdoCtrlReadByName)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_RawSqliteStep(benchmark::State& state) {
    Setup();
    sqlite3* db = nullptr;
    // opened as the engine opens its connections
    sqlite3_open_v2(mexor_ado::EmbeddedDatabasePath("BENCH"), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    long long sum = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // Prepared and finalized inside the loop, so compiling the SQL counts towards the time of
        // a run; only opening the connection stays outside.
        sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_int(st, 0) + sqlite3_column_bytes(st, 1) + sqlite3_column_bytes(st, 2) +
                   sqlite3_column_int(st, 3) + sqlite3_column_bytes(st, 4) +
                   (long long)(sqlite3_column_double(st, 5) * 10000);
            // The lengths added above do not use the characters, so the text pointers are handed
            // over here to make the fetch of the three text columns count.
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 4));
            ++rows;
        }
        sqlite3_finalize(st);
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawSqliteStep)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Refresh closes its connection (back to the pool) and opens it again.
void BM_RefreshReopensPooled(benchmark::State& state) {
    Setup();
    CAdoCtrl q;
    q.SetSQL(kSmallQuery);
    for (auto _ : state)
        if (!q.Refresh()) state.SkipWithError("Refresh failed");
}
BENCHMARK(BM_RefreshReopensPooled)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The same with the pool emptied before each run: what a real open costs.
void BM_RefreshReopensWithoutPool(benchmark::State& state) {
    Setup();
    CAdoCtrl q;
    q.SetSQL(kSmallQuery);
    for (auto _ : state) {
        state.PauseTiming();
        // The order matters: closing gives the connection back to the pool, so the pool is emptied
        // after that. The other way round Refresh would find a pooled connection again. The timer
        // stands still meanwhile.
        q.m_Recordset.Close();
        q.m_Database.Close();
        mexor_ado::ClearConnectionPool();
        state.ResumeTiming();
        if (!q.Refresh()) state.SkipWithError("Refresh failed");
    }
}
BENCHMARK(BM_RefreshReopensWithoutPool)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The same query on a connection that stays open.
void BM_KeptConnection(benchmark::State& state) {
    Setup();
    CADODatabase db;
    if (!db.Open(g_conn)) state.SkipWithError("open failed");
    // Declared after the database whose address it takes, so it is destroyed first.
    CADORecordset rs(&db);
    for (auto _ : state)
        if (!rs.Open(kSmallQuery, CADORecordset::openQuery)) state.SkipWithError("open failed");
}
BENCHMARK(BM_KeptConnection)->Unit(benchmark::kMicrosecond)->Repetitions(5);
}  // namespace

int main(int argc, char** argv) {
    using namespace bench_summary;
    RatioReporter reporter;
    if (!Run(argc, argv, reporter)) return 1;
    // The ratios need the results Run has gathered in the reporter, and they name the benchmarks
    // by text: a renamed function has to be renamed here too.
    PrintRatio(reporter, "query object by name / raw sqlite3:", "BM_AdoCtrlReadByName", "BM_RawSqliteStep", 3.0);
    PrintRatio(reporter, "Refresh through the pool / kept connection:", "BM_RefreshReopensPooled", "BM_KeptConnection",
               1.25);
    benchmark::Shutdown();
    return 0;
}
