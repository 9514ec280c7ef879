// CADODatabase, CADORecordset and CADOCommand on a real embedded database.
#include "AdoTestDb.h"
#include "platform/system/System.h"
#include "platform/ado/Procedures.h"

namespace {
// The box text Open shows when it turns a call down itself. A failure reported by the engine shows
// the recordset's last error text instead, so comparing with this constant tells the two apart.
const char kRefused[] = "BOOL CADORecordset::Open(_ConnectionPtr mpdb, LPCTSTR lpstrExec, int nOption) Hata Var";
}

using AdoDatabaseTest = AdoDbTest;
using AdoRecordsetTest = AdoDbTest;
using AdoCommandTest = AdoDbTest;

TEST_F(AdoDatabaseTest, OpenCloseAndReopenWithTheStoredString) {
    CADODatabase db;
    EXPECT_FALSE(db.IsOpen());
    ASSERT_TRUE(db.Open(m_conn));
    EXPECT_TRUE(db.IsOpen());
    ASSERT_TRUE(db.Open(m_conn));  // open again: closes first
    EXPECT_TRUE(db.IsOpen());
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    // Closing a closed connection must do nothing harmful, and it must keep the stored string,
    // because the Open without arguments just below depends on it.
    db.Close();
    ASSERT_TRUE(db.Open());  // the stored string
    EXPECT_TRUE(db.IsOpen());

    // Only the database name is swapped, so the string stays well formed and the failure comes
    // from the unknown database rather than from parsing.
    CString bad = m_conn;
    bad.Replace(m_dbName, "NOSUCHDB");
    EXPECT_FALSE(db.Open(bad));
    EXPECT_FALSE(db.IsOpen());
    const CString error = db.GetLastErrorText();
    EXPECT_GE(error.Find("Connection"), 0) << error.GetString();
    // Failure codes of this kind print in hex with a leading 80, as in 80004005, so finding no
    // "80" shows that the number was not mixed into the text.
    EXPECT_EQ(error.Find("80"), -1) << "description alone, without the code";
    EXPECT_FALSE(db.Open());  // the failed string is kept too
    EXPECT_TRUE(mexor_msgbox::Texts().empty()) << "the connection shows nothing itself";
}

TEST_F(AdoDatabaseTest, ExecuteDiscardsRowsAndReadsIdOrFirstColumn) {
    CreatePeople();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));
    EXPECT_TRUE(db.Execute("SELECT * FROM KISI"));
    EXPECT_EQ(db.GetRecordsAffected(), 0);

    int id = -1;
    EXPECT_TRUE(db.ExecuteReadId("SELECT 41 + 1 AS ID", id));
    EXPECT_EQ(id, 42);
    int count = -1;
    EXPECT_TRUE(db.ExecuteReadFirstColumn("SELECT COUNT(*) FROM KISI", count));
    EXPECT_EQ(count, 3);

    // 99 is a marker: a failed read must leave the caller's variable alone, both when no row
    // matches and when rows exist but none of their columns is named ID.
    id = 99;
    EXPECT_FALSE(db.ExecuteReadId("SELECT ID FROM KISI WHERE ID = 0", id));
    EXPECT_EQ(id, 99);
    EXPECT_FALSE(db.GetLastErrorText().IsEmpty());
    EXPECT_FALSE(db.ExecuteReadId("SELECT YAS FROM KISI", id)) << "no column ID";
    EXPECT_EQ(id, 99);

    EXPECT_FALSE(db.Execute("SELEC * FROM KISI"));
    EXPECT_FALSE(db.GetLastErrorText().IsEmpty());
    EXPECT_NE(db.GetLastError(), 0u);
    EXPECT_TRUE(mexor_msgbox::Texts().empty());
}

