/*
 * Recognises the analyser's control bytes and frames, builds the answer to a query and turns a
 * transmission's records into events. ReadRecords goes through the records in order and gathers
 * number, peaks and chromatogram until an "8" record closes the sample. Timing records become
 * events of their own, and their values also serve the peaks that follow.
 */
#include "TosohProtocol.h"
#include "platform/base/Atoi.h"
#include <cstdio>
#include <cstdlib>

namespace tosoh {
namespace {
// Both columns count from 0 and are inclusive: 21 to 24 are four characters.
CString TosohCols(const CString& record, int first, int last) {
    return CString(record.Mid(first, last - first + 1)).Trim();
}

int TosohInt(const CString& text) { return atoi(text.GetString()); }

// The analyser's peak codes by their display names; others stay as they are.
CString TosohPeakName(const CString& code) {
    if (code == "F") return "Hbg F";
    if (code == "A0") return "Hgb A0";
    if (code == "A2") return "Hgb A2";
    return code;
}
}  // namespace

Step TakeStep(const CString& text) {
    Step s;
    const std::string& t = text.str();
    if (t.empty()) return s;
    if (t[0] == kAck) {
        s.kind = Step::kAck;
        return s;
    }
    if (t[0] == kEot) {
        s.kind = Step::kEot;
        return s;
    }
    const size_t stx = t.find(kStx);
    if (stx == std::string::npos) return s;
    const size_t etx = t.find(kEtx, stx + 1);
    // the ETX at 1 or later, and its check byte behind it
    if (etx == std::string::npos || etx + 1 >= t.size()) return s;
    s.kind = Step::kFrame;
    s.record = CString(t.substr(stx + 1, etx - stx - 1));
    // The check byte at etx + 1 is passed over. Left in, it would open the next text, where it
    // could be taken for an ACK or EOT.
    s.rest = CString(t.substr(etx + 2));
    return s;
}

CString QueryAnswer(const CString& queryRecord) {
    CString id = queryRecord.Mid(3, 20);
    CString answer;
    answer.Format("%cA,%-20s,0001  ,00      ,        %c", kStx, id.GetString(), kEtx);
    unsigned char check = 0;
    // XOR of the bytes after STX up to and including ETX; "A" and ETX alone would give 0x41 ^ 0x03
    // = 0x42. The result is appended as a raw byte because it may be zero, which would end a C
    // string.
    for (size_t i = 1; i < answer.str().size(); ++i) check ^= (unsigned char)answer.str()[i];
    std::string bytes = answer.str();
    bytes.push_back((char)check);
    return CString(bytes);
}

std::vector<Event> ReadRecords(const std::vector<CString>& records) {
    std::vector<Event> events;
    // Not reset at an "8" record: the timing holds for later samples until another "4" record
    // comes.
    int t0 = 0, ts = 0;
    CString number, summary, chromatogram;
    for (const CString& r : records) {
        switch (r.IsEmpty() ? 0 : r[0]) {
        case '1': number = CString(r.Mid(3)).Trim(); break;
        case '4': {
            Event e;
            e.kind = Event::kTiming;
            e.t0 = r.Mid(1, 4);
            e.ts = r.Mid(5, 1);
            e.rows = r.Right(4);
            t0 = TosohInt(e.t0);
            ts = TosohInt(e.ts);
            events.push_back(e);
            break;
        }
        case '5': {
            const CString n = TosohCols(r, 21, 24);
            // With t0 = 100, ts = 5 and n = 40 this is (100 + 200) / 600 = 0.5, written as "0.50".
            // The "4" record must therefore come before the peaks; without one the time is 0.
            const float retention = ((float)t0 + (float)ts * (float)TosohInt(n)) / 600.0f;
            CString time, piece;
            time.Format("%.02f", retention);
            piece.Format("#%s%%:%s:%s:%s:%s:%s:%s", TosohPeakName(TosohCols(r, 3, 5)).GetString(),
                         TosohCols(r, 38, 41).GetString(), time.GetString(), TosohCols(r, 30, 36).GetString(),
                         TosohCols(r, 17, 20).GetString(), n.GetString(), TosohCols(r, 25, 28).GetString());
            summary += piece;
            break;
        }
        case '7':
            // Number 1 starts a new curve; records with other numbers continue the one in hand.
            if (TosohInt(r.Mid(2, 2)) == 1) chromatogram.Empty();
            // Ten points, at columns 6, 15 and so on to 87, each seven wide with two columns
            // between them. Once the curve has begun, a blank point still adds its ";", so later
            // points keep their place.
            for (int col = 6; col <= 87; col += 9) {
                const CString point = TosohCols(r, col, col + 6);
                if (!chromatogram.IsEmpty()) chromatogram += ";";
                chromatogram += point;
            }
            break;
        case '8': {
            Event e;
            e.kind = Event::kSample;
            e.number = number;
            e.summary = summary;
            e.chromatogram = chromatogram;
            events.push_back(e);
            // a next sample without its own "1" must not take this one's number
            number.Empty();
            summary.Empty();
            chromatogram.Empty();
            break;
        }
        default: break;
        }
    }
    return events;
}
}  // namespace tosoh
