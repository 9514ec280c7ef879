#pragma once
// SQL Server's functions, collation and LIKE, registered on a SQLite
// connection. Texts reach them as UTF-8.
struct sqlite3;

namespace mexor_sql {
void RegisterFunctions(sqlite3* db);
}
