// The statement builder on a real embedded database.
#include "SiteFixture.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"

using site_fixture::BoxesShowing;

namespace {
// Gives each test empty tables and a known user. KISI is the table being changed; the other three
// receive the log rows.
class ExecSqlTest : public SiteTest {
protected:
    void SetUp() override {
        SiteTest::SetUp();
        if (HasFatalFailure()) return;
        // The time and user columns accept NULL, so a statement without audit leaves them empty
        // and the tests can count the filled ones.
        Run("CREATE TABLE KISI (ID INT IDENTITY(1,1) PRIMARY KEY, ADI VARCHAR(100), SAYI INT, TUTAR MONEY,"
            " TARIH DATETIME, INSERT_TIME DATETIME, INSERT_USER VARCHAR(50), UPDATE_TIME DATETIME,"
            " UPDATE_USER VARCHAR(50))");
        Run("CREATE TABLE TUM_LOG (ID INT IDENTITY(1,1) PRIMARY KEY, LOG_TEXT VARCHAR(500), TABLE_NAME VARCHAR(100),"
            " TABLE_ID INT, INSERT_PC VARCHAR(100), INSERT_TIME DATETIME, INSERT_USER VARCHAR(50))");
        Run("CREATE TABLE YAZICI_LOG (ID INT IDENTITY(1,1) PRIMARY KEY, LOG_TEXT VARCHAR(500),"
            " TABLE_NAME VARCHAR(100), TABLE_ID INT, INSERT_USER VARCHAR(50))");
        Run("CREATE TABLE EKRAN_IZLEME (ID INT IDENTITY(1,1) PRIMARY KEY, EKRAN_ID INT, EKRAN_ADI VARCHAR(200),"
            " INSERT_USER VARCHAR(50))");
        // This name is what the audit columns and the INSERT_USER column of each log table are
        // expected to hold.
        site_fixture::SetUser("AYŞE");
    }
};

// Batch mode collects the statement texts without running them, so the exact
// texts can be compared.
CString Collected(CExecSql& sql) { return sql.m_Batch.IsEmpty() ? CString() : sql.m_Batch[sql.m_Batch.GetUpperBound()]; }
}

TEST_F(ExecSqlTest, ValuesBecomeTheLiteralsOfTheStatement) {
    CExecSql sql(&m_query);
    sql.BeginBatch();
    sql.SetValue("A", "O'Neil");
    // The exact text NULL becomes the bare keyword, not a quoted string.
    sql.SetValue("B", "NULL");
    // TRUE on a text passes it through unquoted, which is how a server function such as GETDATE()
    // gets into the statement.
    sql.SetValue("C", "GETDATE()", TRUE);
    sql.SetValue("D", 5);
    sql.SetValue("E", 2.5);
    sql.SetValue("F", COleCurrency(12, 3400));
    sql.SetValue("G", true);
    sql.SetValue("H", COleDateTime(2015, 12, 31, 23, 59, 58));
    // TRUE on a date has another effect: a quoted day-first text, where the plain form gives a
    // CONVERT with the month first and style 101.
    sql.SetValue("I", COleDateTime(2015, 12, 31, 23, 59, 58), TRUE);
    // In batch mode a TRUE result means the text was collected, not that it ran; there is no table
    // T.
    EXPECT_TRUE(sql.ExecuteInsert("T"));
    EXPECT_STREQ(Collected(sql),
                 " INSERT INTO T (A, B, C, D, E, F, G, H, I) VALUES ('O''Neil', NULL, GETDATE(), 5, 2.500000, "
                 "12.340000, 1, CONVERT(DATETIME,'12/31/2015 23:59:58',101), '31/12/2015 23:59:58') ");
    // pending values never outlive their statement
    EXPECT_TRUE(sql.m_Values.IsEmpty());
}

