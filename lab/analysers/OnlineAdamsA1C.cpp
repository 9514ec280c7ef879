/*
 * Reads a whole message, logs its sample number, peaks and fractions, and then stores the
 * fractions as sub-group results of one sample. The log lines come before the sample is looked up,
 * so a message with an unknown number or an approved item still leaves its values in the log.
 */
#include "OnlineAdamsA1C.h"
#include "AdamsA1CProtocol.h"

namespace {
const char kAdamsApproved[] = "Sonuç Onaylanmış.Kaydedilemez";
// The log's order, then the order they are written in (indexes of adams_a1c::kFractions).
const int kAdamsLogged[] = {0, 1, 2, 4, 5, 6, 7};
// Index 3 is stored too, although the log order above leaves it out.
const int kAdamsWritten[] = {1, 0, 2, 3, 4, 5, 6, 7};
}  // namespace

void COnlineAdamsA1C::ParseMessage() {
    const adams_a1c::Message m = adams_a1c::ReadMessage(MessageText);
    WriteLog("OrnekNo", m.sampleText);
    for (const adams_a1c::Peak& p : m.peaks) WriteLog("Peek", p.text);
    for (int f : kAdamsLogged) WriteLog(adams_a1c::kFractions[f], m.fractions[f]);
    int ornekId = 0;
    CString birimKod;
    if (!ResolveSample(m.sampleText, ornekId, birimKod)) return;
    if (AnyItemApproved(ornekId, birimKod)) {
        WriteLog("Hata", kAdamsApproved);
        return;
    }
    for (int f : kAdamsWritten) SaveSubGroupResult(ornekId, birimKod, adams_a1c::kFractions[f], m.fractions[f]);
}