// As SQL Server counts: the rows found by an update (changed or not), the
// rows deleted or inserted; a query and a failure count none.
TEST_F(AdoDatabaseTest, ExecuteCountsTheRowsAStatementWrote) {
    CreatePeople();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));
    // The cases share one table and run in order, so their counts build on each other. The first
    // update takes the two 'Ali' rows from 12 and 40 to 13 and 41. The inserted row 4 has no YAS,
    // and NULL > 10 does not hold, so the delete removes rows 2 and 3 and leaves rows 1 and 4.
    const struct {
        const char* sql;
        bool ok;
        int rows;
    } cases[] = {
        {"UPDATE KISI SET YAS = YAS + 1 WHERE ADI = 'Ali'", true, 2},
        {"UPDATE KISI SET ADI = ADI WHERE ID = 1", true, 1},
        {"UPDATE KISI SET YAS = 5 WHERE ID = 99", true, 0},
        {"INSERT INTO KISI (ID, ADI) VALUES (4, 'Can')", true, 1},
        {"SELECT * FROM KISI", true, 0},
        {"DELETE FROM KISI WHERE YAS > 10", true, 2},
        {"UPDATE KISI SET NOSUCH = 1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Starting from a nonzero count matters for the cases that expect 0: they would pass on a
        // fresh object even if Execute never reset it.
        db.m_nRecordsAffected = 7;  // what an earlier statement left
        EXPECT_EQ(db.Execute(c.sql), c.ok);
        EXPECT_EQ(db.GetRecordsAffected(), c.rows);
    }
    // the query object hands its connection's count on
    CAdoCtrl query;
    query.m_strConnectionString = m_conn;
    // Rows 1 and 4 are what the cases above left in the table, hence 2.
    ASSERT_TRUE(query.Execute("UPDATE KISI SET YAS = 1"));
    EXPECT_EQ(query.GetRecordsAffected(), 2);
}

TEST_F(AdoRecordsetTest, OpenOptionsAndTheQueryTest) {
    CreatePeople();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));
    // Option 1 takes only text that passes as a query, option 2 takes a bare table name, and 5 and
    // -1 are refused even with a valid SELECT. Leading blanks and lower case do not matter to the
    // query test, and a result without rows still counts as open.
    struct Case {
        const char* text;
        int option;
        bool opens;
    } cases[] = {
        {" \r\n\tselect * FROM KISI", 1, true},
        {"WITH X AS (SELECT ID FROM KISI) SELECT * FROM X", 1, true},
        {"EXEC GETSIRANO 1,'A'", 1, false},
        {"DELETE FROM KISI", 1, false},
        {"SELECT * FROM KISI", 5, false},
        {"SELECT * FROM KISI", -1, false},
        {"SELECT * FROM KISI WHERE ID = 0", 0, true},
        {"KISI", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        mexor_msgbox::Clear();
        CADORecordset rs(&db);
        // A marker that shows whether Open wrote the error text: a refusal reports through the box
        // alone and leaves this value standing.
        rs.m_strLastError = "before";
        EXPECT_EQ(rs.Open(c.text, c.option), c.opens ? TRUE : FALSE);
        EXPECT_EQ(rs.IsOpen(), c.opens ? TRUE : FALSE);
        if (c.opens) {
            EXPECT_TRUE(mexor_msgbox::Texts().empty());
        } else {
            ASSERT_EQ(mexor_msgbox::Texts().size(), 1u);
            EXPECT_STREQ(mexor_msgbox::Texts()[0], kRefused);
            EXPECT_STREQ(rs.GetLastErrorText(), "before");
        }
    }
    CADORecordset rs(&db);
    // Row 2 is still there to be read, so the DELETE refused above never reached the engine. The
    // stored query text comes back without its leading blanks.
    ASSERT_TRUE(rs.Open("  SELECT ADI FROM KISI WHERE ID = 2", 1));
    EXPECT_STREQ(rs.GetQuery(), "SELECT ADI FROM KISI WHERE ID = 2");
    ASSERT_TRUE(rs.Open("", 1));  // the previous text again
    CString name;
    EXPECT_TRUE(rs.GetFieldValue("ADI", name));
    EXPECT_STREQ(name, "Ali");
}

