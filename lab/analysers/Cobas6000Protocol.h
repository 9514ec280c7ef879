#pragma once
// The Cobas 6000's records without window or database: a message read into
// its orders, results and queries in their order (a result's code and value
// as they are stored), and the order message that answers a query. The
// driver (COnlineCobas6000) resolves, stores and queues; the fuzz target
// drives the same code.
#include "platform/base/String.h"
#include <vector>

namespace cobas6000 {
// The order record is split once, after this many characters.
const int kOrderFrameLength = 230;

struct Event {
    enum Kind { kOrder, kResult, kQuery } kind = kOrder;
    bool control = false;  // an order holding "QC^SC"
    CString sample;        // order: O.3 (a control's trimmed); query: Q.3's component 3, trimmed
    CString code, value;   // result: as stored
    CString sequence, carrier, position;  // query: Q.3's components 4 to 6
};
std::vector<Event> ReadMessage(const CString& messageText);
// A result record's code (R.3^4 without "/" and "not"; 961 is 418) and its value.
CString ResultCode(const CString& record);
CString ResultValue(const CString& code, const CString& field);

// What the answer to a query carries; the names ready to send.
struct Order {
    int hastaId = 0;
    CString adi, soyadi, sex, age;
    CString sample, sequence, carrier, position;
    CString requested;            // "%Y%m%d%H%M%S"
    std::vector<CString> codes;   // one per pending test, in order
};
// The order record as it is sent, with its CR.
CString OrderRecord(const Order& order);
// Header, patient, the order in one or two frames, comment, terminator.
std::vector<CString> ReplyFrames(const Order& order);
// The answer without an order: header and terminator.
std::vector<CString> NoOrderFrames();
}  // namespace cobas6000
