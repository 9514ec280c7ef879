// The report list on a 100,000-row, 6-column result of the embedded engine
// (integer, Turkish text, date, money, double, text) against Qt's own models
// on the same file and statement: the fill into a shown list, the heap the
// filled rows take against the raw data, a sort of the text column against
// std::sort of the same texts, and painting at the top and at the end.
#include "BenchSummary.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/ado/Ado.h"
#include "platform/base/CodePage.h"
#include "platform/base/Collation.h"
#include "platform/system/System.h"
#include <QApplication>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// Setup's recursive SQL repeats this number as a literal, and so do the "100000/0" and "100000/1"
// keys in main; change them together.
const int kRows = 100000;
const int kColumns = 6;
// Other code addresses these columns by position: 0 is the ID that restores the fill's order, 1
// the sorted text, and 1 and 5 the two columns counted by their text length.
const char kQuery[] = "SELECT ID, ADI, TARIH, TUTAR, ORAN, ACIKLAMA FROM BENCHLISTE ORDER BY ID";
// Also the mark that Setup has run: it stays empty until the database is filled and closed.
CString g_conn;
double g_rawBytes = 0;  // the result as sqlite3 gives it: text bytes, 8 per other value

// Turkish names and surnames: the text column sorts on real letters.
const char* const kNames[] = {"Şükrü", "Çağlar", "İsmail", "Ömer", "Gülşen", "Işıl", "Ayşe", "Ümit", "Cengiz",
                              "Zeynep", "ılgın", "Özge", "Can", "Çiğdem", "İrem", "Oğuz", "Sıla"};
const char* const kSurnames[] = {"Öztürk", "Yılmaz", "Çelik", "Şahin", "Doğan", "Kılıç", "Aslan", "Çetin",
                                 "Kara", "Koç", "Kurt", "Özdemir", "Şimşek", "Aydın", "Güneş", "İnce", "Uçar"};

// Builds an SQL expression that picks a word by number, such as CASE (i * 7919) % 17 WHEN 0 THEN
// ... END. The key must stay within 0 to n - 1, because a CASE without a match gives NULL and
// joining NULL with || makes the whole name NULL. The words are turned from code page 1254 into
// UTF-8 for sqlite3.
std::string CaseOf(const char* const* words, int n, const char* key) {
    std::string s = "CASE " + std::string(key);
    for (int i = 0; i < n; ++i) s += " WHEN " + std::to_string(i) + " THEN '" + cp1254::ToUtf8(words[i]) + "'";
    return s + " END";
}

// A failed statement ends the program, since no measurement makes sense on a half-made table.
void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%s\n", error ? error : "?", sql.c_str());
        std::exit(1);
    }
}

// One database under a temporary root, made once for every benchmark.
void Setup() {
    if (!g_conn.IsEmpty()) return;
    char tmpl[] = "/tmp/mexor-bench-flist-XXXXXX";
    // Set before the database is created and its path asked for, so that both fall under the
    // temporary directory.
    setenv("MEXOR_ROOT", mkdtemp(tmpl), 1);
    mexor_ado::CreateEmbeddedDatabase("BENCH");
    sqlite3* db = nullptr;
    sqlite3_open(mexor_ado::EmbeddedDatabasePath("BENCH"), &db);
    // Both lists have 17 words. Row 1 takes name 7919 % 17 = 14 (İrem) and surname (104729 / 13) %
    // 17 = 8056 % 17 = 15 (İnce). The integer division by 13 matters: without it the surname would
    // depend on i % 17 alone, as the name does, and every name would come with a single surname.
    // Days stop at 28, so each date exists in every month.
    const int names = (int)(sizeof kNames / sizeof *kNames), surnames = (int)(sizeof kSurnames / sizeof *kSurnames);
    Exec(db,
         std::string("CREATE TABLE BENCHLISTE (ID INT PRIMARY KEY, ADI VARCHAR(60), TARIH DATETIME, TUTAR MONEY, ORAN FLOAT, "
         "ACIKLAMA VARCHAR(60));"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
         "INSERT INTO BENCHLISTE SELECT i, ") +
             CaseOf(kNames, names, ("(i * 7919) % " + std::to_string(names)).c_str()) + " || ' ' || " +
             CaseOf(kSurnames, surnames, ("(i * 104729 / 13) % " + std::to_string(surnames)).c_str()) +
             ", printf('2015-%02d-%02d 10:%02d:00', i % 12 + 1, i % 28 + 1, i % 60), (i % 5000) * 1.25, "
             "i * 0.37, 'Kayıt ' || ((i * 7919) % 100003) FROM n;");
    // The raw data as sqlite3 returns it.
    sqlite3_stmt* st = nullptr;
    // Reads the very statement the benchmarks run. Four of the six columns count 8 bytes each, so
    // a row is 32 bytes plus its two texts; the date counts as 8 although SQLite keeps it as text.
    sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < kColumns; ++c)
            g_rawBytes += (c == 1 || c == 5) ? sqlite3_column_bytes(st, c) : 8;
    sqlite3_finalize(st);
    sqlite3_close(db);
    g_conn = "Provider=SQLOLEDB;Server=(embedded);Database=BENCH;User Id=VELKOR_USER;Password=bench;";
    // From here on a CAdoCtrl gets its connection string through this source; the lambda reads
    // g_conn at each call, so g_conn has to be set first.
    mexor_adoctrl::SessionSource s;
    s.connectionString = [] { return g_conn; };
    mexor_adoctrl::SetSessionSourceForTest(s);
    mexor_msgbox::SetScripted(true);
}

