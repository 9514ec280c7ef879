#pragma once
// The Beckman hemogram's link and record, without window or database: an
// exchange opened and closed by SYN whose STX ... ETX blocks are acknowledged
// one by one and joined into one message, and the reading of that message
// into a sample and its blood-count summary. The driver (COnlineBeckmanHemogram)
// sends the answers, logs and stores; the fuzz target drives the same code.
#include "platform/base/String.h"

namespace beckman_hemogram {
// The parameters in summary order.
const int kParameterCount = 22;
extern const char* const kParameters[kParameterCount];

// What one turn of the receive cycle did with the text in hand.
struct Turn {
    bool logged = false;  // logText is logged as received ("R")
    CString logText;
    char answer = 0;      // the byte to answer with (SYN or ACK), 0 for none
    bool store = false;   // the exchange closed: message is to be stored
    CString message;
    CString keep;         // goes back in front of the receive buffer
    bool waiting = false; // nothing was taken: the text waits for more
};

class Framing {
public:
    // Takes what it can of the text. Every turn that is not waiting takes at
    // least one character, so the cycle ends.
    Turn Take(const CString& text);
    // Start: the exchange is closed and a partial message dropped.
    void Reset();
    bool ExchangeOpen() const { return m_open; }
    const CString& Message() const { return m_message; }

private:
    bool m_open = false;
    CString m_message;  // the blocks of the exchange so far
};

// A stored message read: the sample of its "ID1 " line (scheme U: the id,
// then the three-character unit code) and the summary of the 22 parameters.
struct Record {
    enum Status {
        kOk,
        kNoSampleNumber,   // no CR LF "ID1 " in the message
        kBadSampleNumber,  // the id or the unit code is not a number above 0
    } status = kNoSampleNumber;
    CString sampleText;  // what follows "ID1 " up to the next CR LF
    int ornekId = 0;
    CString birimKod;
    CString summary;     // "#NAME:value" for every parameter, in order
};
Record ReadMessage(const CString& message);
// The value of a parameter: after the first "NAME " up to the next blank;
// FALSE when the message does not hold the name followed by a blank.
bool ParameterValue(const CString& message, const char* name, CString& value);
}  // namespace beckman_hemogram
