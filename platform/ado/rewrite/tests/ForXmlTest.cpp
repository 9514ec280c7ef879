// Attribute-centric FOR XML RAW and AUTO, run on SQLite with the extensions:
// the text must be the one SQL Server writes.
#include "DialectRunner.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
using dialect_test::Result;

class ForXmlTest : public ::testing::Test {
protected:
    sqlite3* db = nullptr;

    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        mexor_sql::RegisterSqliteExtensions(db);
        const char* setup[] = {
            "CREATE TABLE LAB_ORNEKLERI_ITEM (ID INT IDENTITY(1,1) NOT NULL, HASTA_ID INT NULL, TEST_ID INT NULL, "
            "BULGU VARCHAR(50) NULL, ONAY_TARIHI DATETIME NULL, UCRET MONEY NULL, ORAN FLOAT NULL, "
            "KATSAYI DECIMAL(10,2) NULL, CONSTRAINT PK_LOI PRIMARY KEY (ID))",
            // Patient 1, test 7: four approved results and one not approved.
            "INSERT INTO LAB_ORNEKLERI_ITEM (HASTA_ID, TEST_ID, BULGU, ONAY_TARIHI, UCRET, ORAN, KATSAYI) VALUES "
            "(1, 7, '4.1', CONVERT(DATETIME,'12/31/2015 23:59:59',101), 12.5, 0.1, 3.5)",
            "INSERT INTO LAB_ORNEKLERI_ITEM (HASTA_ID, TEST_ID, BULGU, ONAY_TARIHI, UCRET) VALUES "
            "(1, 7, NULL, CONVERT(DATETIME,'03/01/2016 08:00:00',101), 12)",
            "INSERT INTO LAB_ORNEKLERI_ITEM (HASTA_ID, TEST_ID, BULGU, ONAY_TARIHI) VALUES "
            "(1, 7, '<5 & \"ağır\"', CONVERT(DATETIME,'01/15/2016 10:30:00',101))",
            "INSERT INTO LAB_ORNEKLERI_ITEM (HASTA_ID, TEST_ID, BULGU, ONAY_TARIHI) VALUES "
            "(1, 7, 'son', CONVERT(DATETIME,'04/02/2016 09:00:00',101))",
            "INSERT INTO LAB_ORNEKLERI_ITEM (HASTA_ID, TEST_ID, BULGU) VALUES (1, 7, 'onaysız')",
            // Another patient's result of the same test.
            "INSERT INTO LAB_ORNEKLERI_ITEM (HASTA_ID, TEST_ID, BULGU, ONAY_TARIHI) VALUES "
            "(2, 7, 'x', CONVERT(DATETIME,'02/01/2016 00:00:00',101))",
            "CREATE TABLE NOTLAR (ID INT NOT NULL, METIN VARCHAR(30) NULL)",
            "INSERT INTO NOTLAR (ID, METIN) VALUES (1, 'a\r\nb\tc''d>e'), (2, 'Dal'), (3, 'Çay'), (4, 'Cam')",
        };
        for (const char* sql : setup) {
            Result r = Run(sql);
            ASSERT_TRUE(r.ok) << sql << ": " << r.error;
        }
    }
    void TearDown() override { sqlite3_close(db); }

    Result Run(const std::string& sqlServer) { return dialect_test::Run(db, sqlServer); }
};

struct Case {
    const char* sql;
    const char* xml;
};

