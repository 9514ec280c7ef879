/*
 * Interprets the analyser's byte stream and builds the order text sent back. TakeStep looks at the
 * first meaningful byte and says which action is due, returning unread text in rest; a complete
 * bracketed record can then go to ReadRecord, which picks fields by number and yields one event.
 * In the other direction OrderRecord lays out a sample's order, and OrderFrame adds check digits
 * and line end. The functions keep no state, so the caller has to put rest back in front of later
 * input.
 */
#include "BeckmanCoulterProtocol.h"
#include "platform/base/Atoi.h"
#include <cstdio>
#include <string>

namespace beckman {
namespace {
const size_t kNoPos = std::string::npos;

// Left-aligned in the width; cut to it when asked.
std::string BeckmanPad(const CString& text, size_t width, bool cut) {
    // Without cut, a longer text passes whole and lengthens the record.
    std::string s = text.str();
    if (cut && s.size() > width) s.resize(width);
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

// A text of the patient's in a field: a delimiter or line end would shift
// the record's fields or end it.
CString BeckmanFieldText(const CString& text) {
    std::string s = text.str();
    for (char& c : s)
        if (c == ',' || c == '[' || c == ']' || c == kCr || c == kLf) c = ' ';
    return CString(s);
}

std::vector<std::string> BeckmanFields(const CString& record) {
    std::string s = record.str();
    if (!s.empty() && s[0] == '[') s.erase(0, 1);
    // Cutting at the last bracket also drops check digits behind it. The final push below runs
    // even for empty text, so there is at least one field.
    const size_t close = s.rfind(']');
    if (close != kNoPos) s.resize(close);
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = s.find(',', from)) != kNoPos; from = at + 1) out.push_back(s.substr(from, at - from));
    out.push_back(s.substr(from));
    return out;
}
}  // namespace

Step TakeStep(const CString& text) {
    Step s;
    const std::string& t = text.str();
    // Bytes before the first match are discarded. For NAK, ACK, ETX and an EOT followed by SOH,
    // rest stays empty, so the remaining text goes too.
    const size_t at = t.find_first_of(std::string{kStx, kEot, kSoh, kEnq, kAck, kEtx, '[', kNak});
    if (at == kNoPos) return s;
    const std::string w = t.substr(at);
    switch (w[0]) {
    case kNak: s.kind = Step::kNak; break;
    case kAck:
    case kEtx: s.kind = Step::kNext; break;
    case kEot:
        if (w.size() > 1 && w[1] == kSoh) {
            s.kind = Step::kEotSoh;
            break;
        }
        // what follows an EOT is read on its own
        s.kind = Step::kEot;
        s.rest = CString(w.substr(1));
        break;
    case kEnq:
        s.kind = Step::kEnq;
        s.rest = CString(w.substr(1));
        break;
    case '[': {
        const size_t crlf = w.find("\r\n");
        if (crlf == kNoPos) {
            // The partial record is handed back from its bracket on, so that a later call can see
            // it joined with what has arrived since.
            s.kind = Step::kWait;
            s.rest = CString(w);
            break;
        }
        s.kind = Step::kRecord;
        s.record = CString(w.substr(0, crlf));
        s.rest = CString(w.substr(crlf + 2));
        break;
    }
    default:
        // STX or SOH would wait for ever: the byte goes, the rest is read
        s.kind = Step::kStray;
        s.rest = CString(w.substr(1));
        break;
    }
    return s;
}

int RecordFieldCount(const CString& record) { return (int)BeckmanFields(record).size(); }

CString RecordField(const CString& record, int n) {
    const std::vector<std::string> fields = BeckmanFields(record);
    if (n < 1 || (size_t)n > fields.size()) return CString();
    std::string f;
    for (char c : fields[n - 1])
        if (c != '#') f += c;
    // The cut to 99 characters can leave a blank at the end, hence the second trim.
    CString out = CString(f).Trim().Left(99);
    return out.TrimRight();
}

