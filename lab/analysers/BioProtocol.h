#pragma once
// The Bio analyser's records without window or database: a message read
// into its orders, results and queries, and the answer to one query: header,
// patient, one order frame per test numbered on from 3 (7 is followed by 1)
// and the terminator under the last order's number. The driver (COnlineBio)
// resolves, stores and queues; the fuzz target drives the same code.
#include "platform/base/String.h"
#include <vector>

namespace bio {
struct Event {
    enum Kind { kOrder, kResult, kQuery } kind = kOrder;
    CString sample;       // order and query: O.3^1, Q.3^1
    CString specimen;     // query: the whole Q.3
    CString code, value;  // result: R.3^4, R.4^1
};
std::vector<Event> ReadMessage(const CString& messageText);

struct Patient {
    CString adi, soyadi;  // as sent
    CString sex;
    int age = 0;          // a negative age is sent as 0
};
// The answer's frames, each with its checksum; none without a test.
std::vector<CString> AnswerFrames(const Patient& p, const CString& specimen, const std::vector<CString>& tests);
}  // namespace bio
