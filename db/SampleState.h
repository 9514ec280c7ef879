#pragma once
// The laboratory's sample state functions ([dbo].[LAB_ORNEK_DURUMU], ..._TUP,
// ..._TALESEMI) and the central receipt procedure
// ([dbo].[LabOrnekTakip.NumuneTeslimAlma]), for the embedded engine.
namespace mexor_db {
// Puts them into the engine's registries; again is harmless.
void RegisterSampleStateFunctions();
}
