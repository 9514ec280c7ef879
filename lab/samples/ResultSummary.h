#pragma once
// A sample's result summary: a text of entries "#name:value" (haemoglobin
// variants: "#name%:value:..."), stored over the 255-character result
// columns of every item of the sample (BULGU characters 1-255, BULGU2 from
// 256, BULGU3 from 511 where a text has three pieces) and read back from the
// first item's pieces. The result forms and the analyser drivers share it.
#include "platform/base/AfxBase.h"

class CExecSql;

// How many result columns a summary fills.
enum SummaryPieces {
    kSummaryTwoPieces = 2,    // BULGU2 takes all from character 256
    kSummaryThreePieces = 3,  // BULGU2 256-510, BULGU3 from 511
};
const int kSummaryPieceLength = 255;

struct CSummaryPieces {
    CString BULGU, BULGU2, BULGU3;
};
// A piece the summary does not reach is empty: a shorter summary empties
// what a longer one wrote there, so no old tail is read on.
CSummaryPieces CutSummary(const CString& summary, SummaryPieces pieces);
CString JoinSummary(const CString& bulgu, const CString& bulgu2, const CString& bulgu3 = CString());
// The value of a name: after the first key "#name:" (variant form "#name%:")
// up to the next "#" or the end. FALSE, with the value empty, when the key
// does not occur.
BOOL FindSummaryValue(const CString& summary, const CString& name, BOOL variantForm, CString& value);

// Sets the pieces on the builder's update and runs it on LAB_ORNEKLERI_ITEM:
// the caller has set the where pairs (the sample's ORNEK_ID and BIRIM_KOD,
// narrowed as it needs) and any further values. FALSE when it failed.
BOOL ExecuteSummaryUpdate(CExecSql& exec, const CString& summary, SummaryPieces pieces);
