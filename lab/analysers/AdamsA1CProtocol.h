#pragma once
// The Adams A1c's message without window or database: the sample number of
// its first order record and its peaks, each peak's time choosing the
// haemoglobin fraction that takes its value. The driver (COnlineAdamsA1C)
// logs, resolves and stores; the fuzz target drives the same code.
#include "platform/base/Collections.h"
#include "platform/base/String.h"
#include <vector>

namespace adams_a1c {
const int kFractionCount = 8;
// "HbF", "Hba1C", "HbA0", "HbE", "HbA2", "HbD", "HbS", "HbC"
extern const char* const kFractions[kFractionCount];

struct Peak {
    CString text;          // as it stands between its markers
    bool read = false;     // it holds a time and a value
    int seconds = 0;       // the time's integer part
    CString value;
};
struct Message {
    CString sampleText;  // between "O|1|" and "^", without "-"
    std::vector<Peak> peaks;
    CString fractions[kFractionCount];  // in the order of kFractions, "0.0" unless a peak set it
};
Message ReadMessage(const CString& messageText);
// Every text between a start marker and the next end marker after it.
void CollectBetween(const CString& text, const CString& start, const CString& end, CStringArray& out);
// The index in kFractions of the fractions a time sets (a time of 180 sets two).
std::vector<int> FractionsOf(int seconds);
}  // namespace adams_a1c
