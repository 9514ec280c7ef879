/*
 * Reads the analyser's records into events and composes the order message that answers a query.
 * ReadMessage walks the records, and for results it relies on ResultCode to normalise the code and
 * on ResultValue to round or pick the value by that code. ReplyFrames builds the answer around
 * OrderRecord, splitting a long record over two frames, while NoOrderFrames gives the short
 * answer. Sequence, carrier and position from a query event have matching places in Order, so they
 * can be sent back with the tests.
 */
#include "Cobas6000Protocol.h"
#include "AstmLink.h"
#include "OnlineText.h"
#include <cstdlib>
#include <iterator>
#include <string>

namespace cobas6000 {
namespace {
// Results of these codes are rewritten without decimals, those of the next list with one. Both are
// matched against the code ResultCode returns, so a 961 would have to be listed as 418.
const char* const kWholeCodes[] = {"683", "685", "580", "37", "687", "798", "220",
                                   "717", "435", "661", "17", "781", "785"};
const char* const kOneDecimalCodes[] = {"734", "712", "698", "690", "714", "678", "413"};

bool Cobas6000Listed(const CString& code, const char* const* list, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (code == list[i]) return true;
    return false;
}

// The leading part of the text that reads as a decimal number; 0 when none.
double Cobas6000LeadingNumber(const std::string& s) {
    // Blanks, a sign, digits and one point are scanned by hand, so strtod never sees an exponent
    // or a word such as "inf": "1e5" reads as 1, and "<5" as 0.
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    const size_t from = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
    if (digits == 0) return 0;
    return std::strtod(s.substr(from, i - from).c_str(), nullptr);
}

CString Cobas6000Rewritten(CString value, const char* format) {
    // The decimal comma has to become a point first, since the scan stops at a comma: "5,26" with
    // "%.1f" gives "5.3", where it would otherwise give "5.0".
    value.Replace(',', '.');
    CString out;
    out.Format(format, Cobas6000LeadingNumber(value.str()));
    return out;
}

CString Cobas6000Framed(const CString& text, char terminator) {
    CString frame = text;
    online_text::BuildFrame(frame, terminator);
    return frame;
}
}  // namespace

CString ResultCode(const CString& record) {
    CString code = astm::Component(astm::Field(record, 3), 4);
    // The steps build on each other: "/961/not" loses its slashes, then "not", and only then
    // equals "961" and becomes "418".
    code.Remove('/');
    code.Replace("not", "");
    if (code == "961") code = "418";
    return code;
}

CString ResultValue(const CString& code, const CString& field) {
    CString value = field;
    if (Cobas6000Listed(code, kWholeCodes, std::size(kWholeCodes))) value = Cobas6000Rewritten(value, "%.0f");
    else if (Cobas6000Listed(code, kOneDecimalCodes, std::size(kOneDecimalCodes)))
        value = Cobas6000Rewritten(value, "%.1f");
    // For a code in neither list, "-1^0.25" is stored as "0.25".
    if (value.Find('^') >= 0) value = astm::Component(value, 2);
    return value;
}

std::vector<Event> ReadMessage(const CString& messageText) {
    std::vector<Event> events;
    CString text = messageText, record;
    while (astm::NextRecord(text, false, record)) {
        Event e;
        switch (astm::RecordType(record, astm::kTypeFirst)) {
        case 'O':
            e.kind = Event::kOrder;
            e.sample = astm::Field(record, 3);
            e.control = record.Find("QC^SC") >= 0;
            if (e.control) e.sample.Trim();
            break;
        case 'R':
            e.kind = Event::kResult;
            e.code = ResultCode(record);
            // The code must be set first, because it decides how the value is rounded.
            e.value = ResultValue(e.code, astm::Field(record, 4));
            break;
        case 'Q': {
            e.kind = Event::kQuery;
            const CString specimen = astm::Field(record, 3);
            e.sample = astm::Component(specimen, 3).Trim();
            e.sequence = astm::Component(specimen, 4);
            e.carrier = astm::Component(specimen, 5);
            e.position = astm::Component(specimen, 6);
            break;
        }
        default: continue;
        }
        events.push_back(e);
    }
    return events;
}

CString OrderRecord(const Order& order) {
    CString tests;
    // Codes 37 and 220 give "^^^37^\^^^220^", the backslash separating one test from the next.
    for (const CString& code : order.codes) tests += (tests.IsEmpty() ? "^^^" : "\\^^^") + code + "^";
    CString record = "O|1|" + order.sample + "|" + order.sequence + "^" + order.carrier + "^" + order.position +
                     "^^S1^SC|" + tests + "|R||" + order.requested + "||||A||||1||||||||||O\r";
    // a test 891 asks for another sample type and specimen descriptor
    if (tests.Find("891") >= 0) {
        // Both replacements look for text exactly as composed above; if that literal changes, they
        // stop matching without any sign.
        record.Replace("^^S1^SC", "^^S4^SC");
        record.Replace("||||1|||", "||||4|||");
    }
    return record;
}

std::vector<CString> ReplyFrames(const Order& order) {
    std::vector<CString> frames;
    frames.push_back(Cobas6000Framed("1H|\\^&|||host|||||cobas6000|TSDWN^REPLY|P|1\r", astm::kEtx));
    CString patient;
    patient.Format("2P|1||%d||%s^%s|||%s||||||%s^Y\r", order.hastaId, order.soyadi.GetString(),
                   order.adi.GetString(), order.sex.GetString(), order.age.GetString());
    frames.push_back(Cobas6000Framed(patient, astm::kEtx));
    const CString record = OrderRecord(order);
    // A record of 300 characters goes out as 230 in frame 3 with ETB and 70 in frame 4 with ETX,
    // so comment and terminator become 5 and 6; unsplit, they are 4 and 5. The second frame takes
    // all that is left, however long.
    int next = 4;
    if (record.GetLength() <= kOrderFrameLength) {
        frames.push_back(Cobas6000Framed("3" + record, astm::kEtx));
    } else {
        frames.push_back(Cobas6000Framed("3" + record.Left(kOrderFrameLength), astm::kEtb));
        frames.push_back(Cobas6000Framed("4" + record.Mid(kOrderFrameLength), astm::kEtx));
        next = 5;
    }
    CString comment, terminator;
    comment.Format("%dC|1|%s %s\r", next, order.adi.GetString(), order.soyadi.GetString());
    terminator.Format("%dL|1|N\r", next + 1);
    frames.push_back(Cobas6000Framed(comment, astm::kEtx));
    frames.push_back(Cobas6000Framed(terminator, astm::kEtx));
    return frames;
}

std::vector<CString> NoOrderFrames() {
    return {Cobas6000Framed("1H|\\^&||||||||||P||\r", astm::kEtx), Cobas6000Framed("2L|1\r", astm::kEtx)};
}
}  // namespace cobas6000
