/*
 * Cuts received text into header, body and flag, turns a result line into its display text, and
 * builds blocks to send. Incoming text goes through ReadBlock first, whose body BodyLines then
 * splits. In the other direction the strings of Line50 to Line55, each ending in LF, make up a
 * body that Compose wraps with header, flag and checksum. The functions share only constant tables
 * and keep nothing between calls.
 */
#include "CobasIntegraProtocol.h"
#include "OnlineText.h"
#include <cstdlib>

namespace cobas_integra {
namespace {
const char kIntegraLf = '\n';
const char kIntegraHeader[] = "20 COBASINTEGRA800  ";
const int kIntegraLines = 100;

const struct {
    const char* code;
    const char* text;
} kIntegraAnswers[] = {
    {"12", "Patient Entry  \tPatient ID already exists"},
    {"13", "Pat.Entry/Mod./Delete  \tPatient already locked (e.g. by work area etc.) or database time-out"},
    {"14", "Patient Deletion  \tPatient still has open orders"},
    {"21", "Order Entry (Add Test)  \tSample ID (Order No./Sample Type/Order Date) not found"},
    {"22", "Order Entry  \tSample ID already exists; rack/sample position already in use"},
    {"23", "Any Order Manipulation  \tOrder already locked (e.g. by work area, etc.), or"},
    {"24", "Any Order Manipulation  \tTest not defined"},
    {"25", "Order Deletion  \tOrder contains not-yet accepted results"},
};

char IntegraControl(online_text::ControlName n) { return (char)online_text::kControlChars[n]; }
}  // namespace

CString PollBlock() {
    CString poll = "<SOH><LF>20 COBASINTEGRA800  00<LF><STX><LF><ETX><LF><EOT><LF>";
    online_text::ExpandControlNames(poll);
    return poll;
}

Block ReadBlock(const CString& text) {
    Block b;
    const std::string end = std::string(1, IntegraControl(online_text::EOT)) + kIntegraLf;
    // Without EOT LF the returned block has complete false and all its texts empty, replyFlag
    // included, so complete must be tested first.
    if (text.str().find(end) == std::string::npos) return b;
    b.complete = true;
    b.header = online_text::TextBetween(text, "<SOH><LF>", "<LF>");
    b.body = online_text::TextBetween(text, "<STX><LF>", "<ETX><LF>");
    b.flag = online_text::TextBetween(text, "<ETX><LF>", "<LF>");
    // A missing or longer flag line also gives "1".
    b.replyFlag = b.flag == "0" ? "0" : "1";
    b.code = b.header.Right(2);
    return b;
}

std::vector<CString> BodyLines(const CString& body) {
    std::vector<CString> lines;
    for (int i = 0; i < kIntegraLines; ++i) {
        CString line = online_text::GetFieldByChar(body, kIntegraLf, i);
        // An empty line ends the reading, and lines after it are not returned.
        if (line.IsEmpty()) break;
        lines.push_back(line);
    }
    return lines;
}

CString Columns(const CString& line, int first, int last) {
    if (first >= line.GetLength()) return CString();
    // Both ends count: columns 4 to 8 are five characters.
    return line.Mid(first, last - first + 1);
}

CString Compose(const CString& code, const CString& body, const CString& flag) {
    std::string t;
    t += IntegraControl(online_text::SOH);
    t += kIntegraLf;
    t += kIntegraHeader;
    t += code.str();
    t += kIntegraLf;
    t += IntegraControl(online_text::STX);
    t += kIntegraLf;
    // ETX follows the body directly, so each body line must bring its own LF.
    t += body.str();
    t += IntegraControl(online_text::ETX);
    t += kIntegraLf;
    t += flag.str();
    t += kIntegraLf;
    long sum = 0;
    // Bytes from 0x80 up count as negative: 0xFC adds -4. The sum runs from SOH through the LF
    // after the flag, so it must be taken before the checksum itself is appended.
    for (char c : t) sum += (signed char)c;
    CString check;
    check.Format("%.03d", (int)(sum % 1000));
    t += check.str();
    t += kIntegraLf;
    t += IntegraControl(online_text::EOT);
    t += kIntegraLf;
    return CString(std::move(t));
}

CString Line50(int number) {
    CString l;
    // The number is padded on the right to 15 characters: 42 gives "50 42", 13 spaces and LF.
    l.Format("50 %-15d\n", number);
    return l;
}

CString Line51(const CString& birth, bool male, CString name) {
    // an LF in a name would end the line early
    name.Replace("\n", " ");
    CString l;
    // 31 is a minimum width; a longer name is not cut.
    l.Format("51 %s %s %-31s\n", birth.GetString(), male ? "M" : "F", name.GetString());
    return l;
}

CString Line53(const CString& number) {
    CString l;
    l.Format("53 %-15s 00/00/0000 S  \n", number.GetString());
    return l;
}

CString Line54() { return CString("54 00000 00 A") + CString(' ', 44) + "\n"; }

CString Line55(const CString& code) {
    CString l;
    // Short codes are right-aligned: "7" gives "55", three spaces and "7".
    l.Format("55 %3s\n", code.GetString());
    return l;
}

// The value is scaled by a power of ten, and a sign goes in front. With value "1.25", direction
// "+" and scale "02" it becomes 125, is formatted as "125.00" and returned as "125.0".
CString ResultText(const CString& line) {
    CString sign = Columns(line, 3, 3).Trim();
    CString valueText = Columns(line, 4, 8).Trim();
    CString direction = Columns(line, 13, 13);
    CString scale = Columns(line, 14, 15);
    // Scale "99" switches to the second value on the line, with its own direction and scale. The
    // sign then becomes a comparison: "-" gives "<", and anything else, a blank too, gives ">".
    if (scale == "99") {
        valueText = Columns(line, 41, 45).Trim();
        direction = Columns(line, 50, 50);
        scale = Columns(line, 51, 52);
        sign = sign == "-" ? "<" : ">";
    }
    double value = std::atof(valueText.GetString());
    double factor = 1;
    if (scale == "01") factor = 10;
    else if (scale == "02") factor = 100;
    else if (scale == "03") factor = 1000;
    CString result;
    if (scale != "99") {
        // Any direction but "+" divides; a scale other than "01" to "03" leaves the factor at 1.
        value = direction == "+" ? value * factor : value / factor;
        result.Format("%.2f", value);
    }
    if (!sign.IsEmpty()) result.Format("%s %.2f", sign.GetString(), value);
    if (result.IsEmpty()) return result;
    // The second decimal is cut off, not rounded: "12.39" becomes "12.3".
    if (result.Find('.') > 0) result = result.Left(result.GetLength() - 1);
    return result;
}

CString AnswerText(const CString& code) {
    for (const auto& a : kIntegraAnswers)
        if (code == a.code) return a.text;
    return CString();
}
}  // namespace cobas_integra
