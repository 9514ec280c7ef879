/*
 * Cuts a summary into column-sized pieces, joins them again, finds one value in the joined text
 * and writes the pieces to the database. The same piece count must steer both the cut and the
 * update, so ExecuteSummaryUpdate passes its own on to CutSummary.
 */
#include "ResultSummary.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"

CSummaryPieces CutSummary(const CString& summary, SummaryPieces pieces) {
    CSummaryPieces out;
    out.BULGU = summary.Left(kSummaryPieceLength);
    // For 600 characters, three pieces hold 255, 255 and 90; two hold 255 and 345.
    if (pieces == kSummaryThreePieces) {
        out.BULGU2 = summary.Mid(kSummaryPieceLength, kSummaryPieceLength);
        out.BULGU3 = summary.Mid(2 * kSummaryPieceLength);
    } else {
        out.BULGU2 = summary.Mid(kSummaryPieceLength);
    }
    return out;
}

CString JoinSummary(const CString& bulgu, const CString& bulgu2, const CString& bulgu3) {
    return bulgu + bulgu2 + bulgu3;
}

BOOL FindSummaryValue(const CString& summary, const CString& name, BOOL variantForm, CString& value) {
    value.Empty();
    const CString key = "#" + name + (variantForm ? "%:" : ":");
    const int at = summary.Find(key);
    if (at < 0) return FALSE;
    // In "#HbA2:2.5#HbF:1" the key "#HbA2:" starts at 0, so the value runs from 6 up to the "#" at
    // 9: "2.5".
    const int from = at + key.GetLength();
    const int next = summary.Find('#', from);
    value = next < 0 ? summary.Mid(from) : summary.Mid(from, next - from);
    return TRUE;
}

BOOL ExecuteSummaryUpdate(CExecSql& exec, const CString& summary, SummaryPieces pieces) {
    const CSummaryPieces cut = CutSummary(summary, pieces);
    // as literals whatever they hold: a summary "NULL" is a text
    exec.SetValue("BULGU", SqlText(cut.BULGU), TRUE);
    exec.SetValue("BULGU2", SqlText(cut.BULGU2), TRUE);
    if (pieces == kSummaryThreePieces) exec.SetValue("BULGU3", SqlText(cut.BULGU3), TRUE);
    return exec.ExecuteUpdate("LAB_ORNEKLERI_ITEM");
}