TEST_F(AdoRecordsetTest, WithSearchIsCaseSensitiveAndMatchesInsideWords) {
    CreatePeople();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));
    CADORecordset rs(&db);
    // Not a query, but "with" inside a literal lets it through option 1.
    EXPECT_TRUE(rs.Open("UPDATE KISI SET ADI = 'without' WHERE ID = 1", 1));
    EXPECT_TRUE(mexor_msgbox::Texts().empty());
    // Neither "with" nor "WITH" occurs in this text, since 'wITh' mixes the cases, and it does not
    // start with SELECT, so option 1 refuses it.
    EXPECT_FALSE(rs.Open("UPDATE KISI SET ADI = 'wITh' WHERE ID = 2", 1));
    EXPECT_EQ(mexor_msgbox::Texts(), std::vector<CString>{kRefused});

    // Reads back what the two updates did: row 1 was changed although Open was meant for queries,
    // and row 2 kept its name because the refused text was not run.
    ASSERT_TRUE(rs.Open("SELECT ADI FROM KISI WHERE ID IN (1, 2) ORDER BY ID", 1));
    CString name;
    rs.GetFieldValue(0, name);
    EXPECT_STREQ(name, "without");
    rs.MoveNext();
    rs.GetFieldValue(0, name);
    EXPECT_STREQ(name, "Ali");
}

TEST_F(AdoRecordsetTest, RecordCountsAndFieldInfo) {
    CreatePeople();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));
    CADORecordset rs(&db);
    // No ID is below 0, so the result has columns but no rows. Name and type can still be asked
    // for, while the actual size, which belongs to a current value, is 0.
    ASSERT_TRUE(rs.Open("SELECT * FROM KISI WHERE ID < 0", 1));
    EXPECT_EQ(rs.GetRecordCount(), 0u);
    AdoFieldInfo info;
    ASSERT_TRUE(rs.GetFieldInfo(1, &info));
    EXPECT_STREQ(info.m_strName, "ADI");
    EXPECT_EQ(info.m_nType, adVarChar);
    EXPECT_EQ(info.m_lSize, 0) << "at the end of the rows";

    ASSERT_TRUE(rs.Open("SELECT * FROM KISI ORDER BY ID", 1));
    EXPECT_EQ(rs.GetRecordCount(), 3u);
    EXPECT_EQ(rs.GetFieldCount(), 6);
    ASSERT_TRUE(rs.GetFieldInfo("ADI", &info));
    // The defined size comes from the column, VARCHAR(50), and the actual size from the value in
    // the current row.
    EXPECT_EQ(info.m_lDefinedSize, 50);
    EXPECT_GT(info.m_lSize, 0);

    // A 199-character column name must come back whole, so whatever holds the name in the field
    // info may not cut it shorter.
    std::string longName(199, 'K');
    ASSERT_TRUE(rs.Open(("SELECT 1 AS " + longName).c_str(), 1));
    ASSERT_TRUE(rs.GetFieldInfo(0, &info));
    EXPECT_EQ(std::string(info.m_strName), longName);
}

