#pragma once
// The AxSYM's records without window or database: a message read into its
// orders, results and queries, the sample number split into the sample id
// and the three-character unit code, and the two frames of a query's
// answer. The driver (COnlineAxsym) stores and fills its reply blocks; the
// fuzz target drives the same code.
#include "platform/base/String.h"
#include <vector>

namespace axsym {
struct Event {
    enum Kind { kOrder, kResult, kQuery } kind = kOrder;
    CString sample;             // order: O.3^1, else O.4^1; query: Q.3^2
    CString code, type, value;  // result: R.3^5, R.3^8, R.4^1
};
std::vector<Event> ReadMessage(const CString& messageText);

// The sample id in front of the last three characters, the unit code; an id
// of 0 for a number of three characters or fewer, or one beyond an int.
void SplitSample(const CString& sample, int& ornekId, CString& birimKod);

struct Patient {
    CString name;  // first name, one blank, surname, as sent
    int hastaId = 0;
    CString sex, centre;
};
// Block 1: header and patient (ETB); block 2: order and terminator (ETX).
void ReplyBlocks(const Patient& p, const CString& sample, const CString& tests, CString& block1, CString& block2);
// Nothing to order: the short header (ETX) and the terminator.
void NoOrderBlocks(CString& block1, CString& block2);
}  // namespace axsym