TEST_F(ForXmlTest, TopLevelQueriesGiveOneRowOfXml) {
    const Case cases[] = {
        // a date, money (also a whole amount), float, decimal; NULL omitted
        {"SELECT BULGU, ONAY_TARIHI, UCRET, ORAN, KATSAYI FROM LAB_ORNEKLERI_ITEM (NOLOCK) WHERE ID IN (1, 2) "
         "ORDER BY ID FOR XML RAW",
         "<row BULGU=\"4.1\" ONAY_TARIHI=\"2015-12-31T23:59:59\" UCRET=\"12.5000\" ORAN=\"1.000000000000000e-001\" "
         "KATSAYI=\"3.50\"/><row ONAY_TARIHI=\"2016-03-01T08:00:00\" UCRET=\"12.0000\"/>"},
        // escaping of markup, control characters and a Turkish letter
        {"SELECT BULGU FROM LAB_ORNEKLERI_ITEM WHERE ID = 3 FOR XML RAW", "<row BULGU=\"&lt;5 &amp; &quot;ağır&quot;\"/>"},
        {"SELECT METIN FROM NOTLAR WHERE ID = 1 FOR XML RAW", "<row METIN=\"a&#xD;&#xA;b&#x9;c'd&gt;e\"/>"},
        // names: aliases in both spellings, RAW's element, AUTO's table or alias
        {"SELECT SONUC = BULGU, ONAY_TARIHI AS T FROM LAB_ORNEKLERI_ITEM WHERE ID = 4 FOR XML RAW('SONUC')",
         "<SONUC SONUC=\"son\" T=\"2016-04-02T09:00:00\"/>"},
        {"SELECT L2.BULGU FROM LAB_ORNEKLERI_ITEM L2 WITH (NOLOCK) WHERE L2.ID = 4 FOR XML AUTO", "<L2 BULGU=\"son\"/>"},
        {"SELECT BULGU FROM [dbo].[LAB_ORNEKLERI_ITEM] WHERE ID = 4 FOR XML AUTO",
         "<dbo.LAB_ORNEKLERI_ITEM BULGU=\"son\"/>"},
        {"SELECT ID FROM NOTLAR WHERE ID = 2 FOR XML AUTO", "<NOTLAR ID=\"2\"/>"},
        // expressions keep the type they have on the server
        {"SELECT U = CONVERT(MONEY, 2), D = DATEADD(DAY, 1, ONAY_TARIHI), N = ID * 10 FROM LAB_ORNEKLERI_ITEM "
         "WHERE ID = 1 FOR XML RAW",
         "<row U=\"2.0000\" D=\"2016-01-01T23:59:59\" N=\"10\"/>"},
        // order: newest first with TOP, by alias and by position, Turkish order
        {"SELECT TOP 2 T = ONAY_TARIHI FROM LAB_ORNEKLERI_ITEM WHERE HASTA_ID = 1 ORDER BY T DESC FOR XML RAW",
         "<row T=\"2016-04-02T09:00:00\"/><row T=\"2016-03-01T08:00:00\"/>"},
        {"SELECT TOP 2 ID, ONAY_TARIHI FROM LAB_ORNEKLERI_ITEM WHERE HASTA_ID = 1 ORDER BY 2 FOR XML RAW",
         "<row ID=\"5\"/><row ID=\"1\" ONAY_TARIHI=\"2015-12-31T23:59:59\"/>"},
        {"SELECT X = METIN FROM NOTLAR WHERE ID > 1 ORDER BY X FOR XML RAW",
         "<row X=\"Cam\"/><row X=\"Çay\"/><row X=\"Dal\"/>"},
    };
    for (const Case& c : cases) {
        Result r = Run(c.sql);
        ASSERT_TRUE(r.ok) << c.sql << ": " << r.error;
        EXPECT_EQ(r.columns, std::vector<std::string>{"XML_F52E2B61-18A1-11d1-B105-00805F49916B"}) << c.sql;
        ASSERT_EQ(r.rows.size(), 1u) << c.sql;
        EXPECT_EQ(r.rows[0][0], c.xml) << c.sql;
    }
    // No rows: no XML row at all.
    Result none = Run("SELECT BULGU FROM LAB_ORNEKLERI_ITEM WHERE ID = 0 FOR XML RAW");
    ASSERT_TRUE(none.ok) << none.error;
    EXPECT_TRUE(none.rows.empty());
}

