#pragma once
// The Tosoh haemoglobin analyser's frames and records without window or
// database: one frame taken off the received text (STX, the record, ETX,
// one check byte, which is not verified), the answer to a query with its
// XOR check byte, and a transmission's records read into the timing lines
// and the samples (peak summary and chromatogram) that each "8" closes. The
// driver (COnlineTosoh) acknowledges, resolves and stores; the fuzz target
// drives the same code.
#include "platform/base/String.h"
#include <vector>

namespace tosoh {
const char kStx = 2, kEtx = 3, kEot = 4, kAck = 6;

// What the start of a received text is.
struct Step {
    enum Kind {
        kAck,    // the analyser took the host's reply
        kEot,    // the end of its transmission
        kFrame,  // a whole frame: record
        kWait,   // an incomplete frame: the text stays
    } kind = kWait;
    CString record;  // kFrame: between the first STX and the next ETX
    CString rest;    // kFrame: from two bytes after that ETX
};
Step TakeStep(const CString& text);

// STX, "A,", the identifier in at least 20 characters and the fixed fields,
// ETX, then the XOR of the bytes after STX through ETX.
CString QueryAnswer(const CString& queryRecord);

struct Event {
    enum Kind { kTiming, kSample } kind = kTiming;
    CString t0, ts, rows;          // kTiming: the texts logged
    CString number;                // kSample: the "1" record's number, empty without one
    CString summary, chromatogram; // kSample
};
// Records in order; T0 and TS hold for the rest of the transmission.
std::vector<Event> ReadRecords(const std::vector<CString>& records);
}  // namespace tosoh
