// Statements in SQL Server's dialect run on SQLite with the extensions, and
// must give SQL Server's answers.
#include "DialectRunner.h"
#include <gtest/gtest.h>
#include <cstring>
#include <sqlite3.h>

namespace {
using dialect_test::Result;

class RewriteTest : public ::testing::Test {
protected:
    sqlite3* db = nullptr;

    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        mexor_sql::RegisterSqliteExtensions(db);
        mexor_clock::SetClock(COleDateTime(2026, 3, 4, 5, 6, 7));
    }
    void TearDown() override {
        mexor_clock::ResetClock();
        sqlite3_close(db);
    }

    Result Run(const std::string& sqlServer) { return dialect_test::Run(db, sqlServer); }

    std::string Value(const std::string& sql) {
        Result r = Run(sql);
        EXPECT_TRUE(r.ok) << sql << ": " << r.error;
        return r.Cell();
    }

    void CreatePeople() {
        Result r = Run("CREATE TABLE [dbo].[KISI] (ID INT IDENTITY(1,1) NOT NULL, ADI VARCHAR(50) NULL, "
                       "DOGUM DATETIME NULL, GRUP INT NULL, NOTU VARCHAR(30) NULL, "
                       "CONSTRAINT PK_KISI PRIMARY KEY CLUSTERED (ID))");
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_TRUE(Run("CREATE INDEX IDX_ADI ON KISI (ADI)").ok);
        for (const char* name : {"Çağrı", "Cem", "Ömer", "Oya", "ılgın", "İpek", "Zeki", "ismail", "Irmak"}) {
            Result ins = Run(std::string("INSERT INTO KISI (ADI, GRUP) VALUES ('") + name + "', 0)");
            ASSERT_TRUE(ins.ok) << ins.error;
        }
    }
};

struct ValueCase {
    const char* sql;
    const char* expected;
};

