// The laboratory register's detailed listing of 2,000 approved samples with
// 10 results each (5 tests of one tube, a blood count's 5 sub-parameters in
// another), recorded page by page for the preview: the view's query, the
// layout and the recorded pages. Goal: under 5 s. Needs the tests' spooler
// for the printer the pages are laid out on:
//   scripts/test-cupsd start $PWD/build/test-spooler $PWD/build/test-spooler.sock
#include "BenchSummary.h"
#include "BenchSite.h"
#include "controls/PrinterDC.h"
#include "data/AdoCtrl.h"
#include "data/DllVelkor.h"
#include "db/Schema.h"
#include "lab/definitions/LabProtokolDefteri.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include "platform/system/MessageBox.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/TestPrinters.h"
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
const int kSamples = 2000, kTests = 5, kSubParameters = 5;
mexor_test::TestQueue* g_queue = nullptr;
int g_pagesRecorded = 0;

using bench_site::Exec;

// The schema and the period's rows in one new embedded database.
bool MakeSite(std::string& why) {
    if (!mexor_ado::CreateEmbeddedDatabase("BENCH")) {
        why = "cannot create the database";
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(mexor_ado::EmbeddedDatabasePath("BENCH"), &db) != SQLITE_OK) {
        why = "cannot open the database";
        return false;
    }
    bool ok = mexor_db::ApplySchema(db, why);
    mexor_sql::RegisterSqliteExtensions(db);
    ok = ok && Exec(db, "BEGIN", why) &&
         Exec(db, "INSERT INTO PARAMETRELER (HASTANE_ADI, LAB_PROTOKOL_DEFTER_ENSON_SIRANO) VALUES ('B', 1)", why) &&
         Exec(db, "INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (30, 'DAHİLİYE', 'P')", why) &&
         Exec(db, "INSERT INTO ANLASMALI_KURUM (ANA_KURUM_ID, KURUM_ADI) VALUES (1, 'SGK ÇALIŞAN')", why) &&
         Exec(db, "INSERT INTO LAB_TUPLERI (ADI, SIRA) VALUES ('SARI KAPAK', 1), ('MOR KAPAK', 2)", why);
    // tests 1..5 in the yellow tube, the blood count (6) with its sub-parameters 1..5
    for (int t = 1; ok && t <= kTests + 1; ++t) {
        char sql[200];
        std::snprintf(sql, sizeof sql, "INSERT INTO HIZMETLER (KOD_TEXT, ADI) VALUES ('T%d', 'TETKİK %d')", t, t);
        ok = Exec(db, sql, why);
        std::snprintf(sql, sizeof sql, "INSERT INTO LAB_TUP_HIZMET (TUP_ID, HIZMET_ID, SIRANO) VALUES (%d, %d, %d)",
                      t <= kTests ? 1 : 2, t, t);
        ok = ok && Exec(db, sql, why);
    }
    for (int s = 1; ok && s <= kSubParameters; ++s) {
        char sql[200];
        std::snprintf(sql, sizeof sql, "INSERT INTO LAB_HASHIZ_ALTGRUP (HIZMET_KOD_ID, ADI, SIRA) VALUES (%d, "
                      "'ALT %d', %d)", kTests + 1, s, s);
        ok = Exec(db, sql, why);
    }
    for (int i = 1; ok && i <= kSamples; ++i) {
        const int minute = i % 600;
        char sql[600];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, CINSIYET, DOGUM_TARIHI) VALUES "
                      "(%d, '012', 'AYŞE', 'ÇELİK', 'K', '1980-05-17 00:00:00');"
                      "INSERT INTO HASTA_FORM (BIRIM_KOD, HASTA_ID, TARIH, KURUM_ID) VALUES ('012', %d, "
                      "'2026-03-09 08:00:00', 1);"
                      "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, HASTA_ID, FORM_ID, TUP_ID, ISTEYEN_SERVIS_ID, "
                      "KABUL_TARIHI, ONAY_TARIH) VALUES (%d, '012', %d, last_insert_rowid(), 1, 30, "
                      "'2026-03-09 %02d:%02d:00', '2026-03-09 20:00:00');",
                      i, i, i, i, 8 + minute / 60, minute % 60);
        ok = Exec(db, sql, why);
        for (int t = 1; ok && t <= kTests + 1; ++t) {
            std::snprintf(sql, sizeof sql,
                          "INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, TUP_ID, BULGU, BIRIM) "
                          "VALUES (%d, '012', %d, %d, '%d.%d', 'mg/dL')",
                          i, t, t <= kTests ? 1 : 2, 50 + t, i % 10);
            ok = Exec(db, sql, why);
        }
        for (int s = 1; ok && s <= kSubParameters; ++s) {
            std::snprintf(sql, sizeof sql,
                          "INSERT INTO LAB_ORNEKLERI_ALTGRUP (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ALT_GRUP_ID, BULGU, "
                          "BIRIM) VALUES (%d, '012', %d, %d, '%d', '10^3/uL')",
                          i, kTests + 1, s, s * 3);
            ok = Exec(db, sql, why);
        }
    }
    std::string ignored;
    if (ok) ok = Exec(db, "COMMIT", why);
    else Exec(db, "ROLLBACK", ignored);
    sqlite3_close(db);
    return ok;
}

