#pragma once
// SQL Server's catalogue views sysobjects, syscolumns and systypes, answered
// from the embedded database's own schema, so that a catalogue query the
// system writes for the server runs unchanged on SQLite.
struct sqlite3;

namespace mexor_sql {
// Creates the views in the connection's temporary schema; false when SQLite
// refuses them (the connection then simply has no catalogue).
bool CreateCatalogueViews(sqlite3* db);
}
