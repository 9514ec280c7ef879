// The drivers' text helpers on any text: frames carry their text and a
// right checksum; text between markers, fields, device codes and sample
// numbers are what their text holds; the log's display text has no control
// byte left. A crash, a read past a text or a broken invariant fails.
#include "Deliveries.h"
#include "lab/analysers/OnlineText.h"
#include <climits>

using analyser_fuzz::Check;

namespace {
// Entries are picked by two base-8 digits of the input's first byte, so the array must keep eight
// of them: byte 8 gives start "<STX>" and end "<ETX>".
const char* const kMarkers[] = {"<STX>", "<ETX>", "<EOFX>", "|", "^", "\r\n", "#", ""};

// The terminator is whatever byte the input supplies, not just ETX or ETB. Text "A" with
// terminator 3 must give seven bytes: STX, "A", ETX, "44" (0x41 + 3), CR LF.
void CheckFrame(const std::string& text, char terminator) {
    CString frame(text);
    online_text::BuildFrame(frame, terminator);
    const std::string& f = frame.str();
    Check(f.size() == text.size() + 6, "frame length");
    Check(f[0] == 2 && f.compare(1, text.size(), text) == 0 && f[text.size() + 1] == terminator, "frame body");
    unsigned sum = (unsigned char)terminator;
    for (unsigned char c : text) sum += c;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum % 256);
    Check(f.compare(text.size() + 2, 4, std::string(hex) + "\r\n") == 0, "frame checksum");
}

// Works out the expected answer with plain string searches and compares. With "|" as both markers,
// "|A|B" must give "A" and an end position of 3, just past the second "|".
void CheckBetween(const std::string& text, const char* start, const char* end) {
    CString between;
    int after = -1;
    const bool found = online_text::FindBetween(CString(text), start, end, between, after);
    CString s = start, e = end;
    online_text::ExpandControlNames(s);
    online_text::ExpandControlNames(e);
    const size_t first = text.find(s.str());
    // The end marker is searched for only after the start marker, so one occurrence can't serve as
    // both.
    const bool expected = first != std::string::npos &&
                          text.find(e.str(), first + s.str().size()) != std::string::npos;
    Check(found == expected, "between found");
    if (!found) {
        Check(between.IsEmpty() && after == -1, "between not found");
        return;
    }
    const size_t from = first + s.str().size();
    Check(text.compare(from, between.str().size(), between.str()) == 0, "between text");
    Check((size_t)after == from + between.str().size() + e.str().size() && (size_t)after <= text.size(), "between end");
    Check(text.compare(from + between.str().size(), e.str().size(), e.str()) == 0, "between end marker");
}

void CheckFields(const std::string& text, char separator) {
    std::string joined;
    int fields = 0;
    // Runs past 99 to cover both sides of the index limit: 100 and 101 must come back empty.
    for (int i = 0; i <= 101; ++i) {
        const CString f = online_text::GetFieldByChar(CString(text), separator, i);
        Check(text.find(f.str()) != std::string::npos, "field is part of the text");
        if (i >= 100) Check(f.IsEmpty(), "field above 99");
    }
    size_t separators = 0;
    for (char c : text) separators += c == separator;
    // Up to 99 separators make at most 100 fields, all within the limit, so joining them must
    // restore the text, empty fields included: "a||b" gives "a", "" and "b". With more separators
    // the tail can't be reached by index.
    if (separators < 100) {
        for (size_t i = 0; i <= separators; ++i) {
            if (i) joined += separator;
            joined += online_text::GetFieldByChar(CString(text), separator, (int)i).str();
            ++fields;
        }
        Check(joined == text, "fields join to the text");
    }
}

void CheckCodeAndNumber(const std::string& text) {
    CString code, second;
    online_text::SplitDeviceCode(CString(text), code, second);
    Check(code.Find('#') < 0, "code holds no hash");
    // Trim changes its string in place, so it runs on copies.
    Check(CString(code).Trim() == code && CString(second).Trim() == second, "codes trimmed");
    // Starts at -1 so that a refused number shows it was really set to 0.
    int number = -1;
    const bool named = online_text::ReadSampleNumber(CString(text), number);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    long long value = 0;
    bool over = false;
    // No sign is accepted, so "-5" counts as named with value 0, like text without digits.
    // Checking after each digit keeps the long long from overflowing: 2147483647 passes,
    // 2147483648 is refused.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            over = true;
            break;
        }
    }
    Check(named == !over, "number named");
    Check(named ? number == value : number == 0, "number value");
    CString sample, unit;
    online_text::SplitSampleAndUnit(CString(text), sample, unit);
    Check(sample + unit == CString(text) || text.size() < 3, "sample and unit");
}
}  // namespace

// The first byte steers the checks as terminator, separator and marker choice; the rest is the
// text, which may be empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char pick = (char)data[0];
    CheckFrame(text, pick);
    CString expanded(text);
    online_text::ExpandControlNames(expanded);
    Check(expanded.GetLength() <= (int)text.size(), "names expand to single bytes");
    const CString shown = online_text::DisplayText(text.data(), (int)text.size());
    for (unsigned char c : shown.str()) Check(c >= 32, "display text holds no control byte");
    Check(shown.GetLength() >= (int)text.size(), "display text keeps every byte");
    // The cast matters where char is signed: a byte above 127 would give a negative index.
    const char* start = kMarkers[(unsigned char)pick % 8];
    const char* end = kMarkers[((unsigned char)pick / 8) % 8];
    CheckBetween(text, start, end);
    CheckFields(text, pick);
    CheckFields(text, '|');
    CheckCodeAndNumber(text);
    return 0;
}