// Large blocks are mapped outside the heap proper and are counted in hblkhd alone, so both fields
// are needed to see a big array grow.
size_t HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void Pump() {
    // Several passes, because handling one event can post another, such as a repaint after a
    // layout change.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The list's dialog: it forwards the rows' drawing to the list, as the
// screens do, and counts the rows drawn.
class CListHost : public CWnd {
public:
    CFListCtrl list;
    // BM_FListPaint sets this to zero before each redraw and reads it afterwards; nothing else
    // resets it.
    int drawn = 0;

protected:
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
        ++drawn;
        list.OnDrawItem(id, dis);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CListHost, CWnd)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

// A shown list in its dialog, 1000 x 600 pixels, filled by the list's own columns.
CListHost& Host() {
    // Built on first use and never deleted. All benchmarks share this one window, so the list
    // still holds the rows of whichever ran before; each benchmark has to fill it or check its
    // count first.
    static CListHost* host = nullptr;
    if (host) return *host;
    Setup();
    host = new CListHost;
    host->CreateEx(0, "#32770", "Liste", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(0, 0, 1000, 640), nullptr, 0);
    // LVS_OWNERDRAWFIXED makes the list ask its parent to draw each row; without it
    // CListHost::OnDrawItem would not be called and the drawn count would stay zero.
    host->list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                      CRect(0, 0, 1000, 600), host, 100);
    // the rows' height follows the font, as in a dialog
    host->list.SetFont(reinterpret_cast<CFont*>(::GetStockObject(DEFAULT_GUI_FONT)));
    Pump();
    return *host;
}

QSqlDatabase& QtDb() {
    static QSqlDatabase db;
    if (db.isOpen()) return db;
    Setup();
    Host();  // the application object
    // A named connection is not Qt's default one, so each QSqlQuery here must be handed this
    // database explicitly.
    db = QSqlDatabase::addDatabase("QSQLITE", "bench");
    db.setDatabaseName(QString::fromLocal8Bit(mexor_ado::EmbeddedDatabasePath("BENCH").GetString()));
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    if (!db.open()) {
        std::fprintf(stderr, "Qt cannot open the database\n");
        std::exit(1);
    }
    return db;
}

QTableView& QtView() {
    static QTableView* view = nullptr;
    if (view) return *view;
    QtDb();
    view = new QTableView;
    view->resize(1000, 600);
    // A fixed height spares the view from measuring rows by their contents, which would add to the
    // fill times of the Qt models. The view has the same 1000 x 600 size as the list.
    view->verticalHeader()->setDefaultSectionSize(18);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->show();
    return *view;
}

bool FillList(CFListCtrl& list, CAdoCtrl& q, const char* sql) {
    // An empty result counts as a failure too, since every statement passed here is expected to
    // return rows.
    return list.Refresh(sql, &q, TRUE) && list.GetItemCount() > 0;
}

// ---- fill ----------------------------------------------------------------------