TEST_F(ExecSqlTest, UpdateTextsCarryTheSetListAndTheWherePart) {
    CExecSql sql(&m_query);
    sql.BeginBatch();
    sql.SetValue("A", 1);
    sql.SetValue("B", 2);
    sql.SetValue("C", "x");
    EXPECT_TRUE(sql.ExecuteUpdate("T", "WHERE ID = 7"));
    // The comparison includes white space. With three pairs two carriage returns precede the set
    // list; the single pair further down has none.
    EXPECT_STREQ(Collected(sql),
                 " UPDATE T SET \t\t\t\t\t    \r  \r  A = 1 ,  B = 2 ,  C = 'x'  \t\t\t\t\t   WHERE ID = 7 ");

    sql.SetValue("A", 1);
    // A where pair treats NULL as ordinary text and quotes it, unlike SetValue, which turns it
    // into the keyword.
    sql.SetWhere("ADI", "NULL");
    sql.SetWhere("ID", 7);
    sql.AddWhere("SAYI > 0");
    // Without a where text the pairs and added conditions are used. The list opens with 1 = 1, so
    // each of them can be appended with a leading AND, in the order of the calls.
    EXPECT_TRUE(sql.ExecuteUpdate("T"));
    EXPECT_STREQ(Collected(sql), " UPDATE T SET \t\t\t\t\t    A = 1  \t\t\t\t\t   WHERE 1 = 1  AND ADI = 'NULL'  AND ID = 7  AND SAYI > 0  ");
}

