#pragma once
// A data root of its own per test, with one embedded database "testdb".
#include "platform/ado/Ado.h"
#include "platform/system/TempRoot.h"
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <cstdlib>
#include <string>
#include <unistd.h>

class AdoRoot : public ::testing::Test {
protected:
    void SetUp() override {
        root = m_temp.Path();
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(mexor_ado::CreateEmbeddedDatabase("testdb"));
    }
    // After the test's own connections are gone (members of the derived
    // fixtures go before this), so none of them returns to the pool after it
    // was emptied and stays open to the end of the process.
    ~AdoRoot() override { mexor_ado::ClearConnectionPool(); }

    static const char* EmbeddedString() { return "Provider=SQLOLEDB;Server=;Database=testdb;User Id=sa;Password=pw;"; }
    CString DbFile() const { return mexor_ado::EmbeddedDatabasePath("testdb"); }

    // Tables are made on the file directly, in SQLite's own terms.
    void Raw(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbFile(), &db), SQLITE_OK);
        char* err = nullptr;
        std::string utf8 = cp1254::ToUtf8(sql);
        EXPECT_EQ(sqlite3_exec(db, utf8.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    _ConnectionPtr Connect(const char* cs) {
        _ConnectionPtr c;
        c.CreateInstance();
        c->Open(cs, "", "", adConnectUnspecified);
        return c;
    }

    _RecordsetPtr Query(const _ConnectionPtr& c, const char* sql, LockTypeEnum lock = adLockReadOnly) {
        _RecordsetPtr rs;
        rs.CreateInstance();
        rs->PutCursorLocation(adUseClient);
        rs->Open(sql, c, lock == adLockReadOnly ? adOpenForwardOnly : adOpenKeyset, lock, adCmdUnknown);
        return rs;
    }

    static COleVariant Value(const _RecordsetPtr& rs, const char* field) {
        return rs->GetFields()->GetItem(field)->GetValue();
    }

    // The description of the error the call raises; empty when it raises none.
    template <class F>
    static CString ErrorOf(F&& f) {
        try {
            f();
        } catch (const _com_error& e) {
            return e.Description().IsEmpty() ? CString("(no description)") : e.Description();
        }
        return CString();
    }

    mexor_test::TempRoot m_temp{"adotest"};
    std::string root;
};
