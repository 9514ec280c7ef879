/*
 * Runs the ASTM link for the drivers and supplies the record helpers their protocol code shares. A
 * driver looks up its LinkChoices by type and passes them to TakeTurn with its LinkState and the
 * received text; the family's function logs, answers through LinkHost and collects frame texts in
 * MessageText. EOT has the host parse that text, which NextRecord, RecordType and the field
 * functions take apart. Replies wait in the queue or the two blocks and go out as the analyser
 * sends ACK. Text that completes nothing yet comes back in Turn::keep, to stand in front of the
 * next bytes.
 */
#include "AstmLink.h"
#include "OnlineText.h"
#include <string>

namespace astm {
namespace {
// type, family, frame number kept, type at, ACK, ACK after the last, NAK empties, message logged
const LinkChoices kLinkTable[] = {
    {1003, kFamilyB, true, kTypeFirst, kAckBlocks, false, false, false},
    {1004, kFamilyB, true, kTypeFirst, kAckQueue, false, true, false},
    {1006, kFamilyB, true, kTypeFirst, kAckQueueChained, false, true, false},
    {1012, kFamilyA, true, kTypeSecond, kAckQueue, false, false, false},
    {1013, kFamilyA, false, kTypeFirst, kAckQueue, false, false, true},
    {1014, kFamilyA, false, kTypeNone, kAckNothing, false, false, false},
    {1015, kFamilyA, true, kTypeHeaderSecond, kAckQueue, true, false, false},
};

const size_t kNone = std::string::npos;

CString LinkOne(char c) { return CString(c); }

// The queue's first element, removed.
CString LinkPopFront(CStringArray& queue) {
    CString first = queue[0];
    queue.RemoveAt(0);
    return first;
}

// Only the low byte of the sum counts: 0x1A3 gives "A3".
CString LinkHex(unsigned sum) {
    static const char kHex[] = "0123456789ABCDEF";
    CString out;
    out += kHex[(sum >> 4) & 0xF];
    out += kHex[sum & 0xF];
    return out;
}

// The control characters are tested in a fixed order, ENQ, EOT, ACK and then a frame, and the
// first found decides the turn. Unless the text is put into keep, all of it is used up, including
// what stands behind that character.
Turn TakeFamilyA(const LinkChoices& c, LinkState& s, LinkHost& h, const CString& received) {
    std::string w = received.str();
    // whatever stands in front of the first STX, ENQ or EOT goes
    const size_t first = w.find_first_of(std::string{kStx, kEnq, kEot});
    // Without one of the three the text stays as it is, so an ACK standing alone still reaches its
    // branch below.
    if (first != kNone) w.erase(0, first);
    const CString working(w);
    Turn t;
    if (w.find(kEnq) != kNone) {
        h.LinkLog("R", working);
        // A new transmission starts, so the texts of an unfinished message must not run into it.
        s.MessageText.Empty();
        h.LinkSend(LinkOne(kAck));
        return t;
    }
    if (w.find(kEot) != kNone) {
        h.LinkLog("R", working);
        if (c.logsMessageAtEot) h.LinkLog("D", s.MessageText);
        // The host parses MessageText here, so it may be emptied only afterwards.
        h.LinkParse();
        s.MessageText.Empty();
        return t;
    }
    if (c.onAck != kAckNothing && w.find(kAck) != kNone) {
        h.LinkLog("R", working);
        // With nothing queued the ACK is logged and gets no answer. One ACK releases one element,
        // and the EOT that QueueReply puts last ends the transfer.
        if (!s.ReplyQueue.IsEmpty()) {
            h.LinkSend(LinkPopFront(s.ReplyQueue));
            if (c.ackAfterLastElement && s.ReplyQueue.IsEmpty()) h.LinkSend(LinkOne(kAck));
        }
        return t;
    }
    t.mayRunAgain = true;
    if (!w.empty() && w[0] == kStx) {
        size_t end = w.find(kEtx);
        // ETB counts only when no ETX is found; both kinds of frame are joined to the message in
        // the same way.
        if (end == kNone) end = w.find(kEtb);
        // Until CR LF has arrived the frame is incomplete and is kept for the next turn.
        if (end != kNone && w.find("\r\n") != kNone) {
            h.LinkLog("R", working);
            // the checksum is not looked at, and what follows the frame goes
            const size_t from = c.keepsFrameNumber ? 1 : 2;
            // Index 0 is the STX and index 1 the frame number. For STX, ETX without a number, end
            // is 1 and from may be 2; the unsigned difference would wrap round, hence the test.
            if (end > from) s.MessageText += CString(w.substr(from, end - from));
            h.LinkSend(LinkOne(kAck));
            return t;
        }
    }
    t.keep = working;
    return t;
}

// Unlike family A it cuts nothing off in front and does not empty MessageText at EOT. The order of
// the tests is ENQ, NAK, ACK, EOT and then a frame.
Turn TakeFamilyB(const LinkChoices& c, LinkState& s, LinkHost& h, const CString& working) {
    const std::string& w = working.str();
    Turn t;
    t.mayRunAgain = true;
    if (w.find(kEnq) != kNone) {
        h.LinkLog("R", working);
        h.LinkSend(LinkOne(kAck));
        s.MessageText.Empty();
        return t;
    }
    if (w.find(kNak) != kNone) {
        h.LinkLog("R", working);
        // no EOT follows an abandoned reply
        if (c.nakEmptiesQueue) s.ReplyQueue.RemoveAll();
        return t;
    }
    if (w.find(kAck) != kNone) {
        h.LinkLog("R", working);
        if (c.onAck == kAckBlocks) {
            // Block 1 goes first, and an emptied block counts as sent: with both filled, three
            // ACKs bring block 1, block 2 and EOT.
            CString* block = !s.ReplyBlock1.IsEmpty() ? &s.ReplyBlock1 : !s.ReplyBlock2.IsEmpty() ? &s.ReplyBlock2 : nullptr;
            if (!block) {
                h.LinkSend(LinkOne(kEot));
                return t;
            }
            // The pointer leads into the state, so the text is copied before the block is emptied.
            const CString sent = *block;
            block->Empty();
            h.LinkSend(sent);
            return t;
        }
        if (s.ReplyQueue.IsEmpty()) {
            h.LinkSend(LinkOne(kEot));
            return t;
        }
        const CString sent = LinkPopFront(s.ReplyQueue);
        h.LinkSend(sent);
        // With EOT and another element queued, one ACK sends both, since the EOT is one character
        // long.
        if (c.onAck == kAckQueueChained && sent.GetLength() == 1 && !s.ReplyQueue.IsEmpty())
            h.LinkSend(LinkPopFront(s.ReplyQueue));
        return t;
    }
    if (w.find(kEot) != kNone) {
        h.LinkLog("R", working);
        // the parse takes its records from the message; the next ENQ empties what is left
        h.LinkParse();
        // Looked at after the parse, so that a reply stored by it is announced with ENQ in the
        // same turn. For blocks only block 1 is asked, so a reply has to begin there.
        const bool waiting = c.onAck == kAckBlocks ? !s.ReplyBlock1.IsEmpty() : !s.ReplyQueue.IsEmpty();
        if (waiting) h.LinkSend(LinkOne(kEnq));
        return t;
    }
    const size_t stx = w.find(kStx);
    const size_t crlf = stx == kNone ? kNone : w.find("\r\n", stx + 1);
    if (crlf != kNone) {
        h.LinkLog("R", working);
        const std::string frame = w.substr(stx + 1, crlf - stx - 1);
        const size_t etx = frame.find(kEtx);
        // The sum runs through the ETX, and what is left up to CR LF must be the two digits. A
        // frame without ETX, such as one ended by ETB, gets NAK and adds nothing to the message.
        if (etx != kNone && ChecksumMatches(CString(frame.substr(0, etx + 1)), CString(frame.substr(etx + 1)))) {
            s.MessageText += CString(frame.substr(0, etx));
            h.LinkSend(LinkOne(kAck));
        } else {
            h.LinkSend(LinkOne(kNak));
        }
        return t;
    }
    t.keep = working;
    return t;
}
}  // namespace

const LinkChoices* LinkChoicesOf(int type) {
    // The pointer leads into the constant table, so it stays valid and the caller does not free
    // it.
    for (const LinkChoices& c : kLinkTable)
        if (c.type == type) return &c;
    return nullptr;
}

Turn TakeTurn(const LinkChoices& choices, LinkState& state, LinkHost& host, const CString& working) {
    return choices.family == kFamilyA ? TakeFamilyA(choices, state, host, working)
                                      : TakeFamilyB(choices, state, host, working);
}

// Nothing but ENQ is sent here. Two frames then need three ACKs: the first frame, the second, and
// the EOT added behind them.
void QueueReply(LinkState& state, LinkHost& host, const std::vector<CString>& frames) {
    // an element is set in place: a CString converted to a C text would end at a zero byte
    for (const CString& f : frames) {
        state.ReplyQueue.SetSize(state.ReplyQueue.GetSize() + 1);
        state.ReplyQueue[state.ReplyQueue.GetUpperBound()] = f;
    }
    state.ReplyQueue.Add(LinkOne(kEot));
    host.LinkSend(LinkOne(kEnq));
}

void AppendChecksum(CString& frame) {
    unsigned sum = 0;
    const std::string& f = frame.str();
    // Starts at 1 to leave out the STX, so the frame must already hold its STX and terminator.
    // STX, "A", ETX sums to 65 + 3 = 68 and gets "44".
    for (size_t i = 1; i < f.size(); ++i) sum += (unsigned char)f[i];
    frame += LinkHex(sum);
    frame += "\r\n";
}

bool ChecksumMatches(const CString& frameText, const CString& received) {
    unsigned sum = 0;
    // Starts at the first byte, because the caller has already cut off the STX that AppendChecksum
    // skips.
    for (unsigned char b : frameText.str()) sum += b;
    return received.str() == LinkHex(sum).str();
}

CString GetFieldComponent(const CString& record, int n, int m) {
    std::string text = record.str(), candidate;
    for (int i = 0; i < n; ++i) {
        const size_t bar = text.find('|');
        // Without a further bar the candidate stays the last field found: field 3 of "R|1|x" gives
        // "1". FieldComponentOfRecord adds a closing bar for this reason.
        if (bar == kNone) continue;
        candidate = text.substr(0, bar);
        text.erase(0, bar + 1);
    }
    text = candidate;
    candidate.clear();
    for (int i = 0; i < m; ++i) {
        const size_t caret = text.find('^');
        if (caret == kNone) continue;
        candidate = text.substr(0, caret);
        text.erase(0, caret + 1);
    }
    // An empty candidate gives way to the text that is left. This serves m 0, a field without "^",
    // and component 2 of "^123", which gives "123".
    return CString(candidate.empty() ? text : candidate);
}

CString Field(const CString& record, int n) { return online_text::GetFieldByChar(record, '|', n - 1); }

CString Component(const CString& field, int m) { return online_text::GetFieldByChar(field, '^', m - 1); }

bool NextRecord(CString& text, bool skipFirst, CString& record) {
    const std::string& s = text.str();
    const size_t cr = s.find(kCr);
    if (cr == kNone) return false;
    // The record is copied out first, because s refers to the text that is replaced below.
    std::string r = s.substr(0, cr);
    if (skipFirst && !r.empty()) r.erase(0, 1);
    text = CString(s.substr(cr + 1));
    record = CString(std::move(r));
    // An empty record ends the callers' loops, so records behind it are not read. With skipFirst a
    // record of one character counts as empty too.
    return !record.IsEmpty();
}

char RecordType(const CString& record, TypeAt at) {
    switch (at) {
    case kTypeFirst: return record[0];
    case kTypeSecond: return record[1];
    case kTypeHeaderSecond: {
        // The header still has its frame number in front, as in "1H", so the second character is
        // tested before the first. Other letters give 0, which the readers skip.
        if (record[1] == 'H') return 'H';
        const char first = record[0];
        return first == 'O' || first == 'M' || first == 'R' || first == 'Q' ? first : 0;
    }
    case kTypeNone: break;
    }
    return 0;
}

CString FieldText(const CString& text) {
    std::string out = text.str();
    for (char& ch : out)
        if (ch == '|' || ch == '\\' || ch == '^' || ch == '&' || ch == kCr || ch == kLf) ch = ' ';
    return CString(std::move(out));
}
}  // namespace astm