TEST_F(ExecSqlTest, InsertReadsBackItsIdentity) {
    CExecSql sql(&m_query);
    int id = -1;
    sql.SetValue("ADI", "BİR");
    ASSERT_TRUE(sql.ExecuteAddNew("KISI", &id));
    EXPECT_EQ(id, 1);
    sql.SetValue("ADI", "İKİ");
    ASSERT_TRUE(sql.ExecuteAddNew("KISI", &id));
    EXPECT_EQ(id, 2);
    // This overload takes a finished statement and returns the identity itself, here 3 after the
    // two rows above.
    EXPECT_EQ(sql.ExecuteAddNew(CString(" INSERT INTO KISI (ADI) VALUES ('ÜÇ') ")), 3);
    EXPECT_STREQ(TextOf("SELECT ADI FROM KISI WHERE ID = 2"), "İKİ");

    // a failing identity insert gives 0 and is recorded
    sql.SetValue("YOK", 1);
    // The table has no such column. The id still holds 2 from the last insert and must be
    // overwritten with 0.
    EXPECT_FALSE(sql.ExecuteAddNew("KISI", &id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(sql.ExecuteAddNew(CString(" INSERT INTO YOK_TABLO (A) VALUES (1) ")), 0);
}

TEST_F(ExecSqlTest, TextsWithApostrophesAndTurkishLettersRoundTripExactly) {
    // The samples cover quoting, letters outside ASCII and the LIKE wildcards. The where pair
    // compares with =, so %, _ and [x] match only themselves.
    const char* texts[] = {"O'Neil", "''", "ĞÜŞİÖÇ ğüşıöç", "Şişli'nin 'İç' Işığı", "a\\b%_[x]"};
    CExecSql sql(&m_query);
    for (const char* text : texts) {
        int id = 0;
        sql.SetValue("ADI", text);
        ASSERT_TRUE(sql.ExecuteAddNew("KISI", &id)) << text;
        CString select;
        select.Format("SELECT ADI FROM KISI WHERE ID = %d", id);
        EXPECT_STREQ(TextOf(select), text);

        // and they find their row again as a where pair
        sql.SetValue("SAYI", id);
        sql.SetWhere("ADI", text);
        ASSERT_TRUE(sql.ExecuteUpdate("KISI"));
        select.Format("SELECT SAYI FROM KISI WHERE ID = %d", id);
        EXPECT_EQ(IntOf(select), id) << text;
    }
}

TEST_F(ExecSqlTest, UpdateWithoutAWherePartIsRefusedAndNothingRuns) {
    // The single row holds 1 and the refused updates try to write 9, so the count at the end tells
    // whether one of them got through.
    Run("INSERT INTO KISI (ADI, SAYI) VALUES ('A', 1)");
    CExecSql sql(&m_query);

    sql.SetValue("SAYI", 9);
    EXPECT_FALSE(sql.ExecuteUpdate("KISI", ""));
    EXPECT_GE(BoxesShowing("<Where> Kısmı Unutulmuş VELKORa Haber Veriniz"), 1);
    // the where-text form keeps its pairs pending
    EXPECT_EQ(sql.GetValueInt("SAYI"), 9);
    // a blank where part would reach every row just the same
    EXPECT_FALSE(sql.ExecuteUpdate("KISI", "   "));

    // Needed because the refusals above left SAYI pending; the next form starts from a clean list.
    sql.ClearValues();
    sql.SetValue("SAYI", 9);
    EXPECT_FALSE(sql.ExecuteUpdate("KISI"));
    EXPECT_GE(BoxesShowing("Where koşulu unutulmuş"), 1);

    EXPECT_EQ(IntOf("SELECT SAYI FROM KISI"), 1);
}

TEST_F(ExecSqlTest, BatchFailingHalfwayLeavesNoRows) {
    CExecSql sql(&m_query);
    sql.BeginBatch();
    sql.SetValue("ADI", "A");
    // Collecting only stores the text, so the unknown table of the second statement is not noticed
    // until ExecuteAll.
    sql.ExecuteInsert("KISI");
    sql.SetValue("ADI", "B");
    sql.ExecuteInsert("YOK_TABLO");
    sql.SetValue("ADI", "C");
    sql.ExecuteInsert("KISI");
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM KISI"), 0);  // nothing ran yet

    // The first insert succeeds and the second fails, so the rollback has to remove the first row
    // too.
    EXPECT_FALSE(sql.ExecuteAll());
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM KISI"), 0);
    EXPECT_FALSE(m_query.m_bTransaction);
    // The batch is emptied after a failure as well; its statements cannot run again with the next
    // batch.
    EXPECT_TRUE(sql.m_Batch.IsEmpty());

    // the same batch without the bad statement commits its own transaction
    sql.BeginBatch();
    sql.SetValue("ADI", "A");
    sql.ExecuteInsert("KISI");
    sql.SetValue("ADI", "C");
    sql.ExecuteInsert("KISI");
    EXPECT_TRUE(sql.ExecuteAll());
    // ExecuteAll opened the transaction itself and has closed it by committing.
    EXPECT_FALSE(m_query.m_bTransaction);
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM KISI"), 2);
}

TEST_F(ExecSqlTest, FailureInsideATransactionRollsBackWhatCameBefore) {
    CExecSql sql(&m_query);
    ASSERT_TRUE(sql.BeginTrans());
    sql.SetValue("ADI", "A");
    ASSERT_TRUE(sql.ExecuteInsert("KISI"));
    sql.SetValue("ADI", "B");
    // The failing statement ends the whole transaction by itself. The caller does not roll back,
    // and the row inserted before it is gone.
    EXPECT_FALSE(sql.ExecuteInsert("YOK_TABLO"));
    EXPECT_FALSE(m_query.m_bTransaction);
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM KISI"), 0);
}

TEST_F(ExecSqlTest, BeginTransTwiceRollsBackAndRefuses) {
    CExecSql sql(&m_query);
    ASSERT_TRUE(sql.BeginTrans());
    sql.SetValue("ADI", "A");
    ASSERT_TRUE(sql.ExecuteInsert("KISI"));
    // The second call opens nothing: it rolls the first transaction back and reports failure, so
    // the row inserted in between is lost.
    EXPECT_FALSE(sql.BeginTrans());
    EXPECT_FALSE(m_query.m_bTransaction);
    EXPECT_EQ(BoxesShowing("Zaten Transaction Begin Yapılmışken Tekrar Transaction Yapılıyor...LÜTFEN VELKORA HABER VERİNİZ"), 1);
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM KISI"), 0);
    // With no transaction open this has nothing to do and still returns TRUE.
    EXPECT_TRUE(sql.RollbackIfOpen());
}

TEST_F(ExecSqlTest, IdentityInsertInBatchModeIsRefused) {
    CExecSql sql(&m_query);
    sql.BeginBatch();
    int id = -1;
    sql.SetValue("ADI", "A");
    // An identity is known only once the insert has run, and batch mode merely collects, so the
    // two cannot be combined.
    EXPECT_FALSE(sql.ExecuteAddNew("KISI", &id));
    // The refusal overwrites the starting -1, so a caller sees 0 as for a failed insert.
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(sql.m_Batch.IsEmpty());
    // the record's dialog, then the same failure shown once more
    ASSERT_EQ(site_fixture::ErrorDialogs().size(), 2u);
    // The first dialog carries the text as its message, the second as its detail.
    EXPECT_STREQ(site_fixture::ErrorDialogs()[0].message, "ExecuteAddNew de ExecuteAll Çalıştırılamaz.Velkora Haber Veriniz");
    EXPECT_STREQ(site_fixture::ErrorDialogs()[1].detail, "ExecuteAddNew de ExecuteAll Çalıştırılamaz.Velkora Haber Veriniz");
    EXPECT_EQ(sql.ExecuteAddNew(CString(" INSERT INTO KISI (ADI) VALUES ('B') ")), 0);
    EXPECT_TRUE(sql.m_Batch.IsEmpty());
    sql.EndBatch();
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM KISI"), 0);

    // inside a transaction the refusal rolls it back there and then, not when the batch runs
    ASSERT_TRUE(sql.BeginTrans());
    sql.SetValue("ADI", "C");
    // Runs at once, because batch mode is switched on only afterwards. This is the row that the
    // refusal has to roll back.
    ASSERT_TRUE(sql.ExecuteInsert("KISI"));
    sql.BeginBatch();
    sql.SetValue("ADI", "D");
    EXPECT_FALSE(sql.ExecuteAddNew("KISI", &id));
    EXPECT_FALSE(m_query.m_bTransaction);
    EXPECT_TRUE(sql.m_Batch.IsEmpty());
    sql.EndBatch();
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM KISI"), 0);
}

TEST_F(ExecSqlTest, AuditColumnsCoverOneStatement) {
    CExecSql sql(&m_query);
    // Audit is armed for the next statement only: the insert of A gets the time and user, the
    // insert of B does not, hence the count of 1 below.
    sql.EnableAudit();
    sql.SetValue("ADI", "A");
    ASSERT_TRUE(sql.ExecuteInsert("KISI"));
    sql.SetValue("ADI", "B");
    ASSERT_TRUE(sql.ExecuteInsert("KISI"));
    EXPECT_STREQ(TextOf("SELECT INSERT_USER FROM KISI WHERE ADI = 'A'"), "AYŞE");
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM KISI WHERE INSERT_TIME IS NOT NULL"), 1);

    sql.EnableAudit();
    sql.SetValue("SAYI", 3);
    // An update fills the UPDATE columns instead. Row B ends up with these although its insert was
    // not audited.
    ASSERT_TRUE(sql.ExecuteUpdate("KISI", "WHERE ADI = 'B'"));
    EXPECT_STREQ(TextOf("SELECT UPDATE_USER FROM KISI WHERE ADI = 'B'"), "AYŞE");
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM KISI WHERE UPDATE_TIME IS NOT NULL"), 1);
}

TEST_F(ExecSqlTest, LogRowsGoToTheirTables) {
    Run("INSERT INTO KISI (ADI) VALUES ('A')");
    CExecSql sql(&m_query);

    // An empty description is turned away with a message and leaves no log pending.
    sql.SetLogText("", 1);
    EXPECT_EQ(BoxesShowing("Log İçin Açıklama Belirtmelisiniz."), 1);
    sql.SetLogText("Adı düzeltildi", 1);
    sql.SetValue("ADI", "B");
    sql.SetWhere("ID", 1);
    // The update triggers the pending log row. Its table name comes from this call, its text and
    // row id from SetLogText.
    ASSERT_TRUE(sql.ExecuteUpdate("KISI"));
    EXPECT_STREQ(TextOf("SELECT LOG_TEXT FROM TUM_LOG"), "Adı düzeltildi");
    EXPECT_STREQ(TextOf("SELECT TABLE_NAME FROM TUM_LOG"), "KISI");
    EXPECT_STREQ(TextOf("SELECT INSERT_USER FROM TUM_LOG"), "AYŞE");
    EXPECT_EQ(IntOf("SELECT TABLE_ID FROM TUM_LOG"), 1);
    EXPECT_STREQ(TextOf("SELECT INSERT_PC FROM TUM_LOG"), GetComputerNameUpper());

    // the change log covered that one update
    sql.SetValue("ADI", "C");
    sql.SetWhere("ID", 1);
    ASSERT_TRUE(sql.ExecuteUpdate("KISI"));
    sql.WriteLogText("");
    sql.WriteLogText("Serbest not");
    // One row from the first update and one from the free note; the second update and the empty
    // text added none.
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM TUM_LOG"), 2);
    EXPECT_STREQ(TextOf("SELECT LOG_TEXT FROM TUM_LOG WHERE ID = 2"), "Serbest not");
    EXPECT_STREQ(TextOf("SELECT TABLE_NAME FROM TUM_LOG WHERE ID = 2"), "");
    // an empty text writes nothing, not the text of a pending SetLogText
    sql.SetLogText("Bekleyen", 7);
    sql.WriteLogText("");
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM TUM_LOG"), 2);
    // The boxes add up over the whole test: one from the empty SetLogText and two from the empty
    // WriteLogText calls.
    EXPECT_EQ(BoxesShowing("Log İçin Açıklama Belirtmelisiniz."), 3);
    sql.SetValue("ADI", "D");
    sql.SetWhere("ID", 1);
    ASSERT_TRUE(sql.ExecuteUpdate("KISI"));
    // The refused empty text left the pending log in place, so it is written with the next update,
    // under its own row id 7.
    EXPECT_STREQ(TextOf("SELECT LOG_TEXT FROM TUM_LOG WHERE ID = 3"), "Bekleyen");
    EXPECT_EQ(IntOf("SELECT TABLE_ID FROM TUM_LOG WHERE ID = 3"), 7);

    sql.WritePrintLog("KISI", "Liste basıldı", 4);
    EXPECT_STREQ(TextOf("SELECT LOG_TEXT FROM YAZICI_LOG"), "Liste basıldı");
    EXPECT_STREQ(TextOf("SELECT TABLE_NAME FROM YAZICI_LOG"), "KISI");
    EXPECT_STREQ(TextOf("SELECT INSERT_USER FROM YAZICI_LOG"), "AYŞE");
    sql.LogScreenUsage("Hasta Kabul", 12);
    EXPECT_STREQ(TextOf("SELECT EKRAN_ADI FROM EKRAN_IZLEME"), "Hasta Kabul");
    EXPECT_STREQ(TextOf("SELECT INSERT_USER FROM EKRAN_IZLEME"), "AYŞE");
    EXPECT_EQ(IntOf("SELECT EKRAN_ID FROM EKRAN_IZLEME"), 12);
}

TEST_F(ExecSqlTest, PendingValuesReadBack) {
    CExecSql sql(&m_query);
    sql.SetValue("T", "abc");
    sql.SetValue("I", 5);
    sql.SetValue("M", COleCurrency(7, 5000));
    sql.SetValue("N", "NULL");
    sql.SetValue("D", COleDateTime(2016, 2, 29, 10, 20, 30));
    // What is kept is the finished literal, so a text reads back with its quotes.
    EXPECT_STREQ(sql.GetValueText("T"), "'abc'");
    EXPECT_EQ(sql.GetValueInt("I"), 5);
    EXPECT_FLOAT_EQ(sql.GetValueFloat("M"), 7.5f);
    EXPECT_EQ(sql.GetValueCurrency("M"), COleCurrency(7, 5000));
    // A value stored as NULL reads back as an empty text and, further down, as a date with null
    // status.
    EXPECT_TRUE(sql.GetValueText("N").IsEmpty());
    EXPECT_EQ(sql.GetValueInt("t"), 0);  // names are exact
    EXPECT_EQ(sql.GetValueDate("D"), COleDateTime(2016, 2, 29, 10, 20, 30));
    EXPECT_EQ(sql.GetValueDate("N").GetStatus(), COleDateTime::null);
}
