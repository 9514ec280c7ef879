#pragma once
// What the benchmarks that fill a site's database straight through SQLite
// share: the site made and logged into, opening its database with the
// engine's SQL functions, and one statement run.
#include "data/DllVelkor.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include "platform/system/TempRoot.h"
#include "tools/setup/RunSetup.h"
#include <sqlite3.h>
#include <cstdio>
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
// The setup tool's site FORMDB in the root, the benchmark's rows written by
// fill, and its administrator logged in; false, told on stderr, when a step
// fails.
inline bool Prepare(const mexor_test::TempRoot& root, bool (*fill)(std::string& why)) {
    if (mexor_setup_tool::Run(root.Path(), "--database FORMDB --dsn MERKEZ --user ADMIN", "bench-secret\n") != 0) {
        std::fprintf(stderr, "mexor-setup failed\n");
        return false;
    }
    std::string why;
    if (!fill(why)) {
        std::fprintf(stderr, "the site's rows could not be written: %s\n", why.c_str());
        return false;
    }
    if (!CDllVelkor::SetUserInfo("ADMIN", "bench-secret", "MERKEZ")) {
        std::fprintf(stderr, "the login failed\n");
        return false;
    }
    return true;
}
}  // namespace bench_site