TEST_F(AdoRecordsetTest, TypedReadsOfRealColumns) {
    CreatePeople();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open("SELECT ID, ADI, YAS, TUTAR, TARIH, AKTIF FROM KISI ORDER BY ID", 1));

    CString text;
    // Row 1 holds YAS = 0, and a recordset field reads a zero as empty text. The parameter class
    // differs here: its text reader gives "0".
    EXPECT_TRUE(rs.GetFieldValue(2, text));
    EXPECT_STREQ(text, "") << "zero blank";
    EXPECT_TRUE(rs.GetFieldValue(5, text));
    EXPECT_STREQ(text, "T");
    EXPECT_TRUE(rs.GetFieldValue(1, text));
    EXPECT_STREQ(text, "Ayşe");
    EXPECT_TRUE(rs.GetFieldValue(4, text));
    EXPECT_STREQ(text, "2015-12-31 23:59:58");
    EXPECT_TRUE(rs.GetFieldValue(4, text, "%d.%m.%Y"));
    EXPECT_STREQ(text, "31.12.2015");
    // A refused conversion must not touch the caller's text, which the marker makes visible.
    text = "kept";
    EXPECT_FALSE(rs.GetFieldValue(3, text)) << "money is refused as text";
    EXPECT_STREQ(text, "kept");
    COleCurrency money;
    EXPECT_TRUE(rs.GetFieldValue("TUTAR", money));
    // Currency is kept as a whole number of ten-thousandths: 12.5 * 10000 = 125000.
    EXPECT_EQ(money.m_cur.int64, 125000);
    bool active = false;
    EXPECT_TRUE(rs.GetFieldValue("AKTIF", active));
    EXPECT_TRUE(active);

    rs.MoveNext();
    EXPECT_TRUE(rs.GetFieldValue("YAS", text));
    EXPECT_STREQ(text, "12");
    int age = 0;
    EXPECT_TRUE(rs.GetFieldValue(2, age));
    EXPECT_EQ(age, 12);
    // Row 2 has no date. The preset value shows that reading NULL changes only the status to null
    // and leaves the stored date as it was, so callers must look at the status before using the
    // date.
    COleDateTime when(2000, 1, 1, 0, 0, 0);
    const DATE before = when.m_dt;
    EXPECT_TRUE(rs.GetFieldValue("TARIH", when));
    EXPECT_EQ(when.GetStatus(), COleDateTime::null);
    EXPECT_EQ(when.m_dt, before);
    // The two overloads treat NULL differently: by position the result is a valid 0, by name it
    // has the status null. Both start at 7 so that a read that did nothing would show. Swapping
    // one call for the other changes what callers see.
    COleCurrency byPos(7, 0), byName(7, 0);
    EXPECT_TRUE(rs.GetFieldValue(3, byPos));
    EXPECT_TRUE(rs.GetFieldValue("TUTAR", byName));
    EXPECT_EQ(byPos.GetStatus(), COleCurrency::valid);
    EXPECT_EQ(byPos.m_cur.int64, 0);
    EXPECT_EQ(byName.GetStatus(), COleCurrency::null);
    EXPECT_TRUE(rs.IsFieldNull("TARIH"));
    EXPECT_TRUE(rs.IsFieldEmpty(3));
    EXPECT_FALSE(rs.IsFieldNull(1));

    mexor_msgbox::Clear();
    EXPECT_FALSE(rs.GetFieldValue("YOK", text)) << "a missing field is ADO's error";
    ASSERT_EQ(mexor_msgbox::Texts().size(), 1u);
    EXPECT_STREQ(mexor_msgbox::Texts()[0], rs.GetLastErrorText());
}

