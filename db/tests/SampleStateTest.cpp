// The sample state functions and the central receipt procedure on a new
// embedded database, called as the laboratory's statements write them.
#include "db/Procedures.h"
#include "db/Schema.h"
#include "platform/ado/Procedures.h"
#include "platform/ado/SqlDialect.h"
#include "platform/base/AfxBase.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
class SampleStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        std::string error;
        ASSERT_TRUE(mexor_db::ApplySchema(db, error)) << error;
        mexor_db::RegisterProcedures();
    }
    void TearDown() override {
        mexor_clock::ResetClock();
        sqlite3_close(db);
    }

    // Runs a statement in the server's dialect; the first column of its last
    // row, "<none>" without rows, or "error: ..." with the engine's text.
    std::string Run(const std::string& sqlServer) {
        std::shared_ptr<const mexor_sql::StatementList> statements;
        std::string error;
        if (!mexor_sql::RewriteForSqlite(sqlServer, statements, error)) return "rewrite: " + error;
        std::string value = "<none>";
        for (const mexor_sql::Statement& s : *statements) {
            if (s.kind == mexor_sql::Statement::Call) {
                mexor_sql::Procedure proc;
                if (!mexor_sql::FindProcedure(s.procedure, &proc)) return "no procedure " + s.procedure;
                std::vector<COleVariant> args;
                for (const auto& a : s.arguments) args.push_back(mexor_sql::ArgumentValue(a));
                mexor_sql::ProcedureDatabase pdb(db);
                mexor_sql::ProcedureResult result;
                if (!proc(pdb, args, result, error)) return "error: " + error;
                continue;
            }
            sqlite3_stmt* st = nullptr;
            std::string utf8 = cp1254::ToUtf8(s.sql);
            if (sqlite3_prepare_v2(db, utf8.c_str(), -1, &st, nullptr) != SQLITE_OK)
                return "error: " + cp1254::FromUtf8(sqlite3_errmsg(db));
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                value = t ? cp1254::FromUtf8((const char*)t) : "<NULL>";
            }
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) return "error: " + cp1254::FromUtf8(sqlite3_errmsg(db));
        }
        return value;
    }
    void Exec(const std::string& sql) {
        std::string r = Run(sql);
        ASSERT_TRUE(r.rfind("error", 0) == std::string::npos && r.rfind("no procedure", 0) == std::string::npos)
            << r << " in " << sql;
    }

    // A sample of a visit; returns its ORNEK_ID.
    int Sample(int formId, const char* unit, int tube, const char* approved = "NULL", const char* printed = "NULL") {
        CString sql;
        sql.Format("INSERT INTO LAB_ORNEKLERI (BIRIM_KOD, ID, FORM_ID, TUP_ID, ONAY_TARIH, YAZDIRILDI) "
                   "VALUES ('%s', %d, %d, %d, %s, %s)",
                   unit, 1000 + ++samples, formId, tube, approved, printed);
        Exec(sql.str());
        return std::stoi(Run("SELECT MAX(ORNEK_ID) FROM LAB_ORNEKLERI"));
    }
    void Item(int ornekId, const char* unit, const char* bulgu, const char* text, const char* approved,
              const char* panik) {
        CString sql;
        sql.Format("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, BULGU, TEXT_BULGU, ONAY_TARIHI, PANIK) "
                   "VALUES (%d, '%s', %s, %s, %s, %s)",
                   ornekId, unit, bulgu, text, approved, panik);
        Exec(sql.str());
    }

    sqlite3* db = nullptr;
    int samples = 0;
};

const char* const kDay = "'2026-03-02 10:00:00'";

// One visit per case: its items' results, approvals and panic flags, and
// the state the visit function gives.
TEST_F(SampleStateTest, AVisitsStateFollowsItsItems) {
    struct ItemRow {
        const char *bulgu, *text, *approved, *panik;
    };
    struct Case {
        const char* what;
        const char* sampleApproved;
        const char* printed;
        std::vector<ItemRow> items;
        int state;
    } cases[] = {
        {"no item", "NULL", "NULL", {}, 0},
        {"no result yet", "NULL", "NULL", {{"NULL", "NULL", "NULL", "NULL"}, {"'  '", "''", "NULL", "NULL"}}, 0},
        {"some results", "NULL", "NULL", {{"'5,4'", "NULL", "NULL", "NULL"}, {"NULL", "NULL", "NULL", "NULL"}}, 3},
        {"every result, one a text", "NULL", "NULL", {{"'5,4'", "NULL", "NULL", "NULL"}, {"''", "'Negatif'", "NULL", "NULL"}}, 21},
        {"an unapproved panic", "NULL", "NULL", {{"'99'", "NULL", "NULL", "'H'"}, {"NULL", "NULL", "NULL", "NULL"}}, 1},
        {"a panic approved", "NULL", "NULL", {{"'99'", "NULL", kDay, "'H'"}, {"'1'", "NULL", "NULL", "NULL"}}, 21},
        {"every item approved", "NULL", "NULL", {{"'99'", "NULL", kDay, "'H'"}, {"'1'", "NULL", kDay, "NULL"}}, 22},
        {"the sample approved", kDay, "NULL", {{"'1'", "NULL", "NULL", "'L'"}, {"'2'", "NULL", "NULL", "NULL"}}, 22},
        {"printed", kDay, "'E'", {{"'1'", "NULL", "NULL", "NULL"}}, 23},
        {"marked not printed", kDay, "'H'", {{"'1'", "NULL", "NULL", "NULL"}}, 22},
    };
    int formId = 0;
    for (const Case& c : cases) {
        ++formId;
        int ornek = Sample(formId, "012", 5, c.sampleApproved, c.printed);
        for (const ItemRow& i : c.items) Item(ornek, "012", i.bulgu, i.text, i.approved, i.panik);
        // the same visit id of another unit is another visit
        Item(Sample(formId, "013", 5), "013", "'1'", "NULL", "NULL", "'H'");
        CString sql;
        sql.Format("SELECT RENK = [dbo].[LAB_ORNEK_DURUMU] (HF.FORM_ID,HF.BIRIM_KOD) FROM (SELECT FORM_ID = %d, "
                   "BIRIM_KOD = '012') HF",
                   formId);
        EXPECT_EQ(Run(sql.str()), std::to_string(c.state)) << c.what;
    }
}

