/*
 * Fills a combo box with one of three fixed name lists, one class for each list. The classes keep
 * no state and hand their array to the same helper, so a list changes by editing its array alone.
 */
#include "LabSistemAdlari.h"

namespace {
// The entries as analysers spell them ("Notrofi#" among them).
const char* const kHemogramNames[] = {
    "**HEMOGRAM**", "WBC",       "RBC",       "HGB",       "HCT",        "MCV",        "MCH",      "MCHC",
    "RDW",          "PDW",       "PCT",       "PLT",       "MPV",        "RDW_CV",     "RDW_SD",   "PDWc",
    "PDWs",         "P_LCR",     "Lenfosit#", "Lenfosit%", "Monosit%",   "Monosit#",   "Notrofil%", "Notrofi#",
    "Eosinofil%",   "Eosinofil#", "Basofil%", "Basofil#",  "Gran",       "Gran%",      "LIC#",     "LIC%",
    "ALY#",         "ALY%",      "TRBC",      "TWBC",      "RDWR",       "FLAGS"};
// The heading gets no special handling: it is simply the first string, so in an empty, unsorted
// box it becomes row 0.
const char* const kSedimantasyonNames[] = {"**SEDİMANTASYON**", "YarimSaat", "BirinciSaat", "IkinciSaat"};
const char* const kKanGaziNames[] = {"**KAN GAZI**", "pH",   "pCO2", "pO2",  "Na",   "K",     "Cl",   "Ca2",
                                     "Glc",          "Lac",  "BP",   "Temp", "Hct",  "Hb",    "HCO3", "O2SAT",
                                     "BE",           "TCO2", "O2CT", "BB",   "SBE",  "SBC",   "cCa",  "FiO2",
                                     "AG",           "AaDO2", "a/A", "RI",   "mOsm", "tBil"};

// The array's length is deduced from the argument, so no count or end marker has to be kept.
template <size_t N>
void AddSystemNames(CComboBox& combo, const char* const (&names)[N]) {
    // Nothing is cleared first: filling the same box twice would list each name twice. A box with
    // the sort style would also lose this order.
    for (const char* name : names) combo.AddString(name);
}
}  // namespace

void CHemogram::FillComboBox(CComboBox& combo) const { AddSystemNames(combo, kHemogramNames); }
void CSedimantasyon::FillComboBox(CComboBox& combo) const { AddSystemNames(combo, kSedimantasyonNames); }
void CKanGazi::FillComboBox(CComboBox& combo) const { AddSystemNames(combo, kKanGaziNames); }
