#pragma once
// What the tests' scripted analysers send, written from the protocols: a
// BCC 300 Plus message (84 characters between STX and SUB, parameters at
// their positions), Beckman hemogram blocks (STX, two characters, the
// text, four characters, ETX) and ASTM frames (STX, the frame number and
// text, ETX or ETB, the two hex digits of the byte sum after STX, CR LF).
#include <cstdio>
#include <string>

namespace peer_messages {
// The BCC 300 Plus fields of one blood count, as the analyser writes them.
struct BccCount {
    const char* number = "00012345";
    const char* wbc = "0075";
    const char* lyAbs = "1234";
    const char* moAbs = "0567";
    const char* lyPct = "045";
    const char* moPct = "123";
    const char* rbc = "451";
    const char* hgb = "135";
    const char* mchc = "0330";
    const char* mcv = "0872";
    const char* mch = "0291";
    const char* rdw = "145";
    const char* hct = "402";
    const char* plt = "0250";
    const char* mpv = "091";
    const char* pdw = "161";
    const char* pct = "023";
};
// The summary the count above gives.
const char kBccSummary[] = "#WBC:7.5#LY%:4.5#MO%:12.3#LY#:123.4#MO#:56.7#RBC:4.51#RBC:4.51#HGB:13.5#HCT:40.2#MCV:87.2"
                           "#MCV:87.2#MCH:29.1#MCHC:33.0#RDW:14.5#PLT:250#MPV:9.1#PCT:0.023#PDW:16.1";

// The text between STX and SUB; the positions not read hold dots.
inline std::string BccBody(const BccCount& c) {
    std::string m(84, '.');
    const auto put = [&m](size_t at, const char* text) { m.replace(at, std::string(text).size(), text); };
    put(1, c.number);
    put(22, c.wbc);
    put(26, c.lyAbs);
    put(30, c.moAbs);
    put(38, c.lyPct);
    put(41, c.moPct);
    put(47, c.rbc);
    put(50, c.hgb);
    put(53, c.mchc);
    put(57, c.mcv);
    put(61, c.mch);
    put(65, c.rdw);
    put(68, c.hct);
    put(71, c.plt);
    put(75, c.mpv);
    put(78, c.pdw);
    put(81, c.pct);
    return m;
}
inline std::string BccMessage(const BccCount& c) { return "\x02" + BccBody(c) + "\x1A"; }

// A hemogram block around its text.
inline std::string HemogramBlock(const std::string& text, int number = 1) {
    char head[3] = {(char)('0' + number % 10), 'A', 0};
    return "\x02" + std::string(head) + text + "C3D4" + "\x03";
}

const char kPeerEnq[] = "\x05", kPeerAck[] = "\x06", kPeerNak[] = "\x15", kPeerEot[] = "\x04";
// The two upper-case hex digits of the byte sum of the text.
inline std::string AstmSum(const std::string& text) {
    unsigned sum = 0;
    for (unsigned char c : text) sum += c;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
    return hex;
}
// A frame around its text (the frame number first); checksum: as sent, the right one when empty.
inline std::string AstmFrame(const std::string& text, char terminator = '\x03', const std::string& checksum = "") {
    const std::string body = text + terminator;
    return "\x02" + body + (checksum.empty() ? AstmSum(body) : checksum) + "\r\n";
}
}  // namespace peer_messages
