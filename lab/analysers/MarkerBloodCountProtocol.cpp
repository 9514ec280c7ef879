/*
 * Reads blood-count messages of two variants that differ in their markers but share one parameter
 * table. Take cuts the first message out of the text, ReadIdentifier and ReadValue search inside
 * it, and Summary joins the collected values into labelled pieces. The values array must be filled
 * in the order of kParameters, because Summary picks from it by index.
 */
#include "MarkerBloodCountProtocol.h"
#include "OnlineText.h"

namespace marker_blood_count {
const Parameter kParameters[kParameterCount] = {
    {"RBC", "RBC", "RBC", true},    {"MCV", "MCV", "MCV", true},    {"HCT", "HCT", "HCT", true},
    {"PLT", "PLT", "PLT", true},    {"MPV", "MPV", "MPV", true},    {"WBC", "WBC", "WBC", true},
    {"HGB", "HGB", "HGB", true},    {"MCH", "MCH", "MCH", true},    {"MCHC", "MCHC", "MCHC", true},
    {"LA", "LYMF", "LY#", true},    {"MA", "MID", "MO#", true},     {"LR", "LPR", "LY%", true},
    {"MR", "MPR", "MO%", true},     {"RDWR", "RDWR", "RDW", false}, {"PDW", "PDW", "PDW", true},
    {"PCT", "PCT", "PCT", true},
};

namespace {
// These are indexes into kParameters and must keep its order: kMarkerLA is 9, the entry stored
// under "LY#".
enum { kMarkerRBC, kMarkerMCV, kMarkerHCT, kMarkerPLT, kMarkerMPV, kMarkerWBC, kMarkerHGB, kMarkerMCH, kMarkerMCHC,
       kMarkerLA, kMarkerMA, kMarkerLR, kMarkerMR, kMarkerRDWR, kMarkerPDW, kMarkerPCT };
// Output order of the summary. MCV appears twice, and the RDW value is printed under both "RDW%"
// and "#RDW".
const struct {
    const char* format;
    int parameter;
} kMarkerPieces[] = {
    {"RDW%%:%s", kMarkerRDWR}, {"#WBC:%s", kMarkerWBC}, {"#LY%%:%s", kMarkerLR}, {"#MO%%:%s", kMarkerMR},
    {"#LY#:%s", kMarkerLA},    {"#MO#:%s", kMarkerMA},  {"#RBC:%s", kMarkerRBC}, {"#HGB:%s", kMarkerHGB},
    {"#HCT:%s", kMarkerHCT},   {"#MCV:%s", kMarkerMCV}, {"#MCV:%s", kMarkerMCV}, {"#MCH:%s", kMarkerMCH},
    {"#MCHC:%s", kMarkerMCHC}, {"#RDW:%s", kMarkerRDWR}, {"#PLT:%s", kMarkerPLT}, {"#MPV:%s", kMarkerMPV},
    {"#PCT:%s", kMarkerPCT},   {"#PDW:%s", kMarkerPDW},
};
const char* MarkerStart(Variant v) { return v == kMedonic ? "<sample>" : "+++++"; }
const char* MarkerEnd(Variant v) { return v == kMedonic ? "</sample>" : "#####"; }
}  // namespace

// While no message is found, rest stays empty, so the caller has to keep its own text. For the
// Swelab, "+++++A#####", one CR and "B" gives message "A" and rest "B".
Turn Take(const CString& text, Variant v) {
    Turn t;
    int after = -1;
    if (!online_text::FindBetween(text, MarkerStart(v), MarkerEnd(v), t.message, after)) return t;
    t.found = true;
    // the end marker and one more byte go
    const int from = after + 1;
    t.rest = from < text.GetLength() ? text.Mid(from) : CString();
    return t;
}

CString ReadIdentifier(const CString& message, Variant v) {
    if (v == kSwelab) return online_text::TextBetween(message, "ID=", "\r\n").Trim();
    CString id = online_text::TextBetween(message, "<p><n>ID</n><v>", "</v>");
    // Separators are removed wherever they stand: "12-34_5+" becomes "12345".
    id.Remove('+');
    id.Remove('_');
    id.Remove('-');
    return id;
}

CString ReadValue(const CString& message, Variant v, int parameter) {
    // The index is not checked; it must lie from 0 to kParameterCount - 1.
    const Parameter& p = kParameters[parameter];
    // The "=" belongs to the search text, so "MCH=" does not hit "MCHC=". "RBC=4.5O-" gives "4.5".
    if (v == kSwelab) return online_text::TextBetween(message, CString(p.swelab) + "=", "O-");
    return online_text::TextBetween(message, CString("<p><n>") + p.medonic + "</n><v>", "</v>");
}

bool IsControl(const CString& message) { return message.Find("KONTROL") >= 0; }

CString Summary(const CString (&values)[kParameterCount]) {
    std::string summary;
    for (const auto& p : kMarkerPieces) {
        CString piece;
        // The trim works on a copy; the caller's values stay as they were.
        piece.Format(p.format, CString(values[p.parameter]).Trim().GetString());
        summary += piece.str();
    }
    return CString(std::move(summary));
}
}  // namespace marker_blood_count
