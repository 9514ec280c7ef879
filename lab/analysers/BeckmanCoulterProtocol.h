#pragma once
// The Beckman Coulter chemistry analyser's link and records without window
// or database: what the start of the received text asks for, the bracketed
// records read into result headers, results, order queries and order
// statuses, and the order record sent for a sample with its check digits.
// The driver (COnlineBeckmanCoulter) sends, stores and queues; the fuzz
// target drives the same code.
#include "platform/base/String.h"
#include <vector>

namespace beckman {
const char kSoh = 1, kStx = 2, kEtx = 3, kEot = 4, kEnq = 5, kAck = 6, kNak = 21, kCr = 13, kLf = 10;

struct Step {
    enum Kind {
        kGarbage,  // none of the bytes the link acts on: logged and dropped
        kNak,      // the last block again
        kNext,     // ACK or ETX: the next order record, or EOT
        kEotSoh,   // answered ACK; the rest dropped
        kEot,      // the records processed
        kEnq,      // answered ACK
        kRecord,   // "[" up to CR LF: one record
        kWait,     // "[" without CR LF yet
        kStray,    // STX or SOH: the byte is logged and dropped
    } kind = kGarbage;
    CString record;  // kRecord
    CString rest;    // what goes back in front of the buffer
};
Step TakeStep(const CString& text);

// Field n (from 1 after "["), trimmed, without "#", at most 99 characters.
CString RecordField(const CString& record, int n);
int RecordFieldCount(const CString& record);

struct Event {
    enum Kind { kNone, kHeader, kResult, kQuery, kStatus } kind = kNone;
    int number1 = 0, number2 = 0;  // header: fields 8 and 9
    CString sample;                // header: 13; status: 8
    CString code, value;           // result
    std::vector<CString> samples;  // query: 4 and every later non-empty field
    int status = 0;                // status: field 4
};
// Type at characters 5 to 7, function at 9 and 10; kNone for any other
// record, and for a result whose status is not "OK".
Event ReadRecord(const CString& record);

struct Order {
    CString tube;     // BECKMAN_TIP
    CString sample;   // as the analyser sent it
    CString soyadi, adi, doctor, service;
    int hastaId = 0;
    CString age;      // years, empty without a birth date
    CString birth;    // ddmmyyyy, empty without one
    CString sex;      // "M" or "F"
    std::vector<CString> codes;
};
// "[" ... "]": the fixed fields, the patient's at their widths, the tests.
CString OrderRecord(const Order& order);
// The record, its check digits unless they are off, CR LF.
CString OrderFrame(const CString& record, bool checkDigits);
}  // namespace beckman