TEST_F(AdoRecordsetTest, AddNewEditUpdateAndDelete) {
    CreatePeople();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));
    {
        CADORecordset rs(&db);
        // The condition matches no row, which gives an open recordset on the table with nothing
        // loaded, enough for adding a row.
        ASSERT_TRUE(rs.Open("SELECT * FROM KISI WHERE ID = 0", 0));
        // Fields can be written only between AddNew or Edit and the following Update. Outside that
        // span SetFieldValue returns false.
        EXPECT_FALSE(rs.SetFieldValue("ADI", "x")) << "nothing pending";
        ASSERT_TRUE(rs.AddNew());
        EXPECT_EQ(rs.GetEditStatus(), CADORecordset::dbEditNew);
        EXPECT_TRUE(rs.SetFieldValue("ID", 10));
        EXPECT_TRUE(rs.SetFieldValue(1, ""));  // empty text writes NULL
        EXPECT_TRUE(rs.SetFieldValue("YAS", 33L));
        // 4 units and 5000 ten-thousandths make 4.5, read back below as 4 * 10000 + 5000 = 45000.
        EXPECT_TRUE(rs.SetFieldValue("TUTAR", COleCurrency(4, 5000)));
        EXPECT_TRUE(rs.SetFieldValue("TARIH", COleDateTime(2020, 2, 29, 10, 0, 0)));
        EXPECT_TRUE(rs.SetFieldValue("AKTIF", true));
        COleCurrency invalid;
        invalid.SetStatus(COleCurrency::invalid);
        // An invalid amount is refused without spoiling the pending row: the 4.5 set before it is
        // what Update saves.
        EXPECT_FALSE(rs.SetFieldValue("TUTAR", invalid));
        ASSERT_TRUE(rs.Update()) << rs.GetLastErrorText().GetString();
        EXPECT_EQ(rs.GetEditStatus(), CADORecordset::dbEditNone);
        EXPECT_FALSE(rs.SetFieldValue("YAS", 1)) << "after Update nothing is pending";
        EXPECT_TRUE(rs.Update()) << "nothing to save";
    }
    {
        CADORecordset rs(&db);
        // A second recordset queries the row again, so these values come from the database and not
        // from the buffer that was just edited.
        ASSERT_TRUE(rs.Open("SELECT ADI, YAS, TUTAR, TARIH, AKTIF FROM KISI WHERE ID = 10", 1));
        ASSERT_EQ(rs.GetRecordCount(), 1u);
        EXPECT_TRUE(rs.IsFieldNull("ADI"));
        int age = 0;
        rs.GetFieldValue("YAS", age);
        EXPECT_EQ(age, 33);
        COleCurrency money;
        rs.GetFieldValue("TUTAR", money);
        EXPECT_EQ(money.m_cur.int64, 45000);
        CString when;
        rs.GetFieldValue("TARIH", when);
        EXPECT_STREQ(when, "2020-02-29 10:00:00");
    }
    {
        CADORecordset rs(&db);
        ASSERT_TRUE(rs.Open("SELECT * FROM KISI WHERE ID = 2", 0));
        // Edit makes the current row pending, as AddNew does for a new one. Without it the
        // SetFieldValue below would be refused.
        rs.Edit();
        EXPECT_TRUE(rs.SetFieldValue("ADI", CString("Veli")));
        ASSERT_TRUE(rs.Update());
        ASSERT_TRUE(rs.Open("SELECT * FROM KISI WHERE ID = 3", 0));
        ASSERT_TRUE(rs.Delete());
    }
    {
        // A pending new row is cancelled by Close.
        CADORecordset rs(&db);
        ASSERT_TRUE(rs.Open("SELECT * FROM KISI WHERE ID = 0", 0));
        ASSERT_TRUE(rs.AddNew());
        rs.SetFieldValue("ID", 11);
        rs.Close();
        EXPECT_EQ(rs.GetEditStatus(), CADORecordset::dbEditNone);
    }
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open("SELECT ID, ADI FROM KISI ORDER BY ID", 1));
    // The final table sums up the blocks above: row 2 was renamed, row 3 deleted, row 11 dropped
    // with its Close, and row 10 ends in an empty field because its NULL name prints as nothing.
    CString all = rs.GetString(",", ";");
    EXPECT_STREQ(all, "1,Ayşe;2,Veli;10,;");
}

TEST_F(AdoRecordsetTest, FailedUpdateIsCapturedAndCancelled) {
    CreatePeople();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open("SELECT * FROM KISI WHERE ID = 0", 0));
    ASSERT_TRUE(rs.AddNew());
    // Row 1 already exists and ID is the primary key, so the engine rejects the insert only when
    // Update sends it.
    rs.SetFieldValue("ID", 1);  // the key is taken
    mexor_msgbox::Clear();
    EXPECT_FALSE(rs.Update());
    // The failed row must not stay pending, or a later Update on this recordset would try the same
    // insert again.
    EXPECT_EQ(rs.GetEditStatus(), CADORecordset::dbEditNone);
    ASSERT_EQ(mexor_msgbox::Texts().size(), 1u);
    EXPECT_STREQ(mexor_msgbox::Texts()[0], rs.GetLastErrorText());
    EXPECT_FALSE(rs.GetLastErrorText().IsEmpty());
}