Event ReadRecord(const CString& record) {
    Event e;
    // These fixed offsets hold while the first field is two characters wide: in "[ 0,802,11," the
    // type starts at 4 and the function at 8.
    const CString type = record.Mid(4, 3), function = record.Mid(8, 2);
    if (type == "802" && function == "01") {
        e.kind = Event::kHeader;
        e.number1 = SaturatingAtoi(RecordField(record, 8));
        e.number2 = SaturatingAtoi(RecordField(record, 9));
        e.sample = RecordField(record, 13);
    } else if (type == "802" && function == "11") {
        if (RecordField(record, 12) != "OK") return e;
        e.kind = Event::kResult;
        e.code = RecordField(record, 11);
        e.value = RecordField(record, 13);
        const int dot = e.value.Find('.');
        // The value is cut to two decimals, not rounded: "12.3456" has its point at 2, so Left(5)
        // gives "12.34".
        if (dot >= 0) e.value = e.value.Left(dot + 3);
    } else if (type == "802" && function == "03") {
        e.kind = Event::kResult;
        e.code = RecordField(record, 11);
        e.value = RecordField(record, 16);
    } else if (type == "801" && function == "06") {
        e.kind = Event::kQuery;
        const int n = RecordFieldCount(record);
        for (int i = 4; i <= n; ++i) {
            const CString s = RecordField(record, i);
            if (!s.IsEmpty()) e.samples.push_back(s);
        }
    } else if (type == "801" && function == "02") {
        e.kind = Event::kStatus;
        e.status = SaturatingAtoi(RecordField(record, 4));
        e.sample = RecordField(record, 8);
    }
    return e;
}

CString OrderRecord(const Order& o) {
    CString tube = o.tube.Left(2);
    if (tube.IsEmpty()) tube = "SE";
    char hasta[16];
    std::snprintf(hasta, sizeof hasta, "%d", o.hastaId);
    char age[8];
    std::snprintf(age, sizeof age, "%3s", o.age.GetString());
    char count[8];
    std::snprintf(count, sizeof count, "%03d", (int)o.codes.size());
    std::string r = "[ 0,801,01,   0, 0,0,RO";
    const auto add = [&r](const std::string& field) { r += "," + field; };
    add(BeckmanPad(tube, 2, false));
    add(BeckmanPad(o.sample, 15, false));
    add(std::string(20, ' '));
    add(std::string(12, ' '));
    add(std::string(25, ' '));
    // Names, doctor and service are cleaned before padding; each replaced character becomes one
    // blank, so the width is unaffected.
    add(BeckmanPad(BeckmanFieldText(o.soyadi), 18, true));
    add(BeckmanPad(BeckmanFieldText(o.adi), 15, true));
    add(" ");
    add(BeckmanPad(hasta, 15, true));
    add(BeckmanPad(BeckmanFieldText(o.doctor), 18, true));
    add(std::string(8, ' '));
    add(std::string(4, ' '));
    add(BeckmanPad(BeckmanFieldText(o.service), 20, true));
    add(age);
    add("5");
    add(BeckmanPad(o.birth, 8, false));
    add(BeckmanPad(o.sex, 1, false));
    for (size_t w : {45, 7, 4, 4, 2, 6}) add(std::string(w, ' '));
    add(count);
    // Each code adds two fields, and the count written above must agree with the number of pairs:
    // two codes give "002" and four fields.
    for (const CString& code : o.codes) {
        add(BeckmanPad(code, 4, false));
        add("0");
    }
    r += "]";
    return CString(r);
}

CString OrderFrame(const CString& record, bool checkDigits) {
    CString frame = record;
    if (checkDigits) {
        unsigned sum = 0;
        for (unsigned char c : record.str()) sum += c;
        // The digits bring the byte sum to a multiple of 256: "[]" sums to 91 + 93 = 184, leaving
        // 72, sent as "48". The outer modulo turns 256 into 0, which would otherwise need three
        // digits.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", (256 - sum % 256) % 256);
        frame += hex;
    }
    return frame + "\r\n";
}
}  // namespace beckman
