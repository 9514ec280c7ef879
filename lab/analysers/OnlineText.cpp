/*
 * Turns text into checksummed frames, cuts it at markers, separators or fixed lengths, and makes
 * control bytes readable for the log. One byte table, indexed by ControlName, serves the framing,
 * the expansion of marker names and the log display. The marker searches all rest on FindBetween,
 * which expands the names first. Nothing is kept between calls.
 */
#include "OnlineText.h"
#include <climits>

namespace online_text {
// The order must follow ControlName, since the enum value is the index. Byte 28 stands here twice,
// for FS and for EB; the log table lists FS alone, so DisplayText shows it as "<FS>".
const int kControlChars[kControlCount] = {1,  2,  3,  23,  5,  6,  21, 4,  17, 13, 10,
                                          22, 16, 127, 24, 30, 29, 28, 9,  11, 28, 26};

namespace {
const int kMaxFields = 100;

// The log's names, in the order a byte is tested against them.
const struct {
    ControlName which;
    const char* name;
} kLogNames[] = {
    {RS, "<RS>"},   {GS, "<GS>"},   {FS, "<FS>"},   {STX, "<STX>"}, {ETX, "<ETX>"}, {ETB, "<ETB>"},
    {ENQ, "<ENQ>"}, {ACK, "<ACK>"}, {NAK, "<NAK>"}, {EOT, "<EOT>"}, {DC1, "<DC1>"}, {CR, "<CR>"},
    {LF, "<LF>"},   {SYN, "<SYN>"}, {SOH, "<SOH>"}, {DLE, "<DLE>"},
};

// A name that is not in this table, such as "<ENQ>" or "<ACK>", stays as written, so a marker
// using it is searched for as plain letters.
const struct {
    ControlName which;
    const char* name;
} kExpandNames[] = {
    {STX, "<STX>"}, {SB, "<SB>"},  {EB, "<EB>"},   {ETX, "<ETX>"}, {LF, "<LF>"}, {CR, "<CR>"}, {SOH, "<SOH>"},
    {EOFX, "<EOFX>"}, {EOT, "<EOT>"}, {ETB, "<ETB>"}, {HT, "<HT>"}, {SB, "<SB>"}, {EB, "<EB>"},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

void BuildFrame(CString& text, char terminator) {
    std::string frame;
    frame.reserve((size_t)text.GetLength() + 6);
    frame += (char)kControlChars[STX];
    frame += text.str();
    frame += terminator;
    unsigned sum = 0;
    // Starts at 1 to leave STX out of the sum. For the text "A" and the terminator ETX it is 65 +
    // 3 = 68, hex 44, so the frame ends in "44" and CR LF.
    for (size_t i = 1; i < frame.size(); ++i) sum += (unsigned char)frame[i];
    static const char kHex[] = "0123456789ABCDEF";
    frame += kHex[(sum >> 4) & 0xF];
    frame += kHex[sum & 0xF];
    frame += "\r\n";
    text = CString(std::move(frame));
}

void ExpandControlNames(CString& text) {
    for (const auto& n : kExpandNames) text.Replace(n.name, CString((char)kControlChars[n.which]));
}

// The markers are taken by value because their names are expanded in place. The end marker is
// searched for only behind the start marker, so both may be the same: "|a|b" between "|" and "|"
// gives "a" and after = 3.
bool FindBetween(const CString& text, CString start, CString end, CString& between, int& after) {
    ExpandControlNames(start);
    ExpandControlNames(end);
    between.Empty();
    after = -1;
    const std::string& s = text.str();
    const size_t first = s.find(start.str());
    if (first == std::string::npos) return false;
    const size_t from = first + start.str().size();
    const size_t last = s.find(end.str(), from);
    if (last == std::string::npos) return false;
    between = CString(s.substr(from, last - from));
    after = (int)(last + end.str().size());
    return true;
}

CString TextBetween(const CString& text, CString start, CString end) {
    CString between;
    int after;
    FindBetween(text, start, end, between, after);
    return between;
}

CString TextBetweenChars(const CString& text, char start, char end) {
    CString between;
    int after;
    FindBetween(text, CString(start), CString(end), between, after);
    return between;
}

// Walks from separator to separator: "a|b|" has the fields "a", "b" and an empty third one. from
// can reach the text's length but not pass it, so substr stays in range.
CString GetFieldByChar(const CString& text, char separator, int index) {
    if (index < 0 || index >= kMaxFields) return CString();
    const std::string& s = text.str();
    size_t from = 0;
    for (int field = 0;; ++field) {
        const size_t at = s.find(separator, from);
        if (field == index) return CString(at == std::string::npos ? s.substr(from) : s.substr(from, at - from));
        if (at == std::string::npos) return CString();
        from = at + 1;
    }
}

CString DisplayText(const char* data, int length) {
    std::string out;
    if (!data || length <= 0) return CString();
    out.reserve((size_t)length);
    for (int i = 0; i < length; ++i) {
        // Unsigned, so that bytes above 127 do not count as below 32. The bytes 2, 65, 9 come out
        // as "<STX>A9".
        const unsigned char b = (unsigned char)data[i];
        const char* name = nullptr;
        for (const auto& n : kLogNames)
            if (b == kControlChars[n.which]) {
                name = n.name;
                break;
            }
        if (name) out += name;
        else if (b < 32) out += std::to_string(b);
        else out += (char)b;
    }
    return CString(std::move(out));
}

// Only the first "#" splits: "A # B#C" gives "A" and "B#C".
void SplitDeviceCode(const CString& stored, CString& code, CString& second) {
    const int hash = stored.Find('#');
    if (hash < 0) {
        code = stored;
        second.Empty();
    } else {
        code = stored.Left(hash);
        second = stored.Mid(hash + 1);
    }
    code.Trim();
    second.Trim();
}

bool ReadSampleNumber(const CString& text, int& number) {
    number = 0;
    const std::string& s = text.str();
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        // Tested after each digit, so value cannot overflow on a long run of digits; number is
        // still 0 on this way out. " 123-4" gives 123, and "-5" gives 0 with TRUE.
        if (value > INT_MAX) return false;
    }
    number = (int)value;
    return true;
}

// "123456ABC" gives "123456" and "ABC"; a text of three characters or fewer is all unit and leaves
// the sample empty.
void SplitSampleAndUnit(const CString& text, CString& sample, CString& unit) {
    const int n = text.GetLength();
    unit = text.Right(3);
    sample = n > 3 ? text.Left(n - 3) : CString();
}
}  // namespace online_text
