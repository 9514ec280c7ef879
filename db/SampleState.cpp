// The laboratory's sample state functions and the central receipt procedure,
// for the embedded engine: what the server holds as
// [dbo].[LAB_ORNEK_DURUMU], [dbo].[LAB_ORNEK_DURUMU_TUP],
// [dbo].[LAB_ORNEK_DURUMU_TALESEMI] and [dbo].[LabOrnekTakip.NumuneTeslimAlma].
#include "db/SampleState.h"
#include "platform/ado/Procedures.h"
#include <cstdio>

namespace mexor_db {
namespace {
// The state codes the tracking screens colour and filter by.
enum SampleState {
    kNoResult = 0,
    kPanic = 1,
    kIncomplete = 3,
    kComplete = 21,
    kApproved = 22,
    kPrinted = 23,
};

// The tubes of the haemoglobin-variant (thalassaemia) screen.
#define SS_THALASSAEMIA_TUBES "(173, 175)"

// One pass over the items of the visit's samples in scope: how many there
// are, approved (on the item or on its whole sample), unapproved with a panic
// flag, with a result; and how many samples of the scope are not printed.
#define SS_COUNTS(scope)                                                                                    \
    "SELECT COUNT(*), "                                                                                     \
    "IFNULL(SUM(CASE WHEN I.ONAY_TARIHI IS NOT NULL OR O.ONAY_TARIH IS NOT NULL THEN 1 ELSE 0 END), 0), "   \
    "IFNULL(SUM(CASE WHEN I.ONAY_TARIHI IS NULL AND O.ONAY_TARIH IS NULL "                                  \
    "AND TRIM(IFNULL(I.PANIK, '')) <> '' THEN 1 ELSE 0 END), 0), "                                          \
    "IFNULL(SUM(CASE WHEN TRIM(IFNULL(I.BULGU, '')) <> '' OR TRIM(IFNULL(I.TEXT_BULGU, '')) <> '' "         \
    "THEN 1 ELSE 0 END), 0), "                                                                              \
    "(SELECT COUNT(*) FROM LAB_ORNEKLERI O WHERE O.FORM_ID = ?1 AND O.BIRIM_KOD = ?2 " scope                \
    " AND IFNULL(O.YAZDIRILDI, '') <> 'E') "                                                                \
    "FROM LAB_ORNEKLERI O INNER JOIN LAB_ORNEKLERI_ITEM I ON I.ORNEK_ID = O.ORNEK_ID AND I.BIRIM_KOD = O.BIRIM_KOD " \
    "WHERE O.FORM_ID = ?1 AND O.BIRIM_KOD = ?2 " scope

int AsInt(const COleVariant& value) { return value.vt == VT_I4 ? value.lVal : 0; }

// The state of the items a counting statement finds: none 0; every sample
// printed 23; every item approved 22; an unapproved item with a panic flag 1;
// every item with a result 21; some 3; else 0.
bool StateOf(mexor_sql::ProcedureDatabase& db, const char* sql, const std::vector<COleVariant>& params,
             COleVariant& result, std::string& error) {
    std::vector<std::vector<COleVariant>> rows;
    if (!db.Query(sql, params, rows, error)) return false;
    if (rows.empty() || rows[0].size() != 5) {
        error = "The sample state could not be counted.";
        return false;
    }
    const std::vector<COleVariant>& r = rows[0];
    const int items = AsInt(r[0]), approved = AsInt(r[1]), panic = AsInt(r[2]), withResult = AsInt(r[3]),
              unprinted = AsInt(r[4]);
    int state = kNoResult;
    if (items == 0) state = kNoResult;
    else if (unprinted == 0) state = kPrinted;
    else if (approved == items) state = kApproved;
    else if (panic > 0) state = kPanic;
    else if (withResult == items) state = kComplete;
    else if (withResult > 0) state = kIncomplete;
    result = COleVariant(state);
    return true;
}

bool CheckArguments(const std::vector<COleVariant>& args, size_t count, const char* name, std::string& error) {
    if (args.size() == count) return true;
    error = std::string("An insufficient number of arguments were supplied for the procedure or function ") + name + ".";
    return false;
}

// [dbo].[LAB_ORNEK_DURUMU] (form id, unit code): the state of a visit.
bool VisitState(mexor_sql::ProcedureDatabase& db, const std::vector<COleVariant>& args, COleVariant& result,
                std::string& error) {
    if (!CheckArguments(args, 2, "dbo.LAB_ORNEK_DURUMU", error)) return false;
    return StateOf(db, SS_COUNTS(""), {args[0], args[1]}, result, error);
}

// [dbo].[LAB_ORNEK_DURUMU_TUP] (form id, unit code, tube type): the state of
// the visit's samples of one tube type.
bool TubeState(mexor_sql::ProcedureDatabase& db, const std::vector<COleVariant>& args, COleVariant& result,
               std::string& error) {
    if (!CheckArguments(args, 3, "dbo.LAB_ORNEK_DURUMU_TUP", error)) return false;
    return StateOf(db, SS_COUNTS("AND O.TUP_ID = ?3"), {args[0], args[1], args[2]}, result, error);
}

// [dbo].[LAB_ORNEK_DURUMU_TALESEMI] (form id, unit code): the state of the
// visit's thalassaemia tubes.
bool ThalassaemiaState(mexor_sql::ProcedureDatabase& db, const std::vector<COleVariant>& args, COleVariant& result,
                       std::string& error) {
    if (!CheckArguments(args, 2, "dbo.LAB_ORNEK_DURUMU_TALESEMI", error)) return false;
    return StateOf(db, SS_COUNTS("AND O.TUP_ID IN " SS_THALASSAEMIA_TUBES), {args[0], args[1]}, result, error);
}

// [dbo].[LabOrnekTakip.NumuneTeslimAlma] number: the sample's receipt at the
// central laboratory, stamped with the server's time. The number is a bound
// barcode first, else a sample number; one that names no sample fails.
bool CentralReceipt(mexor_sql::ProcedureDatabase& db, std::vector<COleVariant>& args, mexor_sql::ProcedureResult&,
                    std::string& error) {
    if (!CheckArguments(args, 1, "LabOrnekTakip.NumuneTeslimAlma", error)) return false;
    COleVariant number = args[0];
    if (number.vt == VT_NULL || number.ChangeType(VT_I4) != S_OK) {
        error = "Error converting data type varchar to int.";
        return false;
    }
    std::vector<std::vector<COleVariant>> rows;
    if (!db.Query("SELECT ORNEK_ID, BIRIM_KOD FROM LAB_ORNEKLERI_BARKOD WHERE BARKOD_NO = ?1 LIMIT 1", {number}, rows,
                  error))
        return false;
    if (rows.empty() &&
        !db.Query("SELECT ORNEK_ID, BIRIM_KOD FROM LAB_ORNEKLERI WHERE ID = ?1 LIMIT 1", {number}, rows, error))
        return false;
    if (rows.empty()) {
        char text[96];
        snprintf(text, sizeof text, "%d Numaralı Örnek Sistemde Kayıtlı Değil", (int)number.lVal);
        error = text;
        return false;
    }
    std::vector<std::vector<COleVariant>> none;
    return db.Query("UPDATE LAB_ORNEKLERI SET MERKEZ_TESLIM_TARIHI = mx_getdate() WHERE ORNEK_ID = ?1 AND BIRIM_KOD = ?2",
                    {rows[0][0], rows[0][1]}, none, error);
}

const struct {
    const char* name;
    mexor_sql::ScalarFunctionBody body;
} kStateFunctions[] = {
    {"dbo.LAB_ORNEK_DURUMU", VisitState},
    {"dbo.LAB_ORNEK_DURUMU_TUP", TubeState},
    {"dbo.LAB_ORNEK_DURUMU_TALESEMI", ThalassaemiaState},
};
// As a call statement names it, without "dbo." and the brackets.
const char* const kReceiptName = "LabOrnekTakip.NumuneTeslimAlma";

void Unregister() {
    for (const auto& f : kStateFunctions) mexor_sql::UnregisterScalarFunction(f.name, f.body);
    mexor_sql::UnregisterProcedure(kReceiptName, CentralReceipt);
}

// Registered as the library holding them loads, taken back as it unloads.
struct SampleStateRegistration {
    SampleStateRegistration() { RegisterSampleStateFunctions(); }
    ~SampleStateRegistration() { Unregister(); }
} kSampleStateRegistered;
}  // namespace

void RegisterSampleStateFunctions() {
    // once per copy, however often it is called
    Unregister();
    for (const auto& f : kStateFunctions) mexor_sql::RegisterScalarFunction(f.name, "INT", f.body);
    mexor_sql::RegisterProcedure(kReceiptName, CentralReceipt);
}
}  // namespace mexor_db