void BM_DetailedRegisterRecordedForThePreview(benchmark::State& state) {
    CLabProtokolDefteri screen;
    const COleDateTime day(2026, 3, 9, 0, 0, 0);
    for (auto _ : state) {
        g_pagesRecorded = 0;
        if (!screen.PrintRegister(day, day, 1, TRUE) || g_pagesRecorded == 0) {
            state.SkipWithError("nothing was recorded");
            break;
        }
    }
    state.counters["pages"] = g_pagesRecorded;
}
BENCHMARK(BM_DetailedRegisterRecordedForThePreview)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}  // namespace

// This program answers for VelkorDll: the print dialog chooses the bench's
// queue and the preview, which counts the recorded pages.
MEXOR_EXPORT BOOL FormCagir(const char* name, void* arg) {
    if (strcmp(name, "PrintDialog") != 0 || !g_queue) return FALSE;
    auto* p = static_cast<CPrinterDC*>(arg);
    p->m_strDevice = g_queue->Name();
    p->m_strPort = "mexor-file:";
    p->m_strDriver = "Local Raw Printer";
    p->m_pDevMode = NewPrinterSettings(p->m_strDevice);
    p->m_nCopies = 1;
    p->m_bPreview = 1;
    return TRUE;
}

MEXOR_EXPORT void Onizleme(CPrinterDC* preview) {
    g_pagesRecorded = (int)preview->m_Pages.GetSize();
    delete preview;
}

int main(int argc, char** argv) {
    const std::string problem = mexor_test::SpoolerProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    char root[] = "/tmp/mexor-bench-register-XXXXXX";
    setenv("MEXOR_ROOT", mkdtemp(root), 1);
    std::string why;
    if (!MakeSite(why)) {
        std::fprintf(stderr, "the site could not be made: %s\n", why.c_str());
        return 1;
    }
    mexor_adoctrl::SessionSource source;
    source.connectionString = [] {
        return CString("Provider=SQLOLEDB;Server=(embedded);Database=BENCH;User Id=VELKOR_USER;Password=bench;");
    };
    mexor_adoctrl::SetSessionSourceForTest(source);
    mexor_msgbox::SetScripted(true);
    g_hVelkorDll = (HMODULE)dlopen(nullptr, RTLD_NOW);
    mexor_test::TestQueue queue;
    if (!queue.Error().empty()) {
        std::fprintf(stderr, "%s\n", queue.Error().c_str());
        return 1;
    }
    g_queue = &queue;
    // the window layer's application, which the printer's pages draw through
    CWnd window;
    window.CreateEx(0, "#32770", "Defter", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);

    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    std::printf("%d samples of %d results on %d recorded pages\n", kSamples, kTests + kSubParameters, g_pagesRecorded);
    bench_summary::PrintTime(reporter, "the detailed register of 2,000 samples:", "BM_DetailedRegisterRecordedForThePreview",
                             5.0);
    benchmark::Shutdown();
    window.DestroyWindow();
    mexor_ado::ClearConnectionPool();
    return 0;
}
