// Cost of the dialect rewrite on a statement of the size the list screens
// send: once from the cache, once for a text not seen before.
#include "platform/ado/SqlDialect.h"
#include <benchmark/benchmark.h>
#include <string>

namespace {
// Times RewriteForSqlite on one long SQL Server style SELECT, where only the number in the last
// condition varies. The cached benchmark passes the same text each time, while the uncached one
// takes texts from a batch of 1024 and renews the batch when it is used up. Both keep the result
// in a shared pointer that the next call overwrites.
std::string ListStatement(long id) {
    return "SELECT TOP 100 KSF.KISI_ID, KSF.ADI, KSF.SOYADI, ADISOYAD = KSF.ADI + ' ' + KSF.SOYADI, "
           "YASI = DATEDIFF(YEAR, KSF.DOGUM_TARIHI, GETDATE()), "
           "DOGUM = CONVERT(VARCHAR(20), KSF.DOGUM_TARIHI, 104), ISNULL(KSF.TC_NO, '') AS TC_NO, "
           "CINSIYET = CASE WHEN KSF.CINSIYET = 'K' THEN 'Kadın' ELSE 'Erkek' END, M.MAHALLE_ADI, "
           "B.BIRIM_ADI, ISNULL(AK.ANA_KURUM_ADI, 'SGK') AS ANA_KURUM_ADI "
           "FROM KISISEL_SAGLIK_FISI KSF (NOLOCK) "
           "LEFT JOIN MAHALLE M (NOLOCK) ON M.MAHALLE_ID = KSF.MAHALLE_ID "
           "INNER JOIN SAGLIK_OCAKLARI B WITH (NOLOCK) ON B.BIRIM_KOD = KSF.BIRIM_KOD "
           "LEFT OUTER JOIN ANLASMALI_ANA_KURUM AK (NOLOCK) ON AK.ANA_KURUM_ID = KSF.ANA_KURUM_ID "
           "WHERE 1 = 1  AND KSF.BIRIM_KOD = '012'  AND KSF.ADI LIKE '[OÖ]%' "
           " AND KSF.KAYIT_TARIHI BETWEEN CONVERT(DATETIME,'01/01/2025 00:00:00',101) "
           "AND CONVERT(DATETIME,'12/31/2025 23:59:59',101) "
           " AND EXISTS (SELECT * FROM ASI_TAKIP (NOLOCK) WHERE HASTA_ID = KSF.HASTA_ID) "
           " AND KSF.KISI_ID <> " + std::to_string(id) + " ORDER BY KSF.ADI, KSF.SOYADI ";
}

void BM_RewriteCached(benchmark::State& state) {
    std::string text = ListStatement(0), error;
    std::shared_ptr<const mexor_sql::StatementList> out;
    // This first call, outside the timed loop, puts the text in the cache, so that every timed
    // call finds it there.
    mexor_sql::RewriteForSqlite(text, out, error);
    for (auto _ : state) {
        mexor_sql::RewriteForSqlite(text, out, error);
        benchmark::DoNotOptimize(out);
    }
    state.SetLabel(std::to_string(text.size()) + " characters");
}
BENCHMARK(BM_RewriteCached);

// Each text differs by one literal, as statements built with values do.
void BM_RewriteUncached(benchmark::State& state) {
    std::string error;
    std::shared_ptr<const mexor_sql::StatementList> out;
    // Counting up from here gives each text a number not used before: the first batch holds
    // 1000001 to 1001024, the next starts at 1001025. None meets the 0 of the cached benchmark.
    long id = 1000000;
    std::vector<std::string> texts;
    for (int i = 0; i < 1024; ++i) texts.push_back(ListStatement(++id));
    size_t next = 0;
    for (auto _ : state) {
        // Starting the batch over unchanged would send texts already seen, which the cache could
        // answer, so all are rebuilt with new numbers first.
        if (next == texts.size()) {
            // Building 1024 long strings would otherwise count as rewrite time.
            state.PauseTiming();
            for (auto& t : texts) t = ListStatement(++id);
            next = 0;
            state.ResumeTiming();
        }
        mexor_sql::RewriteForSqlite(texts[next++], out, error);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RewriteUncached);
}

BENCHMARK_MAIN();
