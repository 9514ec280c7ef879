#pragma once
// Runs a statement text as the embedded engine does: rewritten, converted to
// UTF-8, each statement in order, the last result set kept.
#include "platform/ado/SqlDialect.h"
#include "platform/base/AfxBase.h"
#include <sqlite3.h>
#include <string>
#include <vector>

namespace dialect_test {
struct Result {
    bool ok = false;
    std::string error;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;  // cp1254; NULL as "<NULL>"
    std::string Cell(size_t r = 0, size_t c = 0) const {
        return r < rows.size() && c < rows[r].size() ? rows[r][c] : "<no row>";
    }
};

inline Result Run(sqlite3* db, const std::string& sqlServer) {
    Result r;
    std::string sqlite;
    if (!mexor_sql::RewriteForSqlite(sqlServer, sqlite, r.error)) return r;
    std::string utf8 = cp1254::ToUtf8(sqlite);
    const char* p = utf8.c_str();
    while (*p) {
        sqlite3_stmt* st = nullptr;
        const char* next = nullptr;
        if (sqlite3_prepare_v2(db, p, -1, &st, &next) != SQLITE_OK) {
            r.error = cp1254::FromUtf8(sqlite3_errmsg(db)) + " in: " + sqlite;
            return r;
        }
        p = next;
        if (!st) continue;
        if (sqlite3_column_count(st) > 0) {
            r.columns.clear();
            r.rows.clear();
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                r.columns.push_back(cp1254::FromUtf8(sqlite3_column_name(st, i)));
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                row.push_back(t ? cp1254::FromUtf8((const char*)t) : "<NULL>");
            }
            r.rows.push_back(row);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            r.error = cp1254::FromUtf8(sqlite3_errmsg(db));
            return r;
        }
    }
    r.ok = true;
    return r;
}
}  // namespace dialect_test
