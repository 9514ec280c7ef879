#pragma once
// The database's own stored procedures and functions (GETSIRANO,
// dbo.FIYATBUL_2, ...), for the embedded engine. Programs that link them have
// them registered when they load.
namespace mexor_db {
// Puts them into the engine's registries; again is harmless.
void RegisterProcedures();
}
