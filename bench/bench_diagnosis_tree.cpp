// The diagnosis picker's whole code tree built from 14,000 TESHISLER rows on
// the embedded engine, as its window builds it on first use: 22 chapters, 264
// blocks, 2,112 categories and their codes, read step by step into the
// application's scratch table and placed in the tree. Goal: under 1 s.
#include "BenchSummary.h"
#include "BenchSite.h"
#include "admission/DoktorTaniKodlari.h"
#include "data/DllVelkor.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include "platform/base/CodePage.h"
#include "platform/system/TempRoot.h"
#include "shell/MEXORApp.h"
#include "tools/setup/RunSetup.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
const int kRows = 14000, kChapters = 22, kBlocksPerChapter = 12, kCategoriesPerBlock = 8;

using bench_site::Exec;

// The code rows, written straight into the site's database in one
// transaction: chapters A00-A99 to V00-V99, each in blocks of eight
// categories, each category with codes .0, .1, ... until the rows are 14,000.
bool FillCodes(std::string& why) {
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    sqlite3_stmt* code = nullptr;
    bool ok = Exec(db, "BEGIN", why) &&
              sqlite3_prepare_v2(db, "INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES (?1, ?2, ?3)", -1, &code,
                                 nullptr) == SQLITE_OK;
    int written = 0;
    auto add = [&](const std::string& kod, const std::string& adi, int tip) {
        sqlite3_bind_text(code, 1, kod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(code, 2, cp1254::ToUtf8(adi).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(code, 3, tip);
        ok = ok && sqlite3_step(code) == SQLITE_DONE;
        sqlite3_reset(code);
        ++written;
    };
    const int categories = kChapters * kBlocksPerChapter * kCategoriesPerBlock;
    const int groups = kChapters + kChapters * kBlocksPerChapter;
    const int codes = kRows - groups - categories;
    char buf[32];
    for (int c = 0; ok && c < kChapters; ++c) {
        const char letter = (char)('A' + c);
        std::snprintf(buf, sizeof buf, "%c00-%c99", letter, letter);
        add(buf, std::string("Bölüm ") + letter + " hastalıkları", 3);
        for (int b = 0; b < kBlocksPerChapter; ++b) {
            const int first = b * kCategoriesPerBlock;
            std::snprintf(buf, sizeof buf, "%c%02d-%c%02d", letter, first, letter, first + kCategoriesPerBlock - 1);
            add(buf, std::string("Blok ") + buf + " Çocukluk çağı ve öteki", 2);
            for (int k = 0; k < kCategoriesPerBlock; ++k) {
                const int n = c * kBlocksPerChapter * kCategoriesPerBlock + b * kCategoriesPerBlock + k;
                std::snprintf(buf, sizeof buf, "%c%02d", letter, first + k);
                const std::string category = buf;
                add(category, "Kategori " + category + " ağrı, şişlik", 0);
                // the codes spread evenly over the categories
                const int mine = codes * (n + 1) / categories - codes * n / categories;
                for (int d = 0; d < mine; ++d) add(category + "." + std::to_string(d), "Tanı " + category + " ığdır", 0);
            }
        }
    }
    if (ok && written != kRows) {
        why = "wrote " + std::to_string(written) + " rows";
        ok = false;
    }
    if (!ok && why.empty()) why = sqlite3_errmsg(db);
    sqlite3_finalize(code);
    std::string ignored;
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    sqlite3_close(db);
    return ok;
}

CDoktorTaniKodlari* g_picker = nullptr;

void BM_FullCodeTree(benchmark::State& state) {
    UINT items = 0;
    for (auto _ : state) {
        g_picker->BuildFullTree();
        state.PauseTiming();
        items = g_picker->m_treeTum.GetCount();
        state.ResumeTiming();
    }
    state.counters["items"] = (double)items;
}
BENCHMARK(BM_FullCodeTree)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    mexor_test::TempRoot root("mexor-bench-diagnoses");
    if (mexor_setup_tool::Run(root.Path(), "--database FORMDB --dsn MERKEZ --user ADMIN", "bench-secret\n") != 0) {
        std::fprintf(stderr, "mexor-setup failed\n");
        return 1;
    }
    std::string why;
    if (!FillCodes(why)) {
        std::fprintf(stderr, "the code rows could not be written: %s\n", why.c_str());
        return 1;
    }
    if (!CDllVelkor::SetUserInfo("ADMIN", "bench-secret", "MERKEZ")) {
        std::fprintf(stderr, "the login failed\n");
        return 1;
    }
    // the window as the examination page makes it: hidden, with its tree built once
    g_picker = new CDoktorTaniKodlari;
    if (!g_picker->Create(CDoktorTaniKodlari::IDD, nullptr)) {
        std::fprintf(stderr, "the picker's window could not be made\n");
        return 1;
    }
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    bench_summary::PrintTime(reporter, "the full code tree of 14,000 rows:", "BM_FullCodeTree", 1.0);
    g_picker->DestroyWindow();
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
