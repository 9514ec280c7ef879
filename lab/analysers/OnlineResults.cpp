// The result writers the drivers share: a test's result by the analyser's
// code, sub-parameter and control results, the sample a number names, the
// approval guards, the recount, the blood-count summary and the relay event.
// Text from the analyser reaches a statement only as a literal.
#include "Online.h"
#include "data/ExecSql.h"
#include "data/Relay.h"
#include "data/SqlLiteral.h"

namespace {
const char kResultNotMatched[] = "%s Test Kodu Eşleştirilmemiş";
const char kResultNotInFile[] = "%s Test Kodu Hasta Dosyasında Bulunamadı";
const char kResultApprovedTest[] = "%s Testi Onaylanmış";
const char kResultSaved[] = "%s => %s";
const char kResultTestCodeKind[] = "Test Kodu";

CString ResultFormatted(const char* format, const CString& a) {
    CString s;
    s.Format(format, a.GetString());
    return s;
}
}  // namespace

// Finds the test that this analyser's code stands for, with its limits. The outputs are cleared
// first, so after FALSE they hold 0 and empty text. An unmatched code is logged here, so callers
// just return.
BOOL COnline::FindTest(const CString& code, int& hizmetId, CString& min, CString& max) {
    hizmetId = 0;
    min.Empty();
    // Trim changes the string it is called on, so it works on a copy; the query gets the code as
    // it came.
    max.Empty();
    // an empty code names no test, whatever rows have no code
    if (CString(code).Trim().IsEmpty()) {
        WriteLog(kResultTestCodeKind, ResultFormatted(kResultNotMatched, code));
        return FALSE;
    }
    CString sql;
    sql.Format("SELECT TOP 1 HIZMET_ID, MIN, MAX FROM CIHAZ_TETKIK (NOLOCK) WHERE CIHAZ_ID = %d AND CIHAZ_KOD = %s",
               CIHAZ_ID, SqlText(code).GetString());
    Query.SetSQL(sql);
    if (!Query.Refresh()) return FALSE;
    if (Query.RowCount() == 0) {
        WriteLog(kResultTestCodeKind, ResultFormatted(kResultNotMatched, code));
        return FALSE;
    }
    Query.GetValue("HIZMET_ID", hizmetId);
    Query.GetValue("MIN", min);
    Query.GetValue("MAX", max);
    return TRUE;
}

// Stores one result by the analyser's code, going through FindTest, the item's approval and
// SaveItemResult in that order. An empty value stops it at once, so it cannot wipe a stored
// result. The sample's count is not touched: RecountSample is a separate call.
void COnline::SaveResult(int ornekId, const CString& birimKod, const CString& code, CString value) {
    value.Trim();
    if (value.IsEmpty()) return;
    int hizmetId = 0;
    CString min, max;
    if (!FindTest(code, hizmetId, min, max)) return;
    CString sql;
    sql.Format("SELECT ONAY_USER FROM LAB_ORNEKLERI_ITEM (NOLOCK) WHERE ORNEK_ID = %d AND BIRIM_KOD = %s AND "
               "HIZMET_ID = %d",
               ornekId, SqlText(birimKod).GetString(), hizmetId);
    Query.SetSQL(sql);
    if (!Query.Refresh()) return;
    if (Query.RowCount() == 0) {
        WriteLog(kResultTestCodeKind, ResultFormatted(kResultNotInFile, code));
        return;
    }
    CString approver;
    Query.GetValue("ONAY_USER", approver);
    // Approval is judged here for the single item, by its ONAY_USER; SampleApproved looks at the
    // whole sample instead.
    if (!approver.Trim().IsEmpty()) {
        WriteLog(kResultTestCodeKind, ResultFormatted(kResultApprovedTest, code));
        return;
    }
    if (!SaveItemResult(ornekId, birimKod, hizmetId, value, min, max)) return;
    CString saved;
    saved.Format(kResultSaved, code.GetString(), value.GetString());
    WriteLog("Kaydedildi", saved);
}

// Writes without asking about approval, so the caller must have checked it. It is an update only:
// it adds no item to a sample that lacks the test.
BOOL COnline::SaveItemResult(int ornekId, const CString& birimKod, int hizmetId, const CString& value,
                             const CString& min, const CString& max) {
    CExecSql exec(&Query);
    exec.SetValue("BULGU", SqlText(value), TRUE);
    // Blank limits are left out of the statement, so the item keeps the MINIMUM and MAXIMUM it
    // already has.
    if (!CString(min).Trim().IsEmpty()) exec.SetValue("MINIMUM", SqlText(min), TRUE);
    if (!CString(max).Trim().IsEmpty()) exec.SetValue("MAXIMUM", SqlText(max), TRUE);
    // Counted by the server within the update: NULL becomes 1 and 2 becomes 3. TRUE marks a ready
    // piece of SQL, which is why text has to pass through SqlText first.
    exec.SetValue("ISLEME_SAYISI", "ISNULL(ISLEME_SAYISI, 0) + 1", TRUE);
    exec.SetValue("RERUN", "''", TRUE);
    exec.SetValue("CIHAZ_ID", CIHAZ_ID);
    exec.SetValue("SONUC_TARIH", "GETDATE()", TRUE);
    exec.SetWhere("ORNEK_ID", ornekId);
    exec.SetWhere("BIRIM_KOD", birimKod);
    exec.SetWhere("HIZMET_ID", hizmetId);
    return exec.ExecuteUpdate("LAB_ORNEKLERI_ITEM");
}

