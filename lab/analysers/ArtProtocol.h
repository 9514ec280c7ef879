#pragma once
// The Art analyser's records without window or database: a message read
// into its orders, results and queries (the type letter after the frame
// number the link keeps), and the order message that answers a query, one
// long order frame split once after 198 characters. The driver (COnlineArt)
// resolves, stores and queues; the fuzz target drives the same code.
#include "platform/base/String.h"
#include <vector>

namespace art {
struct Event {
    enum Kind { kOrder, kResult, kQuery } kind = kOrder;
    CString sample;         // order: O.3^1, else O.4^1; query: Q.3^2
    bool control = false;   // order: "||Q||" anywhere in it
    CString level;          // control order: O.3^1
    // result: R.3's components 5, 10 and 11 and R.4; false when the record
    // is short of R.4 or R.3 of 11 components (it carries none of them)
    bool complete = false;
    CString code, batch, type, value;
};
std::vector<Event> ReadMessage(const CString& messageText);

// One test of an order: the second device code and the code.
struct Test {
    CString second, code;
};
// Header, patient, the order (one frame, or two when it is long) and the
// terminator, each with its checksum; names as they are to be sent.
std::vector<CString> ReplyFrames(int hastaId, const CString& soyad, const CString& adi, const CString& sample,
                                 const std::vector<Test>& tests);
// Header and terminator: nothing to order.
std::vector<CString> NoOrderFrames();
}  // namespace art