void BM_FListRefresh(benchmark::State& state) {
    // Only the first pass of the first run can meet an empty list; later passes replace the rows
    // already there, and that replacement is part of the time.
    CListHost& host = Host();
    CAdoCtrl q;
    for (auto _ : state) {
        if (!FillList(host.list, q, kQuery)) state.SkipWithError("Refresh failed");
        Pump();  // the shown list paints its first rows
    }
    if (host.list.GetItemCount() != kRows || host.list.GetColumnCount() != kColumns)
        state.SkipWithError("wrong row or column count");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FListRefresh)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_QtQueryModelFetchAll(benchmark::State& state) {
    QTableView& view = QtView();
    QSqlQueryModel model;
    view.setModel(&model);
    for (auto _ : state) {
        // setQuery alone loads just a first batch, because the SQLite driver does not report a
        // result's size. The fetchMore loop brings in the rest, so that all 100,000 rows are
        // compared with the list's fill.
        model.setQuery(QSqlQuery(kQuery, QtDb()));
        while (model.canFetchMore()) model.fetchMore();
        Pump();
    }
    if (model.rowCount() != kRows || model.columnCount() != kColumns) state.SkipWithError("wrong row or column count");
    // The shared view outlives this local model, so it is detached before the model goes out of
    // scope.
    view.setModel(nullptr);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QtQueryModelFetchAll)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Every cell an item with its value, as a list that owns its rows.
void FillStandardModel(QStandardItemModel& model) {
    // clear also drops the columns, so their count is set again before rows are added.
    model.clear();
    model.setColumnCount(kColumns);
    QSqlQuery query(QtDb());
    // Lets the query forget rows already passed instead of caching them, so the model's items are
    // the only copy that stays.
    query.setForwardOnly(true);
    query.exec(kQuery);
    while (query.next()) {
        QList<QStandardItem*> row;
        row.reserve(kColumns);
        for (int c = 0; c < kColumns; ++c) {
            // appendRow hands the items over to the model, which deletes them; they must not be
            // freed here.
            auto* item = new QStandardItem;
            item->setData(query.value(c), Qt::DisplayRole);
            row.append(item);
        }
        model.appendRow(row);
    }
}

void BM_QtStandardModelFromQuery(benchmark::State& state) {
    QTableView& view = QtView();
    QStandardItemModel model;
    view.setModel(&model);
    for (auto _ : state) {
        FillStandardModel(model);
        Pump();
    }
    if (model.rowCount() != kRows || model.columnCount() != kColumns) state.SkipWithError("wrong row or column count");
    view.setModel(nullptr);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QtStandardModelFromQuery)->Unit(benchmark::kMillisecond)->Repetitions(3);

// ---- the query read alone, as each fill reads it -------------------------------

void BM_QueryReadAdoVariants(benchmark::State& state) {
    Setup();
    CAdoCtrl q;
    q.SetSQL(kQuery);
    COleVariant v;
    // Summing the type codes uses every value read, so the compiler cannot drop the reads; the sum
    // itself means nothing.
    long long sum = 0;
    for (auto _ : state) {
        if (!q.Refresh()) state.SkipWithError("Refresh failed");
        const long rows = q.RowCount();
        for (long r = 0; r < rows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                q.GetValue(c, &v);
                sum += v.vt;
            }
            q.MoveNext();
        }
        // Closed within the timed pass, so every Refresh starts with a closed recordset and
        // database and pays for opening them again.
        q.m_Recordset.Close();
        q.m_Database.Close();
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QueryReadAdoVariants)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_QueryReadQtValues(benchmark::State& state) {
    QSqlDatabase& db = QtDb();
    long long sum = 0;
    for (auto _ : state) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(kQuery);
        int rows = 0;
        while (query.next()) {
            // value(c) builds the QVariant, which is the cost being measured; adding its type to
            // the sum keeps it from being optimised away.
            for (int c = 0; c < kColumns; ++c) sum += query.value(c).typeId();
            ++rows;
        }
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QueryReadQtValues)->Unit(benchmark::kMillisecond)->Repetitions(3);

// ---- sort -----------------------------------------------------------------------

// The names in the order of the fill, as the list holds them.
std::vector<CString>& Names() {
    // Filled once and then shared. If the fill fails the vector stays empty, so the next call
    // tries again. A first call also refills the shared list, leaving it in ID order.
    static std::vector<CString> names;
    if (!names.empty()) return names;
    CListHost& host = Host();
    CAdoCtrl q;
    if (!FillList(host.list, q, kQuery)) return names;
    for (int r = 0; r < host.list.GetItemCount(); ++r) names.push_back(host.list.GetItemText(r, 1));
    return names;
}