// Updates the sample's existing sub-parameter rows; one name may stand for several ALT_GRUP_ID
// values, and all of them are taken. Unlike SaveResult it does not skip an empty value, so that
// overwrites what was stored.
void COnline::SaveSubGroupResult(int ornekId, const CString& birimKod, const CString& name, const CString& value) {
    CExecSql exec(&Query);
    exec.SetValue("BULGU", SqlText(value), TRUE);
    exec.SetWhere("ORNEK_ID", ornekId);
    exec.SetWhere("BIRIM_KOD", birimKod);
    exec.AddWhere("ALT_GRUP_ID IN (SELECT ALT_GRUP_ID FROM LAB_HASHIZ_ALTGRUP (NOLOCK) WHERE ADI = " + SqlText(name) +
                  ")");
    exec.ExecuteUpdate("LAB_ORNEKLERI_ALTGRUP");
}

// Adds a control row at each call, so a repeated measurement gives a second row. The 0 in
// ALT_GRUP_ID marks a result of the test itself, where SaveQcSubGroupResult puts a sub-parameter's
// id.
void COnline::SaveQcResult(const CString& level, const CString& batch, const CString& code, CString value) {
    value.Trim();
    if (value.IsEmpty()) return;
    int hizmetId = 0;
    CString min, max;
    if (!FindTest(code, hizmetId, min, max)) return;
    CExecSql exec(&Query);
    exec.SetValue("BULGU", SqlText(value), TRUE);
    exec.SetValue("SEVIYE", SqlText(level), TRUE);
    exec.SetValue("LOTNO", SqlText(batch), TRUE);
    exec.SetValue("CIHAZ_ID", CIHAZ_ID);
    exec.SetValue("ALT_GRUP_ID", 0);
    exec.SetValue("HIZMET_ID", hizmetId);
    exec.ExecuteInsert("LAB_CIHAZ_KALITE_KONTROL");
}

// Takes batch before level, the reverse of SaveQcResult; both are strings, so the compiler does
// not notice a swap. A name that is not in the table is left out without a log line.
void COnline::SaveQcSubGroupResult(const CString& batch, const CString& level, const CString& name,
                                   const CString& value) {
    // The name is matched exactly: as a pattern, "LY%" would take the
    // controls of "LY#" too.
    CString sql;
    sql.Format("SELECT TOP 1 ALT_GRUP_ID, HIZMET_KOD_ID FROM LAB_HASHIZ_ALTGRUP (NOLOCK) WHERE ADI = %s",
               SqlText(name).GetString());
    Query.SetSQL(sql);
    if (!Query.Refresh() || Query.RowCount() == 0) return;
    int altGrupId = 0, hizmetId = 0;
    Query.GetValue("ALT_GRUP_ID", altGrupId);
    // This table names the test's id HIZMET_KOD_ID; it goes into the control row as HIZMET_ID.
    Query.GetValue("HIZMET_KOD_ID", hizmetId);
    CExecSql exec(&Query);
    exec.SetValue("BULGU", SqlText(value), TRUE);
    exec.SetValue("SEVIYE", SqlText(level), TRUE);
    exec.SetValue("LOTNO", SqlText(batch), TRUE);
    exec.SetValue("CIHAZ_ID", CIHAZ_ID);
    exec.SetValue("ALT_GRUP_ID", altGrupId);
    exec.SetValue("HIZMET_ID", hizmetId);
    exec.ExecuteInsert("LAB_CIHAZ_KALITE_KONTROL");
}

// ---------------------------------------------------------------- samples

BOOL COnline::FindSampleByBarcode(const CString& number, int& ornekId, CString& birimKod) {
    // Cleared before anything can fail, so that a caller does not go on with the ids of an earlier
    // sample.
    ornekId = 0;
    birimKod.Empty();
    int n = 0;
    // a number beyond an int names no sample (it must not wrap onto another)
    if (!online_text::ReadSampleNumber(number, n)) return FALSE;
    CString sql;
    sql.Format("SELECT TOP 1 ORNEK_ID, BIRIM_KOD FROM LAB_ORNEKLERI_BARKOD (NOLOCK) WHERE BARKOD_NO = %d", n);
    Query.SetSQL(sql);
    // A barcode row wins over a sample ID. If 4711 is the barcode of one sample and the ID of
    // another, the first is returned; only without a barcode row is 4711 tried as an ID.
    if (Query.Refresh() && Query.RowCount() > 0) {
        Query.GetValue("ORNEK_ID", ornekId);
        Query.GetValue("BIRIM_KOD", birimKod);
        return TRUE;
    }
    return FindSampleById(number, ornekId, birimKod);
}

