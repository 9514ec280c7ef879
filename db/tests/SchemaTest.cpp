// The schema sources applied to a new embedded database, and the database's
// own procedures on it.
#include "db/Procedures.h"
#include "db/Schema.h"
#include "platform/ado/Procedures.h"
#include "platform/ado/SqlDialect.h"
#include "platform/base/AfxBase.h"
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <cstdio>
#include <set>
#include <thread>
#include <unistd.h>

namespace {
std::string Query(sqlite3* db, const std::string& sqlServer) {
    std::shared_ptr<const mexor_sql::StatementList> statements;
    std::string error;
    EXPECT_TRUE(mexor_sql::RewriteForSqlite(sqlServer, statements, error)) << error;
    std::string value = "<none>";
    if (!statements) return value;
    for (const mexor_sql::Statement& s : *statements) {
        EXPECT_EQ(s.kind, mexor_sql::Statement::Sql) << sqlServer;
        sqlite3_stmt* st = nullptr;
        std::string utf8 = cp1254::ToUtf8(s.sql);
        EXPECT_EQ(sqlite3_prepare_v2(db, utf8.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db) << " in " << s.sql;
        if (!st) continue;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            value = t ? cp1254::FromUtf8((const char*)t) : "<NULL>";
        }
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    return value;
}

int DrawQueueNumber(sqlite3* db, int doctor, const char* day) {
    mexor_db::RegisterProcedures();
    mexor_sql::Procedure proc;
    EXPECT_TRUE(mexor_sql::FindProcedure("dbo.[GETSIRANO]", &proc));
    std::vector<COleVariant> args{COleVariant(doctor), COleVariant(day)};
    mexor_sql::ProcedureResult result;
    std::string error;
    mexor_sql::ProcedureDatabase pdb(db);
    if (!proc(pdb, args, result, error)) {
        ADD_FAILURE() << error;
        return -1;
    }
    EXPECT_EQ(result.rows.size(), 1u);
    return result.rows.at(0).at(0).lVal;
}

TEST(SchemaTest, BatchesSplitAtGoLines) {
    auto batches = mexor_db::SplitBatches("CREATE TABLE A (X INT)\nGO\n  go \r\nCREATE TABLE B (GOAL INT)\nGO\n");
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1], "CREATE TABLE B (GOAL INT)\n");
}

TEST(SchemaTest, SchemaAppliesAndTheDataAccessStatementsRun) {
    sqlite3* db;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    std::string error;
    ASSERT_TRUE(mexor_db::ApplySchema(db, error)) << error;
    mexor_clock::SetClock(COleDateTime(2026, 1, 2, 3, 4, 5));

    // The failed-statement log: an empty probe, then an identity insert.
    EXPECT_EQ(Query(db, "SELECT * FROM SQL_HATA_LOGLARI WHERE ID = 0 "), "<none>");
    EXPECT_EQ(Query(db, " SET NOCOUNT ON \t\t\t\t\t\tINSERT INTO SQL_HATA_LOGLARI (MESAJ, SQL, USERNAME) VALUES "
                        "('Hata', 'SELECT 1', 'ali') \t\t\t\t\tSELECT ID = @@IDENTITY \t\t\t\t\tSET NOCOUNT OFF "),
              "1");
    // The cross-site counter, as the id scheme draws it.
    EXPECT_EQ(Query(db, "SELECT MAXID FROM TABLEMAXID (NOLOCK) WHERE TABLE_NAME = 'PERSONEL'"), "<none>");
    Query(db, "INSERT INTO TABLEMAXID (TABLE_NAME, MAXID) VALUES('PERSONEL',1) ");
    Query(db, "UPDATE TABLEMAXID SET MAXID = MAXID + 1 \t\t\t\tWHERE TABLE_NAME = 'personel' ");
    EXPECT_EQ(Query(db, "SELECT MAXID FROM TABLEMAXID (NOLOCK) WHERE TABLE_NAME = 'PERSONEL'"), "2");
    // The change log with the server's time.
    Query(db, " INSERT INTO TUM_LOG (LOG_TEXT, TABLE_NAME, TABLE_ID, INSERT_PC, INSERT_TIME, INSERT_USER) VALUES "
              "('Değişti', 'HASTA', 5, 'PC1', GETDATE(), 'ali') ");
    EXPECT_EQ(Query(db, "SELECT INSERT_TIME FROM TUM_LOG WHERE TABLE_NAME = 'hasta' AND TABLE_ID = 5"), "2026-01-02 03:04:05");
    EXPECT_EQ(Query(db, "SELECT LOG_TEXT FROM TUM_LOG"), "Değişti");
    Query(db, "INSERT INTO PARAMETRELER (HASTANE_ADI, BIRIM_KOD) VALUES ('Merkez', '012')");
    EXPECT_EQ(Query(db, "SELECT HASTANE_ADI FROM PARAMETRELER"), "Merkez");
    // Every text column compares the Turkish case-insensitive way.
    EXPECT_EQ(Query(db, "SELECT COUNT(*) FROM PARAMETRELER WHERE HASTANE_ADI = 'MERKEZ '"), "1");
    mexor_clock::ResetClock();
    sqlite3_close(db);
}

