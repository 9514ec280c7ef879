#pragma once
// The database's own stored procedures, for the embedded engine.
namespace mexor_sql {
// Puts GETSIRANO and the others into the engine's procedure registry.
void RegisterDatabaseProcedures();
}
