/*
 * Connects the link protocol to the driver base. Received text goes from the base's buffer into
 * astm::TakeTurn, which calls back through LinkSend, LinkLog and LinkParse; the last runs the
 * driver's ParseMessage on MessageText. The remaining methods are what such a parse uses: finding
 * the sample, reading its pending tests, preparing names and storing control results. They share
 * the base's one Query object, so pending rows are copied out before anything else runs a
 * statement.
 */
#include "OnlineAstm.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"

namespace {
const char kAstmBadTubeNumber[] = "%s Nolu Tüp Numarası Hatalı";
}  // namespace

// The type must be one that has link choices, since the reference is bound here and stays for the
// object's life.
COnlineAstm::COnlineAstm(int type) : m_Link(*astm::LinkChoicesOf(type)) { CIHAZ_TIP = type; }

void COnlineAstm::Initialize() {
    LoadSettings();
    ReceiveBuffer.Empty();
    MessageText.Empty();
    ReplyQueue.RemoveAll();
}

// TakeReceived moves the buffer into local and sets Busy, so a nested call during the turn only
// adds its text to the buffer and returns.
void COnlineAstm::OnDataReceived() {
    for (;;) {
        CString local;
        if (!TakeReceived(ReceiveBuffer, local)) return;
        const astm::Turn turn = astm::TakeTurn(m_Link, *this, *this, local);
        // what came meanwhile (a message box on the way) waits behind what is kept
        ReceiveBuffer = turn.keep + ReceiveBuffer;
        // Must be cleared before the next round, because TakeReceived refuses while a cycle runs.
        Busy = 0;
        // Another round is worth it only when new text came: with "AB" kept and "C" arrived the
        // buffer is "ABC" and the loop goes on; with "AB" alone it would spin on the same rest.
        if (!turn.mayRunAgain || ReceiveBuffer == turn.keep) return;
    }
}

void COnlineAstm::LinkSend(const CString& bytes) {
    if (bytes.GetLength() == 1) SendByte((BYTE)bytes[0]);
    else SendText(bytes);
}

// FALSE means the query failed, and rows is then empty; TRUE with empty rows means nothing is
// pending. The patient and the centre are left joins, so a sample without them still yields its
// tests. With kPendingDeviceCode the inner join drops tests that have no code for this analyser,
// and a test with two codes comes twice.
BOOL COnlineAstm::QueryPendingTests(int ornekId, const CString& birimKod, PendingForm form,
                                    std::vector<PendingRow>& rows) {
    rows.clear();
    CString columns = "I.HIZMET_ID, O.HASTA_ID, H.ADI, H.SOYADI, H.DOGUM_TARIHI, H.CINSIYET, S.BIRIM_ADI AS SERVIS";
    CString join;
    if (form == kPendingDeviceCode) {
        columns += ", CT.CIHAZ_KOD";
        join.Format(" INNER JOIN CIHAZ_TETKIK CT (NOLOCK) ON CT.HIZMET_ID = I.HIZMET_ID AND CT.CIHAZ_ID = %d AND "
                    "LTRIM(RTRIM(ISNULL(CT.CIHAZ_KOD, ''))) <> ''",
                    CIHAZ_ID);
    }
    // DATEDIFF counts year boundaries, not birthdays: born on 31 December, the age is 1 the next
    // day.
    if (form == kPendingAge) columns += ", DATEDIFF(YEAR, H.DOGUM_TARIHI, GETDATE()) AS YAS";
    CString sql;
    sql.Format("SELECT %s FROM LAB_ORNEKLERI_ITEM I (NOLOCK) INNER JOIN LAB_ORNEKLERI O (NOLOCK) ON O.ORNEK_ID = "
               "I.ORNEK_ID AND O.BIRIM_KOD = I.BIRIM_KOD LEFT JOIN HASTA H (NOLOCK) ON H.HASTA_ID = O.HASTA_ID "
               "LEFT JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = O.BIRIM_KOD%s WHERE I.ORNEK_ID = %d AND "
               "I.BIRIM_KOD = %s AND LTRIM(RTRIM(ISNULL(I.BULGU, ''))) = '' ORDER BY I.ORNEKITEMID",
               columns.GetString(), join.GetString(), ornekId, SqlText(birimKod).GetString());
    Query.SetSQL(sql);
    if (!Query.Refresh()) return FALSE;
    for (long r = 0; r < Query.RowCount(); ++r, Query.MoveNext()) {
        PendingRow row;
        Query.GetValue("HIZMET_ID", row.HIZMET_ID);
        Query.GetValue("HASTA_ID", row.HASTA_ID);
        Query.GetValue("ADI", row.ADI);
        Query.GetValue("SOYADI", row.SOYADI);
        Query.GetValue("CINSIYET", row.CINSIYET);
        Query.GetValue("SERVIS", row.SERVIS);
        if (Query.IsFieldNull("DOGUM_TARIHI")) row.DOGUM_TARIHI.SetStatus(COleDateTime::null);
        else Query.GetValue("DOGUM_TARIHI", row.DOGUM_TARIHI);
        if (form == kPendingDeviceCode) Query.GetValue("CIHAZ_KOD", row.CIHAZ_KOD);
        if (form == kPendingAge && !Query.IsFieldNull("YAS")) Query.GetValue("YAS", row.YAS);
        rows.push_back(row);
    }
    return TRUE;
}

CString COnlineAstm::SexLetter(const CString& cinsiyet) { return cinsiyet == "E" ? "M" : "F"; }

CString COnlineAstm::OrderName(const CString& name) {
    CString ascii = name;
    TurkishToAscii(ascii);
    return astm::FieldText(ascii);
}

BOOL COnlineAstm::InsertControlResult(int hizmetId, const CString& value, const CString& level,
                                      const CString& batch) {
    CExecSql exec(&Query);
    exec.SetValue("BULGU", SqlText(value), TRUE);
    exec.SetValue("SEVIYE", SqlText(level), TRUE);
    exec.SetValue("LOTNO", SqlText(batch), TRUE);
    exec.SetValue("CIHAZ_ID", CIHAZ_ID);
    exec.SetValue("ALT_GRUP_ID", 0);
    exec.SetValue("HIZMET_ID", hizmetId);
    return exec.ExecuteInsert("LAB_CIHAZ_KALITE_KONTROL");
}

BOOL COnlineAstm::ResolveSample(const CString& number, int& ornekId, CString& birimKod) {
    if (FindSampleByBarcode(number, ornekId, birimKod)) return TRUE;
    LogFormatted("E", kAstmBadTubeNumber, number);
    return FALSE;
}

void COnlineAstm::LogFormatted(const char* kind, const char* format, const CString& text) {
    CString line;
    // The text is an argument and not part of the format, so a percent sign in it is printed as it
    // stands.
    line.Format(format, text.GetString());
    WriteLog(kind, line);
}
