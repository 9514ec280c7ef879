#pragma once
// The analyser drivers' text helpers: the control bytes by name, checksummed
// frames, text between markers, fields, the traffic log's display text, the
// split of a device code and the reading of sample numbers. Text in, text
// out: no window and no database, so the fuzz targets link them alone (the
// file holds no non-ASCII literal, as they are compiled without the code-page
// option).
#include "platform/base/String.h"

namespace online_text {
// The control bytes of COnline::ControlChars, by index.
enum ControlName {
    SOH, STX, ETX, ETB, ENQ, ACK, NAK, EOT, DC1, CR, LF, SYN, DLE, DEL, CAN, RS, GS, FS, HT,
    SB,    // start of an HL7-style block
    EB,    // end of such a block
    EOFX,  // SUB
    kControlCount
};
// Their bytes, in that order.
extern const int kControlChars[kControlCount];

// STX, the text, the terminator, the checksum (the bytes after STX up to and
// including the terminator, modulo 256) as two upper-case hex digits, CR LF.
void BuildFrame(CString& text, char terminator);
// "<STX>", "<SB>", "<EB>", "<ETX>", "<LF>", "<CR>", "<SOH>", "<EOFX>", "<EOT>",
// "<ETB>", "<HT>" replaced by their bytes in this order, then "<SB>" and
// "<EB>" once more.
void ExpandControlNames(CString& text);

// The text after the first start marker up to the first end marker after it;
// the markers may be written by name ("<STX>"). FALSE (between empty, after
// -1) when the start marker is missing or no end marker follows it; after is
// the position just past the end marker.
bool FindBetween(const CString& text, CString start, CString end, CString& between, int& after);
// The same, empty when not found.
CString TextBetween(const CString& text, CString start, CString end);
CString TextBetweenChars(const CString& text, char start, char end);

// Field index (from 0) of the text split at the separator; the last field is
// the rest of the text. A field that does not exist, or an index above 99,
// gives an empty text.
CString GetFieldByChar(const CString& text, char separator, int index);

// The traffic log's display text of the bytes: the named control bytes as
// "<NAME>", other bytes below 32 as their decimal value, the rest as they are.
CString DisplayText(const char* data, int length);

// An analyser's code of a test as stored: the code before the first "#" and
// the second code after it, each trimmed; without "#" the whole trimmed text
// and an empty second code.
void SplitDeviceCode(const CString& stored, CString& code, CString& second);

// A sample number as the drivers read it: its leading blanks, then its
// digits up to the first other character (none: 0). FALSE when the number is
// beyond an int: it names no sample.
bool ReadSampleNumber(const CString& text, int& number);
// Scheme U: the sample id text followed by the three-character unit code.
void SplitSampleAndUnit(const CString& text, CString& sample, CString& unit);
}  // namespace online_text