// The laboratory screen's column: the two latest earlier approved results of
// the same patient and test, newest first.
TEST_F(ForXmlTest, CorrelatedSubqueryGivesTheEarlierResultsNewestFirst) {
    Result r = Run(
        "SELECT L.ID, ONCEKI_SONUC = (SELECT TOP 2 L2.BULGU, L2.ONAY_TARIHI FROM LAB_ORNEKLERI_ITEM L2 (NOLOCK) "
        "WHERE L2.HASTA_ID = L.HASTA_ID AND L2.TEST_ID = L.TEST_ID AND L2.ONAY_TARIHI IS NOT NULL "
        "AND L2.ONAY_TARIHI < L.ONAY_TARIHI ORDER BY L2.ONAY_TARIHI DESC FOR XML RAW) "
        "FROM LAB_ORNEKLERI_ITEM L (NOLOCK) WHERE L.TEST_ID = 7 AND L.ONAY_TARIHI IS NOT NULL ORDER BY L.ID");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.columns, (std::vector<std::string>{"ID", "ONCEKI_SONUC"}));
    const std::vector<std::vector<std::string>> expected = {
        {"1", "<NULL>"},
        {"2", "<row BULGU=\"&lt;5 &amp; &quot;ağır&quot;\" ONAY_TARIHI=\"2016-01-15T10:30:00\"/>"
              "<row BULGU=\"4.1\" ONAY_TARIHI=\"2015-12-31T23:59:59\"/>"},
        {"3", "<row BULGU=\"4.1\" ONAY_TARIHI=\"2015-12-31T23:59:59\"/>"},
        {"4", "<row ONAY_TARIHI=\"2016-03-01T08:00:00\"/>"
              "<row BULGU=\"&lt;5 &amp; &quot;ağır&quot;\" ONAY_TARIHI=\"2016-01-15T10:30:00\"/>"},
        {"6", "<NULL>"},
    };
    EXPECT_EQ(r.rows, expected);
    // The sub-query's XML is a text: "+" joins it.
    Result joined = Run("SELECT 'Önceki: ' + (SELECT BULGU FROM LAB_ORNEKLERI_ITEM WHERE ID = 4 FOR XML RAW)");
    ASSERT_TRUE(joined.ok) << joined.error;
    EXPECT_EQ(joined.rows.at(0).at(0), "Önceki: <row BULGU=\"son\"/>");
}

TEST_F(ForXmlTest, UnsupportedShapesAreRefusedByName) {
    const Case cases[] = {
        {"SELECT ID FROM NOTLAR FOR XML PATH", "FOR XML PATH"},
        {"SELECT 1 AS Tag, NULL AS Parent, ID AS [N!1!ID] FROM NOTLAR FOR XML EXPLICIT", "FOR XML EXPLICIT"},
        {"SELECT ID FROM NOTLAR FOR XML RAW, ELEMENTS", "FOR XML RAW, ELEMENTS"},
        {"SELECT ID FROM NOTLAR FOR XML AUTO, TYPE", "FOR XML AUTO, TYPE"},
        {"SELECT ID FROM NOTLAR FOR XML RAW, ROOT('r')", "FOR XML RAW, ROOT"},
        {"SELECT ID FROM NOTLAR FOR XML RAW, BINARY BASE64", "FOR XML RAW, BINARY BASE64"},
        {"SELECT * FROM NOTLAR FOR XML RAW", "FOR XML with *"},
        {"SELECT DISTINCT ID FROM NOTLAR FOR XML RAW", "FOR XML with SELECT DISTINCT"},
        {"SELECT N.ID FROM NOTLAR N JOIN LAB_ORNEKLERI_ITEM L ON L.ID = N.ID FOR XML AUTO", "more than one table"},
        {"SELECT ID FROM NOTLAR UNION SELECT ID FROM NOTLAR FOR XML RAW", "FOR XML on UNION"},
        {"SELECT ID + 1 FROM NOTLAR FOR XML RAW", "FOR XML with a column without a name"},
        {"SELECT ID AS [A B] FROM NOTLAR FOR XML RAW", "FOR XML with the column name 'A B'"},
        {"SELECT ID FROM NOTLAR FOR XML RAW('')", "FOR XML with the element name ''"},
        {"SELECT ID, ID FROM NOTLAR FOR XML RAW", "Column name 'ID' is repeated"},
        {"SELECT ID FROM NOTLAR ORDER BY 3 FOR XML RAW", "ORDER BY position number 3"},
        {"SELECT * FROM (SELECT ID FROM NOTLAR FOR XML RAW) X", "FOR XML elsewhere"},
        {"SELECT ID FROM NOTLAR WHERE ID IN (SELECT ID FROM NOTLAR FOR XML RAW)", "FOR XML elsewhere"},
        {"INSERT INTO NOTLAR (ID, METIN) SELECT 9, METIN FROM NOTLAR FOR XML RAW", "FOR XML elsewhere"},
    };
    for (const Case& c : cases) {
        Result r = Run(c.sql);
        EXPECT_FALSE(r.ok) << c.sql;
        EXPECT_NE(r.error.find(c.xml), std::string::npos) << c.sql << ": " << r.error;
    }
}
}  // namespace
