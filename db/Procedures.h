#pragma once
// The database's own stored procedures (GETSIRANO, ...), for the embedded
// engine. Programs that link them have them registered when they load.
namespace mexor_db {
// Puts them into the engine's procedure registry; again is harmless.
void RegisterProcedures();
}