// ID is not ORNEK_ID: the number is matched against the first, and the pair ORNEK_ID and BIRIM_KOD
// is returned, which the other methods use to address a sample.
BOOL COnline::FindSampleById(const CString& number, int& ornekId, CString& birimKod) {
    ornekId = 0;
    birimKod.Empty();
    int n = 0;
    if (!online_text::ReadSampleNumber(number, n)) return FALSE;
    CString sql;
    sql.Format("SELECT TOP 1 ORNEK_ID, BIRIM_KOD FROM LAB_ORNEKLERI (NOLOCK) WHERE ID = %d", n);
    Query.SetSQL(sql);
    if (!Query.Refresh() || Query.RowCount() == 0) return FALSE;
    Query.GetValue("ORNEK_ID", ornekId);
    Query.GetValue("BIRIM_KOD", birimKod);
    return TRUE;
}

// The statement must give its count in the first column. FALSE stands alike for zero, no row and a
// failed query.
BOOL COnline::CountAboveZero(const CString& sql) {
    Query.SetSQL(sql);
    if (!Query.Refresh() || Query.RowCount() == 0) return FALSE;
    int n = 0;
    Query.GetValue(0, n);
    return n > 0;
}

// The sample's column is ONAY_TARIH, the item's in AnyItemApproved is ONAY_TARIHI; the two
// spellings belong to different tables.
BOOL COnline::SampleApproved(int ornekId, const CString& birimKod) {
    CString sql;
    sql.Format("SELECT COUNT(*) FROM LAB_ORNEKLERI (NOLOCK) WHERE ORNEK_ID = %d AND BIRIM_KOD = %s AND ONAY_TARIH IS "
               "NOT NULL",
               ornekId, SqlText(birimKod).GetString());
    return CountAboveZero(sql);
}

BOOL COnline::AnyItemApproved(int ornekId, const CString& birimKod) {
    CString sql;
    sql.Format("SELECT COUNT(*) FROM LAB_ORNEKLERI_ITEM (NOLOCK) WHERE ORNEK_ID = %d AND BIRIM_KOD = %s AND "
               "ONAY_TARIHI IS NOT NULL",
               ornekId, SqlText(birimKod).GetString());
    return CountAboveZero(sql);
}

// The count is a subquery inside the update, so the server takes it from the stored items and a
// repeated call does no harm. With five items, two of them blank or only spaces, it sets 3. Call
// it after the results are saved.
BOOL COnline::RecountSample(int ornekId, const CString& birimKod, BOOL setAnalyser) {
    CString count;
    count.Format("(SELECT COUNT(*) FROM LAB_ORNEKLERI_ITEM (NOLOCK) WHERE ORNEK_ID = %d AND BIRIM_KOD = %s AND "
                 "LTRIM(RTRIM(ISNULL(BULGU, ''))) <> '')",
                 ornekId, SqlText(birimKod).GetString());
    CExecSql exec(&Query);
    exec.SetValue("SONUCLANAN_SAYISI", count, TRUE);
    if (setAnalyser) exec.SetValue("CIHAZ_ID", CIHAZ_ID);
    exec.SetWhere("ORNEK_ID", ornekId);
    exec.SetWhere("BIRIM_KOD", birimKod);
    return exec.ExecuteUpdate("LAB_ORNEKLERI");
}

// Writes the sample row first and its items second; if the first update fails, the summary is not
// written. The count is set to a fixed 1, not recounted as in RecountSample. Approval is not
// checked here.
BOOL COnline::SaveSampleSummary(int ornekId, const CString& birimKod, const CString& summary, SummaryPieces pieces,
                                BOOL ownItemsOnly, BOOL stampTime) {
    CExecSql exec(&Query);
    exec.SetValue("SONUCLANAN_SAYISI", 1);
    exec.SetWhere("ORNEK_ID", ornekId);
    exec.SetWhere("BIRIM_KOD", birimKod);
    if (!exec.ExecuteUpdate("LAB_ORNEKLERI")) return FALSE;
    // The same object builds the second statement, so the sample's conditions are given again;
    // without them the update would not be tied to this sample.
    exec.SetWhere("ORNEK_ID", ornekId);
    exec.SetWhere("BIRIM_KOD", birimKod);
    if (ownItemsOnly) {
        exec.SetWhere("CIHAZ_ID", CIHAZ_ID);
        // stampTime has an effect only together with ownItemsOnly.
        if (stampTime) exec.SetValue("SONUC_TARIH", "GETDATE()", TRUE);
    }
    return ExecuteSummaryUpdate(exec, summary, pieces);
}

void COnline::NotifySampleChanged(int ornekId, const CString& birimKod) {
    // The braces set the whole event to zero, so a unit code shorter than three characters is
    // followed by zeros: "AB" gives 'A', 'B', 0. Of a longer code only the first three characters
    // are sent.
    RelayLabEvent e{};
    e.Channel = RELAY_CHANNEL_LAB;
    for (int i = 0; i < 3 && i < birimKod.GetLength(); ++i) e.UnitCode[i] = birimKod[i];
    e.SampleId = ornekId;
    SendToRelay(nullptr, &e, (int)sizeof e);
}
