#pragma once
// The Cobas Integra's blocks, without window or database: a block is SOH,
// a header whose last two characters are its code, STX, body lines with a
// two-digit line code, ETX, a flag line, (from the host) a checksum line,
// and EOT, every line ending in LF. Here: the cut of a received block, its
// body lines, the host's lines and blocks, and the reading of a result
// line. The driver (COnlineCobasIntegra400) and the fuzz target share it.
#include "platform/base/String.h"
#include <vector>

namespace cobas_integra {
// The host's poll: code "00", an empty body, no flag or checksum line.
CString PollBlock();

struct Block {
    bool complete = false;  // the text holds EOT LF
    CString header, body, flag;
    CString code;       // the header's last two characters
    CString replyFlag;  // "0" only for a flag line "0"
};
Block ReadBlock(const CString& text);
// Body lines from index 0 up to the first empty one, at most 100.
std::vector<CString> BodyLines(const CString& body);
// Columns first to last (from 0) of a line; shorter lines give what there is.
CString Columns(const CString& line, int first, int last);

// The host's block with its checksum: the signed bytes' sum modulo 1000, "%.03d".
CString Compose(const CString& code, const CString& body, const CString& flag);

CString Line50(int number);
// birth "%d/%m/%Y" or empty; male: CINSIYET "E"; name joined, in ASCII already.
CString Line51(const CString& birth, bool male, CString name);
CString Line53(const CString& number);
CString Line54();
CString Line55(const CString& code);

// The stored text of a "00" result line: empty when nothing is stored. The
// last character goes when a "." follows the first character.
CString ResultText(const CString& line);
// The log text of a "96" answer code other than "00" and "11".
CString AnswerText(const CString& code);
}  // namespace cobas_integra
