// The patient search by name over 100,000 patients on the embedded engine,
// as a clerk runs it: the host's CHasta::Search opens MexorDLL's search form
// through the binder, a first and a last name are typed and OK pressed; the
// Turkish LIKE patterns run over HASTA and the first 50 rows fill the list.
// Measured: from OK to the list filled. Goal: under 100 ms.
#include "BenchSummary.h"
#include "BenchSite.h"
#include "data/DllVelkor.h"
#include "data/FnkDll.h"
#include "data/Hasta.h"
#include "data/SessionContext.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include "platform/afx/TestHost.h"
#include "platform/base/CodePage.h"
#include "platform/system/TempRoot.h"
#include "registration/resource.h"
#include "tools/setup/RunSetup.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <string>

using mexor_test::TestHost;

namespace {
const int kPatients = 100000;
const char* const kFirstNames[] = {
    "MEHMET", "AHMET", "MUSTAFA", "ALİ", "HÜSEYİN", "HASAN", "İBRAHİM", "İSMAİL", "OSMAN", "YUSUF",
    "MURAT", "ÖMER", "RAMAZAN", "HALİL", "SÜLEYMAN", "ABDULLAH", "MAHMUT", "SALİH", "KEMAL", "RECEP",
    "FATMA", "AYŞE", "EMİNE", "HATİCE", "ZEYNEP", "ELİF", "MERYEM", "ŞERİFE", "ZEHRA", "SULTAN",
    "HANİFE", "MERVE", "HAVVA", "ZELİHA", "ESRA", "FADİME", "ÖZLEM", "HACER", "YASEMİN", "HÜLYA",
};
const char* const kLastNames[] = {
    "YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "YILDIRIM", "ÖZTÜRK", "AYDIN", "ÖZDEMİR",
    "ARSLAN", "DOĞAN", "KILIÇ", "ASLAN", "ÇETİN", "KARA", "KOÇ", "KURT", "ÖZKAN", "ŞİMŞEK",
    "POLAT", "ÖZCAN", "KORKMAZ", "ÇAKIR", "ERDOĞAN", "YAVUZ", "CAN", "ACAR", "ŞEN", "AKTAŞ",
    "GÜLER", "YALÇIN", "GÜNEŞ", "BOZKURT", "BULUT", "KESKİN", "ÜNAL", "TURAN", "GÜL", "ÖZER",
    "IŞIK", "TUNÇ", "AVCI", "SARI", "TAŞ", "AKSOY", "KAPLAN", "TEKİN", "ÇİFTÇİ", "ERDEM",
};

// The site's patients, written straight into its database in one transaction.
bool FillPatients(std::string& why) {
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, BABA_ADI, DOGUM_TARIHI, CINSIYET, "
                       "TC_NO, ADRES, YAKINLIK_KODU, KAYIT_YERI) VALUES (?1, '012', ?2, ?3, ?4, ?5, 'E', ?6, "
                       "'Merkez Mah.', 'K', 'H')",
                       -1, &st, nullptr);
    const int firsts = sizeof kFirstNames / sizeof *kFirstNames, lasts = sizeof kLastNames / sizeof *kLastNames;
    bool ok = st != nullptr;
    for (int i = 0; ok && i < kPatients; ++i) {
        const std::string first = cp1254::ToUtf8(kFirstNames[i % firsts]);
        const std::string last = cp1254::ToUtf8(kLastNames[(i / firsts) % lasts]);
        const std::string father = cp1254::ToUtf8(kFirstNames[(i / 7) % 20]);
        char date[32], tc[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d 00:00:00", 1930 + i % 90, 1 + i % 12, 1 + i % 28);
        std::snprintf(tc, sizeof tc, "%011lld", 10000000000LL + i);
        sqlite3_bind_int(st, 1, (i + 1) * 1000 + 12);
        sqlite3_bind_text(st, 2, first.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, last.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, father.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, tc, -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    if (!ok) why = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
}

// One search per iteration on one open form: the text typed, OK, the list read.
void Search(benchmark::State& state, const char* text, int expectedRows) {
    TestHost host;
    host.OnModal(IDD_HASTA_ARAMA, [&](CDialog& d) {
        CListCtrl& list = *static_cast<CListCtrl*>(d.GetDlgItem(IDC_ARAMA_LIST));
        for (auto _ : state) {
            TestHost::SetText(d, IDC_ARAMA_TEXT, text);
            TestHost::Press(d, IDOK);
            if (list.GetItemCount() != expectedRows || !d.IsModalRunning()) {
                state.SkipWithError("the search did not list the expected patients");
                break;
            }
        }
        if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
    });
    CHasta hasta;
    hasta.Search();
}

// First and last name, as a clerk types them: 50 patients of the name.
void BM_SearchByFirstAndLastName(benchmark::State& state) { Search(state, "mehmet yılmaz", 50); }
BENCHMARK(BM_SearchByFirstAndLastName)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// A first name only: the first 50 of 2,500 in name order.
void BM_SearchByFirstName(benchmark::State& state) { Search(state, "ZEYNEP", 50); }
BENCHMARK(BM_SearchByFirstName)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// A name nobody has: the whole table read for nothing.
void BM_SearchNameNobodyHas(benchmark::State& state) { Search(state, "ZÜBEYDE KARAKOÇ", 0); }
BENCHMARK(BM_SearchNameNobodyHas)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-search");
    if (mexor_setup_tool::Run(root.Path(), "--database FORMDB --dsn MERKEZ --user ADMIN", "bench-secret\n") != 0) {
        std::fprintf(stderr, "mexor-setup failed\n");
        return 1;
    }
    std::string why;
    if (!FillPatients(why)) {
        std::fprintf(stderr, "the patients could not be written: %s\n", why.c_str());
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
    bench_summary::PrintTime(reporter, "name search over 100,000 patients:", "BM_SearchByFirstAndLastName", 0.100);
    CFnkDll::SetMember("MEXORAPP", nullptr);
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
