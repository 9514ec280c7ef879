#pragma once
// What the benchmarks that fill a site's database straight through SQLite
// share: opening it with the engine's SQL functions, and one statement run.
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include <sqlite3.h>
#include <string>

namespace bench_site {
// The statement's error, if any, in why.
inline bool Exec(sqlite3* db, const std::string& sql, std::string& why) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
    why = error ? error : "?";
    sqlite3_free(error);
    return false;
}

// One of the site's embedded databases (e.g. "FORMDB"); null, with why, when
// it cannot be opened.
inline sqlite3* Open(const char* database, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open(mexor_ado::EmbeddedDatabasePath(database), &db) != SQLITE_OK) {
        sqlite3_close(db);
        why = "cannot open the database";
        return nullptr;
    }
    mexor_sql::RegisterSqliteExtensions(db);
    return db;
}
}  // namespace bench_site
