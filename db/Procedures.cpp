// The database's own stored procedures, for the embedded engine: C++ bodies
// of what the server holds as procedures, registered by name with the
// engine's procedure registry.
#include "db/Procedures.h"
#include "platform/ado/Procedures.h"
#include "platform/ado/rewrite/DateValue.h"

namespace mexor_db {
namespace {
using mexor_sql::ProcedureResult;

// GETSIRANO doctor, day: the next queue number of the doctor on that day. One
// statement raises the counter or starts it at 1 and returns it, so two
// workstations drawing at once never get the same number.
bool GetSiraNo(mexor_sql::ProcedureDatabase& db, std::vector<COleVariant>& args, ProcedureResult& result, std::string& error) {
    if (args.size() != 2) {
        error = "Procedure or function GETSIRANO has too many or too few arguments specified.";
        return false;
    }
    COleVariant doctor = args[0];
    if (doctor.ChangeType(VT_I4) != S_OK) {
        error = "Error converting the doctor argument of GETSIRANO to int.";
        return false;
    }
    COleVariant dayArg = args[1];
    mexor_sql::DateValue day;
    if (dayArg.ChangeType(VT_BSTR) != S_OK || !mexor_sql::ParseDate(dayArg.strVal.str(), 0, day)) {
        error = "Conversion failed when converting date and/or time from character string.";
        return false;
    }
    day.hour = day.minute = day.second = 0;
    const char* sql =
        "INSERT INTO HASTA_FORM_SIRA (DOKTOR_ID, TARIH, SIRANO) VALUES (?1, ?2, 1) "
        "ON CONFLICT (DOKTOR_ID, TARIH) DO UPDATE SET SIRANO = SIRANO + 1 RETURNING SIRANO";
    std::vector<std::vector<COleVariant>> rows;
    if (!db.Query(sql, {COleVariant((int)doctor.lVal), COleVariant(CString(day.ToText()))}, rows, error)) return false;
    if (rows.empty() || rows[0].empty() || rows[0][0].vt != VT_I4) {
        error = "GETSIRANO drew no number.";
        return false;
    }
    int number = rows[0][0].lVal;
    result.columnNames = {CString("SIRANO")};
    result.columnTypes = {3};
    result.rows = {{COleVariant(number)}};
    return true;
}
}  // namespace

void RegisterProcedures() {
    // once per copy, however often it is called
    mexor_sql::UnregisterProcedure("GETSIRANO", GetSiraNo);
    mexor_sql::RegisterProcedure("GETSIRANO", GetSiraNo);
}

namespace {
// Every program and library that holds this file has the procedures from its
// start; a library takes its own back as it unloads, so the registry never
// keeps code that is gone.
struct Registration {
    Registration() { RegisterProcedures(); }
    ~Registration() { mexor_sql::UnregisterProcedure("GETSIRANO", GetSiraNo); }
} kRegistered;
}
}  // namespace mexor_db
