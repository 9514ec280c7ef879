/*
 * Collects a blood count sent in blocks and reads the joined text. Framing::Take handles one
 * marker per call: a SYN opens the exchange, blocks are appended to m_message, and the next SYN
 * hands the whole message out for storing. Each Turn tells the caller what to answer and which
 * text to put back for the next call. ReadMessage works on the finished message alone, finding the
 * sample line and looking each parameter up by name.
 */
#include "BeckmanHemogramProtocol.h"
#include "OnlineText.h"

namespace beckman_hemogram {
const char* const kParameters[kParameterCount] = {"WBC", "NE%", "LY%", "MO%", "EO%",  "BA%", "NE#", "LY#",
                                                  "MO#", "EO#", "BA#", "RBC", "HGB",  "HCT", "MCV", "MCH",
                                                  "MCHC", "RDW", "PLT", "MPV", "PCT", "PDW"};

namespace {
const char kStx = (char)online_text::kControlChars[online_text::STX];
const char kEtx = (char)online_text::kControlChars[online_text::ETX];
const char kEtb = (char)online_text::kControlChars[online_text::ETB];
const char kSyn = (char)online_text::kControlChars[online_text::SYN];
const char kAck = (char)online_text::kControlChars[online_text::ACK];
// A block: STX, two characters, the text, four characters, ETX.
const size_t kBlockHead = 3, kBlockTail = 4;
}  // namespace

void Framing::Reset() {
    m_open = false;
    m_message.Empty();
}

Turn Framing::Take(const CString& text) {
    Turn t;
    const std::string& s = text.str();
    const char markers[] = {kStx, kEtb, kSyn, '\0'};
    const size_t at = s.find_first_of(markers, 0, 3);
    if (at == std::string::npos) {
        if (!m_open) return t;  // outside an exchange: dropped
        // Inside an exchange, unmarked text of two characters or more is acknowledged and dropped;
        // anything shorter is kept until more arrives.
        if (s.size() >= 2) {
            t.logged = true;
            t.logText = text;
            t.answer = kAck;
            return t;
        }
        t.keep = text;
        t.waiting = true;
        return t;
    }
    // what comes before the marker is dropped
    const std::string rest = s.substr(at);
    // A SYN is looked for before a block is, anywhere in the remaining text, and takes all of it:
    // keep stays empty.
    if (rest.find(kSyn) != std::string::npos) {
        t.logged = true;
        t.logText = CString(rest);
        if (!m_open) {
            m_open = true;
            t.answer = kSyn;
        } else {
            m_open = false;
            t.answer = kAck;
            t.store = true;
            t.message = m_message;
            m_message.Empty();
        }
        return t;
    }
    if (rest[0] == kStx) {
        // With ETX at index 10, the block's text is characters 3 to 5: the three in front are
        // skipped and 6 to 9 are the tail. The size check below also keeps the unsigned
        // subtraction from wrapping.
        const size_t etx = rest.find(kEtx);
        if (etx == std::string::npos) {
            t.keep = CString(rest);
            t.waiting = true;
            return t;
        }
        t.logged = true;
        t.logText = CString(rest.substr(0, etx + 1));
        // a block too short for its frame adds nothing
        if (etx >= kBlockHead + kBlockTail) m_message += CString(rest.substr(kBlockHead, etx - kBlockTail - kBlockHead));
        t.answer = kAck;
        t.keep = CString(rest.substr(etx + 1));
        return t;
    }
    // a leading ETB has no rule: dropped, so that the link goes on
    t.keep = CString(rest.substr(1));
    return t;
}

bool ParameterValue(const CString& message, const char* name, CString& value) {
    value.Empty();
    const std::string& s = message.str();
    // The blank in the key keeps "MCH" from matching the start of "MCHC".
    const std::string key = std::string(name) + " ";
    const size_t at = s.find(key);
    if (at == std::string::npos) return false;
    const size_t from = at + key.size();
    const size_t blank = s.find(' ', from);
    value = CString(blank == std::string::npos ? s.substr(from) : s.substr(from, blank - from));
    return true;
}

Record ReadMessage(const CString& message) {
    Record r;
    const std::string& s = message.str();
    static const char kKey[] = "\r\nID1 ";
    const size_t at = s.find(kKey);
    if (at == std::string::npos) return r;
    // sizeof counts the terminating NUL, which is not part of the text searched for.
    const size_t from = at + sizeof kKey - 1;
    const size_t end = s.find("\r\n", from);
    r.sampleText = CString(end == std::string::npos ? s.substr(from) : s.substr(from, end - from));
    CString id, unit;
    online_text::SplitSampleAndUnit(r.sampleText, id, unit);
    int idNumber = 0, unitNumber = 0;
    // Both parts must be numbers above 0, yet the unit is stored as text, so any leading zeros
    // survive. sampleText is already set, so a rejected record still shows what was sent.
    if (!online_text::ReadSampleNumber(id, idNumber) || !online_text::ReadSampleNumber(unit, unitNumber) ||
        idNumber <= 0 || unitNumber <= 0) {
        r.status = Record::kBadSampleNumber;
        return r;
    }
    r.status = Record::kOk;
    r.ornekId = idNumber;
    r.birimKod = unit;
    std::string summary;
    for (const char* name : kParameters) {
        CString value;
        // A parameter the message lacks leaves value empty and still gets its "#NAME:" entry, so
        // every accepted message yields the same entries.
        ParameterValue(message, name, value);
        summary += "#";
        summary += name;
        summary += ":";
        summary += value.str();
    }
    r.summary = CString(std::move(summary));
    return r;
}
}  // namespace beckman_hemogram
