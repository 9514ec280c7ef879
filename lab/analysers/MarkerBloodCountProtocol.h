#pragma once
// The marker-text blood counts of the Medonic (1011) and the Swelab (1008),
// without window or database: messages between start and end markers, the
// sample identifier and the 16 parameters found by markers in a message,
// and the 18-piece summary. The drivers and the fuzz target share it.
#include "platform/base/String.h"

namespace marker_blood_count {
enum Variant { kMedonic, kSwelab };
const int kParameterCount = 16;

struct Parameter {
    const char* medonic;
    const char* swelab;
    const char* subName;  // the sub-parameter the value is stored under
    bool swelabStores;    // the Swelab stores no RDW
};
extern const Parameter kParameters[kParameterCount];

// The first message of the text: found is FALSE while no end marker follows
// a start marker. The rest follows the end marker that closed the message
// and the one byte after it; an empty message is found with an empty text.
struct Turn {
    bool found = false;
    CString message;
    CString rest;
};
Turn Take(const CString& text, Variant v);

// The identifier: the Medonic's without "+", "-" and "_", the Swelab's trimmed.
CString ReadIdentifier(const CString& message, Variant v);
// The value of a parameter (index into kParameters), untrimmed; empty when missing.
CString ReadValue(const CString& message, Variant v, int parameter);
bool IsControl(const CString& message);
// The 18 pieces from the 16 values, each trimmed.
CString Summary(const CString (&values)[kParameterCount]);
}  // namespace marker_blood_count
