/*
 * Cuts the received text into STX ... ETX frames and writes each frame's fraction to the database.
 * OnDataReceived hands one message at a time to ParseMessage through m_strMessage and puts the
 * unread text back at the front of ReceiveBuffer. ParseMessage looks the sample up, stops if it is
 * approved, saves the sub-parameter and then rewrites the summary with the fraction's piece merged
 * in.
 */
#include "OnlineTalesemiKiseno.h"
#include "data/SqlLiteral.h"

namespace {
const char kHplcBadTubeNumber[] = "%s Nolu Tüp Numarası Hatalı";
const char kHplcApproved[] = "Sonuç Onaylanmış.Kaydedilemez";
const char kHplcPicture[] = "C:\\HPCHEM\\HPLC\\resimler\\%s.jpg";
const char kHplcSampleKey[] = "%d%s";
}  // namespace

void COnlineTalesemiKiseno::Initialize() {
    LoadSettings();
    ReceiveBuffer.Empty();
    m_strMessage.Empty();
}

void COnlineTalesemiKiseno::OnDataReceived() {
    for (;;) {
        CString local;
        if (!TakeReceived(ReceiveBuffer, local)) return;
        const talesemi_kiseno::Turn turn = talesemi_kiseno::Take(local);
        if (!turn.found) {
            // The unfinished frame goes back in front of whatever came in meanwhile. If nothing
            // did, the buffer equals local and the loop ends; otherwise the longer text is tried
            // again.
            ReceiveBuffer = local + ReceiveBuffer;
            Busy = 0;
            if (ReceiveBuffer == local) return;
            continue;
        }
        // an empty frame goes with its ETX; a second frame waits for the next turn
        if (!turn.message.IsEmpty()) {
            WriteLog("R", turn.frame);
            m_strMessage = turn.message;
            ParseMessage();
        }
        ReceiveBuffer = turn.rest + ReceiveBuffer;
        Busy = 0;
        if (ReceiveBuffer.IsEmpty()) return;
    }
}

void COnlineTalesemiKiseno::ParseMessage() {
    const talesemi_kiseno::Record r = talesemi_kiseno::ReadMessage(m_strMessage);
    WriteLog("SambleID", r.sampleText);
    WriteLog("Kod", r.code);
    WriteLog("Bulgu", r.received);
    // Without a code there is no sub-parameter to save, and the piece would start with a bare
    // "#%".
    if (r.code.IsEmpty()) return;
    const CString piece = talesemi_kiseno::Piece(r.code, r.value);
    CString text;
    // Built ahead because both the failed lookup and the failed summary query log it.
    text.Format(kHplcBadTubeNumber, r.sampleText.GetString());
    int ornekId = 0;
    CString birimKod;
    if (!FindSampleByBarcode(r.sampleText, ornekId, birimKod)) {
        WriteLog("E", text);
        return;
    }
    // an approved sample keeps its sub-parameters too
    if (SampleApproved(ornekId, birimKod)) {
        WriteLog("Hata", kHplcApproved);
        return;
    }
    SaveSubGroupResult(ornekId, birimKod, r.code, r.value);
    CString sql;
    // The summary is spread over three columns. Joined, with NULL read as empty, a piece that
    // crosses a column border is whole again before Merge searches for it.
    sql.Format("SELECT TOP 1 ISNULL(BULGU, '') + ISNULL(BULGU2, '') + ISNULL(BULGU3, '') AS OZET FROM "
               "LAB_ORNEKLERI_ITEM (NOLOCK) WHERE ORNEK_ID = %d AND BIRIM_KOD = %s ORDER BY ORNEKITEMID",
               ornekId, SqlText(birimKod).GetString());
    Query.SetSQL(sql);
    if (!Query.Refresh() || Query.RowCount() == 0) {
        WriteLog("E", text);
        return;
    }
    CString summary;
    Query.GetValue("OZET", summary);
    SaveSampleSummary(ornekId, birimKod, talesemi_kiseno::Merge(summary, r.code, piece), kSummaryThreePieces);
    sql.Format("SELECT COUNT(*) FROM LAB_ORNEKLERI_GRAFIK (NOLOCK) WHERE ORNEK_ID = %d AND BIRIM_KOD = %s", ornekId,
               SqlText(birimKod).GetString());
    if (!CountAboveZero(sql)) {
        text.Format(kHplcPicture, r.sampleText.GetString());
        WriteLog("R", text);
        text.Format(kHplcSampleKey, ornekId, birimKod.GetString());
        WriteLog("ÖrnekNo", text);
    }
}
