// The statement runner the database's procedures get: one SQLite statement,
// parameters bound in order, rows back as variants in cp1254.
#include "Procedures.h"
#include "platform/base/CodePage.h"
#include <climits>
#include <sqlite3.h>

namespace mexor_sql {
namespace {
bool Bind(sqlite3_stmt* st, int at, const COleVariant& value) {
    COleVariant v = value;
    switch (v.vt) {
    case VT_EMPTY: case VT_NULL: return sqlite3_bind_null(st, at) == SQLITE_OK;
    case VT_R4: case VT_R8: v.ChangeType(VT_R8); return sqlite3_bind_double(st, at, v.dblVal) == SQLITE_OK;
    case VT_BSTR: {
        std::string utf8 = cp1254::ToUtf8(v.strVal.str());
        return sqlite3_bind_text(st, at, utf8.c_str(), (int)utf8.size(), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default:
        if (v.ChangeType(VT_I8) != S_OK) return false;
        return sqlite3_bind_int64(st, at, v.llVal) == SQLITE_OK;
    }
}

COleVariant Column(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return COleVariant::Null();
    case SQLITE_INTEGER: {
        sqlite3_int64 n = sqlite3_column_int64(st, i);
        if (n >= INT_MIN && n <= INT_MAX) return COleVariant((int)n);
        return COleVariant((LONGLONG)n, (VARTYPE)VT_I8);
    }
    case SQLITE_FLOAT: return COleVariant(sqlite3_column_double(st, i));
    default: return COleVariant(CString(cp1254::FromUtf8((const char*)sqlite3_column_text(st, i))));
    }
}
}  // namespace

bool ProcedureDatabase::Query(const char* sql, const std::vector<COleVariant>& params,
                              std::vector<std::vector<COleVariant>>& rows, std::string& error) {
    rows.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
        error = cp1254::FromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        if (Bind(st, (int)i + 1, params[i])) continue;
        error = "A procedure's parameter cannot be bound.";
        sqlite3_finalize(st);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<COleVariant> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) row.push_back(Column(st, i));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE) return true;
    error = cp1254::FromUtf8(sqlite3_errmsg(m_db));
    return false;
}
}  // namespace mexor_sql
