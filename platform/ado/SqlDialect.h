#pragma once
// The one place where SQL Server's dialect meets the embedded SQLite engine.
#include <string>

struct sqlite3;

namespace mexor_sql {
// Rewrites one statement text (possibly a batch) written in SQL Server's
// dialect into SQLite. Returns false with a description naming the construct
// when the text cannot be rewritten without changing its meaning.
bool RewriteForSqlite(const std::string& sqlServerText, std::string& sqliteText, std::string& error);

// Registers the functions, collations and LIKE matcher that give SQLite SQL
// Server's meaning; called on every new SQLite connection.
void RegisterSqliteExtensions(sqlite3* db);
}