// The tube and thalassaemia forms look at their tubes only; every sample of
// the scope must be printed for 23.
TEST_F(SampleStateTest, TubeAndThalassaemiaStatesTakeTheirTubesOnly) {
    Item(Sample(1, "000", 173, kDay), "000", "'A2 3,1'", "NULL", "NULL", "NULL");
    Item(Sample(1, "000", 175), "000", "NULL", "NULL", "NULL", "NULL");
    Item(Sample(1, "000", 5), "000", "'12,5'", "NULL", "NULL", "NULL");
    Item(Sample(1, "000", 7, kDay, "'E'"), "000", "'1'", "NULL", "NULL", "NULL");
    struct Case {
        const char* call;
        const char* state;
    } cases[] = {
        {"[dbo].[LAB_ORNEK_DURUMU](1, '000')", "3"},
        {"[dbo].[LAB_ORNEK_DURUMU_TUP](1, '000', 173)", "22"},
        {"[dbo].[LAB_ORNEK_DURUMU_TUP] (1,'000',175)", "0"},
        {"[dbo].[LAB_ORNEK_DURUMU_TUP](1, '000', 5)", "21"},
        {"[dbo].[LAB_ORNEK_DURUMU_TUP](1, '000', 7)", "23"},
        {"[dbo].[LAB_ORNEK_DURUMU_TUP](1, '000', 99)", "0"},
        {"[dbo].[LAB_ORNEK_DURUMU_TALESEMI](1, '000')", "3"},
        {"[dbo].[LAB_ORNEK_DURUMU](2, '000')", "0"},
        {"[dbo].[LAB_ORNEK_DURUMU](NULL, '000')", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(std::string("SELECT ") + c.call), c.state) << c.call;
    // a state compares as the number it is, in a condition too
    EXPECT_EQ(Run("SELECT COUNT(*) FROM LAB_ORNEKLERI LO WHERE [dbo].[LAB_ORNEK_DURUMU_TUP] "
                  "(LO.FORM_ID,LO.BIRIM_KOD,LO.TUP_ID) = 21"),
              "1");
    EXPECT_EQ(Run("SELECT [dbo].[LAB_ORNEK_DURUMU](1)").rfind("error", 0), 0u);
    Exec("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = 'HbA2 2,9' WHERE BULGU IS NULL");
    EXPECT_EQ(Run("SELECT [dbo].[LAB_ORNEK_DURUMU_TALESEMI](1, '000')"), "21");
    EXPECT_EQ(Run("SELECT [dbo].[LAB_ORNEK_DURUMU](1, '000')"), "21");
}

// The receipt stamps the server's time on the sample a number names: a bound
// barcode first, else the sample number; an unknown or non-numeric one fails
// and stamps nothing.
TEST_F(SampleStateTest, CentralReceiptStampsTheSampleTheNumberNames) {
    mexor_clock::SetClock(COleDateTime(2026, 3, 2, 11, 22, 33));
    const int byNumber = Sample(1, "000", 5);  // ID 1001
    const int byBarcode = Sample(2, "012", 5);  // ID 1002, bound to barcode 1001 too
    Exec("INSERT INTO LAB_ORNEKLERI_BARKOD (BARKOD_NO, ORNEK_ID, BIRIM_KOD) VALUES (1001, " +
         std::to_string(byBarcode) + ", '012')");
    Exec("exec [dbo].[LabOrnekTakip.NumuneTeslimAlma] '1001'");
    auto stamp = [&](int ornek, const char* unit) {
        return Run("SELECT MERKEZ_TESLIM_TARIHI FROM LAB_ORNEKLERI WHERE ORNEK_ID = " + std::to_string(ornek) +
                   " AND BIRIM_KOD = '" + unit + "'");
    };
    EXPECT_EQ(stamp(byBarcode, "012"), "2026-03-02 11:22:33");
    EXPECT_EQ(stamp(byNumber, "000"), "<NULL>");
    mexor_clock::SetClock(COleDateTime(2026, 3, 2, 12, 0, 0));
    Exec("exec [dbo].[LabOrnekTakip.NumuneTeslimAlma] '1002'");
    EXPECT_EQ(stamp(byBarcode, "012"), "2026-03-02 12:00:00");
    EXPECT_EQ(Run("exec [dbo].[LabOrnekTakip.NumuneTeslimAlma] '4242'"),
              "error: 4242 Numaralı Örnek Sistemde Kayıtlı Değil");
    EXPECT_EQ(Run("exec [dbo].[LabOrnekTakip.NumuneTeslimAlma] 'abc'").rfind("error", 0), 0u);
    EXPECT_EQ(Run("SELECT COUNT(*) FROM LAB_ORNEKLERI WHERE MERKEZ_TESLIM_TARIHI IS NOT NULL"), "1");
}
}  // namespace