// The text column sorted from the fill's order (the ID sort that restores it
// is not timed).
void BM_FListSortText(benchmark::State& state) {
    CListHost& host = Host();
    CAdoCtrl q;
    if (Names().size() != (size_t)kRows) state.SkipWithError("Refresh failed");
    // Names fills the list only on its first call, so by now another benchmark may have left a
    // shorter result in it, such as the 1,000 rows of a paint run.
    if (host.list.GetItemCount() != kRows && !FillList(host.list, q, kQuery)) state.SkipWithError("Refresh failed");
    for (auto _ : state) {
        state.PauseTiming();
        host.list.SortColumn(0, 1, FALSE);
        // The repaint after the ID sort is drained here, before the clock resumes, so it is not
        // charged to the text sort.
        Pump();
        state.ResumeTiming();
        host.list.SortColumn(1, 1, FALSE);
        // The repaint after the text sort is timed, whereas the std::stable_sort counterpart has
        // nothing to paint.
        Pump();
    }
    if (host.list.GetItemCount() != kRows) state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FListSortText)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_StdSortCollatedTexts(benchmark::State& state) {
    const std::vector<CString>& names = Names();
    std::vector<CString> sorted;
    for (auto _ : state) {
        state.PauseTiming();
        // Copied afresh each pass, with the clock stopped; otherwise the second pass would sort a
        // vector already in order.
        sorted = names;
        state.ResumeTiming();
        // Names repeat many times among the 100,000 rows, and a stable sort keeps equal ones in
        // the fill's order. The comparison goes by Turkish collation without regard to case, not
        // by byte values.
        std::stable_sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) {
            return cp1254::Collate(a, (size_t)a.GetLength(), b, (size_t)b.GetLength(), cp1254::kCollateIgnoreCase) < 0;
        });
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_StdSortCollatedTexts)->Unit(benchmark::kMillisecond)->Repetitions(3);

// ---- paint ----------------------------------------------------------------------

// The shown rows drawn anew, at the top or the end of a list of `rows`.
std::map<std::string, int> g_rowsDrawn;

void BM_FListPaint(benchmark::State& state) {
    const int rows = (int)state.range(0);
    const bool atEnd = state.range(1) != 0;
    CListHost& host = Host();
    CAdoCtrl q;
    CString sql;
    // The IDs run from 1 without gaps, so ID <= rows gives exactly that many rows.
    sql.Format("SELECT ID, ADI, TARIH, TUTAR, ORAN, ACIKLAMA FROM BENCHLISTE WHERE ID <= %d ORDER BY ID", rows);
    if (!FillList(host.list, q, sql) || host.list.GetItemCount() != rows) state.SkipWithError("Refresh failed");
    // Scrolling and its repaint are finished before the loop, so only redraws in place are timed.
    host.list.EnsureVisible(atEnd ? rows - 1 : 0, FALSE);
    Pump();
    int drawn = 0;
    for (auto _ : state) {
        host.drawn = 0;
        // RDW_UPDATENOW paints before the call returns. With invalidation alone the drawing would
        // wait for a later event, outside the timing, and the count would be read too early.
        host.list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        drawn = host.drawn;
    }
    if (drawn == 0) state.SkipWithError("no row drawn");
    state.counters["rows_drawn"] = drawn;
    g_rowsDrawn[std::to_string(rows) + (atEnd ? " end" : " top")] = drawn;
}
// The second argument is 0 for the top and 1 for the end. Both arguments become part of the
// benchmark's name, as in BM_FListPaint/1000/0, which main searches for.
BENCHMARK(BM_FListPaint)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({kRows, 0})
    ->Args({kRows, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);

// ---- memory --------------------------------------------------------------------

struct Memory {
    // Heap growth in bytes for each way of holding the full result; main divides these by
    // g_rawBytes.
    double list = 0, qtQueryModel = 0, qtStandardModel = 0;
    double view = 0;  // the platform's report view alone
} g_memory;

// Where the list's heap goes: a plain report view of as many rows whose
// cells ask their owner for the texts holds what the platform keeps; the
// rest is the list's cell store (values, their shown forms, the texts).
double PlainViewHeap(CFListCtrl& filled) {
    // The caller's list is emptied here, so its own growth must have been measured before this
    // call.
    filled.DeleteAllItems();
    Pump();
    CWnd parent;
    parent.CreateEx(0, "#32770", "Düz", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(0, 0, 1000, 640), nullptr, 0);
    CListCtrl plain;
    plain.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 1000, 600), &parent, 101);
    for (int c = 0; c < kColumns; ++c) plain.InsertColumn(c, "Kolon", LVCFMT_LEFT, 100);
    Pump();
    malloc_trim(0);
    // Taken after the window and its columns exist, so that the difference covers the rows and
    // cells alone.
    const size_t before = HeapInUse();
    plain.SetItemCount(kRows);
    for (int r = 0; r < kRows; ++r) {
        // LPSTR_TEXTCALLBACK stores no text in the cell, which leaves only the view's own
        // bookkeeping per row and cell in the count.
        plain.InsertItem(r, LPSTR_TEXTCALLBACK);
        for (int c = 1; c < kColumns; ++c) plain.SetItemText(r, c, LPSTR_TEXTCALLBACK);
    }
    Pump();
    const double grown = (double)(HeapInUse() - before);
    plain.DestroyWindow();
    parent.DestroyWindow();
    Pump();
    return grown;
}