// The demo site's rows hold together: every province once by its plate
// code, every row pointing at a row that exists, and the registration's
// relative's contract among the contracts.
TEST(SchemaTest, DemoRowsApplyAndHoldTogether) {
    sqlite3* db;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    std::string error;
    ASSERT_TRUE(mexor_db::ApplySchema(db, error)) << error;
    ASSERT_TRUE(mexor_db::ApplyDemoData(db, error)) << error;
    struct Case {
        const char* query;
        const char* expected;
    } cases[] = {
        {"SELECT CONVERT(VARCHAR, COUNT(DISTINCT KOD_ID)) + ' ' + CONVERT(VARCHAR, MIN(KOD_ID)) + ' ' + "
         "CONVERT(VARCHAR, MAX(KOD_ID)) FROM ILLER", "81 1 81"},
        {"SELECT ADI FROM ILLER WHERE KOD_ID = 34", "İstanbul"},
        {"SELECT ADI FROM ILLER WHERE KOD_ID = 81", "Düzce"},
        {"SELECT COUNT(*) FROM ILLER WHERE ADI = 'şanlıurfa'", "1"},
        {"SELECT COUNT(*) FROM ILCELER WHERE IL_ID = 14", "9"},
        {"SELECT COUNT(*) FROM ILCELER I WHERE NOT EXISTS (SELECT * FROM ILLER L WHERE L.KOD_ID = I.IL_ID)", "0"},
        // the examinations' type, and every service typed, priced and given somewhere
        {"SELECT COUNT(*) FROM HIZMET_TURU WHERE ADI = 'MY'", "1"},
        {"SELECT COUNT(*) FROM HIZMETLER H WHERE NOT EXISTS (SELECT * FROM HIZMET_TURU T WHERE T.KOD_ID = H.TUR_ID) "
         "OR ISNULL(H.FIYATI, 0) <= 0 OR NOT EXISTS (SELECT * FROM SERVIS_HIZMET SH INNER JOIN SERVIS S ON "
         "S.SERVIS_ID = SH.SERVIS_ID WHERE SH.HIZMET_ID = H.KOD_ID AND S.SERVIS_DEPARTMAN = 'S')", "0"},
        {"SELECT COUNT(*) FROM HIZMETLER H WHERE NOT EXISTS (SELECT * FROM GELIR_KODLARI G WHERE G.ID = "
         "H.GELIR_KOD_ID AND G.TIP = 'H')", "0"},
        // every institution in a group with a contract, each code marked as demo
        {"SELECT COUNT(*) FROM ANLASMALI_KURUM K WHERE NOT EXISTS (SELECT * FROM SOZLESME S WHERE S.ANA_KURUM_ID = "
         "K.ANA_KURUM_ID) OR KURUM_KOD NOT LIKE 'DEMO-%'", "0"},
        {"SELECT COUNT(*) FROM ANLASMALI_KURUM WHERE KURUM_ADI = 'Sosyal Güvenlik Kurumu'", "1"},
        {"SELECT COUNT(*) FROM SOZLESME WHERE SOZLESME_ADI LIKE '%YAKINI%'", "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Query(db, c.query), c.expected) << c.query;
    // the rows go in once: a second run is refused and keeps the first
    EXPECT_FALSE(mexor_db::ApplyDemoData(db, error));
    EXPECT_EQ(Query(db, "SELECT COUNT(*) FROM ILLER"), "81");
    sqlite3_close(db);
}

TEST(SchemaTest, GetSiraNoCountsPerDoctorAndDay) {
    sqlite3* db;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    std::string error;
    ASSERT_TRUE(mexor_db::ApplySchema(db, error)) << error;
    EXPECT_EQ(DrawQueueNumber(db, 7, "2026-01-02 00:00:00"), 1);
    EXPECT_EQ(DrawQueueNumber(db, 7, "2026-01-02 00:00:00"), 2);
    EXPECT_EQ(DrawQueueNumber(db, 8, "2026-01-02 00:00:00"), 1);
    EXPECT_EQ(DrawQueueNumber(db, 7, "2026-01-03 00:00:00"), 1);
    // The admission screen's own counter reads the same row by its date literal.
    EXPECT_EQ(Query(db, "SELECT SIRANO FROM HASTA_FORM_SIRA WHERE DOKTOR_ID = 7 AND "
                        "TARIH = CONVERT(DATETIME,'01/02/2026 00:00:00',101)"),
              "2");
    sqlite3_close(db);
}

TEST(SchemaTest, GetSiraNoNeverGivesOneNumberTwice) {
    char path[] = "/tmp/mexor-sirano-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        sqlite3* db;
        ASSERT_EQ(sqlite3_open(path, &db), SQLITE_OK);
        std::string error;
        ASSERT_TRUE(mexor_db::ApplySchema(db, error)) << error;
        sqlite3_close(db);
    }
    const int kThreads = 4, kDraws = 25;
    std::vector<std::vector<int>> drawn(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            sqlite3* db;
            sqlite3_open(path, &db);
            sqlite3_busy_timeout(db, 10000);
            mexor_sql::RegisterSqliteExtensions(db);
            for (int i = 0; i < kDraws; ++i) drawn[t].push_back(DrawQueueNumber(db, 1, "2026-01-02 00:00:00"));
            sqlite3_close(db);
        });
    }
    for (auto& w : workers) w.join();
    std::set<int> all;
    for (auto& v : drawn) all.insert(v.begin(), v.end());
    EXPECT_EQ(all.size(), (size_t)(kThreads * kDraws));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), kThreads * kDraws);
    unlink(path);
}
}

