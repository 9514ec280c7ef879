#pragma once
// The BCC 300 Plus blood count without window or database: messages between
// STX and SUB that the analyser sends unasked, and their parameters at fixed
// character positions, read into the sample number and the summary the
// driver (COnlineBCC300Plus) stores. The fuzz target drives the same code.
#include "platform/base/String.h"

namespace bcc300plus {
// The characters a message needs for its last field.
const int kMessageLength = 84;
// The parameters as they are read, by name.
const int kFieldCount = 16;
// The summary's entries: RBC and MCV appear twice.
const int kSummaryCount = 18;

// The first message of the text in hand.
struct Turn {
    bool found = false;  // an STX with a SUB after it
    CString message;     // the text between them
    CString keep;        // found: what follows that SUB; else the whole text
};
Turn Take(const CString& text);

struct Record {
    bool complete = false;  // the message holds every field
    CString sampleField;    // the eight characters of the sample number
    CString values[kFieldCount];  // in the order of kFields
    CString summary;
};
// One parameter's place in a message and how its value is written.
struct Field {
    const char* name;
    int position, length;
    enum Form { kPoint, kInteger, kFraction } form;
    int before, after;  // kPoint: the first before characters as an integer, ".", the last after unchanged
};
extern const Field kFields[kFieldCount];
Record ReadMessage(const CString& message);
// A field's text written as its form says.
CString FieldValue(const Field& field, const CString& text);
}  // namespace bcc300plus