// Measured before any benchmark runs: the list's record pool and text
// chunks keep what a cleared list gave back, so a later fill would grow the
// heap less than the first one does.
void MeasureFillMemory() {
    CListHost& host = Host();
    // Made before the first reading, so that the view, its connection and the application object
    // are not counted as growth of any fill.
    QTableView& view = QtView();
    CAdoCtrl q;
    Pump();
    malloc_trim(0);
    size_t before = HeapInUse();
    if (!FillList(host.list, q, kQuery)) {
        std::fprintf(stderr, "Refresh failed\n");
        std::exit(1);
    }
    Pump();
    g_memory.list = (double)(HeapInUse() - before);
    g_memory.view = PlainViewHeap(host.list);
    {
        // Each model lives in its own block and is freed at its end, before the next reading is
        // taken; its growth is read while it still holds its rows.
        auto model = std::make_unique<QSqlQueryModel>();
        malloc_trim(0);
        before = HeapInUse();
        view.setModel(model.get());
        model->setQuery(QSqlQuery(kQuery, QtDb()));
        while (model->canFetchMore()) model->fetchMore();
        Pump();
        g_memory.qtQueryModel = (double)(HeapInUse() - before);
        view.setModel(nullptr);
    }
    {
        auto model = std::make_unique<QStandardItemModel>();
        malloc_trim(0);
        before = HeapInUse();
        view.setModel(model.get());
        FillStandardModel(*model);
        Pump();
        g_memory.qtStandardModel = (double)(HeapInUse() - before);
        view.setModel(nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace bench_summary;
    MeasureFillMemory();
    RatioReporter reporter;
    if (!Run(argc, argv, reporter)) return 1;
    // Time limits are given in seconds, while PrintRatio's last argument is a plain factor: 1.5
    // allows one and a half times the second benchmark's time.
    PrintTime(reporter, "fill: Refresh of 100,000 rows into a shown list", "BM_FListRefresh", 1.0);
    PrintRatio(reporter, "fill: Refresh / QSqlQueryModel fetched to its end", "BM_FListRefresh",
               "BM_QtQueryModelFetchAll", 1.5);
    PrintRatio(reporter, "fill: Refresh / QStandardItemModel from QSqlQuery", "BM_FListRefresh",
               "BM_QtStandardModelFromQuery", 1.5);
    PrintTime(reporter, "query read apart: CAdoCtrl, every value", "BM_QueryReadAdoVariants", 1.0);
    PrintTime(reporter, "query read apart: QSqlQuery, every value", "BM_QueryReadQtValues", 1.0);
    PrintRatio(reporter, "sort: SortColumn of the text / std::sort, collated", "BM_FListSortText",
               "BM_StdSortCollatedTexts", 2.0);
    // Pairs the argument part of a benchmark's name with the key of its entry in g_rowsDrawn.
    for (const auto& [args, where] : std::map<std::string, std::string>{
             {"1000/0", "1000 top"}, {"1000/1", "1000 end"}, {"100000/0", "100000 top"}, {"100000/1", "100000 end"}}) {
        const RatioReporter::Times* t = reporter.Find(("BM_FListPaint/" + args).c_str());
        // A paint run for which Find has no times, for instance one left out by a filter, simply
        // gets no line.
        if (t)
            std::printf("%-48s %7.3f ms real, %3d rows drawn\n", ("paint: the shown rows of " + where).c_str(),
                        t->real * 1e3, g_rowsDrawn[where]);
    }
    // The growth is split in two. With 6 MB of raw data, a list growth of 15 MB prints as 2.50x;
    // if the plain view took 6 MB of that, the second line shows 1.00x for the view and 1.50x for
    // the cell store.
    if (g_memory.list > 0) {
        std::printf("%-48s %5.2fx the raw %.1f MB (goal under 3x); Qt query model %.2fx, item model %.2fx\n",
                    "memory: heap growth of the fill", g_memory.list / g_rawBytes, g_rawBytes / 1e6,
                    g_memory.qtQueryModel / g_rawBytes, g_memory.qtStandardModel / g_rawBytes);
        std::printf("%-48s %5.2fx in the report view's rows, %5.2fx in the list's cell store\n", "",
                    g_memory.view / g_rawBytes, (g_memory.list - g_memory.view) / g_rawBytes);
    }
    benchmark::Shutdown();
    return 0;
}
