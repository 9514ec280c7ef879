/*
 * Loads the print layout from the first row of FATURA_DIZAYN into the object's integer fields. One
 * table pairs column names with fields, and both the SELECT and the copying loop run over it, so
 * the two cannot drift apart.
 */
#include "invoicing/FaturaDizayn.h"
#include "data/AdoCtrl.h"

namespace {
struct LayoutColumn {
    const char* name;
    int CFaturaDizayn::*field;
};
// A new layout value needs an entry here, a field in the class and a column in the database; a
// name without its column makes the whole query fail.
const LayoutColumn kLayoutColumns[] = {
    {"KURUMADIX", &CFaturaDizayn::KURUMADIX},
    {"KURUMADIY", &CFaturaDizayn::KURUMADIY},
    {"FATURANOX", &CFaturaDizayn::FATURANOX},
    {"FATURANOY", &CFaturaDizayn::FATURANOY},
    {"FATURATARIHX", &CFaturaDizayn::FATURATARIHX},
    {"FATURATARIHY", &CFaturaDizayn::FATURATARIHY},
    {"TAHAKKUKMEMURUX", &CFaturaDizayn::TAHAKKUKMEMURUX},
    {"TAHAKKUKMEMURUY", &CFaturaDizayn::TAHAKKUKMEMURUY},
    {"VERGINOX", &CFaturaDizayn::VERGINOX},
    {"VERGINOY", &CFaturaDizayn::VERGINOY},
    {"SATIRY", &CFaturaDizayn::SATIRY},
    {"SATIRX", &CFaturaDizayn::SATIRX},
    {"KODX", &CFaturaDizayn::KODX},
    {"ADIX", &CFaturaDizayn::ADIX},
    {"MIKTARX", &CFaturaDizayn::MIKTARX},
    {"FIYATX", &CFaturaDizayn::FIYATX},
    {"TUTARX", &CFaturaDizayn::TUTARX},
    {"BIRSAYFADAKI_TOPLAM_SATIR_SAYISI", &CFaturaDizayn::BIRSAYFADAKI_TOPLAM_SATIR_SAYISI},
    {"GENELTOPLAMX", &CFaturaDizayn::GENELTOPLAMX},
    {"GENELTOPLAMY", &CFaturaDizayn::GENELTOPLAMY},
    {"KURUMADI2X", &CFaturaDizayn::KURUMADI2X},
    {"KURUMADI2Y", &CFaturaDizayn::KURUMADI2Y},
    {"FATURANO2X", &CFaturaDizayn::FATURANO2X},
    {"FATURANO2Y", &CFaturaDizayn::FATURANO2Y},
    {"FATURATARIH2X", &CFaturaDizayn::FATURATARIH2X},
    {"FATURATARIH2Y", &CFaturaDizayn::FATURATARIH2Y},
    {"GENELTOPLAM2X", &CFaturaDizayn::GENELTOPLAM2X},
    {"GENELTOPLAM2Y", &CFaturaDizayn::GENELTOPLAM2Y},
    {"HAZIRLAYANX", &CFaturaDizayn::HAZIRLAYANX},
    {"HAZIRLAYANY", &CFaturaDizayn::HAZIRLAYANY},
    {"YAZIILEX", &CFaturaDizayn::YAZIILEX},
    {"YAZIILEY", &CFaturaDizayn::YAZIILEY},
};
}  // namespace

// Uses the caller's query object and replaces its SQL. On FALSE, after a failed query or an empty
// table, the fields keep their former values.
BOOL CFaturaDizayn::Read(CAdoCtrl* query) {
    CString sql = "SELECT TOP 1 ";
    // Comparing addresses recognises the first entry, which gets no comma: "KURUMADIX, KURUMADIY,
    // ...".
    for (const LayoutColumn& c : kLayoutColumns) sql += CString(&c == kLayoutColumns ? "" : ", ") + c.name;
    sql += " FROM FATURA_DIZAYN (NOLOCK) ORDER BY ID";
    query->SetSQL(sql);
    if (!query->Refresh() || query->RowCount() < 1) return FALSE;
    for (const LayoutColumn& c : kLayoutColumns) {
        // A NULL column gives -1, which stays distinct from a stored 0.
        int value = -1;
        if (!query->IsFieldNull(c.name)) query->GetValue(c.name, value);
        this->*c.field = value;
    }
    return TRUE;
}