TEST_F(AdoRecordsetTest, FindAndFindNextBothWays) {
    CreatePeople();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open("SELECT ID, ADI FROM KISI ORDER BY ID", 1));
    int id = 0;
    // In ID order the rows are Ayşe, Ali, Ali. Find stops at row 2, and FindNext goes on from
    // there with the same condition to row 3, after which nothing matches.
    ASSERT_TRUE(rs.Find("ADI = 'Ali'"));
    rs.GetFieldValue("ID", id);
    EXPECT_EQ(id, 2);
    ASSERT_TRUE(rs.FindNext());
    rs.GetFieldValue("ID", id);
    EXPECT_EQ(id, 3);
    EXPECT_FALSE(rs.FindNext());

    rs.MoveLast();
    // A backward search begins at the current row, here the last one, and FindNext keeps that
    // direction: nothing lies before row 1, so it fails.
    ASSERT_TRUE(rs.Find("ADI = 'Ayşe'", CADORecordset::searchBackward));
    rs.GetFieldValue("ID", id);
    EXPECT_EQ(id, 1);
    EXPECT_FALSE(rs.FindNext());

    // FindFirst searches from the top wherever the earlier search ended, so the first ID above 1
    // is row 2.
    ASSERT_TRUE(rs.FindFirst("ID > 1"));
    rs.GetFieldValue("ID", id);
    EXPECT_EQ(id, 2);
    // Direction 0 ends up as searchForward, and going forward from row 2 can never reach row 1.
    EXPECT_FALSE(rs.Find("ID = 1", 0));
    EXPECT_EQ(rs.m_nSearchDirection, CADORecordset::searchForward);
}

TEST_F(AdoRecordsetTest, SaveXmlAndOpenItAgain) {
    CreatePeople();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open("SELECT ID, ADI, TUTAR, TARIH FROM KISI ORDER BY ID", 1));
    // The round trip must keep types as well as text: after loading, money and date are still read
    // through their own overloads with the values of row 1.
    ASSERT_TRUE(rs.SaveXml(".\\TEMP\\kisi.xml"));

    CADORecordset back(&db);
    ASSERT_TRUE(back.OpenXml(".\\TEMP\\kisi.xml")) << back.GetLastErrorText().GetString();
    EXPECT_EQ(back.GetRecordCount(), 3u);
    CString name;
    back.GetFieldValue("ADI", name);
    EXPECT_STREQ(name, "Ayşe");
    COleCurrency money;
    back.GetFieldValue("TUTAR", money);
    EXPECT_EQ(money.m_cur.int64, 125000);
    COleDateTime when;
    back.GetFieldValue("TARIH", when);
    EXPECT_EQ(when.Format("%Y-%m-%d %H:%M:%S"), "2015-12-31 23:59:58");

    mexor_msgbox::Clear();
    // A file that does not exist is reported like other failures, by a false result and one box.
    EXPECT_FALSE(back.OpenXml(".\\TEMP\\yok.xml"));
    EXPECT_EQ(mexor_msgbox::Texts().size(), 1u);
}

TEST_F(AdoRecordsetTest, MalformedStatementShowsTheEngineDescription) {
    CreatePeople();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));
    CADORecordset rs(&db);
    // The text starts with SELECT and so gets past the query test of option 1. The engine rejects
    // it, which is why the box repeats the last error text and not kRefused.
    EXPECT_FALSE(rs.Open("SELECT FROM WHERE", 1));
    EXPECT_FALSE(rs.IsOpen());
    ASSERT_EQ(mexor_msgbox::Texts().size(), 1u);
    EXPECT_FALSE(rs.GetLastErrorText().IsEmpty());
    EXPECT_STREQ(mexor_msgbox::Texts()[0], rs.GetLastErrorText());
    EXPECT_NE(rs.GetLastError(), 0u);

    // A recordset without a database must fail cleanly on both paths, query and procedure call.
    // The boxes are cleared only once, so the count of 2 below is one for each call.
    CADORecordset unbound;
    mexor_msgbox::Clear();
    EXPECT_FALSE(unbound.Open("SELECT 1", 1)) << "no connection";
    EXPECT_FALSE(unbound.Open("X", 3));
    EXPECT_EQ(unbound.GetLastError(), (DWORD)E_POINTER);
    EXPECT_EQ(mexor_msgbox::Texts().size(), 2u);
}

