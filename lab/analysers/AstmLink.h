#pragma once
// The link and record layer of the ASTM analysers, without window or
// database: the two ways the drivers run the link (family A: frames kept
// whatever their checksum, ETB frames joined; family B: checksums checked,
// ETB refused), the per-driver choices by CIHAZ_TIP, the reply queue, the
// checksums, fields and components, and the cutting of a message into
// records. The drivers (COnlineAstm) send, log and store; the fuzz targets
// drive the same code. No escape sequence is decoded and the delimiters are
// the fixed "|", "\", "^", "&": what the analysers declare is not read.
#include "platform/base/Collections.h"
#include "platform/base/String.h"
#include <vector>

namespace astm {
const char kStx = 2, kEtx = 3, kEot = 4, kEnq = 5, kAck = 6, kNak = 21, kEtb = 23, kCr = 13, kLf = 10;

enum Family { kFamilyA, kFamilyB };
// Where a record's type letter stands.
enum TypeAt {
    kTypeFirst,         // the first character
    kTypeSecond,        // the second (the frame number is kept in front)
    kTypeHeaderSecond,  // "H" at the second, "O", "M", "R", "Q" at the first
    kTypeNone,          // the message is searched as a whole
};
// What an ACK from the analyser sends.
enum AckSends {
    kAckNothing,       // a receive-only driver: the ACK is unexpected text
    kAckQueue,         // the first queued element (family B: EOT when none)
    kAckQueueChained,  // the same; a one-character element is followed at once by the next
    kAckBlocks,        // reply block 1, else block 2, else EOT
};

struct LinkChoices {
    int type;  // CIHAZ_TIP
    Family family;
    bool keepsFrameNumber;     // the kept text of a frame starts with its frame number
    TypeAt typeAt;
    AckSends onAck;
    bool ackAfterLastElement;  // family A: ACK once the queue is emptied by a send
    bool nakEmptiesQueue;      // family B: the reply is abandoned
    bool logsMessageAtEot;     // the message text is logged ("D") before it is parsed
};
// The choices of an ASTM type; null for any other.
const LinkChoices* LinkChoicesOf(int type);

// What a driver keeps of the link.
struct LinkState {
    CString MessageText;      // the kept texts of the frames of the message in hand
    CStringArray ReplyQueue;  // whole frames, or the one-byte EOT, oldest first
    CString ReplyBlock1, ReplyBlock2;
};

// What the link needs of its driver.
class LinkHost {
public:
    virtual ~LinkHost() = default;
    virtual void LinkSend(const CString& bytes) = 0;
    virtual void LinkLog(const char* kind, const CString& text) = 0;
    // The analyser's EOT: the message in MessageText is read.
    virtual void LinkParse() = 0;
};

// One run of the receive cycle on the working text.
struct Turn {
    CString keep;              // goes back in front of the receive buffer
    bool mayRunAgain = false;  // the cycle runs again when the buffer then differs from keep
};
Turn TakeTurn(const LinkChoices& choices, LinkState& state, LinkHost& host, const CString& working);

// Family A sending: the frames and EOT behind whatever still waits, then ENQ.
void QueueReply(LinkState& state, LinkHost& host, const std::vector<CString>& frames);

// The text from STX through its terminator gets the checksum of the bytes
// after STX as two upper-case hex digits, and CR LF.
void AppendChecksum(CString& frame);
// The two upper-case hex digits of the byte sum of the frame text are the
// received text, exactly.
bool ChecksumMatches(const CString& frameText, const CString& received);
// Field n (the type being field 1), its component m; m 0: the whole field.
CString GetFieldComponent(const CString& record, int n, int m);
// Field n of a record (COnline::GetField's index n - 1); component m of a
// field (index m - 1 at "^").
CString Field(const CString& record, int n);
CString Component(const CString& field, int m);

// The next record of the text, in front of its first CR; the text goes on
// after it. FALSE when the parse ends: no CR is left, or the record is empty.
// skipFirst: the record starts at the second character (family B).
bool NextRecord(CString& text, bool skipFirst, CString& record);
// The record's type letter at the driver's place; 0 when it is not there.
char RecordType(const CString& record, TypeAt at);

// A text to go into a field sent to an analyser: the delimiters, CR and LF
// become blanks, so it cannot shift or end its record.
CString FieldText(const CString& text);
}  // namespace astm
