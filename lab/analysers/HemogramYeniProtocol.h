#pragma once
// The network blood-count analyser's HL7-style text, without window or
// database: a message ends at its FS; the sample number and the 24 values of
// the summary are found by markers in that message alone. The driver
// (COnlineHemogramYeni) and the fuzz target share it.
#include "platform/base/String.h"

namespace hemogram_yeni {
const int kPieceCount = 24;

// The first message of the text: up to and including its FS; FALSE when the
// text holds no FS yet. rest is what follows the FS.
bool TakeMessage(const CString& text, CString& message, CString& rest);

struct Record {
    CString sampleText;  // trimmed; empty when its markers are missing
    CString summary;     // the 24 pieces in order
};
Record ReadMessage(const CString& message);
}  // namespace hemogram_yeni