namespace {
// TOPLA a, b, out c: c = a + b; returns one row (TOPLAM) and RETURN a * b.
void RegisterTopla() {
    mexor_sql::RegisterProcedure("TOPLA", [](mexor_sql::ProcedureDatabase&, std::vector<COleVariant>& args,
                                             mexor_sql::ProcedureResult& result, std::string& error) {
        // Both inputs are required. The message names @B, and the failure test looks for exactly
        // this text in the command's error.
        if (args.size() < 2) {
            error = "Procedure or function 'TOPLA' expects parameter '@B', which was not supplied.";
            return false;
        }
        // Works on copies, because ChangeType converts in place and would otherwise alter the
        // caller's arguments.
        COleVariant a = args[0], b = args[1];
        if (FAILED(a.ChangeType(VT_I4)) || FAILED(b.ChangeType(VT_I4))) {
            error = "Error converting data type to int.";
            return false;
        }
        // The output slot exists only when the caller passes a third argument. Writing into args
        // is how the value travels back; a call such as "TOPLA 2,3" skips this and gets its sum
        // from the row.
        if (args.size() > 2) args[2] = COleVariant((int)(a.lVal + b.lVal));
        result.columnNames = {"TOPLAM"};
        result.rows = {{COleVariant((int)(a.lVal + b.lVal))}};
        result.returnValue = COleVariant((int)(a.lVal * b.lVal));
        return true;
    });
}
}  // namespace

TEST_F(AdoCommandTest, StoredProcedureWithParameters) {
    RegisterTopla();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));

    CADOCommand cmd(&db, "TOPLA", adCmdStoredProc);
    EXPECT_EQ(cmd.GetType(), (int)adCmdStoredProc);
    ASSERT_TRUE(cmd.AddParameter("@A", adInteger, adParamInput, 4, 5L));
    ASSERT_TRUE(cmd.AddParameter("@B", adSmallInt, adParamInput, 2, 7));
    // The command is given the address of this object, and the result is read from it after
    // Execute, so it has to stay alive until then. 5 + 7 = 12 arrives here.
    CADOParameter out(adInteger, 4, adParamOutput, "@C");
    ASSERT_TRUE(cmd.AddParameter(&out));
    ASSERT_TRUE(cmd.Execute()) << cmd.GetLastErrorText().GetString();
    int sum = 0;
    EXPECT_TRUE(out.GetValue(sum));
    EXPECT_EQ(sum, 12);

    CADORecordset rs(&db);
    // Runs the same command a second time, now for its row: TOPLAM holds the same sum as the
    // output parameter.
    ASSERT_TRUE(rs.Execute(&cmd)) << rs.GetLastErrorText().GetString();
    int total = 0;
    EXPECT_TRUE(rs.GetFieldValue("TOPLAM", total));
    EXPECT_EQ(total, 12);

    // The recordset's own procedure call path (option 3).
    CADORecordset call(&db);
    // The blanks around the text and the EXEC in front must be coped with. The total still holds
    // 12 from above, so 5 can only come from this call.
    ASSERT_TRUE(call.Open(" EXEC TOPLA 2,3 ", 3)) << call.GetLastErrorText().GetString();
    EXPECT_TRUE(call.GetFieldValue(0, total));
    EXPECT_EQ(total, 5);
}

TEST_F(AdoCommandTest, FailuresAreFormattedWithCodeSourceAndDescription) {
    RegisterTopla();
    CADODatabase db;
    ASSERT_TRUE(db.Open(m_conn));
    CADOCommand cmd(&db, "TOPLA", adCmdStoredProc);
    // Only @A is supplied, so TOPLA gets one argument and fails with its message about @B.
    cmd.AddParameter("@A", adInteger, adParamInput, 4, 5L);
    EXPECT_FALSE(cmd.Execute());
    const CString text = cmd.GetLastErrorText();
    EXPECT_EQ(text.Find("CADOCommand Error\n\tCode = "), 0) << text.GetString();
    CString code;
    // The code appears as eight lower-case hex digits, padded with zeros, and must be the same
    // value that GetLastError returns.
    code.Format("\tCode = %08lx\n", (unsigned long)cmd.GetLastError());
    EXPECT_GE(text.Find(code), 0) << text.GetString();
    EXPECT_GE(text.Find("\n\tDescription = Procedure or function 'TOPLA' expects parameter '@B'"), 0)
        << text.GetString();
    auto boxes = mexor_msgbox::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_STREQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, (UINT)MB_ICONERROR);
}

