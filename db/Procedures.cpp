// The database's own stored procedures, for the embedded engine: C++ bodies
// of what the server holds as procedures, registered by name with the
// engine's procedure registry.
#include "db/Procedures.h"
#include "platform/ado/Procedures.h"
#include "platform/ado/rewrite/DateValue.h"
#include <sqlite3.h>

namespace mexor_db {
namespace {
using mexor_sql::ProcedureResult;

// GETSIRANO doctor, day: the next queue number of the doctor on that day. One
// statement raises the counter or starts it at 1 and returns it, so two
// workstations drawing at once never get the same number.
bool GetSiraNo(sqlite3* db, std::vector<COleVariant>& args, ProcedureResult& result, std::string& error) {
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
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    std::string dayText = day.ToText();
    sqlite3_bind_int(st, 1, (int)doctor.lVal);
    sqlite3_bind_text(st, 2, dayText.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return false;
    }
    int number = sqlite3_column_int(st, 0);
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    result.columnNames = {CString("SIRANO")};
    result.columnTypes = {3};
    result.rows = {{COleVariant(number)}};
    return true;
}
}  // namespace

void RegisterProcedures() { mexor_sql::RegisterProcedure("GETSIRANO", GetSiraNo); }

namespace {
// Every program that holds this file has the procedures from its start.
const bool kRegistered = (RegisterProcedures(), true);
}
}  // namespace mexor_db
