// The database's own stored procedures and functions, for the embedded
// engine: C++ bodies of what the server holds as procedures and user
// functions, registered by name with the engine's registries.
#include "db/Procedures.h"
#include "db/SampleState.h"
#include "platform/ado/Procedures.h"
#include "platform/ado/rewrite/DateValue.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mexor_db {
namespace {
using mexor_sql::ProcedureResult;

// [dbo].[Laboratuvar.Kreatinin.hGFH.Hesaplanmasi] creatinine, patient: the
// estimated glomerular filtration rate by the CKD-EPI 2009 creatinine
// equation, from the value in mg/dL, the patient's sex and his age in whole
// years at the server's date, as "<rounded value> mL/dk/1.73m²". Empty without
// a sex, a birth date or a positive value.
bool KreatininGfr(mexor_sql::ProcedureDatabase& db, const std::vector<COleVariant>& args, COleVariant& result,
                  std::string& error) {
    if (args.size() != 2) {
        error = "An insufficient number of arguments were supplied for the procedure or function "
                "dbo.Laboratuvar.Kreatinin.hGFH.Hesaplanmasi.";
        return false;
    }
    result = COleVariant(CString());
    COleVariant valueArg = args[0], patientArg = args[1];
    if (valueArg.vt == VT_NULL || patientArg.vt == VT_NULL) return true;
    if (valueArg.ChangeType(VT_BSTR) != S_OK || patientArg.ChangeType(VT_I4) != S_OK) return true;
    std::string text = valueArg.strVal.str();
    for (char& c : text)
        if (c == ',') c = '.';
    char* end = nullptr;
    const double creatinine = std::strtod(text.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (end == text.c_str() || (end && *end) || !(creatinine > 0) || !std::isfinite(creatinine)) return true;
    std::vector<std::vector<COleVariant>> rows;
    if (!db.Query("SELECT CINSIYET, DOGUM_TARIHI FROM HASTA WHERE HASTA_ID = ?1", {COleVariant((int)patientArg.lVal)},
                  rows, error))
        return false;
    if (rows.empty() || rows[0].size() < 2 || rows[0][0].vt != VT_BSTR || rows[0][1].vt != VT_BSTR) return true;
    const std::string sex = rows[0][0].strVal.str();
    if (sex != "E" && sex != "K") return true;
    mexor_sql::DateValue birth;
    if (!mexor_sql::ParseDate(rows[0][1].strVal.str(), 120, birth) || !birth.Valid()) return true;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    int age = now.GetYear() - birth.year;
    if (now.GetMonth() < birth.month || (now.GetMonth() == birth.month && now.GetDay() < birth.day)) --age;
    if (age < 0) return true;
    const bool female = sex == "K";
    const double kappa = female ? 0.7 : 0.9, alpha = female ? -0.329 : -0.411;
    const double ratio = creatinine / kappa;
    double gfr = 141 * std::pow(std::min(ratio, 1.0), alpha) * std::pow(std::max(ratio, 1.0), -1.209) *
                 std::pow(0.993, age);
    if (female) gfr *= 1.018;
    CString value;
    value.Format("%ld mL/dk/1.73m²", std::lround(gfr));
    result = COleVariant(value);
    return true;
}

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

// An amount the engine gives back (a whole number or a double) as money.
bool AsMoney(const COleVariant& value, COleVariant& money) {
    money = value;
    return money.ChangeType(VT_CY) == S_OK;
}

// dbo.FIYATBUL_2 main institution, service: the service's unit price for the
// main institution. The price list may hold a pair more than once (its
// screen does not prevent it): the lowest amount prices it. Without a row of
// the pair, the service's list price; NULL for a NULL or unknown service.
bool FiyatBul2(mexor_sql::ProcedureDatabase& db, const std::vector<COleVariant>& args, COleVariant& result,
               std::string& error) {
    if (args.size() != 2) {
        error = "An insufficient number of arguments were supplied for the procedure or function dbo.FIYATBUL_2.";
        return false;
    }
    result = COleVariant::Null();
    if (args[1].vt == VT_NULL) return true;
    const char* sql =
        "SELECT (SELECT MIN(L.KURUM_TUTAR) FROM FIYAT_LISTESI L WHERE L.KURUM_ID = ?1 AND L.HIZMET_ID = ?2), "
        "H.FIYATI FROM HIZMETLER H WHERE H.KOD_ID = ?2";
    std::vector<std::vector<COleVariant>> rows;
    if (!db.Query(sql, {args[0], args[1]}, rows, error)) return false;
    if (rows.empty()) return true;
    const COleVariant& listed = rows[0][0].vt != VT_NULL ? rows[0][0] : rows[0][1];
    if (listed.vt == VT_NULL) return true;
    if (!AsMoney(listed, result)) {
        error = "Error converting data type to money in dbo.FIYATBUL_2.";
        return false;
    }
    return true;
}

// dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM price list, service, 0, 1: the service's
// amount in the price list (FIYAT_LISTESI's rows of that KURUM_ID), the
// lowest where the list holds the pair more than once; 0 when it holds none.
// The last two arguments are the callers' fixed 0 and 1, read by no rule.
bool FiyatListeItem(mexor_sql::ProcedureDatabase& db, const std::vector<COleVariant>& args, COleVariant& result,
                    std::string& error) {
    if (args.size() != 4) {
        error = "An insufficient number of arguments were supplied for the procedure or function "
                "dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM.";
        return false;
    }
    result = COleVariant(COleCurrency(0, 0));
    if (args[0].vt == VT_NULL || args[1].vt == VT_NULL) return true;
    const char* sql = "SELECT MIN(L.KURUM_TUTAR) FROM FIYAT_LISTESI L WHERE L.KURUM_ID = ?1 AND L.HIZMET_ID = ?2";
    std::vector<std::vector<COleVariant>> rows;
    if (!db.Query(sql, {args[0], args[1]}, rows, error)) return false;
    if (rows.empty() || rows[0].empty() || rows[0][0].vt == VT_NULL) return true;
    if (!AsMoney(rows[0][0], result)) {
        error = "Error converting data type to money in dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM.";
        return false;
    }
    return true;
}
}  // namespace

void RegisterProcedures() {
    RegisterSampleStateFunctions();
    // once per copy, however often it is called
    mexor_sql::UnregisterScalarFunction("dbo.[Laboratuvar.Kreatinin.hGFH.Hesaplanmasi]", KreatininGfr);
    mexor_sql::RegisterScalarFunction("dbo.[Laboratuvar.Kreatinin.hGFH.Hesaplanmasi]", "VARCHAR(50)", KreatininGfr);
    mexor_sql::UnregisterProcedure("GETSIRANO", GetSiraNo);
    mexor_sql::RegisterProcedure("GETSIRANO", GetSiraNo);
    mexor_sql::UnregisterScalarFunction("dbo.FIYATBUL_2", FiyatBul2);
    mexor_sql::RegisterScalarFunction("dbo.FIYATBUL_2", "MONEY", FiyatBul2);
    mexor_sql::UnregisterScalarFunction("dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM", FiyatListeItem);
    mexor_sql::RegisterScalarFunction("dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM", "MONEY", FiyatListeItem);
}

namespace {
// Every program and library that holds this file has the procedures from its
// start; a library takes its own back as it unloads, so the registry never
// keeps code that is gone.
struct Registration {
    Registration() { RegisterProcedures(); }
    ~Registration() {
        mexor_sql::UnregisterScalarFunction("dbo.[Laboratuvar.Kreatinin.hGFH.Hesaplanmasi]", KreatininGfr);
        mexor_sql::UnregisterProcedure("GETSIRANO", GetSiraNo);
        mexor_sql::UnregisterScalarFunction("dbo.FIYATBUL_2", FiyatBul2);
        mexor_sql::UnregisterScalarFunction("dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM", FiyatListeItem);
    }
} kRegistered;
}
}  // namespace mexor_db