TEST_F(AdoCommandTest, ParameterValuesAndSizes) {
    CADOParameter p(adVarChar, 0, adParamInput, "@T");
    EXPECT_TRUE(p.SetValue(""));
    EXPECT_EQ(p.GetParameter()->GetSize(), 0) << "an empty text leaves the size 0";
    EXPECT_EQ(p.GetParameter()->GetValue().vt, VT_NULL);
    // A size of 0 is filled in from the first text that has a length: "abc" makes it 3, and the
    // six letters of "abcdef" no longer change it.
    EXPECT_TRUE(p.SetValue("abc"));
    EXPECT_EQ(p.GetParameter()->GetSize(), 3);
    EXPECT_TRUE(p.SetValue("abcdef"));
    EXPECT_EQ(p.GetParameter()->GetSize(), 3) << "a set size stays";

    CADOParameter n(adInteger, 0, adParamInput, "@N");
    // Needs more than 16 bits on purpose: 0x12345 loses its top digit and comes back as 0x2345,
    // although the size says 4. Larger values do not survive this overload.
    EXPECT_TRUE(n.SetValue(0x12345));
    EXPECT_EQ(n.GetParameter()->GetSize(), 4);
    EXPECT_EQ(n.GetParameter()->GetValue().vt, VT_I2);
    int low = 0;
    EXPECT_TRUE(n.GetValue(low));
    EXPECT_EQ(low, 0x2345) << "an int travels as its low 16 bits";
    EXPECT_TRUE(n.SetValue(0L));
    CString text = "x";
    EXPECT_TRUE(n.GetValue(text));
    EXPECT_STREQ(text, "0") << "the parameter's text keeps a zero";

    CADOParameter b(adBoolean, 0, adParamInput, "@B");
    EXPECT_TRUE(b.SetValue(_variant_t(true)));
    EXPECT_EQ(b.GetParameter()->GetSize(), 16);
    text = "kept";
    // A recordset field turns a true bit into "T", but the parameter's text reader refuses a
    // boolean and leaves the text alone.
    EXPECT_FALSE(b.GetValue(text));
    EXPECT_STREQ(text, "kept");

    CADOParameter u(adUnsignedInt, 0, adParamInput, "@U");
    EXPECT_TRUE(u.SetValue(_variant_t((LONGLONG)7, (VARTYPE)VT_UI4)));
    EXPECT_FALSE(u.GetValue(text)) << "an unsigned value is not one the text reader takes";
    EXPECT_STREQ(text, "kept");
}

TEST_F(AdoCommandTest, ACommandWithoutADatabaseFailsWithoutCrashing) {
    CADOCommand cmd(nullptr, "TOPLA", adCmdStoredProc);
    // The missing database must surface as a false result with the usual formatted error.
    EXPECT_FALSE(cmd.Execute());
    EXPECT_EQ(cmd.GetLastErrorText().Find("CADOCommand Error"), 0) << cmd.GetLastErrorText().GetString();
}

TEST(AdoExceptionTest, ThrownAsAHeapPointer) {
    try {
        ThrowAdoException(3001, "Hata");
        // Reached only if nothing was thrown, which would otherwise let the test pass without
        // checking anything.
        FAIL();
    } catch (CADOException* e) {
        EXPECT_EQ(e->m_lErrorCode, 3001);
        EXPECT_STREQ(e->m_strError, "Hata");
        // The exception is thrown as a pointer, so the handler that catches it owns it and has to
        // free it with Delete.
        e->Delete();
    }
}
