#pragma once
// The HPLC haemoglobin analyser's frames, without window or database: one
// fraction of a sample per STX ... ETX frame in fixed columns, and the merge
// of its piece into the sample's summary. The driver (COnlineTalesemiKiseno)
// and the fuzz target share it.
#include "platform/base/String.h"

namespace talesemi_kiseno {
// The first frame of the text. found is FALSE while no ETX follows an STX;
// frame is the text up to and including that ETX, message what lies between,
// rest what follows the ETX.
struct Turn {
    bool found = false;
    CString frame, message, rest;
};
Turn Take(const CString& text);

struct Record {
    CString sampleText;  // columns 0-17, trimmed
    CString code;        // columns 18-27, trimmed
    CString received;    // from column 28, trimmed
    CString value;       // received, cut two characters after its first "."
};
Record ReadMessage(const CString& message);
// "#code%:value:::::"
CString Piece(const CString& code, const CString& value);
// The piece in place of the fraction's own ("#code%" up to the next "#"), or appended.
CString Merge(const CString& summary, const CString& code, const CString& piece);
}  // namespace talesemi_kiseno
