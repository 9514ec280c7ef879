// The database's own functions on the embedded engine: found by the name a
// statement writes, run on the statement's connection, NULL passed through,
// and typed as registered wherever the value goes (arithmetic, SUM).
#include "AdoTestSupport.h"
#include "platform/ado/Procedures.h"

namespace {
// dbo.BIRIMFIYAT(kod, adet): the table's amount of the code times the count;
// NULL for a NULL argument or a code without a row.
bool UnitPriceTimes(mexor_sql::ProcedureDatabase& db, const std::vector<COleVariant>& args, COleVariant& result,
                    std::string& error) {
    if (args.size() != 2) {
        error = "BIRIMFIYAT takes a code and a count";
        return false;
    }
    result = COleVariant::Null();
    if (args[0].vt == VT_NULL || args[1].vt == VT_NULL) return true;
    std::vector<std::vector<COleVariant>> rows;
    if (!db.Query("SELECT TUTAR FROM FIYAT WHERE KOD = ?1", {args[0]}, rows, error)) return false;
    if (rows.empty()) return true;
    COleVariant amount = rows[0][0], count = args[1];
    if (amount.ChangeType(VT_CY) != S_OK || count.ChangeType(VT_I4) != S_OK) {
        error = "BIRIMFIYAT: no amount";
        return false;
    }
    result = COleVariant(COleCurrency(amount.cyVal) * count.lVal);
    return true;
}

// dbo.[Kod.Adi](kod): a text; fails for a negative code.
bool CodeName(mexor_sql::ProcedureDatabase&, const std::vector<COleVariant>& args, COleVariant& result,
              std::string& error) {
    COleVariant code = args.empty() ? COleVariant::Null() : args[0];
    if (code.ChangeType(VT_I4) != S_OK) {
        result = COleVariant::Null();
        return true;
    }
    if (code.lVal < 0) {
        error = "Kod.Adi: negatif kod";
        return false;
    }
    CString text;
    text.Format("Kod %d ğ", code.lVal);
    result = COleVariant(text);
    return true;
}

class ScalarFunctionTest : public AdoRoot {
protected:
    void SetUp() override {
        AdoRoot::SetUp();
        Raw("CREATE TABLE FIYAT (KOD INT, TUTAR MONEY);"
            "INSERT INTO FIYAT VALUES (1, 1.25); INSERT INTO FIYAT VALUES (2, 10); INSERT INTO FIYAT VALUES (3, 0.3333)");
        mexor_sql::RegisterScalarFunction("dbo.BirimFiyat", "money", UnitPriceTimes);
        mexor_sql::RegisterScalarFunction("[dbo].[Kod.Adi]", "VARCHAR(20)", CodeName);
        conn = Connect(EmbeddedString());
    }
    void TearDown() override {
        mexor_sql::UnregisterScalarFunction("BIRIMFIYAT", UnitPriceTimes);
        mexor_sql::UnregisterScalarFunction("dbo.[KOD.ADI]", CodeName);
    }
    _ConnectionPtr conn;
};

TEST_F(ScalarFunctionTest, CalledByTheNameAStatementWritesWithTheRegisteredType) {
    struct Case {
        const char* sql;
        int adoType;
        const char* value;  // "NULL", an amount's ten-thousandths, or a text
    } cases[] = {
        {"SELECT V = dbo.BIRIMFIYAT(1, 3)", adCurrency, "37500"},
        {"SELECT dbo.BirimFiyat(1, 3) AS V", adCurrency, "37500"},
        {"SELECT [dbo].[birimfiyat](1, 3) AS V", adCurrency, "37500"},
        {"SELECT dbo.[BIRIMFIYAT](3, 3) AS V", adCurrency, "9999"},
        {"SELECT V = dbo.BIRIMFIYAT(NULL, 3)", adCurrency, "NULL"},
        {"SELECT V = dbo.BIRIMFIYAT(1, NULL)", adCurrency, "NULL"},
        {"SELECT V = dbo.BIRIMFIYAT(9, 1)", adCurrency, "NULL"},
        // the type goes through arithmetic and aggregates as the server's money does
        {"SELECT V = 2 * dbo.BIRIMFIYAT(KOD, 1) FROM FIYAT WHERE KOD = 2", adCurrency, "200000"},
        {"SELECT V = SUM(dbo.BIRIMFIYAT(KOD, 2)) FROM FIYAT (NOLOCK)", adCurrency, "231666"},
        {"SELECT V = SUM(ISNULL(dbo.BIRIMFIYAT(KOD + 1, 1), 0)) FROM FIYAT", adCurrency, "103333"},
        {"SELECT [dbo].[Kod.Adi](7) AS V", adVarChar, "Kod 7 ğ"},
        {"SELECT V = dbo.[kod.adi]('12')", adVarChar, "Kod 12 ğ"},
        {"SELECT V = [dbo].[Kod.Adi](NULL)", adVarChar, "NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        _RecordsetPtr rs;
        CString error = ErrorOf([&] { rs = Query(conn, c.sql); });
        ASSERT_EQ(error, "");
        EXPECT_EQ(rs->GetFields()->GetItem("V")->GetType(), c.adoType);
        COleVariant v = Value(rs, "V");
        CString got;
        if (v.vt == VT_NULL) got = "NULL";
        else if (v.vt == VT_CY) got.Format("%lld", (long long)v.cyVal.int64);
        else if (v.vt == VT_BSTR) got = v.strVal;
        else got.Format("(vt %d)", v.vt);
        EXPECT_EQ(got, c.value);
    }
}

TEST_F(ScalarFunctionTest, FailuresReachTheCallerAndANameTakenBackIsNoLongerFound) {
    EXPECT_EQ(ErrorOf([&] { Query(conn, "SELECT V = [dbo].[Kod.Adi](-1)"); }), "Kod.Adi: negatif kod");
    EXPECT_EQ(ErrorOf([&] { Query(conn, "SELECT V = dbo.BIRIMFIYAT(1)"); }), "BIRIMFIYAT takes a code and a count");
    EXPECT_NE(ErrorOf([&] { Query(conn, "SELECT V = dbo.YOKFONKSIYON(1)"); }), "");
    // A statement rewritten while the function was registered fails once it is gone.
    Query(conn, "SELECT V = dbo.BIRIMFIYAT(2, 1) FROM FIYAT WHERE KOD = 2");
    mexor_sql::UnregisterScalarFunction("dbo.BIRIMFIYAT", UnitPriceTimes);
    EXPECT_FALSE(mexor_sql::FindScalarFunction("BirimFiyat", nullptr));
    EXPECT_NE(ErrorOf([&] { Query(conn, "SELECT V = dbo.BIRIMFIYAT(2, 1) FROM FIYAT WHERE KOD = 2"); }).Find("BIRIMFIYAT"),
              -1);
}
}  // namespace
