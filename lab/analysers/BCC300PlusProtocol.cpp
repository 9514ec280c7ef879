/*
 * Cuts a fixed-position blood count out of the received text and turns it into a summary string.
 * Take isolates one message and hands back the text to keep; ReadMessage slices that message by
 * the kFields table, has FieldValue write each slice, and joins the values in kSummary order.
 * Nothing is held between calls, so keep has to be carried over by the caller.
 */
#include "BCC300PlusProtocol.h"
#include "OnlineText.h"
#include "platform/base/Atoi.h"

namespace bcc300plus {
// Positions count from 0 within the text between the markers. The furthest field, PCT, ends at 81
// + 3 = 84, which is kMessageLength; a field reaching further needs that constant raised as well.
const Field kFields[kFieldCount] = {
    {"WBC", 22, 4, Field::kPoint, 3, 1},  {"LY#", 26, 4, Field::kPoint, 3, 1},  {"MO#", 30, 4, Field::kPoint, 3, 1},
    {"LY%", 38, 3, Field::kPoint, 2, 1},  {"MO%", 41, 3, Field::kPoint, 2, 1},  {"RBC", 47, 3, Field::kPoint, 1, 2},
    {"HGB", 50, 3, Field::kPoint, 2, 1},  {"MCHC", 53, 4, Field::kPoint, 3, 1}, {"MCV", 57, 4, Field::kPoint, 3, 1},
    {"MCH", 61, 4, Field::kPoint, 3, 1},  {"RDW", 65, 3, Field::kPoint, 2, 1},  {"HCT", 68, 3, Field::kPoint, 2, 1},
    {"PLT", 71, 4, Field::kInteger, 0, 0}, {"MPV", 75, 3, Field::kPoint, 2, 1}, {"PDW", 78, 3, Field::kPoint, 2, 1},
    {"PCT", 81, 3, Field::kFraction, 0, 0},
};

namespace {
const int kSampleAt = 1, kSampleLength = 8;
// The summary's entries by field name, in their order.
const char* const kSummary[kSummaryCount] = {"WBC", "LY%", "MO%", "LY#", "MO#", "RBC", "RBC", "HGB", "HCT",
                                             "MCV", "MCV", "MCH", "MCHC", "RDW", "PLT", "MPV", "PCT", "PDW"};
}  // namespace

Turn Take(const CString& text) {
    Turn t;
    int after = -1;
    t.found = online_text::FindBetween(text, "<STX>", "<EOFX>", t.message, after);
    // the rest after the SUB that ends the message; the text before its STX goes
    t.keep = t.found ? text.Mid(after) : text;
    return t;
}

// For kPoint, "0075" with before 3 and after 1 becomes "7.5": the integer conversion drops leading
// zeros, while the decimals are copied as text. A kFraction "234" becomes "0.234".
CString FieldValue(const Field& field, const CString& text) {
    CString out;
    switch (field.form) {
    case Field::kPoint:
        out.Format("%d.", SaturatingAtoi(text.Left(field.before)));
        out += text.Right(field.after);
        break;
    case Field::kInteger: out.Format("%d", SaturatingAtoi(text)); break;
    case Field::kFraction: out = "0." + text; break;
    }
    return out;
}

Record ReadMessage(const CString& message) {
    Record r;
    if (message.GetLength() < kMessageLength) return r;
    r.complete = true;
    r.sampleField = message.Mid(kSampleAt, kSampleLength);
    for (int i = 0; i < kFieldCount; ++i)
        r.values[i] = FieldValue(kFields[i], message.Mid(kFields[i].position, kFields[i].length));
    for (const char* name : kSummary) {
        // The search has no end check, so each name in kSummary must also stand in kFields; a
        // missing one would run past the table.
        int i = 0;
        while (CString(kFields[i].name) != name) ++i;
        r.summary += "#";
        r.summary += name;
        r.summary += ":";
        r.summary += r.values[i];
    }
    return r;
}
}  // namespace bcc300plus