// The price of a service for a main institution: the lowest amount of the
// pair on its price list, else the service's list price; NULL for a service
// that is not there.
TEST(SchemaTest, FiyatBul2TakesThePriceListElseTheListPrice) {
    sqlite3* db;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    std::string error;
    ASSERT_TRUE(mexor_db::ApplySchema(db, error)) << error;
    mexor_db::RegisterProcedures();
    for (const char* sql :
         {"INSERT INTO HIZMETLER (KOD_TEXT, FIYATI) VALUES ('A', 7.5)",  // KOD_ID 1
          "INSERT INTO HIZMETLER (KOD_TEXT, FIYATI) VALUES ('B', NULL)",  // 2
          "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (2, 1, 12.25)",
          "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (2, 1, 9.1)",
          "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (3, 1, NULL)",
          "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (2, 2, 4)",
          "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (2, 99, 5)"})
        Query(db, sql);
    struct Case {
        const char* call;
        const char* price;
    } cases[] = {
        {"dbo.FIYATBUL_2(2, 1)", "9.1"},          // the lowest of the pair's rows
        {"[dbo].[FIYATBUL_2](4, 1)", "7.5"},      // no row: the list price
        {"dbo.FIYATBUL_2(3, 1)", "7.5"},          // a row without an amount
        {"dbo.FIYATBUL_2(NULL, 1)", "7.5"},
        {"dbo.FIYATBUL_2(2, 2)", "4"},
        {"dbo.FIYATBUL_2(4, 2)", "<NULL>"},       // no list price either
        {"dbo.FIYATBUL_2(2, 99)", "<NULL>"},       // not a service
        {"dbo.FIYATBUL_2(2, NULL)", "<NULL>"},
        {"3 * dbo.FIYATBUL_2(2, 1)", "27.3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Query(db, std::string("SELECT ") + c.call), c.price) << c.call;
    sqlite3_close(db);
}

// A test's amount in a price list: the list's lowest amount of the pair, else
// 0 (never the list price); money through arithmetic.
TEST(SchemaTest, ThePriceListItemIsTheListsAmountElseZero) {
    sqlite3* db;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    std::string error;
    ASSERT_TRUE(mexor_db::ApplySchema(db, error)) << error;
    mexor_db::RegisterProcedures();
    for (const char* sql :
         {"INSERT INTO HIZMETLER (KOD_TEXT, FIYATI) VALUES ('A', 7.5)",  // KOD_ID 1
          "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (7, 1, 12.5)",
          "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (7, 1, 14)",
          "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (8, 1, NULL)",
          "CREATE TABLE T (MIKTAR INT)", "INSERT INTO T VALUES (NULL)", "INSERT INTO T VALUES (3)"})
        Query(db, sql);
    const struct {
        const char* call;
        const char* price;
    } cases[] = {
        {"dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM(7, 1, 0, 1)", "12.5"},
        {"[dbo].[FUNC_HIZMET_FIYAT_LISTE_ITEM](7, 2, 0, 1)", "0"},   // not on the list
        {"dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM(8, 1, 0, 1)", "0"},       // a row without an amount
        {"dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM(0, 1, 0, 1)", "0"},       // no active list
        {"dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM(NULL, 1, 0, 1)", "0"},
        {"(SELECT SUM(ISNULL(MIKTAR, 1) * dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM(7, 1, 0, 1)) FROM T)", "50.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Query(db, std::string("SELECT ") + c.call), c.price) << c.call;
    sqlite3_close(db);
}
