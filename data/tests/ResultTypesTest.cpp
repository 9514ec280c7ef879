// Computed columns read with the server's types through the query object and
// the result table, on the embedded engine and through ODBC.
#include "AdoTestDb.h"
#include "data/Table.h"

namespace {
enum Engine { Embedded, Odbc };

class ResultTypesTest : public AdoDbTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        AdoDbTest::SetUp();
        if (HasFatalFailure()) return;
        Exec({"CREATE TABLE KALEM (ID INT, TUTAR MONEY, TARIH DATETIME, ADET INT, KOD VARCHAR(10))",
              "INSERT INTO KALEM VALUES (1, 12.5, '2015-12-31 23:59:58', 3, '05')",
              "INSERT INTO KALEM VALUES (2, 0.25, NULL, 4, '12')"});
        if (GetParam() == Odbc) {
            mexor_adoctrl::SessionSource s;
            CString conn;
            conn.Format("Driver=SQLite3;Database=%s;", DbFile());
            s.connectionString = [conn] { return conn; };
            mexor_adoctrl::SetSessionSourceForTest(s);
        }
    }

    // The amount of the first column of the first row, by the query object
    // and by the result table; a mismatch box of the table fails the test.
    void ExpectAmount(const char* sql, long long units) {
        CAdoCtrl q;
        q.SetSQL(sql);
        ASSERT_TRUE(q.Refresh()) << sql << ": " << q.m_Recordset.GetLastErrorText().GetString();
        COleCurrency byQuery;
        q.GetValue(0, byQuery);
        EXPECT_EQ(byQuery.m_cur.int64, units) << sql;

        size_t boxes = mexor_msgbox::Texts().size();
        CTable t;
        t.Load(sql, &q);
        ASSERT_EQ(t.GetCount(), 1) << sql;
        COleCurrency byTable;
        t.GetItem(t.GetHeadPosition(), 0, byTable);
        EXPECT_EQ(byTable.m_cur.int64, units) << sql;
        EXPECT_EQ(mexor_msgbox::Texts().size(), boxes) << sql << ": " << mexor_msgbox::Texts().back().GetString();
    }
};
}  // namespace

TEST_P(ResultTypesTest, MoneyStaysMoneyThroughAggregatesAndArithmetic) {
    struct Case { const char* sql; long long units; };
    if (GetParam() == Odbc) {
        // The SQLite ODBC driver names no type for a computed column (SQL
        // Server's does); a declared one reads the same on both engines.
        ExpectAmount("SELECT TUTAR FROM KALEM WHERE ID = 1", 125000);
        return;
    }
    const Case cases[] = {
        {"SELECT TUTAR FROM KALEM WHERE ID = 1", 125000},
        {"SELECT SUM(TUTAR) FROM KALEM", 127500},
        {"SELECT MIN(TUTAR) FROM KALEM", 2500},
        {"SELECT MAX(TUTAR) AS EN FROM KALEM", 125000},
        {"SELECT AVG(TUTAR) FROM KALEM", 63750},
        {"SELECT TUTAR * 2 FROM KALEM WHERE ID = 1", 250000},
        {"SELECT TUTAR + 1 FROM KALEM WHERE ID = 2", 12500},
        {"SELECT CAST(ADET AS MONEY) FROM KALEM WHERE ID = 1", 30000},
        {"SELECT ISNULL(TUTAR, 0) FROM KALEM WHERE ID = 1", 125000},
        {"SELECT CONVERT(MONEY, '1.5')", 15000},
        {"SELECT TOPLAM = SUM(K.TUTAR * K.ADET) FROM KALEM K (NOLOCK)", 385000},
        {"SELECT (SELECT MAX(TUTAR) FROM KALEM) + 1", 135000},
        {"SELECT T FROM (SELECT SUM(TUTAR) AS T FROM KALEM) X", 127500},
        {"WITH S (T) AS (SELECT SUM(TUTAR) FROM KALEM) SELECT T FROM S", 127500},
        {"SELECT CASE WHEN ADET > 3 THEN TUTAR ELSE 0 END FROM KALEM WHERE ID = 2", 2500},
        {"SELECT IIF(ADET > 3, TUTAR, NULL) FROM KALEM WHERE ID = 2", 2500},
        {"SELECT 0 FROM KALEM WHERE ID = 0 UNION ALL SELECT SUM(TUTAR) FROM KALEM", 127500},
        {"SELECT AVG(TUTAR / 3) FROM KALEM WHERE ID = 1", 41667},
    };
    for (const Case& c : cases) ExpectAmount(c.sql, c.units);
}

