// The invoice of a bundle of 2,000 patient files with 10,000 service lines on
// the embedded engine, as bundle tracking makes it: the host's binder runs
// MexorDLL's FaturaKes with the action "KAYDET", so the dialog reads the
// bundle's files, finds the customer, prices every line through
// dbo.FIYATBUL_2, lists them, and saves the header, the 10,000 lines and the
// bundle's mark in one transaction. Measured: the whole call. Between
// iterations the invoice is taken back. Goal: under 1 s.
#include "BenchSummary.h"
#include "BenchSite.h"
#include "data/DllVelkor.h"
#include "data/FaturaKesBilgi.h"
#include "data/FnkDll.h"
#include "data/SessionContext.h"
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
const int kFiles = 2000, kLinesPerFile = 5, kBundle = 1;

using bench_site::Exec;

// The site's rows, straight into its database in one transaction: one
// institution under an upper one, five services (three on the price list),
// the bundle and its files, each with five lines.
bool FillSite(std::string& why) {
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    bool ok = Exec(db, "BEGIN", why) &&
              Exec(db, "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI) VALUES (1, 'SGK')", why) &&
              Exec(db, "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI) VALUES (10, 1, 'SGK İL'), "
                       "(11, 1, 'SGK ŞUBE')", why) &&
              Exec(db, "UPDATE ANLASMALI_KURUM SET UST_KURUM_ID = 10 WHERE KURUM_ID = 11", why) &&
              Exec(db, "INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI) VALUES (14, 'POLİKLİNİK')", why) &&
              Exec(db, "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI, DOKTORA_FATURA_EDILSIN) VALUES "
                       "(1, '520030', 'MUAYENE', 10, 0), (2, '901620', 'HEMOGRAM', 20, 0), "
                       "(3, '901580', 'GLUKOZ', 3.5, 0), (4, '530010', 'ENJEKSİYON', 0.5, 0), "
                       "(5, '700100', 'HEKİM HİZMETİ', 30, 1)", why) &&
              Exec(db, "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (1, 1, 11), (1, 2, 18.25), "
                       "(1, 3, 3.15)", why) &&
              Exec(db, "INSERT INTO HASTA (HASTA_ID, ADI, SOYADI) VALUES (501, 'AYŞE', 'KAYA')", why) &&
              Exec(db, "INSERT INTO BALYA (BALYA_ID, KURUM_ID, SOZLESME_ID, FORM_SAY, FATURA_ID) "
                       "VALUES (1, 11, 0, 2000, 0)", why);
    sqlite3_stmt* file = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO HASTA_FORM (BIRIM_KOD, HASTA_ID, TARIH, KURUM_ID, SOZLESME_ID, BALYA_ID, "
                           "BALYA_TARIH) VALUES ('012', 501, '2026-03-02 09:00:00', 11, 0, 1, '2026-03-05 10:00:00')",
                       -1, &file, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO HASTA_FORM_ITEM (BIRIM_KOD, FORM_ID, TARIH, HIZMET_ID, SERVIS_ID, MIKTAR, "
                           "UYGULAYAN_DOKTOR_ID, IPTAL_FLG, ONAY_TARIH) VALUES ('012', ?1, '2026-03-02 09:30:00', ?2, "
                           "14, ?3, 71, 'H', '2026-03-02 12:00:00')",
                       -1, &line, nullptr);
    ok = ok && file && line;
    for (int f = 0; ok && f < kFiles; ++f) {
        ok = sqlite3_step(file) == SQLITE_DONE;
        sqlite3_reset(file);
        const int formId = (int)sqlite3_last_insert_rowid(db);
        for (int l = 0; ok && l < kLinesPerFile; ++l) {
            sqlite3_bind_int(line, 1, formId);
            sqlite3_bind_int(line, 2, 1 + l);
            sqlite3_bind_int(line, 3, 1 + (f + l) % 3);
            ok = sqlite3_step(line) == SQLITE_DONE;
            sqlite3_reset(line);
        }
    }
    if (!ok && why.empty()) why = sqlite3_errmsg(db);
    sqlite3_finalize(file);
    sqlite3_finalize(line);
    std::string ignored;
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    sqlite3_close(db);
    return ok;
}

// The invoice taken back, so the next iteration invoices the bundle anew.
bool Reset(std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open(mexor_ado::EmbeddedDatabasePath("FORMDB"), &db) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db, 10000);
    const bool ok = Exec(db, "BEGIN; DELETE FROM FATURA_ITEM; DELETE FROM FATURA; "
                             "UPDATE BALYA SET FATURA_ID = 0; COMMIT", why);
    sqlite3_close(db);
    return ok;
}

int Count(const char* sql) {
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open(mexor_ado::EmbeddedDatabasePath("FORMDB"), &db) != SQLITE_OK) return n;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

void BM_InvoiceOfABundleOf10000Lines(benchmark::State& state) {
    TestHost host;  // any message or dialog is answered, never waited for
    for (auto _ : state) {
        CFaturaKesBilgi request;
        request.BALYA_ID = kBundle;
        request.ISLEM = "KAYDET";
        request.MUDURLUK_ID = 1;
        request.TARIH = COleDateTime(2026, 3, 9, 10, 0, 0);
        CFnkDll::FaturaKes(&request);
        state.PauseTiming();
        std::string why;
        if (request.FATURA_ID <= 0 || Count("SELECT COUNT(*) FROM FATURA_ITEM") != kFiles * kLinesPerFile ||
            !host.BoxTexts().empty()) {
            state.SkipWithError("the invoice was not saved with every line");
            break;
        }
        if (!Reset(why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = kFiles * kLinesPerFile;
}
BENCHMARK(BM_InvoiceOfABundleOf10000Lines)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-invoicing");
    if (mexor_setup_tool::Run(root.Path(), "--database FORMDB --dsn MERKEZ --user ADMIN", "bench-secret\n") != 0) {
        std::fprintf(stderr, "mexor-setup failed\n");
        return 1;
    }
    std::string why;
    if (!FillSite(why)) {
        std::fprintf(stderr, "the site's rows could not be written: %s\n", why.c_str());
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
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    bench_summary::PrintTime(reporter, "the invoice of a bundle of 10,000 lines:", "BM_InvoiceOfABundleOf10000Lines",
                             1.0);
    CFnkDll::SetMember("MEXORAPP", nullptr);
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
