#include "../SqlDialect.h"

// Until the dialect rewrite is in place, statements pass unchanged and SQLite
// gets no extensions of its own.
namespace mexor_sql {
bool RewriteForSqlite(const std::string& sqlServerText, std::string& sqliteText, std::string& error) {
    sqliteText = sqlServerText;
    error.clear();
    return true;
}
void RegisterSqliteExtensions(sqlite3*) {}
}
