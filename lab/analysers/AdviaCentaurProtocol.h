#pragma once
// The ADVIA Centaur's records without window or database: a message read
// into its header names, orders, batches, results and queries ("H" at the
// second character, "O", "M", "R" and "Q" at the first), and the order
// message for the samples of a query. The driver (COnlineAdviaCentuarSP)
// resolves, stores and queues; the fuzz target drives the same code.
#include "platform/base/String.h"
#include <vector>

namespace advia_centaur {
struct Event {
    enum Kind { kHeader, kOrder, kBatch, kResult, kQuery } kind = kHeader;
    CString analyser, host;    // header: H.5 and H.10
    CString specimen;          // order: O.3
    bool control = false;      // order: the specimen begins with "K"
    CString controlName;       // the specimen up to its first "^"
    CString batch;             // manufacturer: M.4
    CString code, value;       // result of the kind "DOSE" or "INDX": R.3^4, R.4 trimmed
    CString numbersText;       // query: Q.3's component 2
    std::vector<int> numbers;  // the sample numbers in it; -1 for one beyond an int
};
std::vector<Event> ReadMessage(const CString& messageText);
// The numbers of a query's text, split at each "\" after its first character.
std::vector<int> QueryNumbers(const CString& text);

struct Patient {
    int number = 0;
    CString adi, soyadi;
    std::vector<CString> codes;
};
// The header (names swapped), a patient and an order per sample, the terminator.
std::vector<CString> ReplyFrames(const CString& host, const CString& analyser, const std::vector<Patient>& patients);
}  // namespace advia_centaur