TEST_F(RewriteTest, ExpressionsGiveTheServersAnswers) {
    const ValueCase cases[] = {
        // + by operand types
        {"SELECT 'A' + 'B'", "AB"},
        {"SELECT 1 + 2", "3"},
        {"SELECT '1' + 2", "3"},
        {"SELECT 2 + '1'", "3"},
        {"SELECT 1.5 + '2'", "3.5"},
        {"SELECT 'x' + NULL", "<NULL>"},
        {"SELECT NULL + 1", "<NULL>"},
        {"SELECT CONVERT(DATETIME,'12/31/2015 23:59:59',101) + 1", "2016-01-01 23:59:59"},
        {"SELECT GETDATE() - 7", "2026-02-25 05:06:07"},
        {"SELECT ISNULL(NULL, 1) + ISNULL(NULL, 1)", "2"},
        {"SELECT CONVERT(VARCHAR(10), 7) + '.' + CONVERT(VARCHAR(10), 2)", "7.2"},
        {"SELECT 7 / 2", "3"},
        // dates
        {"SELECT DATEDIFF(YEAR, '2025-12-31', '2026-01-01')", "1"},
        {"SELECT DATEDIFF(YEAR, '2025-01-01', '2025-12-31')", "0"},
        {"SELECT DATEDIFF(MONTH, '2025-01-31', '2025-02-01')", "1"},
        {"SELECT DATEDIFF(DAY, '2025-01-01 23:59:59', '2025-01-02 00:00:00')", "1"},
        {"SELECT DATEDIFF(HOUR, '2025-01-01 10:59:59', '2025-01-01 11:00:00')", "1"},
        {"SELECT DATEDIFF(MINUTE, '2025-01-01 10:00:59', '2025-01-01 10:01:00')", "1"},
        {"SELECT DATEDIFF(DAY, '2025-01-10', '2025-01-03')", "-7"},
        {"SELECT DATEADD(DAY, 40, '2025-01-01')", "2025-02-10 00:00:00"},
        {"SELECT DATEADD(MONTH, 1, '2024-01-31')", "2024-02-29 00:00:00"},
        {"SELECT DATEPART(HOUR, CONVERT(DATETIME,'01/02/2025 13:04:05',101))", "13"},
        {"SELECT YEAR('2025-06-07') * 100 + MONTH('2025-06-07')", "202506"},
        {"SELECT CONVERT(DATETIME, '31/12/2025 10:00:00')", "2025-12-31 10:00:00"},
        {"SELECT CONVERT(DATETIME,'',101)", "1900-01-01 00:00:00"},
        {"SELECT CONVERT(VARCHAR(20), CONVERT(DATETIME,'12/31/2015 23:59:59',101), 104)", "31.12.2015"},
        {"SELECT CONVERT(VARCHAR(20), CONVERT(DATETIME,'12/31/2015 23:59:59',101), 102)", "2015.12.31"},
        {"SELECT CONVERT(VARCHAR(20), CONVERT(DATETIME,'12/31/2015 23:59:59',101), 1)", "12/31/15"},
        {"SELECT CONVERT(VARCHAR(20), CONVERT(DATETIME,'12/31/2015 23:59:59',101), 108)", "23:59:59"},
        {"SELECT CONVERT(VARCHAR(8), CONVERT(DATETIME,'12/31/2015 23:59:59',101), 112)", "20151231"},
        {"SELECT CONVERT(DATETIME, '2015.12.31 00:00:00', 102)", "2015-12-31 00:00:00"},
        {"SELECT CONVERT(VARCHAR(4), 'abcdef')", "abcd"},
        {"SELECT CONVERT(INT, '42') + 1", "43"},
        {"SELECT CAST(12.7 AS INT)", "12"},
        {"SELECT CONVERT(MONEY, '12.34567')", "12.3457"},
        // text
        {"SELECT CASE WHEN 'ışık' = 'IŞIK  ' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 'i' = 'I' THEN 1 ELSE 0 END", "0"},
        {"SELECT CASE WHEN 'a' = 'â' THEN 1 ELSE 0 END", "0"},
        {"SELECT CASE WHEN 'Özlem' LIKE '[OÖ]%' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 'özlem' LIKE '[OÖ]%' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 'Ali' LIKE '[OÖ]%' THEN 1 ELSE 0 END", "0"},
        {"SELECT CASE WHEN 'Gül' LIKE '[GĞ][uü]l' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 'Ali' LIKE '[^OÖ]_i' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 'x5' LIKE 'x[0-9]' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 'abc  ' LIKE 'abc' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN '10%' LIKE '10!%' ESCAPE '!' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE 'evet' WHEN 'EVET' THEN 'E' ELSE 'H' END", "E"},
        {"SELECT CASE WHEN ISNULL(NULL,'h') = 'H' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 'b' IN ('A', 'B') THEN 1 ELSE 0 END", "1"},
        {"SELECT LEN('ab  ')", "2"},
        {"SELECT LEN('ışık')", "4"},
        {"SELECT UPPER('istanbul ılık')", "İSTANBUL ILIK"},
        {"SELECT LOWER('IŞIK İZ')", "ışık iz"},
        {"SELECT SUBSTRING('abcdef', 0, 3)", "ab"},
        {"SELECT SUBSTRING('çğışöü', 2, 3)", "ğış"},
        {"SELECT SUBSTRING('çğışöü', 2, 9223372036854775807)", "ğışöü"},
        {"SELECT SUBSTRING('abc', -9223372036854775807, 9223372036854775807) + '|'", "|"},
        {"SELECT LEFT('abc', 2) + RIGHT('abc', 1)", "abc"},
        {"SELECT LTRIM(RTRIM('  a b  ')) + '|'", "a b|"},
        {"SELECT REPLACE('Ali ALİ ali', 'ali', 'X')", "X X X"},
        {"select ADI = replace('1-2-3','-','')", "123"},
        {"SELECT CHARINDEX('b', 'ABC')", "2"},
        {"SELECT CHARINDEX('a', 'abca', 2)", "4"},
        {"SELECT PATINDEX('%[0-9]%', 'ab3d')", "3"},
        {"SELECT COALESCE(NULL, NULL, 3)", "3"},
        {"SELECT dbo.MakeFloat('12,5')", "12.5"},
        {"SELECT [dbo].[CastFLOAT]('x')", "<NULL>"},
        {"SELECT LEN(replace(convert(varchar(200),newid()),'-',''))", "32"},
        {"SELECT TARIH = GETDATE()", "2026-03-04 05:06:07"},
        {"SELECT USER_ID('dbo')", "1"},
        // rounding in decimal, and with any number of digits
        {"SELECT ROUND(2.675, 2)", "2.68"},
        {"SELECT ROUND(-2.675, 2)", "-2.68"},
        {"SELECT ROUND(2.675, 2, 1)", "2.67"},
        {"SELECT ROUND(1.5, 400)", "1.5"},
        {"SELECT ROUND(123.45, -1000)", "0.0"},
        {"SELECT ROUND(125, -1)", "130"},
        {"SELECT ROUND(-125, -1)", "-130"},
        {"SELECT ROUND(748, -4)", "0"},
        {"SELECT CONVERT(DECIMAL(10,2), 2.675)", "2.68"},
        {"SELECT (-9223372036854775807 - 1) % (0 - 1)", "0"},
        {"SELECT 9223372036854775806 + 1", "9223372036854775807"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
}

TEST_F(RewriteTest, ServerErrorsStayErrors) {
    const ValueCase cases[] = {
        {"SELECT 'abc' + 1", "Conversion failed when converting the varchar value 'abc' to data type int."},
        {"SELECT 10 / 0", "Divide by zero error encountered."},
        {"SELECT CONVERT(INT, '1.5')", "Conversion failed"},
        {"SELECT CONVERT(DATETIME, '13/13/2025', 101)", "Conversion failed when converting date"},
        {"SELECT SUBSTRING('abc', 1, -1)", "Invalid length parameter"},
        // integers overflow as on the server: never wrapped, never a trap
        {"SELECT CONVERT(BIGINT, -9223372036854775807 - 1) / (0 - 1)", "Arithmetic overflow error"},
        {"SELECT CONVERT(BIGINT, -9223372036854775807 - 1) / -1", "Arithmetic overflow error"},
        {"SELECT 9223372036854775807 + 1", "Arithmetic overflow error"},
        {"SELECT (0 - 9223372036854775807) - 2", "Arithmetic overflow error"},
        {"SELECT 4611686018427387904 * 2", "Arithmetic overflow error"},
        {"SELECT 5 % 0", "Divide by zero error encountered."},
        {"SELECT ROUND(9223372036854775807, -1)", "Arithmetic overflow error"},
        {"SELECT CONVERT(INT, 1e300)", "Arithmetic overflow error"},
        // dates out of the server's range
        {"SELECT DATEADD(YEAR, 768614336404564651, '2025-01-01')", "Arithmetic overflow error converting expression to data type int."},
        {"SELECT DATEADD(DAY, 1e300, '2025-01-01')", "Arithmetic overflow error converting expression to data type int."},
        {"SELECT DATEADD(YEAR, 8000, '2025-01-01')", "Adding a value to a 'datetime' column caused an overflow."},
        {"SELECT CONVERT(DATETIME, 9223372036854775807)", "Arithmetic overflow error converting expression to data type datetime."},
        {"SELECT CONVERT(DATETIME, 1e300)", "Arithmetic overflow error converting expression to data type datetime."},
        {"SELECT DATEDIFF(DAY, 3000000, '2025-01-01')", "Arithmetic overflow error converting expression to data type datetime."},
    };
    for (const ValueCase& c : cases) {
        Result r = Run(c.sql);
        EXPECT_FALSE(r.ok) << c.sql;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.sql << ": " << r.error;
    }
}

// A text compared with or written to a date column is read as the server
// reads it, in the forms the system writes and the ISO forms; beside a text
// column it stays a text.
TEST_F(RewriteTest, DateTextsBesideDateColumnsAreDates) {
    ASSERT_TRUE(Run("CREATE TABLE OLAY (ID INT, TARIH DATETIME, NOTU VARCHAR(20))").ok);
    ASSERT_TRUE(Run("INSERT INTO OLAY (ID, TARIH, NOTU) VALUES (1, '31/12/2015 23:59:58', '01.01.2016')").ok);
    ASSERT_TRUE(Run("INSERT INTO OLAY (ID, TARIH, NOTU) VALUES (2, '20160102', '2016-01-02')").ok);
    ASSERT_TRUE(Run("INSERT INTO OLAY (ID, TARIH) VALUES (3, '2016-01-03')").ok);
    ASSERT_TRUE(Run("UPDATE OLAY SET TARIH = '04.01.2016 10:00:00' WHERE ID = 3").ok);
    const ValueCase cases[] = {
        {"SELECT TARIH FROM OLAY WHERE ID = 1", "2015-12-31 23:59:58"},
        {"SELECT TARIH FROM OLAY WHERE ID = 2", "2016-01-02 00:00:00"},
        {"SELECT TARIH FROM OLAY WHERE ID = 3", "2016-01-04 10:00:00"},
        {"SELECT COUNT(*) FROM OLAY WHERE TARIH >= '01.01.2016'", "2"},
        {"SELECT COUNT(*) FROM OLAY WHERE TARIH = '2016-01-02'", "1"},
        {"SELECT COUNT(*) FROM OLAY O WHERE '20160102' = O.TARIH", "1"},
        {"SELECT COUNT(*) FROM OLAY WHERE TARIH BETWEEN '31/12/2015' AND '2016.01.02 23:59:59'", "2"},
        {"SELECT COUNT(*) FROM OLAY WHERE TARIH < '2016-01-01T00:00:00'", "1"},
        {"SELECT COUNT(*) FROM OLAY WHERE TARIH IN ('02.01.2016', '31/12/2015 23:59:58')", "2"},
        {"SELECT COUNT(*) FROM OLAY WHERE NOTU = '01.01.2016'", "1"},
        {"SELECT COUNT(*) FROM OLAY WHERE NOTU = '2016-01-02'", "1"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    Result bad = Run("SELECT COUNT(*) FROM OLAY WHERE TARIH > '31.02.2016'");
    EXPECT_FALSE(bad.ok);
    Result deleted = Run("DELETE FROM OLAY WHERE TARIH < '01/01/2016'");
    ASSERT_TRUE(deleted.ok) << deleted.error;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OLAY"), "2");
}

// A VARCHAR(MAX) column keeps a text of any length whole, and reads as text.
TEST_F(RewriteTest, AMaxTextColumnKeepsALongTextWhole) {
    ASSERT_TRUE(Run("CREATE TABLE UZUN (ID INT, L VARCHAR(MAX) NULL, B VARCHAR NULL)").ok);
    std::string text;
    while (text.size() < 9000) text += "Öksürük ve ateş ";
    Result r = Run("INSERT INTO UZUN (ID, L) VALUES (1, '" + text + "')");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Value("SELECT L FROM UZUN"), text);
    EXPECT_EQ(Value("SELECT LEN(LTRIM(RTRIM(L))) FROM UZUN"), std::to_string(text.size() - 1));
    // a bare VARCHAR is one character long, as on the server
    EXPECT_FALSE(Run("UPDATE UZUN SET B = 'ab'").ok);
}

// A value written into a column becomes what the server would keep there, or
// the statement fails with the server's message and leaves the table as it
// was: on INSERT with or without a column list, INSERT ... SELECT and UPDATE.
TEST_F(RewriteTest, WritesKeepWhatTheServerKeepsOrFailAsItFails) {
    ASSERT_TRUE(Run("CREATE TABLE K (ID INT, N INT, T VARCHAR(3), M MONEY, TARIH DATETIME, C CHAR(3), B BIT, "
                    "S SMALLINT, D DECIMAL(5,2), SD SMALLDATETIME, G DATE)").ok);
    ASSERT_TRUE(Run("INSERT INTO K (ID, N, T, M, TARIH) VALUES (1, 1, 'abc', 1.5, '2024-02-29')").ok);
    const char* const kRow = "SELECT ID, N, T, M, TARIH, C, B, S, D, SD, G FROM K";
    const auto before = Run(kRow).rows;
    struct Refusal {
        std::string sql;
        const char* expected;
    } const refused[] = {
        {"INSERT INTO K (ID, T) VALUES (2, 'abcdef')", "String or binary data would be truncated."},
        {"INSERT INTO K (ID, T) VALUES (2, 'ab'), (3, 'abcd')", "String or binary data would be truncated."},
        {"UPDATE K SET T = 'abcd'", "String or binary data would be truncated."},
        {"UPDATE K SET T = 'ğüşi'", "String or binary data would be truncated."},
        {"INSERT INTO K (ID, C) VALUES (2, 'abcd')", "String or binary data would be truncated."},
        {"INSERT INTO K (ID, T) VALUES (2, '" + std::string(8000, 'x') + "')", "String or binary data would be truncated."},
        {"INSERT INTO K (ID, M) VALUES (3, 'abc')", "Cannot convert a char value to money. The char value has incorrect syntax."},
        {"INSERT INTO K (ID) VALUES ('abc')", "Conversion failed when converting the varchar value 'abc' to data type int."},
        {"INSERT INTO K (ID) VALUES ('2.7')", "Conversion failed when converting the varchar value '2.7' to data type int."},
        {"INSERT INTO K (ID) VALUES ('Ğ')", "Conversion failed when converting the varchar value 'Ğ' to data type int."},
        {"INSERT INTO K (ID, S) VALUES (1, 'x')", "Conversion failed when converting the varchar value 'x' to data type smallint."},
        {"INSERT INTO K (ID, B) VALUES (1, 'x')", "Conversion failed when converting the varchar value 'x' to data type bit."},
        {"INSERT INTO K (ID, D) VALUES (1, 'x')", "Error converting data type varchar to numeric."},
        {"INSERT INTO K (ID) VALUES (2147483648)", "Arithmetic overflow error converting expression to data type int."},
        {"INSERT INTO K (ID, S) VALUES (1, 40000)", "Arithmetic overflow error converting expression to data type smallint."},
        {"INSERT INTO K (ID, D) VALUES (1, 1000)", "Arithmetic overflow error converting int to data type numeric."},
        {"INSERT INTO K (ID, D) VALUES (1, 999.999)", "Arithmetic overflow error converting numeric to data type numeric."},
        {"INSERT INTO K (ID, M) VALUES (1, 1e16)", "Arithmetic overflow error converting expression to data type money."},
        {"UPDATE K SET TARIH = 'bozuk'", "Conversion failed when converting date and/or time from character string."},
        {"UPDATE K SET TARIH = '31.02.2024'", "Conversion failed when converting date and/or time from character string."},
        {"UPDATE K SET TARIH = '2024-13-01'", "Conversion failed when converting date and/or time from character string."},
        {"UPDATE K SET TARIH = 'Şubat'", "Conversion failed when converting date and/or time from character string."},
        {"UPDATE K SET TARIH = 20240229", "Arithmetic overflow error converting expression to data type datetime."},
        {"UPDATE K SET TARIH = '1453-05-29'", "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."},
        {"UPDATE K SET TARIH = '29.05.1453 10:00'", "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."},
        {"UPDATE K SET SD = '2080-01-01'", "The conversion of a varchar data type to a smalldatetime data type resulted in an out-of-range value."},
        {"INSERT INTO K VALUES (2, 1, 'a', 1, 'bozuk', NULL, NULL, NULL, NULL, NULL, NULL)", "Conversion failed when converting date"},
        {"INSERT INTO K (ID, TARIH) SELECT 5, 'bozuk'", "Conversion failed when converting date"},
        {"INSERT INTO K (ID, T) SELECT ID + 1, T + 'x' FROM K", "String or binary data would be truncated."},
        {"INSERT INTO K SELECT 7, 1, 'abcd', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL", "String or binary data would be truncated."},
    };
    for (const Refusal& c : refused) {
        Result r = Run(c.sql);
        EXPECT_FALSE(r.ok) << c.sql.substr(0, 80);
        EXPECT_EQ(r.error.substr(0, strlen(c.expected)), c.expected) << c.sql.substr(0, 80);
        EXPECT_EQ(Run(kRow).rows, before) << c.sql.substr(0, 80);
    }

    ASSERT_TRUE(Run("DELETE FROM K").ok);
    const char* const writes[] = {
        "INSERT INTO K (ID, N, T, C, B, S, D) VALUES (1, 2.7, 'ab ', 'a', 5, -2.9, 1.005)",
        "INSERT INTO K VALUES (2, -2.7, 'abc   ', 1, '20240229', 'xyz', 0, 1, 2, NULL, '2024-02-29 10:20:30')",
        "INSERT INTO K (ID, TARIH, B) SELECT 3, '2024-02-29', 'TRUE'",
        "INSERT INTO K (ID, TARIH, N) VALUES (4, '', ' 7 ')",
        "INSERT INTO K (ID, TARIH, T) VALUES (5, '29.02.2024 13:14:15', 'Ğış')",
        "INSERT INTO K (ID, TARIH, SD) VALUES (6, '29/02/2024', '2024-02-29 10:20:40')",
        "INSERT INTO K (ID, M, N) VALUES (7, 2.5, 3)",
        "UPDATE K SET N = M WHERE ID = 7",
        "INSERT INTO K (ID, TARIH) VALUES (8, '2024.02.29')",
        "INSERT INTO K (ID, TARIH) VALUES (9, 45350)",
        "INSERT INTO K (ID, TARIH) VALUES (10, '2024-02-29T08:09:10')",
    };
    for (const char* sql : writes) {
        Result r = Run(sql);
        EXPECT_TRUE(r.ok) << sql << ": " << r.error;
    }
    const ValueCase stored[] = {
        {"SELECT N FROM K WHERE ID = 1", "2"},
        {"SELECT N FROM K WHERE ID = 2", "-2"},
        {"SELECT T FROM K WHERE ID = 1", "ab "},
        {"SELECT T FROM K WHERE ID = 2", "abc"},
        {"SELECT C + '|' FROM K WHERE ID = 1", "a  |"},
        {"SELECT B FROM K WHERE ID = 1", "1"},
        {"SELECT B FROM K WHERE ID = 3", "1"},
        {"SELECT S FROM K WHERE ID = 1", "-2"},
        {"SELECT D FROM K WHERE ID = 1", "1.01"},
        {"SELECT TARIH FROM K WHERE ID = 2", "2024-02-29 00:00:00"},
        {"SELECT G FROM K WHERE ID = 2", "2024-02-29 00:00:00"},
        {"SELECT TARIH FROM K WHERE ID = 3", "2024-02-29 00:00:00"},
        {"SELECT TARIH FROM K WHERE ID = 4", "1900-01-01 00:00:00"},
        {"SELECT N FROM K WHERE ID = 4", "7"},
        {"SELECT TARIH FROM K WHERE ID = 5", "2024-02-29 13:14:15"},
        {"SELECT T FROM K WHERE ID = 5", "Ğış"},
        {"SELECT TARIH FROM K WHERE ID = 6", "2024-02-29 00:00:00"},
        {"SELECT SD FROM K WHERE ID = 6", "2024-02-29 10:21:00"},
        {"SELECT N FROM K WHERE ID = 7", "3"},  // money into an int rounds
        {"SELECT TARIH FROM K WHERE ID = 8", "2024-02-29 00:00:00"},
        {"SELECT TARIH FROM K WHERE ID = 9", "2024-03-01 00:00:00"},
        {"SELECT TARIH FROM K WHERE ID = 10", "2024-02-29 08:09:10"},
        {"SELECT COUNT(*) FROM K WHERE TARIH >= '2024-02-29' AND TARIH < '2024-03-01'", "6"},
        {"SELECT CONVERT(VARCHAR(8), TARIH, 112) FROM K WHERE ID = 3", "20240229"},
        {"SELECT MAX(DATEPART(year, TARIH)) FROM K", "2024"},
    };
    for (const ValueCase& c : stored) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;

    // Without a column list the values go by the table's order as it is now.
    ASSERT_TRUE(Run("CREATE TABLE R (A INT, B VARCHAR(2))").ok);
    ASSERT_TRUE(Run("INSERT INTO R VALUES (1, 'ab')").ok);
    ASSERT_TRUE(Run("DROP TABLE R").ok);
    ASSERT_TRUE(Run("CREATE TABLE R (B VARCHAR(2), A INT)").ok);
    Result swapped = Run("INSERT INTO R VALUES ('cd', 2)");
    EXPECT_TRUE(swapped.ok) << swapped.error;
    EXPECT_EQ(Value("SELECT B FROM R WHERE A = 2"), "cd");
}

// An identity takes the next number unless the connection has turned
// IDENTITY_INSERT on for its table, which it does for one table at a time;
// then a row must give it, in a column list. Without a list the values go to
// the other columns. A refused statement writes nothing.
TEST_F(RewriteTest, AnIdentityTakesAValueOnlyWithIdentityInsertOn) {
    ASSERT_TRUE(Run("CREATE TABLE P (ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY, AD VARCHAR(10) NULL)").ok);
    ASSERT_TRUE(Run("CREATE TABLE Q (NO INT IDENTITY(5,1) NOT NULL, AD VARCHAR(10) NULL)").ok);
    ASSERT_TRUE(Run("CREATE TABLE R (A INT NULL)").ok);
    const std::string kOff = "Cannot insert explicit value for identity column in table 'P' when IDENTITY_INSERT is set to OFF.";
    const std::string kList = "An explicit value for the identity column in table 'P' can only be specified when a "
                              "column list is used and IDENTITY_INSERT is ON.";
    const struct Step {
        const char* sql;
        std::string error;  // empty: it runs
    } steps[] = {
        {"INSERT INTO P (ID, AD) VALUES (7, 'a')", kOff},
        {"INSERT INTO P (ID, AD) SELECT 7, 'a' WHERE 1 = 0", kOff},
        {"INSERT INTO P VALUES (7, 'a')", kList},
        {"INSERT INTO P SELECT * FROM P", kList},
        {"INSERT INTO P VALUES ('bir')", ""},
        {"INSERT INTO [dbo].[P] SELECT AD FROM P", ""},
        {"INSERT INTO Q DEFAULT VALUES", ""},
        {"SET IDENTITY_INSERT P ON", ""},
        {"INSERT INTO P (ID, AD) VALUES (10, 'on')", ""},
        {"INSERT INTO P (AD) VALUES ('x')",
         "Explicit value must be specified for identity column in table 'P' either when IDENTITY_INSERT is set to ON "
         "or when a replication user is inserting into a NOT FOR REPLICATION identity column."},
        {"INSERT INTO P VALUES (11, 'x')", kList},
        {"INSERT INTO Q (NO, AD) VALUES (1, 'x')",
         "Cannot insert explicit value for identity column in table 'Q' when IDENTITY_INSERT is set to OFF."},
        {"SET IDENTITY_INSERT Q ON",
         "IDENTITY_INSERT is already ON for table 'main.dbo.P'. Cannot perform SET operation for table 'Q'."},
        {"SET IDENTITY_INSERT R ON", "Table 'R' does not have the identity property. Cannot perform SET operation."},
        {"SET IDENTITY_INSERT YOK ON", "Cannot find the object \"YOK\" because it does not exist or you do not have permissions."},
        {"SET IDENTITY_INSERT Q OFF", ""},  // Q was not on: P stays on
        {"INSERT INTO P (ID, AD) VALUES (12, 'on')", ""},
        {"SET IDENTITY_INSERT p OFF", ""},
        {"INSERT INTO P (ID, AD) VALUES (13, 'off')", kOff},
        {"INSERT INTO P (AD) VALUES ('sonra')", ""},
        {"SET IDENTITY_INSERT dbo.Q ON INSERT INTO Q (NO, AD) VALUES (1, 'q') SET IDENTITY_INSERT Q OFF", ""},
        {"INSERT INTO Q (AD) VALUES ('q2')", ""},
        {"IF 1 = 1 SET IDENTITY_INSERT P ON", "not supported on the embedded database: SET IDENTITY_INSERT inside IF"},
    };
    for (const Step& s : steps) {
        Result r = Run(s.sql);
        EXPECT_EQ(r.ok, s.error.empty()) << s.sql << ": " << r.error;
        if (!s.error.empty()) {
            EXPECT_EQ(r.error, s.error) << s.sql;
        }
    }
    // The numbering goes on after the highest number given, as on the server.
    EXPECT_EQ(Run("SELECT ID, AD FROM P ORDER BY ID").rows,
              (std::vector<std::vector<std::string>>{{"1", "bir"}, {"2", "bir"}, {"10", "on"}, {"12", "on"}, {"13", "sonra"}}));
    EXPECT_EQ(Run("SELECT NO, AD FROM Q ORDER BY NO").rows,
              (std::vector<std::vector<std::string>>{{"1", "q"}, {"5", "<NULL>"}, {"6", "q2"}}));
}

// Hostile texts into every kind of column: the server's refusal, or the
// text kept exactly; never a value the server would not keep.
TEST_F(RewriteTest, BadTextsIntoEveryColumnTypeAreRefusedOrKeptWhole) {
    ASSERT_TRUE(Run("CREATE TABLE H (ID INT, N INT, M MONEY, D DATETIME, T VARCHAR(3), L VARCHAR(8000), X TEXT)").ok);
    ASSERT_TRUE(Run("INSERT INTO H (ID) VALUES (1)").ok);
    const std::string texts[] = {std::string(8000, 'x'), std::string("a\0b", 3), "\x81\x8D\x9E", "ĞÜŞİÖÇ", "ş"};
    struct Column {
        const char* name;
        const char* refusal;  // the server's message for a text that does not fit
    } const columns[] = {
        {"N", "Conversion failed when converting the varchar value"},
        {"M", "Cannot convert a char value to money. The char value has incorrect syntax."},
        {"D", "Conversion failed when converting date and/or time from character string."},
        {"T", "String or binary data would be truncated."},
        {"L", ""},
        {"X", ""},
    };
    for (const Column& c : columns) {
        for (const std::string& t : texts) {
            std::string what = std::string(c.name) + " <- " + t.substr(0, 12);
            Result r = Run(std::string("UPDATE H SET ") + c.name + " = '" + t + "'");
            Result back = Run(std::string("SELECT ") + c.name + " FROM H");
            ASSERT_TRUE(back.ok) << what << ": " << back.error;
            bool nul = t.find('\0') != std::string::npos;
            bool fits = !*c.refusal || (c.name[0] == 'T' && t.size() <= 3);
            if (r.ok) {
                EXPECT_TRUE(fits && !nul) << what;
                EXPECT_EQ(back.Cell(), t) << what;
                ASSERT_TRUE(Run("UPDATE H SET N = NULL, M = NULL, D = NULL, T = NULL, L = NULL, X = NULL").ok);
            } else {
                EXPECT_EQ(back.Cell(), "<NULL>") << what;
                if (!nul && !fits) EXPECT_EQ(r.error.substr(0, strlen(c.refusal)), c.refusal) << what << ": " << r.error;
                EXPECT_TRUE(!fits || nul) << what << ": " << r.error;
            }
        }
    }
}

// A number compared with a text column compares as a number, as the server
// converts the text; numeric columns compare as they always did.
TEST_F(RewriteTest, NumbersBesideTextColumnsCompareAsNumbers) {
    ASSERT_TRUE(Run("CREATE TABLE BIRIM (ID INT, KOD VARCHAR(10), ORAN MONEY)").ok);
    ASSERT_TRUE(Run("INSERT INTO BIRIM VALUES (1, '05', 1.5), (2, ' 5', 0), (3, '12', 2), (4, 'A5', 5)").ok);
    const ValueCase cases[] = {
        {"SELECT COUNT(*) FROM BIRIM WHERE KOD = 5", "2"},
        {"SELECT COUNT(*) FROM BIRIM B WHERE 12 = B.KOD", "1"},
        {"SELECT COUNT(*) FROM BIRIM WHERE KOD > 6 AND KOD < 100", "1"},
        {"SELECT COUNT(*) FROM BIRIM WHERE KOD BETWEEN 4 AND 6", "2"},
        {"SELECT COUNT(*) FROM BIRIM WHERE KOD = '5'", "0"},
        {"SELECT COUNT(*) FROM BIRIM WHERE ID = 3", "1"},
        {"SELECT COUNT(*) FROM BIRIM WHERE ORAN = 1.5", "1"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
}

// Money and decimals become texts with the server's digits: money with two
// decimals by default, style 1 with thousands commas, style 2 with four.
TEST_F(RewriteTest, NumbersBecomeTextsAsTheServerWritesThem) {
    ASSERT_TRUE(Run("CREATE TABLE FIS (TUTAR MONEY, ORAN DECIMAL(5,2), ADET INT)").ok);
    ASSERT_TRUE(Run("INSERT INTO FIS VALUES (1234.5678, 2.5, 3)").ok);
    const ValueCase cases[] = {
        {"SELECT CONVERT(VARCHAR(20), TUTAR) FROM FIS", "1234.57"},
        {"SELECT CONVERT(VARCHAR(20), TUTAR, 1) FROM FIS", "1,234.57"},
        {"SELECT CONVERT(VARCHAR(20), F.TUTAR, 2) FROM FIS F", "1234.5678"},
        {"SELECT CAST(TUTAR AS VARCHAR) FROM FIS", "1234.57"},
        {"SELECT CONVERT(VARCHAR, SUM(TUTAR) * 1000, 1) FROM FIS", "1,234,567.80"},
        {"SELECT 'Tutar: ' + CONVERT(VARCHAR, TUTAR) FROM FIS", "Tutar: 1234.57"},
        {"SELECT CONVERT(VARCHAR, CONVERT(MONEY, -1234567.125), 1)", "-1,234,567.13"},
        {"SELECT CONVERT(VARCHAR, CONVERT(MONEY, 12))", "12.00"},
        {"SELECT CONVERT(VARCHAR(10), ORAN) FROM FIS", "2.50"},
        {"SELECT CONVERT(VARCHAR(10), 2.50)", "2.50"},
        {"SELECT CONVERT(VARCHAR(10), 1.1 * 1.1)", "1.21"},
        {"SELECT CONVERT(VARCHAR(10), ADET) FROM FIS", "3"},
        {"SELECT X FROM (SELECT CONVERT(VARCHAR(20), TUTAR, 1) AS X FROM FIS) T", "1,234.57"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    ASSERT_TRUE(Run("UPDATE FIS SET ADET = 4 WHERE CONVERT(VARCHAR, TUTAR) = '1234.57'").ok);
    EXPECT_EQ(Value("SELECT ADET FROM FIS"), "4");
}

// Arithmetic keeps the server's scale and range by the types of its result:
// money four decimals (also when an amount is stored as a whole number),
// decimals their scale, an int its 32 bits.
TEST_F(RewriteTest, ArithmeticKeepsTheServersScaleAndRange) {
    ASSERT_TRUE(Run("CREATE TABLE HESAP (TUTAR MONEY, ADET INT)").ok);
    ASSERT_TRUE(Run("INSERT INTO HESAP VALUES (10, 3), (5, 2147483647)").ok);
    const ValueCase cases[] = {
        {"SELECT TUTAR / 3 FROM HESAP WHERE ADET = 3", "3.3333"},
        {"SELECT TUTAR / 3 * 3 FROM HESAP WHERE ADET = 3", "9.9999"},
        {"SELECT TUTAR / ADET FROM HESAP WHERE ADET = 3", "3.3333"},
        {"SELECT AVG(TUTAR) FROM HESAP", "7.5"},
        {"SELECT ADET / 2 FROM HESAP WHERE ADET = 3", "1"},
        {"SELECT 0.1 + 0.2", "0.3"},
        {"SELECT CASE WHEN 0.1 + 0.2 = 0.3 THEN 1 ELSE 0 END", "1"},
        {"SELECT 1.1 * 1.1", "1.21"},
        {"SELECT 10 / 4.0", "2.5"},
        {"SELECT CONVERT(BIGINT, ADET) + 1 FROM HESAP WHERE TUTAR = 5", "2147483648"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    // A type note written by a statement itself is read safely, however deep.
    EXPECT_EQ(Value("SELECT dbo.mx_add(1, 2, '" + std::string(100000, '(') + "')"), "3");
    for (const char* sql : {"SELECT ADET + 1 FROM HESAP WHERE TUTAR = 5", "SELECT 2147483647 + 1",
                            "SELECT ADET * 2 FROM HESAP WHERE TUTAR = 5"}) {
        Result r = Run(sql);
        EXPECT_FALSE(r.ok) << sql;
        EXPECT_NE(r.error.find("Arithmetic overflow error converting expression to data type int."), std::string::npos)
            << sql << ": " << r.error;
    }
}

// ISNULL's replacement takes the type of the value it stands for; a flag
// holds 0 or 1; an identity column is never updated.
TEST_F(RewriteTest, ReplacementsFlagsAndIdentitiesHaveTheServersTypes) {
    ASSERT_TRUE(Run("CREATE TABLE Y (ID INT IDENTITY(1,1) PRIMARY KEY, N INT, D DATETIME, C CHAR(1), V VARCHAR(5), "
                    "M MONEY, B BIT)").ok);
    ASSERT_TRUE(Run("INSERT INTO Y (B) VALUES (7)").ok);
    ASSERT_TRUE(Run("INSERT INTO Y (B) VALUES (-1)").ok);
    ASSERT_TRUE(Run("INSERT INTO Y (B) VALUES (0.0)").ok);
    const ValueCase cases[] = {
        {"SELECT ISNULL(N, '') FROM Y WHERE ID = 1", "0"},
        {"SELECT ISNULL(D, '') FROM Y WHERE ID = 1", "1900-01-01 00:00:00"},
        {"SELECT ISNULL(C, 'Evet') FROM Y WHERE ID = 1", "E"},
        {"SELECT ISNULL(V, 'uzun metin') + '|' FROM Y WHERE ID = 1", "uzun |"},
        {"SELECT ISNULL(M, 2.5) FROM Y WHERE ID = 1", "2.5"},
        {"SELECT ISNULL(N, 2.7) FROM Y WHERE ID = 1", "2"},
        {"SELECT ISNULL(NULL, 'x')", "x"},
        {"SELECT ISNULL(ID, 0) FROM Y WHERE ID = 1", "1"},
        {"SELECT SUM(CASE WHEN B = 1 THEN 1 ELSE 0 END) FROM Y", "2"},
        {"SELECT B FROM Y WHERE ID = 3", "0"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    const ValueCase refused[] = {
        {"SELECT ISNULL(N, 'abc') FROM Y", "Conversion failed when converting the varchar value 'abc' to data type int."},
        {"UPDATE Y SET ID = 3 WHERE ID = 1", "Cannot update identity column 'ID'."},
        {"SELECT SUM(B) FROM Y", "Operand data type bit is invalid for sum operator."},
        {"SELECT N, AVG(Y.B) FROM Y GROUP BY N", "Operand data type bit is invalid for avg operator."},
    };
    for (const ValueCase& c : refused) {
        Result r = Run(c.sql);
        EXPECT_FALSE(r.ok) << c.sql;
        EXPECT_EQ(r.error, c.expected) << c.sql;
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Y"), "3");
}

// A decimal is exact on the server: a result beyond the engine's integers
// is refused with the overflow message, never a double that lost digits.
TEST_F(RewriteTest, DecimalResultsKeepTheirDigitsOrOverflow) {
    const ValueCase exact[] = {
        {"SELECT 9223372036854775807 / 1", "9223372036854775807"},
        {"SELECT -9223372036854775808 / 1", "-9223372036854775808"},
        {"SELECT (SELECT -9223372036854775807) / -1", "9223372036854775807"},
        {"SELECT 9007199254740993 * 1", "9007199254740993"},
        {"SELECT 4611686018427387904 + 4611686018427387903", "9223372036854775807"},
        {"SELECT 9223372036854775806 / 2", "4611686018427387903"},
        {"SELECT 10.5 / 2", "5.25"},
    };
    for (const ValueCase& c : exact) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    for (const char* sql : {"SELECT (SELECT -9223372036854775808) / -1", "SELECT -9223372036854775808 / -1",
                            "SELECT 9223372036854775807 + 1", "SELECT 9223372036854775807 / 2",
                            "SELECT 99999999999999999999999999999999999999 / 1",
                            "SELECT 99999999999999999999999999999999999999 + 1",
                            "SELECT -99999999999999999999999999999999999999 - 1"}) {
        Result r = Run(sql);
        EXPECT_FALSE(r.ok) << sql << " gave " << r.Cell();
        EXPECT_EQ(r.error, "Arithmetic overflow error converting expression to data type numeric.") << sql;
    }
}

TEST_F(RewriteTest, SelectListAliasesNameTheColumns) {
    Result r = Run("SELECT TARIH = GETDATE(), servername = SERVERPROPERTY('servername'), 'Adı' = 1, X = 2, 3 AS Y, 4 Z, 5");
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<std::string> expected{"TARIH", "servername", "Adı", "X", "Y", "Z", ""};
    EXPECT_EQ(r.columns, expected);
    EXPECT_FALSE(r.Cell(0, 1).empty());
}

TEST_F(RewriteTest, TurkishOrderEqualityAndLikeOnColumns) {
    CreatePeople();
    std::vector<std::string> order{"Cem", "Çağrı", "ılgın", "Irmak", "İpek", "ismail", "Oya", "Ömer", "Zeki"};
    for (const char* sql : {"SELECT ADI FROM KISI (NOLOCK) ORDER BY ADI",
                            "SELECT ISIM = ADI + '' FROM KISI ORDER BY ISIM",
                            "SELECT ADI FROM KISI ORDER BY UPPER(ADI) ASC"}) {
        Result r = Run(sql);
        ASSERT_TRUE(r.ok) << sql << ": " << r.error;
        std::vector<std::string> got;
        for (auto& row : r.rows) got.push_back(row[0]);
        EXPECT_EQ(got, order) << sql;
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KISI WHERE ADI = 'İSMAİL '"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KISI WHERE ADI = 'ISMAIL'"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KISI WHERE ADI LIKE '[OÖ]%'"), "2");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KISI WHERE ADI IN ('cem', 'ZEKİ')"), "2");
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT UPPER(ADI)) FROM KISI WHERE ADI BETWEEN 'c' AND 'd'"), "2");
    // a derived table's literal column compares as the database's texts do
    EXPECT_EQ(Value("SELECT COUNT(*) FROM (SELECT 'ismail' AS A) T WHERE A = 'İSMAİL'"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KISI K JOIN (SELECT 'çağrı' AS A UNION ALL SELECT 'ZEKİ') T ON K.ADI = T.A"), "2");
}

// ORDER BY on a text column gives the order a sorted list gives the same texts.
TEST_F(RewriteTest, TextOrderIsTheListCollation) {
    ASSERT_TRUE(Run("CREATE TABLE SOZ (ID INT IDENTITY(1,1) NOT NULL, S VARCHAR(30) NULL)").ok);
    const std::vector<std::string> order{"- ara", "10",  "2",   "Ahmet", "âlem", "Cem", "Çiçek", "Émin", "Gül", "Ğ",
                                         "ılık",  "Irmak", "İki", "On",  "Ölçü", "Ördek", "Su",   "Şule", "Tuna",
                                         "Uğur",  "Ünal", "Veli", "Zeki"};
    std::vector<std::string> scrambled = order;
    std::reverse(scrambled.begin(), scrambled.end());
    std::swap(scrambled[0], scrambled[7]);
    for (const std::string& t : scrambled) ASSERT_TRUE(Run("INSERT INTO SOZ (S) VALUES ('" + t + "')").ok) << t;
    Result r = Run("SELECT S FROM SOZ ORDER BY S");
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<std::string> got;
    for (auto& row : r.rows) got.push_back(row[0]);
    std::vector<std::string> listed = scrambled;
    std::stable_sort(listed.begin(), listed.end(),
                     [](const std::string& a, const std::string& b) { return CString(a.c_str()).CollateNoCase(b.c_str()) < 0; });
    EXPECT_EQ(got, order);
    EXPECT_EQ(listed, order);
    // Equality keeps its rules: case-free the Turkish way, trailing blanks ignored, accents counted.
    const ValueCase equal[] = {
        {"SELECT COUNT(*) FROM SOZ WHERE S = 'İKİ  '", "1"},    {"SELECT COUNT(*) FROM SOZ WHERE S = 'IKI'", "0"},
        {"SELECT COUNT(*) FROM SOZ WHERE S = 'ILIK'", "1"},     {"SELECT COUNT(*) FROM SOZ WHERE S = 'alem'", "0"},
        {"SELECT COUNT(*) FROM SOZ WHERE S = 'ÂLEM'", "1"},     {"SELECT COUNT(*) FROM SOZ WHERE S < 'D'", "7"},
        {"SELECT COUNT(*) FROM SOZ WHERE S LIKE '[A-C]%'", "3"}, {"SELECT COUNT(*) FROM SOZ WHERE S LIKE '[Ç-I]%'", "6"},
    };
    for (const ValueCase& c : equal) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
}

TEST_F(RewriteTest, TopHintsJoinsAndSubqueries) {
    CreatePeople();
    const ValueCase cases[] = {
        {"SELECT TOP 1 ADI FROM (SELECT TOP 3 ADI FROM KISI ORDER BY ADI) T ORDER BY ADI DESC", "ılgın"},
        {"SELECT ADI FROM KISI WHERE ID = (SELECT TOP 1 ID FROM KISI K2 (NOLOCK) ORDER BY ADI DESC)", "Zeki"},
        {"SELECT TOP (2) COUNT(*) FROM KISI", "9"},
        {"SELECT COUNT(*) FROM KISI K (NOLOCK) INNER JOIN KISI K2 WITH (NOLOCK, INDEX(PK_KISI)) ON K2.ID = K.ID "
         "LEFT OUTER JOIN KISI K3(NOLOCK) ON K3.ID = K.ID, KISI K4 WITH (INDEX(IDX_ADI)) WHERE K4.ID = K.ID",
         "9"},
        {"SELECT COUNT(*) FROM KISI SC(NOLOCK), KISI C (NOLOCK) WHERE SC.ID = C.ID AND C.ADI LIKE 'c%'", "1"},
        {"SELECT COUNT(*) FROM [dbo].[KISI] WITH (NOLOCK) WHERE EXISTS (SELECT * FROM KISI X (NOLOCK) WHERE X.ID = KISI.ID)", "9"},
        {"SELECT COUNT(*) FROM (SELECT ADI FROM KISI WHERE GRUP = 0 UNION SELECT TOP 1 ADI FROM KISI ORDER BY ADI) U", "9"},
        {"SELECT S.ADI + ' ' + S.ADI FROM KISI S WHERE 1 = 1  AND S.ID = 2 ", "Cem Cem"},
        {"WITH K AS (SELECT ID FROM KISI) SELECT COUNT(*) FROM K", "9"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
}

TEST_F(RewriteTest, StatementBuilderTexts) {
    CreatePeople();
    Result id = Run(" SET NOCOUNT ON \t\t\t\t\t\tINSERT INTO KISI (ADI, DOGUM, GRUP) VALUES ('Yeni', "
                    "CONVERT(DATETIME,'02/03/2025 10:11:12',101), 0) \t\t\t\t\tSELECT ID = @@IDENTITY \t\t\t\t\tSET NOCOUNT OFF ");
    ASSERT_TRUE(id.ok) << id.error;
    EXPECT_EQ(id.columns, std::vector<std::string>{"ID"});
    EXPECT_EQ(id.Cell(), "10");
    Result whole = Run("SET NOCOUNT ON \t\t\t\t    INSERT INTO KISI (ADI) VALUES ('B')  \t\t\t\tSELECT ID = SCOPE_IDENTITY() \t\t\t\tSET NOCOUNT OFF ");
    EXPECT_EQ(whole.Cell(), "11");
    EXPECT_EQ(Value("SELECT DOGUM FROM KISI WHERE ID = 10"), "2025-02-03 10:11:12");

    // The as-text date is day first; it becomes a date only in a date column.
    ASSERT_TRUE(Run(" UPDATE KISI SET \t\t\t\t\t    \r  \r  DOGUM = '04/02/2025 10:11:12' ,  NOTU = '04/02/2025 10:11:12' ,  GRUP = GRUP + 1 "
                    "\t\t\t\t\t   WHERE 1 = 1  AND ID = 10 ").ok);
    EXPECT_EQ(Value("SELECT DOGUM FROM KISI WHERE ID = 10"), "2025-02-04 10:11:12");
    EXPECT_EQ(Value("SELECT NOTU FROM KISI WHERE ID = 10"), "04/02/2025 10:11:12");
    EXPECT_EQ(Value("SELECT GRUP FROM KISI WHERE ID = 10"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KISI WHERE DOGUM BETWEEN CONVERT(DATETIME,'02/04/2025 00:00:00',101) "
                    "AND CONVERT(DATETIME,'02/04/2025 23:59:59',101)"),
              "1");

    // "alias = expr" is an alias only in a select list.
    ASSERT_TRUE(Run("UPDATE KISI SET GRUP = 5 WHERE ADI = 'cem'").ok);
    EXPECT_EQ(Value("SELECT ADI FROM KISI WHERE GRUP = 5"), "Cem");
    ASSERT_TRUE(Run("UPDATE KISI SET NOTU = NULL, GRUP = 0").ok);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KISI WHERE NOTU IS NULL AND GRUP IS NOT NULL"), "11");

    ASSERT_TRUE(Run("BEGIN TRANSACTION").ok);
    ASSERT_TRUE(Run("DELETE FROM KISI WHERE ID = 11").ok);
    ASSERT_TRUE(Run("ROLLBACK TRANSACTION").ok);
    ASSERT_TRUE(Run("BEGIN TRANSACTION").ok);
    ASSERT_TRUE(Run("DELETE FROM KISI WHERE ID = 10").ok);
    ASSERT_TRUE(Run("COMMIT TRANSACTION").ok);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KISI WHERE ID IN (10, 11)"), "1");
}

TEST_F(RewriteTest, IfExistsIsDecidedOnceForTheWholeStatement) {
    ASSERT_TRUE(Run("CREATE TABLE FIS (KSF_ID INT NULL, X INT NULL)").ok);
    // kT = 2 has a row: the rows of kS = 1 are deleted, and the ELSE branch
    // must not run although the delete changed what EXISTS would see.
    const char* merge = "IF EXISTS (SELECT * FROM FIS WHERE KSF_ID = %d) DELETE FROM FIS WHERE KSF_ID = 1 "
                        "ELSE UPDATE FIS SET KSF_ID = %d WHERE KSF_ID = 1";
    char sql[300];
    ASSERT_TRUE(Run("INSERT INTO FIS (KSF_ID, X) VALUES (1, 1), (1, 2), (2, 3)").ok);
    snprintf(sql, sizeof sql, merge, 1, 1);
    ASSERT_TRUE(Run("IF EXISTS (SELECT * FROM FIS WHERE KSF_ID = 1) DELETE FROM FIS WHERE KSF_ID = 1 "
                    "ELSE INSERT INTO FIS (KSF_ID, X) VALUES (1, 9)").ok);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FIS"), "1");
    snprintf(sql, sizeof sql, merge, 3, 3);
    ASSERT_TRUE(Run("INSERT INTO FIS (KSF_ID, X) VALUES (1, 4)").ok);
    Result r = Run(sql);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FIS WHERE KSF_ID = 3"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FIS"), "2");
    ASSERT_TRUE(Run("IF NOT EXISTS (SELECT * FROM FIS WHERE X = 7) BEGIN INSERT INTO FIS (KSF_ID, X) VALUES (7, 7) "
                    "UPDATE FIS SET X = 8 WHERE X = 7 END").ok);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FIS WHERE X = 8"), "1");
}

TEST_F(RewriteTest, LiteralsCommentsAndQuotedNamesAreNotRewritten) {
    const char* literal = "TOP 5 (NOLOCK) WITH (NOLOCK) ISNULL(a,b) GETDATE() x = y + 'z' -- /* [dbo]. @@IDENTITY";
    std::string quoted;
    for (const char* c = literal; *c; ++c) quoted += *c == '\'' ? "''" : std::string(1, *c);
    std::string text = "SELECT X = '" + quoted + "' -- TOP 3 (NOLOCK)\n /* SELECT TOP 9 WITH (NOLOCK) */";
    Result r = Run(text);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.Cell(), literal);
    std::string error, sqlite = dialect_test::Rewritten(text, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(sqlite.find("LIMIT"), std::string::npos) << sqlite;
    EXPECT_EQ(Value("SELECT 'it''s' + N'ok'"), "it'sok");

    sqlite3_create_function(db, "Laboratuvar.Kreatinin.hGFH.Hesaplanmasi", 2, SQLITE_UTF8, nullptr,
                            [](sqlite3_context* c, int, sqlite3_value** v) { sqlite3_result_value(c, v[1]); },
                            nullptr, nullptr);
    EXPECT_EQ(Value("SELECT DEGER = [dbo].[Laboratuvar.Kreatinin.hGFH.Hesaplanmasi]('1,2', 42)"), "42");
    ASSERT_TRUE(Run("CREATE TABLE [dbo].[LabOrnekTakip.Kayit] ([Sıra No] INT NULL, [TEXT] VARCHAR(10) NULL)").ok);
    ASSERT_TRUE(Run("INSERT INTO [LabOrnekTakip.Kayit] ([Sıra No], [TEXT]) VALUES (1, 'a')").ok);
    EXPECT_EQ(Value("SELECT [TEXT] FROM [dbo].[LabOrnekTakip.Kayit] WHERE [Sıra No] = 1"), "a");
    Result dotted = Run("SELECT [x.], [y\"] FROM (SELECT 1 AS [x.], 2 AS [y\"]) T ORDER BY [x.]");
    ASSERT_TRUE(dotted.ok) << dotted.error;
    EXPECT_EQ(dotted.columns, (std::vector<std::string>{"x.", "y\""}));
}

// Queries whose answer the server refuses to make up are refused here too,
// where SQLite would pick a row or an order of its own.
TEST_F(RewriteTest, QueriesTheServerRefusesAreRefused) {
    CreatePeople();
    const char* const kNotGrouped =
        "is invalid in the select list because it is not contained in either an aggregate function or the GROUP BY clause.";
    const char* const kOrder = "The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, "
                               "and common table expressions, unless TOP, OFFSET or FOR XML is also specified.";
    const char* const kDistinct = "ORDER BY items must appear in the select list if SELECT DISTINCT is specified.";
    const char* const kSubquery = "Subquery returned more than 1 value. This is not permitted when the subquery follows "
                                  "=, !=, <, <= , >, >= or when the subquery is used as an expression.";
    const std::string kIndex = "on table 'KISI' (specified in the FROM clause) does not exist.";
    struct Refusal {
        const char* sql;
        std::string message;
    } const refused[] = {
        {"SELECT ADI, COUNT(*) FROM KISI", std::string("Column 'KISI.ADI' ") + kNotGrouped},
        {"SELECT ADI, GRUP FROM KISI GROUP BY GRUP", std::string("Column 'KISI.ADI' ") + kNotGrouped},
        {"SELECT K.ADI, MAX(K.ID) FROM KISI K GROUP BY K.GRUP", std::string("Column 'K.ADI' ") + kNotGrouped},
        {"SELECT * FROM (SELECT ADI FROM KISI ORDER BY ADI) T", kOrder},
        {"WITH Q AS (SELECT ADI FROM KISI ORDER BY ADI) SELECT * FROM Q", kOrder},
        {"SELECT ID FROM KISI WHERE ID IN (SELECT ID FROM KISI ORDER BY ADI)", kOrder},
        {"SELECT DISTINCT ADI FROM KISI ORDER BY GRUP", kDistinct},
        {"SELECT DISTINCT K.ADI FROM KISI K ORDER BY K.ID", kDistinct},
        {"SELECT ADI FROM KISI WHERE ID = (SELECT ID FROM KISI WHERE GRUP = 0)", kSubquery},
        {"SELECT (SELECT K2.ADI FROM KISI K2 WHERE K2.GRUP = KISI.GRUP) FROM KISI WHERE ID = 1", kSubquery},
        {"SELECT (SELECT TOP 2 ADI FROM KISI ORDER BY ADI)", kSubquery},
        {"SELECT (SELECT ID FROM KISI WHERE ID = 1 UNION SELECT 2)", kSubquery},
        {"UPDATE KISI SET NOTU = (SELECT MAX(ADI) FROM KISI GROUP BY GRUP + ID)", kSubquery},
        {"SELECT COUNT(*) FROM KISI WITH (NOLOCK, INDEX(IDX_YOK))", "Index 'IDX_YOK' " + kIndex},
        {"SELECT COUNT(*) FROM KISI K (INDEX = [IDX_YOK])", "Index 'IDX_YOK' " + kIndex},
        {"SELECT COUNT(*) FROM KISI K WITH (INDEX(IDX_ADI, PK_YOK))", "Index 'PK_YOK' " + kIndex},
        {"SELECT COUNT(*) FROM (SELECT ID FROM [dbo].[KISI] WITH (INDEX(IDX_YOK))) T", "Index 'IDX_YOK' " + kIndex},
        {"DELETE FROM KISI WITH (INDEX(IDX_YOK)) WHERE ID = 1", "Index 'IDX_YOK' " + kIndex},
    };
    for (const Refusal& c : refused) {
        Result r = Run(c.sql);
        EXPECT_FALSE(r.ok) << c.sql;
        EXPECT_EQ(r.error, c.message) << c.sql;
    }
    const ValueCase answered[] = {
        {"SELECT COUNT(*) FROM (SELECT GRUP, COUNT(*) AS N FROM KISI GROUP BY GRUP) T", "1"},
        {"SELECT K.GRUP, COUNT(*) FROM KISI K GROUP BY GRUP", "0"},
        {"SELECT GRUP + 1, MAX(ADI) FROM KISI GROUP BY GRUP + 1", "1"},
        {"SELECT TOP 1 ADI FROM (SELECT TOP 2 ADI FROM KISI ORDER BY ADI DESC) T ORDER BY ADI", "Ömer"},
        {"SELECT DISTINCT TOP 1 K.ADI FROM KISI K ORDER BY ADI", "Cem"},
        {"SELECT DISTINCT UPPER(ADI) FROM KISI ORDER BY UPPER(ADI) DESC", "ZEKİ"},
        {"SELECT DISTINCT GRUP + 1 FROM KISI ORDER BY GRUP + 1", "1"},
        {"SELECT DISTINCT ISNULL(GRUP, 0) AS G FROM KISI ORDER BY ISNULL(GRUP, 0)", "0"},
        {"SELECT (SELECT COUNT(*) FROM KISI X WHERE X.GRUP = KISI.GRUP HAVING COUNT(*) > 0) FROM KISI WHERE ID = 1", "9"},
        {"SELECT COUNT(*) FROM KISI WHERE ID IN (SELECT TOP 3 ID FROM KISI ORDER BY ADI)", "3"},
        // a sub-query of one row, or none, is its value
        {"SELECT COUNT(*) FROM KISI WHERE ADI = (SELECT K2.ADI FROM KISI K2 WHERE K2.ID = KISI.ID)", "9"},
        {"SELECT ISNULL((SELECT ADI FROM KISI WHERE ID = 99), 'yok')", "yok"},
        {"SELECT (SELECT ID FROM KISI WHERE ID = 2 UNION SELECT 2)", "2"},
        {"SELECT COUNT(*) FROM KISI WHERE ID = (SELECT '2')", "1"},
        {"SELECT (SELECT MAX(ID) FROM KISI) + (SELECT 1 FROM KISI WHERE ID = 1)", "10"},
        {"SELECT COUNT(*) FROM KISI WHERE EXISTS (SELECT ID FROM KISI K2 WHERE K2.GRUP = KISI.GRUP)", "9"},
        // hints naming the table's indexes and key constraints, in any case
        {"SELECT COUNT(*) FROM KISI WITH (INDEX(pk_kisi), INDEX = [idx_adi]) WHERE ID > 0", "9"},
        {"SELECT COUNT(*) FROM KISI WITH (INDEX(0))", "9"},
    };
    for (const ValueCase& c : answered) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KISI WHERE NOTU IS NULL"), "9");  // the refused UPDATE wrote nothing
    ASSERT_TRUE(Run("CREATE TABLE KOD (NO INT NOT NULL, AD VARCHAR(10) NULL CONSTRAINT UQ_KOD_AD UNIQUE, "
                    "B VARCHAR(10) NULL, CONSTRAINT PK_KOD PRIMARY KEY (NO), CONSTRAINT UQ_KOD_B UNIQUE (B))").ok);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KOD WITH (INDEX(PK_KOD)) JOIN KOD K2 WITH (INDEX(UQ_KOD_AD)) "
                    "ON K2.NO = KOD.NO, KOD K3 WITH (INDEX(UQ_KOD_B))"), "0");
    Result other = Run("SELECT COUNT(*) FROM KOD WITH (INDEX(IDX_ADI))");  // KISI's index
    EXPECT_EQ(other.error, "Index 'IDX_ADI' on table 'KOD' (specified in the FROM clause) does not exist.");
    ASSERT_TRUE(Run("CREATE TABLE AD (A VARCHAR(50))").ok);
    Result ordered = Run("INSERT INTO AD (A) SELECT ADI FROM KISI ORDER BY ADI");
    EXPECT_TRUE(ordered.ok) << ordered.error;
}

TEST_F(RewriteTest, RefusedStatementsNameTheConstruct) {
    const ValueCase cases[] = {
        {"SELECT 'abc", "unbalanced quote"},
        {"SELECT [abc FROM T", "unbalanced bracket"},
        {"SELECT 1 /* open", "unterminated comment"},
        {"SELECT (1", "expected \")\""},
        {"SELECT * FROM T FOR XML AUTO", "FOR XML"},
        {"SELECT * INTO #T FROM K", "SELECT ... INTO"},
        {"UPDATE K SET A = 1 FROM K JOIN X ON 1 = 1", "UPDATE ... FROM"},
        {"SELECT ROW_NUMBER() OVER (ORDER BY ID) FROM K", "ROW_NUMBER"},
        {"SELECT TOP 10 PERCENT * FROM K", "PERCENT"},
        {"DECLARE @x INT", "DECLARE"},
        {"SELECT @x", "variable @x"},
        {"SELECT * FROM K WITH (FOOLOCK)", "table hint FOOLOCK"},
        {"SELECT * FROM K WITH (INDEX(IDX, 'x'))", "expected an option name"},
        {"SELECT * FROM K CROSS APPLY F(K.ID)", "CROSS APPLY"},
        {"SELECT * FROM K, L WHERE K.A *= L.A", "*="},
        {"SELECT CONVERT(VARCHAR, X, 999) FROM K", "CONVERT style 999"},
        {"SELECT * FROM OTHERDB.dbo.K", "another database"},
        {"SET DATEFORMAT dmy", "SET DATEFORMAT"},
        {"EXEC GETSIRANO @DOKTOR, '2025-01-01'", "variable @DOKTOR"},
        {"IF EXISTS (SELECT 1) EXEC P", "inside IF"},
    };
    for (const ValueCase& c : cases) {
        std::string error, out = dialect_test::Rewritten(c.sql, error);
        EXPECT_NE(error, "") << c.sql << " -> " << out;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.sql << ": " << error;
    }
}
}

namespace {
// A batch is a list of statements; a call carries its name and arguments, and
// what a comment holds never becomes a statement.
TEST(StatementList, CallsAndStatementsAsTheBatchWritesThem) {
    const ValueCase cases[] = {
        {" EXEC GETSIRANO 5,'2025-01-01 00:00:00' ", "CALL GETSIRANO(5, '2025-01-01 00:00:00')"},
        {"SET NOCOUNT ON EXEC GETSIRANO 5, '2024-01-01' -- ; DELETE FROM K", "CALL GETSIRANO(5, '2024-01-01')"},
        {"EXEC GETSIRANO 5,'2024-01-01' /* ; DELETE FROM K */", "CALL GETSIRANO(5, '2024-01-01')"},
        {"EXEC GETSIRANO 5,'a;b'; INSERT INTO K (X) VALUES (1)",
         "CALL GETSIRANO(5, 'a;b')\nINSERT INTO \"K\" (\"X\") VALUES (mx_insert_value(1, 'K', 'X'))"},
        {"SET NOCOUNT ON exec [dbo].[LabOrnekTakip.NumuneTeslimAlma] '12' SELECT 1",
         "CALL LabOrnekTakip.NumuneTeslimAlma('12')\n/*mx-types t:INT */ SELECT 1 AS \"\""},
        {"execute siraver @NO = -41, @KOD = N'Ağ', @C = NULL OUTPUT, @D = DEFAULT, 1.5e3",
         "CALL siraver(@NO=-41, @KOD='Ağ', @C=NULL OUTPUT, @D=DEFAULT, 1.5e3)"},
        {"EXEC P EXEC Q 'x'", "CALL P()\nCALL Q('x')"},
    };
    for (const ValueCase& c : cases) {
        std::string error;
        EXPECT_EQ(dialect_test::Rewritten(c.sql, error), c.expected) << c.sql;
        EXPECT_EQ(error, "") << c.sql;
    }
}

TEST(StatementList, ACallTextIsOneCallAndNothingElse) {
    struct Case { const char* text; const char* name; size_t args; const char* error; } cases[] = {
        {"SiraVer", "SiraVer", 0, ""},
        {" EXEC dbo.[SiraVer] 1,'x' ;", "SiraVer", 2, ""},
        {"SIRAVER @NO = 1", "SIRAVER", 1, ""},
        {"EXEC P 1; DELETE FROM K", "", 0, "expected the end of the procedure call"},
        {"EXEC P 1 -- ; DELETE FROM K", "P", 1, ""},
        {"EXEC P @X", "", 0, "variable @X"},
        {"EXEC P 1, DROP", "", 0, "expected a literal argument"},
        {"EXEC OTHER.P", "", 0, "schema OTHER"},
        {"EXEC ('DELETE FROM K')", "", 0, "EXEC of a statement text"},
        {"", "", 0, "expected a procedure name"},
    };
    for (const Case& c : cases) {
        mexor_sql::Statement call;
        std::string error;
        bool ok = mexor_sql::ParseProcedureCall(c.text, call, error);
        EXPECT_EQ(ok, *c.error == 0) << c.text << ": " << error;
        if (ok) {
            EXPECT_EQ(call.procedure, c.name) << c.text;
            EXPECT_EQ(call.arguments.size(), c.args) << c.text;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
        }
    }
}

// The type of a column goes into the SQLite text: only the server's type
// names are taken, bracketed or not.
TEST(StatementList, ColumnTypesAreTheServersTypes) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    mexor_sql::RegisterSqliteExtensions(db);
    ASSERT_TRUE(dialect_test::Run(db, "CREATE TABLE V (A INT NULL)").ok);
    const ValueCase refused[] = {
        {"CREATE TABLE T (A [INT); DROP TABLE V; --] NULL)", "type \"INT); DROP TABLE V; --\" of column A"},
        {"CREATE TABLE T (A [DAIM NULL, B [VARCHAR](20))", "type \"DAIM NULL, B [VARCHAR\""},
        {"CREATE TABLE T (A DAIM NULL)", "type \"DAIM\""},
    };
    for (const ValueCase& c : refused) {
        dialect_test::Result r = dialect_test::Run(db, c.sql);
        EXPECT_FALSE(r.ok) << c.sql;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.sql << ": " << r.error;
    }
    EXPECT_TRUE(dialect_test::Run(db, "SELECT COUNT(*) FROM V").ok) << "V must still be there";
    dialect_test::Result ok = dialect_test::Run(
        db, "CREATE TABLE T (A [INT] NULL, B [VARCHAR](20) NULL, C [datetime] NULL, D UNIQUEIDENTIFIER NULL)");
    ASSERT_TRUE(ok.ok) << ok.error;
    dialect_test::Result types;
    ASSERT_TRUE(dialect_test::RunSql(db, "SELECT type FROM pragma_table_info('T') ORDER BY cid", types)) << types.error;
    ASSERT_EQ(types.rows.size(), 4u);
    EXPECT_EQ(types.Cell(1), "VARCHAR(20)");
    sqlite3_close(db);
}
}  // namespace

// The server's catalogue views, answered from the database's own schema.
TEST_F(RewriteTest, CatalogueViewsDescribeTheSchema) {
    for (const char* ddl : {"CREATE TABLE B_TABLO (ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY, ADI VARCHAR(50) NULL)",
                            "CREATE TABLE A_TABLO (KOD INT NOT NULL PRIMARY KEY, SIRA INT NULL, TUTAR MONEY NULL)",
                            "CREATE TABLE C_TABLO (NO INT IDENTITY(5,1) NOT NULL, TARIH DATETIME NOT NULL)",
                            "CREATE TABLE LABA (ID INT IDENTITY(1,1) NOT NULL)",
                            "CREATE TABLE LAB_X (ID INT IDENTITY(1,1) NOT NULL)",
                            "CREATE VIEW V_TABLO AS SELECT ID FROM B_TABLO"})
        ASSERT_TRUE(Run(ddl).ok) << ddl;
    Result r = Run(
        "SELECT tablAdi = CONVERT(VARCHAR(100), O.name), fieldAdi = CONVERT(VARCHAR(100), C.name) "
        "FROM sysobjects O (NOLOCK), syscolumns C (NOLOCK), systypes T (NOLOCK) "
        "WHERE O.id = C.id AND C.xusertype = T.xusertype AND T.name = 'int' AND O.xtype = 'U' "
        "AND O.status >= 0 AND (C.status & 128) = 128 ORDER BY O.name, C.name");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.columns, (std::vector<std::string>{"tablAdi", "fieldAdi"}));
    // in the database's order of texts: '_' before the letters
    EXPECT_EQ(r.rows, (std::vector<std::vector<std::string>>{
                          {"B_TABLO", "ID"}, {"C_TABLO", "NO"}, {"LAB_X", "ID"}, {"LABA", "ID"}}));

    r = Run("SELECT C.name, T.name, C.isnullable FROM syscolumns C, systypes T, sysobjects O "
            "WHERE O.id = C.id AND O.name = 'a_tablo' AND T.xtype = C.xtype ORDER BY C.colid");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.rows, (std::vector<std::vector<std::string>>{{"KOD", "int", "0"}, {"SIRA", "int", "1"},
                                                             {"TUTAR", "money", "1"}}));
    EXPECT_EQ(Value("SELECT xtype FROM sysobjects WHERE name = 'V_TABLO'"), "V");
}
