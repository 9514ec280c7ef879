#pragma once
// The cobas e411's records without window or database: a message read into
// its orders, results and queries (the record type at the second character:
// the frame number is kept in front), and the order message of a query's
// answer, one record a frame. The driver (COnlineCobasE411) resolves,
// stores and queues; the fuzz target drives the same code.
#include "platform/base/String.h"
#include <vector>

namespace cobas_e411 {
struct Event {
    enum Kind { kOrder, kResult, kQuery } kind = kOrder;
    bool control = false;  // an order holding "CONTROL"
    CString sample;        // order: O.3; query: Q.3's component 2 (neither trimmed)
    CString code, value;   // result: R.3^4, R.4 (its component 2 when it holds "^")
    CString sequence, carrier, position;  // query: Q.3's components 3 to 5
};
std::vector<Event> ReadMessage(const CString& messageText);

struct Order {
    int hastaId = 0;
    CString adi, soyadi, birthDate, sex;  // birthDate "%Y%m%d", empty without one
    CString sample, sequence, carrier, position;
    std::vector<CString> codes;
};
// Header, patient, order, terminator, each a frame of its own.
std::vector<CString> ReplyFrames(const Order& order);
std::vector<CString> NoOrderFrames();
}  // namespace cobas_e411