TEST_P(ResultTypesTest, DateAggregateOverNoRowsIsANullDate) {
    if (GetParam() == Odbc) GTEST_SKIP() << "the SQLite ODBC driver names no type for a computed column";
    CAdoCtrl q;
    q.SetSQL("SELECT SON = MAX(TARIH) FROM KALEM WHERE ID = 0");
    ASSERT_TRUE(q.Refresh()) << q.m_Recordset.GetLastErrorText().GetString();
    COleDateTime byQuery(2000, 1, 1, 0, 0, 0);
    q.GetValue(0, byQuery);
    EXPECT_EQ(byQuery.GetStatus(), COleDateTime::null);

    CTable t;
    t.Load("SELECT SON = MAX(TARIH) FROM KALEM WHERE ID = 0", &q);
    EXPECT_EQ(t.GetFirstDate("SON").GetStatus(), COleDateTime::null);
    CTable filled;
    filled.Load("SELECT SON = MAX(TARIH) FROM KALEM", &q);
    COleDateTime last = filled.GetFirstDate("SON");
    EXPECT_EQ(last.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(last.GetYear(), 2015);
    EXPECT_TRUE(PlainBoxes().empty()) << PlainBoxes().front().GetString();
}

TEST_P(ResultTypesTest, IntegerAverageIsAnInteger) {
    if (GetParam() == Odbc) GTEST_SKIP() << "SQLite's own AVG is a float";
    CTable t;
    CAdoCtrl q;
    t.Load("SELECT ORT = AVG(ADET), SAYI = COUNT(*) FROM KALEM", &q);
    EXPECT_EQ(t.GetFirstInt("ORT"), 3);
    EXPECT_EQ(t.GetFirstInt("SAYI"), 2);
    EXPECT_TRUE(PlainBoxes().empty()) << PlainBoxes().front().GetString();
}

// A view's computed columns keep the server's types for the queries over it.
TEST_P(ResultTypesTest, ViewColumnsKeepTheirTypes) {
    if (GetParam() == Odbc) GTEST_SKIP() << "the SQLite ODBC driver names no type for a computed column";
    Exec({"CREATE VIEW KALEM_OZET AS SELECT ID, BORC = ISNULL(TUTAR, 0) * ADET, GUN = DATEADD(DAY, 1, TARIH) FROM KALEM"});
    ExpectAmount("SELECT BORC FROM KALEM_OZET WHERE ID = 1", 375000);
    ExpectAmount("SELECT SUM(O.BORC) FROM KALEM_OZET O", 385000);
    CAdoCtrl q;
    CTable t;
    t.Load("SELECT GUN FROM KALEM_OZET WHERE ID = 2", &q);
    EXPECT_EQ(t.GetFirstDate("GUN").GetStatus(), COleDateTime::null);
    EXPECT_TRUE(PlainBoxes().empty()) << PlainBoxes().front().GetString();
}

// The kind of every computed column is the server's, also when no row or
// only NULLs tell it: the table and the query object agree.
TEST_P(ResultTypesTest, ComputedColumnsHaveTheServersKindsWithoutValues) {
    if (GetParam() == Odbc) GTEST_SKIP() << "the SQLite ODBC driver names no type for a computed column";
    const char* sql =
        "SELECT T = SUM(TUTAR), D = MAX(TARIH), N = COUNT(*), K = LTRIM(KOD), I = ISNULL(TUTAR, 0), "
        "C = CONVERT(VARCHAR(10), ADET), F = CAST(ADET AS FLOAT), U = NULL FROM KALEM WHERE ID = 0";
    CAdoCtrl q;
    q.SetSQL(sql);
    ASSERT_TRUE(q.Refresh()) << q.m_Recordset.GetLastErrorText().GetString();
    const DWORD kinds[] = {VT_CY, VT_DATE, VT_I4, VT_BSTR, VT_CY, VT_BSTR, VT_R8, VT_I4};
    ASSERT_EQ(q.GetColumnTypes().GetSize(), (INT_PTR)(sizeof kinds / sizeof kinds[0]));
    for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; ++i)
        EXPECT_EQ(q.GetColumnTypes()[(INT_PTR)i], kinds[i]) << q.GetColumnNames()[(INT_PTR)i].GetString();
    CTable t;
    t.Load(sql, &q);
    EXPECT_EQ(t.GetFirstText("K"), "");
    EXPECT_TRUE(PlainBoxes().empty()) << PlainBoxes().front().GetString();
}

INSTANTIATE_TEST_SUITE_P(BothEngines, ResultTypesTest, ::testing::Values(Embedded, Odbc),
                         [](const ::testing::TestParamInfo<Engine>& i) { return i.param == Embedded ? "Embedded" : "Odbc"; });
