// The analyser drivers' speed. BM_AnalyserFrameParsing: the bytes a second
// that go through each driver's framing and record reading, in reads of 512
// bytes as the serial reader hands them over (1024 for the TCP link's; the
// ASTM analysers one ENQ, frame or EOT a read, as they wait for each ACK)
// (goal: 1,000 times what a 9,600-baud line carries, "x_9600_baud" at least
// 1000).
// BM_BloodCountsStoredPerSecond: a pseudo-terminal's other end sends BCC 300
// Plus messages as fast as the line takes them to a started console, on a
// site of 10,000 samples, each message stored with its log lines (goal: 10
// times the line's 10 messages a second, "x_line" at least 10).
// BM_AstmResultsStoredPerSecond: a Cobas 6000 in lock step on the other end
// sends messages of 20 results, each for a sample of a site of 10,000 with
// 20 tests each, to a started console that stores and logs them (goal: 10
// times the 15 results a second a 9,600-baud line carries, "x_line" at
// least 10).
// BM_BeckmanOrdersPerSecond: a Beckman Coulter chemistry analyser in lock
// step asks for the orders of 10 samples a query, over a site of 10,000
// samples of three tests each, and takes the orders one per ACK or ETX from
// a started console (goal: 10 times the 3 order records a second a
// 9,600-baud line carries, "x_line" at least 10).
// BM_TcpBloodCountsStoredPerSecond: a loopback client sends the network blood
// count's messages of 1 KB to a started console, over the 10,000 samples
// (goal: 100 a second, "x_goal" at least 1).
#include "BenchSite.h"
#include "lab/analysers/AdamsA1CProtocol.h"
#include "lab/analysers/AdviaCentaurProtocol.h"
#include "lab/analysers/ArtProtocol.h"
#include "lab/analysers/AstmLink.h"
#include "lab/analysers/AxsymProtocol.h"
#include "lab/analysers/BeckmanCoulterProtocol.h"
#include "lab/analysers/BioProtocol.h"
#include "lab/analysers/TosohProtocol.h"
#include "lab/analysers/BCC300PlusProtocol.h"
#include "lab/analysers/BeckmanHemogramProtocol.h"
#include "lab/analysers/Cobas6000Protocol.h"
#include "lab/analysers/CobasE411Protocol.h"
#include "lab/analysers/CobasIntegraProtocol.h"
#include "lab/analysers/HemogramYeniProtocol.h"
#include "lab/analysers/MarkerBloodCountProtocol.h"
#include "lab/analysers/TalesemiKisenoProtocol.h"
#include "lab/analysers/LabOnlineCihazlari.h"
#include "lab/analysers/OnlineCobas6000.h"
#include "lab/analysers/Online.h"
#include "data/DllVelkor.h"
#include "data/MyDocManager.h"
#include "data/MyMultiDocTemplate.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include "platform/base/Atoi.h"
#include "platform/afx/TestHost.h"
#include "platform/comm/tests/SerialFixture.h"
#include "platform/system/Fd.h"
#include "platform/system/Paths.h"
#include "platform/system/Profile.h"
#include "platform/system/TempRoot.h"
#include "shell/ChildFrm.h"
#include "shell/MEXORApp.h"
#include "shell/MEXORDoc.h"
#include "shell/resource.h"
#include "tools/setup/RunSetup.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using mexor_test::TestHost;

namespace {
// The yardstick for "x_9600_baud": one pass over 1 MiB of traffic is 1,048,576 / 960, or about
// 1,092 seconds of line time.
const double kLineBytesPerSecond = 960;  // 9,600 baud, ten bits a byte
const double kLineMessagesPerSecond = 10;
// The least traffic built for a type. Whole messages are added until it is reached, so the real
// size is usually a little above it, and the benchmark counts the real size.
const size_t kTraffic = 1 << 20;
const size_t kRead = 512;
// The blood count samples have the numbers 100001 to 110000 and the ids 1 to 10000. The benches
// move through them kBatch at a time.
const int kSamples = 10000, kFirstNumber = 100001, kBatch = 100;
// The Cobas 6000's site: its samples after the blood counts', 20 tests each.
const double kLineResultsPerSecond = 15;
// Ids 20001 to 30000 with the numbers 300001 to 310000, clear of the other two groups, so that a
// count over a number range sees one analyser's samples only.
const int kAstmResults = 20, kAstmFirstSample = 20001, kAstmFirstNumber = 300001, kAstmBatch = 20;
// The Beckman Coulter's site: its samples after the Cobas 6000's, three tests each.
const double kLineOrdersPerSecond = 3;
// Ids 40001 to 50000, used as the sample numbers too. One iteration asks 10 queries of 10 samples,
// 100 samples in all.
const int kBeckmanFirstSample = 40001, kBeckmanQuery = 10, kBeckmanQueries = 10;

// 84 characters: the sample number at 1, the parameters from 22.
std::string BccBody(int number) {
    // For 100001 the head is ".00100001", 9 characters. The 13 dots behind it reach position 22,
    // and the 62 characters of parameters make it 84. A change in any of the lengths shifts what
    // the driver reads by position.
    char head[16];
    std::snprintf(head, sizeof head, ".%08d", number);
    return std::string(head) + "............." + "007512340567....045123...4511350330087202911454020250091161023";
}
std::string BccMessage(int number) { return "\x02" + BccBody(number) + "\x1A"; }

// The literal is split after \x02 because a hex escape takes in as many hex digits as follow: in
// one piece, "1A" would become part of the escape instead of two characters of the block.
std::string HemogramBlock(const std::string& text) { return "\x02" "1A" + text + "C3D4\x03"; }

// An ASTM frame around the frame number and text, with its checksum.
std::string AstmFrame(int number, const std::string& text, char terminator = '\x03') {
    // The frame number goes round as 1 to 7, then 0. The checksum covers the number, the text and
    // the terminator but not the STX: frame 1 with "L|1|N" and a CR adds up to 516, or 0x204, and
    // is sent as "04".
    std::string body = std::to_string(number % 8) + text + terminator;
    unsigned sum = 0;
    // Taken as unsigned char so that a byte above 0x7F adds its value instead of a negative
    // number.
    for (unsigned char c : body) sum += c;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
    return "\x02" + body + hex + "\r\n";
}

// One message of an ASTM analyser as it sends it: ENQ, its frames, EOT.
std::vector<std::string> AstmMessage(int type, int number) {
    // The type picks the dialect its driver reads: how the header, the order and the results are
    // laid out. What the cases share is the order of the records, H, P, O, the R records and L at
    // the end.
    const std::string n = std::to_string(number);
    std::vector<std::string> records;
    switch (type) {
    case 1012:
    case 1013:
        records = {"H|\\^&|||cobas|||||host|TSREQ^REAL|P|1", "P|1", "O|1|" + n + "|1^50001^1^^SAMPLE^NORMAL|^^^1^"};
        // Result 3 becomes "R|3|^^^C3/not|3,5|mg/dl||N||F||||20260309101500", with a decimal
        // comma. For type 1013 the codes C1 to C20 are the ones FillSite enters for the Cobas
        // 6000; a code without a row there has no test to go to.
        for (int r = 1; r <= kAstmResults; ++r)
            records.push_back("R|" + std::to_string(r) + "|^^^C" + std::to_string(r) + "/not|" +
                              std::to_string(r) + ",5|mg/dl||N||F||||20260309101500");
        records.push_back("L|1|N");
        break;
    case 1003:
    case 1004:
    case 1006:
        records = {"H|\\^&", "P|1", "O|1|" + n + "||^^^TSH"};
        // The same 20 codes in another layout: the code stands twice, and the value has a decimal
        // point, "3.5" for result 3.
        for (int r = 1; r <= kAstmResults; ++r)
            records.push_back("R|" + std::to_string(r) + "|^^^C" + std::to_string(r) + "^C" + std::to_string(r) +
                              "^^^F^^LOT1^F|" + std::to_string(r) + ".5|mg/dl");
        records.push_back("L|1|N");
        break;
    case 1014:
        records = {"H|\\^&|||A1c", "P|1", "O|1|" + n + "^|"};
        // Eight peaks instead of 20 results. The first number rises by 25 from peak to peak, from
        // 37.4 to 212.4.
        for (int r = 1; r <= 8; ++r)
            records.push_back("R|" + std::to_string(r) + "|^^^Peak" + std::to_string(r) + "|" +
                              std::to_string(12 + 25 * r) + ".4^1.5^" + std::to_string(r) + ".1|sec^count|F");
        records.push_back("L|1|N");
        break;
    default: {
        // this analyser reads the records behind the header in its frame
        std::string all = "H|\\^&|||ADVIA^1|||||HOST\rP|1\rO|1|" + n + "\r";
        for (int r = 1; r <= kAstmResults; ++r)
            all += "R|" + std::to_string(r) + "|^^^C" + std::to_string(r) + "^^^^DOSE|" + std::to_string(r) + ".5\r";
        all += "L|1|N\r";
        std::vector<std::string> reads = {"\x05", AstmFrame(1, all), "\x04"};
        return reads;
    }
    }
    std::vector<std::string> reads = {"\x05"};
    // One frame a record, numbered from 1. A message of 20 results has 24 records, so it makes 26
    // reads with the ENQ and EOT, and its eighth frame carries the number 0. The CR ends the
    // record inside the frame, ahead of the ETX.
    for (size_t i = 0; i < records.size(); ++i) reads.push_back(AstmFrame((int)i + 1, records[i] + "\r"));
    reads.push_back("\x04");
    return reads;
}
// A network blood count's message of 1 KB.
std::string YeniMessage(int number) {
    std::string m = "\x0BMSH|^~\\&|ANALYSER|LAB\rOBR|||" + std::to_string(number) + "|1001^Hemogram\r";
    for (const char* v : {"V_NEU_p", "V_NEU_c", "V_BAS_p", "V_BAS_c", "V_EOS_p", "V_EOS_c", "V_WBC", "V_LYM_p",
                          "V_MON_p", "V_LYM_c", "V_MON_c", "V_RBC", "V_HGB", "V_HCT", "V_MCV", "V_MCH", "V_MCHC",
                          "V_RDW_CV", "V_PLT", "V_MPV", "V_PCT", "V_PDW"})
        m += std::string("OBX|1|NM|") + v + "||12.3|unit|||||F\r";
    // The dots fill the message up to exactly 1,024 bytes; the 7 are "NTE|", its CR, and the
    // closing 0x1C and CR. The comparison comes first because the subtraction is unsigned and
    // would wrap to a huge length if the message were longer already.
    m += "NTE|" + std::string(1024 > m.size() + 7 ? 1024 - m.size() - 7 : 0, '.') + "\r";
    return m + "\x1C\r";
}
// The sample number is on the line that starts with 53. The two lines that start with 00 are the
// ones IntegraCycles looks at for a result.
std::string IntegraBlock(int number) {
    return "\x01\n09 COBAS INTEGRA403\n\x02\n53 " + std::to_string(number) +
           "\n55 GLU\n00  98.76    +00\n55 UREA\n00 -0    +99                         1.5    +01\n\x03\n0\n123\n\x04\n";
}
std::string MedonicMessage(int number) {
    std::string m = "<sample><p><n>ID</n><v>" + std::to_string(number) + "</v></p>\r\n";
    for (const char* v : {"RBC", "MCV", "HCT", "PLT", "MPV", "WBC", "HGB", "MCH", "MCHC", "LA", "MA", "LR", "MR",
                          "RDWR", "PDW", "PCT"})
        m += std::string("<p><n>") + v + "</n><v>12.3</v></p>\r\n";
    return m + "</sample>\r\n";
}
// Fixed columns: the number from position 1, padded to 18, the code from 19, padded to 10, the
// value from 29. Odd numbers send HbA2 and even ones HbF, so consecutive frames bring different
// codes to the merge in HplcCycles.
std::string HplcFrame(int number) {
    char f[64];
    std::snprintf(f, sizeof f, "\x02%-18d%-10s%s\x03\r\n", number, number % 2 ? "HbA2" : "HbF", "5.678");
    return f;
}

// A Beckman Coulter transmission: ENQ, a result header and 20 results, EOT,
// one a read as it waits for each answer.
std::vector<std::string> BeckmanCoulterMessage(int number) {
    // The sample is written as its number with "012" directly behind it, the unit code FillSite
    // gives its samples: 100001 goes out as "100001012".
    std::vector<std::string> reads = {"\x05", "[ 0,802,01,09032026,1015,,,12,3,,,," + std::to_string(number) + "012]7F\r\n"};
    for (int r = 1; r <= kAstmResults; ++r)
        reads.push_back("[ 0,802,11,,,,,,,,C" + std::to_string(r) + ",OK," + std::to_string(r) + ".12345]00\r\n");
    reads.push_back("\x04");
    return reads;
}
// A Tosoh sample: its number, the timing, five peaks, three data blocks, the
// end, each a frame; then EOT.
std::vector<std::string> TosohMessage(int number) {
    // STX, the record, ETX and one more character. A sample takes 11 such frames and the EOT, 12
    // reads in all.
    const auto frame = [](const std::string& record) { return "\x02" + record + "\x03?"; };
    std::vector<std::string> reads = {frame("1  " + std::to_string(number)), frame("4012020000300")};
    for (const char* peak : {"F  ", "A0 ", "A2 ", "P00", "P01"})
        reads.push_back(frame(std::string("5  ") + peak + "         12.5 30045.6   3.456  2.8"));
    for (const char* block : {"01", "02", "03"}) {
        std::string r = std::string("7 ") + block;
        for (int i = 0; i < 10; ++i) {
            // Pads to the column of the next value: the ten values start at 6, 15, 24 and so on up
            // to 87. Each is 7 characters long, so the record is never longer than the next column
            // and resize only adds spaces.
            r.resize(6 + 9 * i, ' ');
            r += "   1234";
        }
        reads.push_back(frame(r));
    }
    reads.push_back(frame("8"));
    reads.push_back("\x04");
    return reads;
}

// What each analyser sends, as the serial reader hands it over: the BCC 300
// Plus's messages in reads of 512 bytes; the hemogram's exchange one SYN or
// block at a time, as it waits for each answer.
std::vector<std::string> Traffic(int type) {
    // Traffic comes about in two ways. Analysers that wait for answers put one transmission a read
    // straight into reads; the others gather their messages in all, which is cut at the end
    // without regard to where a message stops. Both keep bytes up to date, since that is what ends
    // the loop.
    std::vector<std::string> reads;
    std::string all;
    size_t bytes = 0;
    for (int n = 0; bytes < kTraffic; ++n) {
        // The numbers start over after kSamples messages, so they stay within the site's range
        // however short the messages are.
        const int number = kFirstNumber + n % kSamples;
        if (type == 1000 || type == 1002) {
            for (const std::string& r : type == 1000 ? BeckmanCoulterMessage(number) : TosohMessage(number)) {
                reads.push_back(r);
                bytes += r.size();
            }
            continue;
        }
        if (type >= 1012 || type == 1003 || type == 1004 || type == 1006) {
            for (const std::string& r : AstmMessage(type, number)) {
                reads.push_back(r);
                bytes += r.size();
            }
            continue;
        }
        if (type != 1001) {
            all += type == 1005   ? BccMessage(number)
                   : type == 1007 ? YeniMessage(number)
                   : type == 1010 ? IntegraBlock(number)
                   : type == 1011 ? MedonicMessage(number)
                                  : HplcFrame(number);
            bytes = all.size();
            continue;
        }
        // The exchange between the two SYNs is one message cut into two blocks, so the framing has
        // to join them before ReadMessage sees the whole list. The blocks are kept as separate
        // reads.
        for (const std::string& r :
             {std::string("\x16"),
              HemogramBlock("\r\nID1 " + std::to_string(1 + n % kSamples) +
                            "012\r\nWBC 7.5 NE% 60.1 LY% 30.2 MO% 5.1 EO% 3.1 BA% 1.5 NE# 4.5 LY# 2.3 MO# 0.4 "),
              HemogramBlock("EO# 0.2 BA# 0.1 RBC 4.51 HGB 13.5 HCT 40.2 MCV 89.1 MCH 29.9 MCHC 33.6 RDW 13.1 PLT 250 "
                            "MPV 9.1 PCT 0.23 PDW 16.1 \r\n"),
              std::string("\x16")}) {
            reads.push_back(r);
            bytes += r.size();
        }
    }
    // With 1,024 a read holds exactly one message of YeniMessage. The other streams are cut at
    // 512, mostly in the middle of a message.
    const size_t read = type == 1007 ? 1024 : kRead;
    // Does nothing for the analysers that wait for answers, as all stays empty for them. The last
    // piece may be shorter than the others.
    for (size_t at = 0; at < all.size(); at += read) reads.push_back(all.substr(at, read));
    return reads;
}

// The drivers' receive cycles over the reads, without their link and tables.
size_t HemogramCycles(const std::vector<std::string>& reads) {
    // The framing lives across the reads, because a message is spread over several blocks and is
    // only handed out with store set once it can be read.
    beckman_hemogram::Framing framing;
    CString buffer;
    size_t stored = 0;
    for (const std::string& read : reads) {
        buffer += CString(read);
        while (!buffer.IsEmpty()) {
            // The bytes in hand are taken out, given to the framing, and what it keeps goes in
            // front of whatever the buffer holds by then. Here nothing arrives in between, so the
            // buffer ends up as t.keep.
            const CString local = buffer;
            buffer.Empty();
            const beckman_hemogram::Turn t = framing.Take(local);
            if (t.store && beckman_hemogram::ReadMessage(t.message).status == beckman_hemogram::Record::kOk) ++stored;
            buffer = t.keep + buffer;
            // Waiting means that the rest cannot be used before more bytes come. Without this exit
            // the loop would offer the same bytes again and again.
            if (t.waiting && buffer == t.keep) break;
        }
    }
    return stored;
}
size_t BccCycles(const std::vector<std::string>& reads) {
    CString buffer;
    size_t stored = 0;
    for (const std::string& read : reads) {
        buffer += CString(read);
        // A message is 86 bytes with its two control characters, so the first read of 512 holds
        // five whole ones and 82 bytes of a sixth. The loop takes the five; the remainder stays in
        // the buffer for the next read.
        while (!buffer.IsEmpty()) {
            const bcc300plus::Turn t = bcc300plus::Take(buffer);
            if (!t.found) break;
            if (bcc300plus::ReadMessage(t.message).complete) ++stored;
            buffer = t.keep;
        }
    }
    return stored;
}

// The ASTM link of the type over the reads, each parsed message read by its
// driver's reader: the messages read with results (the Adams A1c: peaks).
class AstmCounter : public astm::LinkHost {
public:
    // Holds the link's state by reference: the link fills in MessageText there and LinkParse reads
    // it. The state must therefore outlive the counter.
    AstmCounter(int t, astm::LinkState& s) : type(t), state(s) {}
    // The replies and log lines go nowhere, so the time measured is that of the framing and the
    // readers.
    void LinkSend(const CString&) override {}
    void LinkLog(const char*, const CString&) override {}
    void LinkParse() override {
        size_t results = 0;
        switch (type) {
        case 1012:
            for (const cobas_e411::Event& e : cobas_e411::ReadMessage(state.MessageText))
                results += e.kind == cobas_e411::Event::kResult;
            break;
        case 1013:
            for (const cobas6000::Event& e : cobas6000::ReadMessage(state.MessageText))
                results += e.kind == cobas6000::Event::kResult;
            break;
        // This reader returns one record with a list of peaks instead of events, so the number of
        // peaks stands in for the number of results.
        case 1014: results = adams_a1c::ReadMessage(state.MessageText).peaks.size(); break;
        case 1003:
            for (const axsym::Event& e : axsym::ReadMessage(state.MessageText)) results += e.kind == axsym::Event::kResult;
            break;
        case 1004:
            for (const art::Event& e : art::ReadMessage(state.MessageText)) results += e.kind == art::Event::kResult;
            break;
        case 1006:
            for (const bio::Event& e : bio::ReadMessage(state.MessageText)) results += e.kind == bio::Event::kResult;
            break;
        default:
            for (const advia_centaur::Event& e : advia_centaur::ReadMessage(state.MessageText))
                results += e.kind == advia_centaur::Event::kResult;
        }
        // Counts messages, not results: 20 results in one message add 1, and a message without
        // results adds nothing.
        stored += results > 0;
    }
    int type;
    astm::LinkState& state;
    size_t stored = 0;
};
size_t AstmCycles(int type, const std::vector<std::string>& reads) {
    // The type must be one the link has choices for, since the pointer is used as it comes.
    const astm::LinkChoices& choices = *astm::LinkChoicesOf(type);
    astm::LinkState state;
    AstmCounter counter(type, state);
    CString buffer;
    for (const std::string& read : reads) {
        buffer += CString(read);
        const CString local = buffer;
        // One turn a read is enough, as AstmMessage makes each read a single ENQ, frame or EOT.
        // During the turn the link calls back into the counter when a message is ready to be read.
        buffer = astm::TakeTurn(choices, state, counter, local).keep;
    }
    return counter.stored;
}
size_t YeniCycles(const std::vector<std::string>& reads) {
    CString buffer, message, rest;
    size_t stored = 0;
    for (const std::string& read : reads) {
        buffer += CString(read);
        // The rest goes into a string of its own and is copied back only after the message has
        // been read. When no whole message is left, the buffer stays as it is and the next read is
        // added to it.
        while (hemogram_yeni::TakeMessage(buffer, message, rest)) {
            if (!hemogram_yeni::ReadMessage(message).sampleText.IsEmpty()) ++stored;
            buffer = rest;
        }
    }
    return stored;
}
// The first block of what is in hand; the rest goes, as the driver drops it.
size_t IntegraCycles(const std::vector<std::string>& reads) {
    CString buffer;
    size_t stored = 0;
    for (const std::string& read : reads) {
        buffer += CString(read);
        const cobas_integra::Block b = cobas_integra::ReadBlock(buffer);
        // An incomplete block stays in the buffer and grows with the next read. After a complete
        // one the buffer is emptied, so the count is of results in the blocks taken, not of what
        // Traffic made.
        if (!b.complete) continue;
        for (const CString& line : cobas_integra::BodyLines(b.body))
            if (line.Left(2) == "00" && !cobas_integra::ResultText(line).IsEmpty()) ++stored;
        // Building the reply belongs to the cycle being measured; the result is handed to
        // DoNotOptimize so that the call is not dropped.
        benchmark::DoNotOptimize(cobas_integra::Compose("09", "10 01\n", b.replyFlag));
        buffer.Empty();
    }
    return stored;
}
size_t MedonicCycles(const std::vector<std::string>& reads) {
    using namespace marker_blood_count;
    CString buffer;
    size_t stored = 0;
    for (const std::string& read : reads) {
        buffer += CString(read);
        // The condition takes the next message and tests it in one go; the step then moves the
        // buffer on to what follows. When nothing is found the loop ends with the buffer
        // untouched.
        for (Turn t; (t = Take(buffer, kMedonic)).found; buffer = t.rest) {
            CString values[kParameterCount];
            for (int i = 0; i < kParameterCount; ++i) values[i] = ReadValue(t.message, kMedonic, i);
            // Counts a message only if it has an identifier and at least something to put in the
            // summary, so a reader that finds neither shows up as "nothing was read".
            if (!ReadIdentifier(t.message, kMedonic).IsEmpty() && !Summary(values).IsEmpty()) ++stored;
        }
    }
    return stored;
}
size_t HplcCycles(const std::vector<std::string>& reads) {
    CString buffer, summary;
    size_t stored = 0;
    for (const std::string& read : reads) {
        buffer += CString(read);
        for (talesemi_kiseno::Turn t; (t = talesemi_kiseno::Take(buffer)).found; buffer = t.rest) {
            const talesemi_kiseno::Record r = talesemi_kiseno::ReadMessage(t.message);
            // The summary is carried from frame to frame, so each merge works on the text the one
            // before left, with the two codes taking turns.
            summary = talesemi_kiseno::Merge(summary, r.code, talesemi_kiseno::Piece(r.code, r.value));
            ++stored;
        }
    }
    return stored;
}

size_t BeckmanCoulterCycles(const std::vector<std::string>& reads) {
    CString buffer;
    size_t stored = 0, results = 0;
    for (const std::string& read : reads) {
        buffer += CString(read);
        while (!buffer.IsEmpty()) {
            const beckman::Step s = beckman::TakeStep(buffer);
            if (s.kind == beckman::Step::kRecord) results += beckman::ReadRecord(s.record).kind == beckman::Event::kResult;
            // The EOT closes a transmission: it counts once if a result came since the last EOT,
            // and the tally starts again from 0 for the next one.
            if (s.kind == beckman::Step::kEot) {
                stored += results > 0;
                results = 0;
            }
            buffer = s.rest;
            // Checked after the buffer has been set to the rest, so the bytes of an unfinished
            // step are kept for the next read.
            if (s.kind == beckman::Step::kWait) break;
        }
    }
    return stored;
}
size_t TosohCycles(const std::vector<std::string>& reads) {
    CString buffer;
    std::vector<CString> records;
    size_t stored = 0;
    for (const std::string& read : reads) {
        buffer += CString(read);
        const tosoh::Step s = tosoh::TakeStep(buffer);
        // The records are only gathered here, because a sample is spread over 11 frames. The EOT
        // has them read together and clears them, otherwise the next sample would be read with the
        // old records in front.
        if (s.kind == tosoh::Step::kFrame) {
            records.push_back(s.record);
            buffer = s.rest;
        } else if (s.kind == tosoh::Step::kEot) {
            for (const tosoh::Event& e : tosoh::ReadRecords(records)) stored += e.kind == tosoh::Event::kSample;
            records.clear();
            buffer.Empty();
        }
    }
    return stored;
}

void BM_AnalyserFrameParsing(benchmark::State& state) {
    const int type = (int)state.range(0);
    // Built before the timed loop, so that making the messages does not count. The passes all run
    // over the same reads.
    const std::vector<std::string> traffic = Traffic(type);
    size_t bytes = 0;
    for (const std::string& r : traffic) bytes += r.size();
    size_t stored = 0;
    for (auto _ : state) {
        // The order of the tests matters: type >= 1003 stands for the ASTM analysers only because
        // the other types above 1003 were picked out before it. What is left over is 1001. A new
        // type that does not use the ASTM link needs its own line ahead of that one.
        stored = type == 1005   ? BccCycles(traffic)
                 : type == 1000 ? BeckmanCoulterCycles(traffic)
                 : type == 1002 ? TosohCycles(traffic)
                 : type == 1007 ? YeniCycles(traffic)
                 : type == 1010 ? IntegraCycles(traffic)
                 : type == 1011 ? MedonicCycles(traffic)
                 : type == 1009 ? HplcCycles(traffic)
                 : type >= 1003 ? AstmCycles(type, traffic)
                                : HemogramCycles(traffic);
        benchmark::DoNotOptimize(stored);
    }
    // A parser that finds nothing would look very fast, so a pass without a single message is an
    // error instead of a result.
    if (stored == 0) state.SkipWithError("nothing was read");
    state.SetBytesProcessed((int64_t)(state.iterations() * bytes));
    state.counters["messages"] = (double)stored;
    // Total bytes divided by 960 are the seconds the line would need; kIsRate divides that by the
    // time measured. A pass over 1 MiB in one second would give about 1,092.
    state.counters["x_9600_baud"] =
        benchmark::Counter((double)state.iterations() * bytes / kLineBytesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnalyserFrameParsing)
    ->Arg(1000)
    ->Arg(1001)
    ->Arg(1002)
    ->Arg(1003)
    ->Arg(1004)
    ->Arg(1005)
    ->Arg(1006)
    ->Arg(1007)
    ->Arg(1009)
    ->Arg(1010)
    ->Arg(1011)
    ->Arg(1012)
    ->Arg(1013)
    ->Arg(1014)
    ->Arg(1015)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

using bench_site::Exec;

// The samples with one hemogram item each, and the analyser, in one transaction.
bool FillSite(std::string& why) {
    // Fills three groups of 10,000 samples, one for each serial bench, with the tests and codes
    // their analysers need. The first insert that fails clears ok, which stops the loops and skips
    // the remaining steps, and its reason stays in why.
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    bool ok = Exec(db, "BEGIN", why) &&
              Exec(db, "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, TUR_ID) VALUES (1, 'H1', 'HEMOGRAM', 2)", why) &&
              Exec(db, "INSERT INTO CIHAZLAR (CIHAZ_ID, CIHAZ_ADI, CIHAZ_TIP, AKTIF_PASIF, COM_PORT, COM_BAUD, "
                       "COM_DATALENGTH, COM_PARITY, COM_STOPBIT, LOG_DOSYASI, STR_COMPORT) VALUES (1, 'BCC', 1005, 'A', "
                       "'COM3', 9600, 8, 0, 0, 'C:\\LOG\\bcc.log', 'COM3 9600 8N1')",
                   why) &&
              Exec(db, "INSERT INTO CIHAZLAR (CIHAZ_ID, CIHAZ_ADI, CIHAZ_TIP, AKTIF_PASIF, LOG_DOSYASI, STR_COMPORT) "
                       "VALUES (2, 'HEMOGRAM YENI', 1007, 'P', 'C:\\LOG\\yeni.log', 'TCP')",
                   why);
    // the Cobas 6000, passive until its bench makes it the console's one analyser
    ok = ok && Exec(db, "INSERT INTO CIHAZLAR (CIHAZ_ID, CIHAZ_ADI, CIHAZ_TIP, AKTIF_PASIF, COM_PORT, COM_BAUD, "
                        "COM_DATALENGTH, COM_PARITY, COM_STOPBIT, LOG_DOSYASI, STR_COMPORT) VALUES (3, 'COBAS', 1013, "
                        "'P', 'COM4', 9600, 8, 0, 0, 'C:\\LOG\\cobas.log', 'COM4 9600 8N1')",
                    why);
    // Tests 101 to 120 with the codes C1 to C20, each tied to analyser 3. These are the codes
    // AstmMessage sends for type 1013, so both loops have to run to kAstmResults.
    for (int t = 1; ok && t <= kAstmResults; ++t) {
        const std::string id = std::to_string(100 + t), code = "C" + std::to_string(t);
        ok = Exec(db, "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, TUR_ID) VALUES (" + id + ", '" + code + "', '" +
                          code + "', 2)", why) &&
             Exec(db, "INSERT INTO CIHAZ_TETKIK (CIHAZ_ID, HIZMET_ID, CIHAZ_KOD, MIN, MAX) VALUES (3, " + id + ", '" +
                          code + "', '1', '9')", why);
    }
    for (int i = 0; ok && i < kSamples; ++i) {
        const std::string id = std::to_string(kAstmFirstSample + i), number = std::to_string(kAstmFirstNumber + i);
        ok = Exec(db, "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, ID, HASTA_ID, SONUCLANAN_SAYISI) VALUES (" + id +
                          ", '012', " + number + ", 0, 0)", why);
        // A row for each of the 20 tests with an empty finding, 200,000 rows in all. StoredAstm
        // expects a sample to reach the same number of results.
        for (int t = 1; ok && t <= kAstmResults; ++t)
            ok = Exec(db, "INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU) VALUES (" + id +
                              ", '012', " + std::to_string(100 + t) + ", '')", why);
    }
    // the Beckman Coulter, passive until its bench: a tube it knows, a
    // patient, and three tests with its codes
    ok = ok && Exec(db, "INSERT INTO CIHAZLAR (CIHAZ_ID, CIHAZ_ADI, CIHAZ_TIP, AKTIF_PASIF, COM_PORT, COM_BAUD, "
                        "COM_DATALENGTH, COM_PARITY, COM_STOPBIT, LOG_DOSYASI, STR_COMPORT) VALUES (4, 'BECKMAN', 1000, "
                        "'P', 'COM5', 9600, 8, 0, 0, 'C:\\LOG\\beckman.log', 'COM5 9600 8N1')",
                    why) &&
         Exec(db, "INSERT INTO LAB_TUPLERI (TUP_ID, ADI, SIRA, BECKMAN_TIP) VALUES (9, 'BİYOKİMYA', 1, 'PLAZMA')", why) &&
         Exec(db, "INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, CINSIYET, DOGUM_TARIHI) VALUES (1, '012', "
                  "'AYŞE', 'ÇELİK', 'K', '1980-05-17 00:00:00')",
              why);
    // Tests 201 to 203 get the codes G1 to G3 under service 20, the service the samples below name
    // as the one that asked for them.
    for (int t = 1; ok && t <= 3; ++t) {
        const std::string id = std::to_string(200 + t), code = "B" + std::to_string(t);
        ok = Exec(db, "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, TUR_ID) VALUES (" + id + ", '" + code + "', '" +
                          code + "', 2)", why) &&
             Exec(db, "INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID, BECKMAN_KOD, BECKMAN_GONDER) VALUES (20, " +
                          id + ", 'G" + std::to_string(t) + "', 'E')", why);
    }
    // The same number serves as ORNEK_ID and as ID, so the peer can count up from
    // kBeckmanFirstSample in its queries while OrderedBeckman looks the samples up by ORNEK_ID.
    for (int i = 0; ok && i < kSamples; ++i) {
        const std::string id = std::to_string(kBeckmanFirstSample + i);
        ok = Exec(db, "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, ID, HASTA_ID, TUP_ID, TESLIM_TARIH, "
                      "ISTEYEN_SERVIS_ID, SONUCLANAN_SAYISI) VALUES (" + id + ", '012', " + id +
                          ", 1, 9, '2026-03-09 08:00:00', 20, 0)", why);
        for (int t = 1; ok && t <= 3; ++t)
            ok = Exec(db, "INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU) VALUES (" + id +
                              ", '012', " + std::to_string(200 + t) + ", '')", why);
    }
    // Sample i has the id i + 1 and the number 100001 + i, with a single test. That is why Stored
    // looks for a result count of exactly 1.
    for (int i = 0; ok && i < kSamples; ++i) {
        const std::string id = std::to_string(i + 1), number = std::to_string(kFirstNumber + i);
        ok = Exec(db, "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, ID, SONUCLANAN_SAYISI) VALUES (" + id +
                          ", '012', " + number + ", 0)", why) &&
             Exec(db, "INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU, CIHAZ_ID) VALUES (" + id +
                          ", '012', 1, '', 2)", why);
    }
    // A string of its own for the closing statement, so that a ROLLBACK cannot overwrite the
    // reason the failed insert left in why.
    std::string ignored;
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    sqlite3_close(db);
    return ok;
}

bool SetActive(const char* sql) {
    CAdoCtrl q;
    return q.Execute(sql);
}

// The analyser console in a main frame of its own, with one analyser active
// (the others passive) and started; closing it makes the blood count the
// active one again, as the site was written.
class StartedConsole {
public:
    // Each early return leaves console null, which the benches check before use. The constructor
    // has still finished by then, so the destructor runs and puts the analysers back.
    explicit StartedConsole(int analyser) {
        CString sql;
        // One statement makes the chosen analyser active and the others passive, so at no time are
        // two of them active.
        sql.Format("UPDATE CIHAZLAR SET AKTIF_PASIF = CASE WHEN CIHAZ_ID = %d THEN 'A' ELSE 'P' END", analyser);
        if (!SetActive(sql)) return;
        CMEXORApp& app = TheMexorApp();
        // The manager has to be there before the template is added, and the template and main
        // frame before the view is opened by its name.
        app.m_pDocManager = new CMyDocManager;
        app.AddDocTemplate(new CMyMultiDocTemplate(MexorThisModule(), IDR_ONLINECIHAZ, RUNTIME_CLASS(CMEXORDoc),
                                                   RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CLabOnlineCihazlari)));
        m_pFrame = new CMDIFrameWnd;
        m_pFrame->LoadFrame(IDR_MAINFRAME);
        app.m_pMainWnd = m_pFrame;
        app.OpenViewByName("ONLINECIHAZ");
        TestHost::Pump();
        auto* view = m_pFrame->MDIChildren().empty()
                         ? nullptr
                         : dynamic_cast<CLabOnlineCihazlari*>(m_pFrame->MDIChildren()[0]->GetActiveView());
        // Exactly one row is expected, the active analyser. The benches rely on it when they ask
        // for DriverOfRow(0).
        if (!view || view->m_lstCihazlar.GetItemCount() != 1) return;
        // The row is selected before Start is pressed, as a user would do it; console is set only
        // after that, so a pointer that is not null means Start was pressed.
        view->m_lstCihazlar.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        TestHost::Press(*view, IDC_LOC_START);
        console = view;
    }
    ~StartedConsole() {
        CMEXORApp& app = TheMexorApp();
        // The window goes first and the waiting messages are worked off while the document manager
        // still exists; only then are the pointers in the app cleared. The app object is shared,
        // so the next console would otherwise meet what this one left.
        if (m_pFrame) m_pFrame->DestroyWindow();
        TestHost::Pump();
        app.m_pMainWnd = nullptr;
        delete app.m_pDocManager;
        app.m_pDocManager = nullptr;
        SetActive("UPDATE CIHAZLAR SET AKTIF_PASIF = CASE WHEN CIHAZ_ID = 1 THEN 'A' ELSE 'P' END");
    }
    // Not copyable, since a second object would take the same frame and document manager down
    // again.
    StartedConsole(const StartedConsole&) = delete;
    StartedConsole& operator=(const StartedConsole&) = delete;
    CLabOnlineCihazlari* console = nullptr;  // null when it did not open

private:
    CMDIFrameWnd* m_pFrame = nullptr;
};

// The first value of a query's first row, 0 without one.
int Count(const CString& sql) {
    // A query that fails gives 0 as well, so to the callers it looks like nothing stored, and they
    // go on waiting or report an error.
    CAdoCtrl q;
    q.SetSQL(sql);
    int n = 0;
    if (q.Refresh() && q.RowCount() > 0) q.GetValue(0, n);
    return n;
}

int Stored(int firstNumber, int count) {
    // The range is half open: 100001 with a count of 100 covers 100001 to 100100, so consecutive
    // batches do not overlap.
    CString sql;
    sql.Format("SELECT COUNT(*) FROM LAB_ORNEKLERI WHERE ID >= %d AND ID < %d AND SONUCLANAN_SAYISI = 1", firstNumber,
               firstNumber + count);
    return Count(sql);
}

void BM_BloodCountsStoredPerSecond(benchmark::State& state) {
    // The order of these locals is also the order of their end, reversed: the console is closed
    // first, then the terminal pair it reads from, and the host last.
    TestHost host;
    mexor_test::PtyPair pty;
    if (!pty.Ok()) return state.SkipWithError("no terminal pair");
    // COM3 is the port FillSite gives analyser 1. The entry points it at the slave side of the
    // pair and has to be written before StartedConsole presses Start.
    mexor_profile::WriteString(mexor_paths::Root() + "/devices.ini", "Ports", "COM3", pty.slavePath.c_str());
    StartedConsole started(1);
    CLabOnlineCihazlari* console = started.console;
    if (!console) return state.SkipWithError("the console did not open");
    int next = kFirstNumber;
    long messages = 0;
    for (auto _ : state) {
        // Checked before sending, so a batch never runs past the last sample. Ten iterations use
        // 1,000 of the 10,000.
        if (next + kBatch > kFirstNumber + kSamples) {
            state.SkipWithError("the site has no more samples");
            break;
        }
        std::string batch;
        for (int i = 0; i < kBatch; ++i) batch += BccMessage(next + i);
        // one received line per message; the console's first line is its Start
        const int lines = console->m_lstMesajlar.GetItemCount() + kBatch;
        std::atomic<bool> sent{false};
        // The sending has a thread of its own because this one must keep pumping the console's
        // messages. The flag is atomic since one thread sets it and the other reads it.
        std::thread peer([&] {
            pty.Send(batch);
            sent = true;
        });
        const bool done = TestHost::PumpUntil(
            [&] { return sent.load() && console->m_lstMesajlar.GetItemCount() >= lines; }, 120000);
        peer.join();
        // The lines in the list only show that the messages arrived, so the database is asked as
        // well whether the whole batch has its results.
        if (!done || Stored(next, kBatch) != kBatch) {
            state.SkipWithError("not every message was stored");
            break;
        }
        next += kBatch;
        messages += kBatch;
    }
    // The rates count against wall-clock time, as UseRealTime asks: the work is shared with other
    // threads, and this thread's processor time would leave that out.
    state.counters["messages_per_s"] = benchmark::Counter((double)messages, benchmark::Counter::kIsRate);
    state.counters["x_line"] = benchmark::Counter((double)messages / kLineMessagesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BloodCountsStoredPerSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);
// Samples of the Cobas 6000's site from the number on with all their results.
int StoredAstm(int firstNumber, int count) {
    // Asks for the full 20 results, so a sample that has only part of them does not count yet.
    CString sql;
    sql.Format("SELECT COUNT(*) FROM LAB_ORNEKLERI WHERE ID >= %d AND ID < %d AND SONUCLANAN_SAYISI = %d", firstNumber,
               firstNumber + count, kAstmResults);
    return Count(sql);
}

void BM_AstmResultsStoredPerSecond(benchmark::State& state) {
    TestHost host;
    mexor_test::PtyPair pty;
    if (!pty.Ok()) return state.SkipWithError("no terminal pair");
    mexor_profile::WriteString(mexor_paths::Root() + "/devices.ini", "Ports", "COM4", pty.slavePath.c_str());
    // the console's one analyser is the Cobas 6000
    StartedConsole started(3);
    CLabOnlineCihazlari* console = started.console;
    if (!console) return state.SkipWithError("the console did not open");
    // The driver's own class is needed for m_strSampleText, which tells the pump loop below which
    // sample was read last.
    auto* cobas = dynamic_cast<COnlineCobas6000*>(console->DriverOfRow(0));
    if (!cobas) return state.SkipWithError("no Cobas 6000 driver");
    int next = kAstmFirstNumber;
    long results = 0;
    for (auto _ : state) {
        if (next + kAstmBatch > kAstmFirstNumber + kSamples) {
            state.SkipWithError("the site has no more samples");
            break;
        }
        // the analyser: ENQ, each frame and EOT, each but the EOT waiting for
        // its ACK; the next ENQ only once the message is read (in one
        // delivery with the EOT, the ENQ would be taken alone)
        std::atomic<bool> sent{false}, inStep{true};
        // Only the pumping thread writes parsed, and it does so under the lock; the peer reads it
        // under the same lock when it waits. The peer holds references to these locals, so it is
        // joined before they go out of scope.
        int parsed = 0;
        std::mutex lock;
        std::condition_variable read;
        std::thread peer([&] {
            for (int i = 0; i < kAstmBatch && inStep; ++i) {
                for (const std::string& r : AstmMessage(1013, next + i)) {
                    pty.Send(r);
                    // A wrong answer, or none within the 60 seconds, ends the exchange: the rest
                    // of the message is not sent, and inStep stops the outer loop too.
                    if (r != "\x04" && pty.Receive(1, 60000) != "\x06") {
                        inStep = false;
                        break;
                    }
                }
                std::unique_lock<std::mutex> hold(lock);
                // The numbers rise, so reaching next + i means message i was read. A text left
                // over from the batch before is at most next - 1, 300020 when the batch starts at
                // 300021, and cannot release the wait early.
                if (inStep && !read.wait_for(hold, std::chrono::seconds(60), [&] { return parsed >= next + i; }))
                    inStep = false;
            }
            sent = true;
        });
        const bool done = TestHost::PumpUntil(
            [&] {
                // The condition runs on the pumping thread, so this is where the driver's text is
                // looked at and passed on. The peer is woken only when the number has changed.
                const int now = SaturatingAtoi(cobas->m_strSampleText);
                if (now != parsed) {
                    std::lock_guard<std::mutex> hold(lock);
                    parsed = now;
                    read.notify_one();
                }
                // The count is asked only after the last message went out, so no query of this
                // bench runs beside the storing until then.
                return sent.load() && StoredAstm(next, kAstmBatch) == kAstmBatch;
            },
            120000);
        peer.join();
        if (!done || !inStep) {
            state.SkipWithError("not every result was stored");
            break;
        }
        next += kAstmBatch;
        // 20 messages of 20 results, 400 an iteration.
        results += kAstmBatch * kAstmResults;
    }
    state.counters["results_per_s"] = benchmark::Counter((double)results, benchmark::Counter::kIsRate);
    state.counters["x_line"] = benchmark::Counter((double)results / kLineResultsPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AstmResultsStoredPerSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);

// The samples from the id on that the Beckman Coulter took into work.
int OrderedBeckman(int firstSample, int count) {
    // A sample counts once it carries analyser 4 and the time it was taken into work, neither of
    // which FillSite sets.
    CString sql;
    sql.Format("SELECT COUNT(*) FROM LAB_ORNEKLERI WHERE ORNEK_ID >= %d AND ORNEK_ID < %d AND CIHAZ_ID = 4 AND "
               "ISLEME_ALINMA_TARIHI IS NOT NULL",
               firstSample, firstSample + count);
    return Count(sql);
}

void BM_BeckmanOrdersPerSecond(benchmark::State& state) {
    TestHost host;
    mexor_test::PtyPair pty;
    if (!pty.Ok()) return state.SkipWithError("no terminal pair");
    mexor_profile::WriteString(mexor_paths::Root() + "/devices.ini", "Ports", "COM5", pty.slavePath.c_str());
    StartedConsole started(4);
    CLabOnlineCihazlari* console = started.console;
    if (!console) return state.SkipWithError("the console did not open");
    const int batch = kBeckmanQuery * kBeckmanQueries;
    int next = kBeckmanFirstSample;
    long orders = 0;
    for (auto _ : state) {
        if (next + batch > kBeckmanFirstSample + kSamples) {
            state.SkipWithError("the site has no more samples");
            break;
        }
        // the analyser: ENQ, the query record, EOT, each waiting for its
        // answer; then ACK and ETX in turn, one order record each, until EOT
        std::atomic<bool> sent{false}, inStep{true};
        std::thread peer([&] {
            // Sends one transmission and returns what came back, up to count bytes. The callers
            // compare it with the bytes they expect, so a timeout fails the comparison.
            const auto answer = [&](const std::string& bytes, size_t count) {
                pty.Send(bytes);
                return pty.Receive(count, 60000);
            };
            // an order record up to its CR LF
            const auto order = [&](const std::string& bytes) {
                pty.Send(bytes);
                std::string r;
                // Reads byte by byte, as the length of an order is not known ahead and the bytes
                // after its CR LF belong to the next answer. A timeout returns an empty string,
                // which the caller's comparison takes as a wrong record.
                while (r.size() < 2 || r.compare(r.size() - 2, 2, "\r\n") != 0) {
                    const std::string b = pty.Receive(1, 60000);
                    if (b.empty()) return std::string();
                    r += b;
                }
                return r;
            };
            for (int q = 0; q < kBeckmanQueries && inStep; ++q) {
                // The first query reads "[ 0,801,06,40001012,40002012" and so on up to 40010012:
                // ten sample numbers, each with the unit code 012 behind it.
                std::string record = "[ 0,801,06";
                for (int i = 0; i < kBeckmanQuery; ++i)
                    record += "," + std::to_string(next + q * kBeckmanQuery + i) + "012";
                record += "]7F\r\n";
                // The ENQ must bring an ACK and the EOT an EOT followed by SOH. For the query
                // record any one byte will do, but it has to arrive before the EOT is sent.
                if (answer("\x05", 1) != "\x06" || answer(record, 1).empty() || answer("\x04", 2) != "\x04\x01") {
                    inStep = false;
                    break;
                }
                // ACK for even i and ETX for odd, each of which fetches one order. The tenth goes
                // out on ETX, so the closing answer below is an ACK again, and this one must bring
                // the EOT instead of an order.
                for (int i = 0; i < kBeckmanQuery && inStep; ++i)
                    if (order(i % 2 ? "\x03" : "\x06").compare(0, 10, "[ 0,801,01") != 0) inStep = false;
                if (inStep && answer(kBeckmanQuery % 2 ? "\x03" : "\x06", 1) != "\x04") inStep = false;
            }
            sent = true;
        });
        // The wait also ends when the peer gave up, so a broken exchange is reported at once
        // instead of after the two minutes.
        const bool done = TestHost::PumpUntil(
            [&] { return sent.load() && (!inStep || OrderedBeckman(next, batch) == batch); }, 120000);
        peer.join();
        if (!done || !inStep) {
            state.SkipWithError("not every order was answered");
            break;
        }
        next += batch;
        orders += batch;
    }
    state.counters["orders_per_s"] = benchmark::Counter((double)orders, benchmark::Counter::kIsRate);
    state.counters["x_line"] = benchmark::Counter((double)orders / kLineOrdersPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BeckmanOrdersPerSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);


void BM_TcpBloodCountsStoredPerSecond(benchmark::State& state) {
    TestHost host;
    // the network analyser alone, on a port free now
    int port = 0;
    {
        // Binding to port 0 makes the system choose a free one, and getsockname tells which. The
        // block ends the probe's life, so the port is given up again before the console listens on
        // it.
        mexor_fd::Fd probe(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(probe.Get(), (sockaddr*)&a, sizeof a) == 0 && getsockname(probe.Get(), (sockaddr*)&a, &len) == 0)
            port = ntohs(a.sin_port);
    }
    if (!port) return state.SkipWithError("no port");
    CString sql;
    // Written before the console is opened, since the analyser takes its port from this row.
    sql.Format("UPDATE CIHAZLAR SET ONLINE_CIHAZ_PORT = '%d' WHERE CIHAZ_ID = 2", port);
    if (!SetActive(sql)) return state.SkipWithError("the analyser could not be set");
    StartedConsole started(2);
    CLabOnlineCihazlari* console = started.console;
    mexor_fd::Fd client(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    bool ready = console != nullptr;
    if (ready) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons((uint16_t)port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A connect can succeed before the listener has taken the connection in, so the bench
        // waits until the driver counts it. Setting up the link is thus over before the timed loop
        // starts.
        ready = connect(client.Get(), (sockaddr*)&a, sizeof a) == 0 &&
                TestHost::PumpUntil([&] { return console->DriverOfRow(0)->Listener.ConnectionCount() == 1; }, 60000);
    }
    long messages = 0;
    int next = 0;
    for (auto _ : state) {
        if (!ready) {
            state.SkipWithError("the console did not listen");
            break;
        }
        std::string batch;
        // The number runs on from batch to batch and starts over after the last sample, so unlike
        // the serial benches this one needs no check for the end of the site.
        for (int i = 0; i < kBatch; ++i, ++next) batch += YeniMessage(kFirstNumber + next % kSamples);
        // one line per stored message
        const int lines = console->m_lstMesajlar.GetItemCount() + kBatch;
        std::atomic<bool> sent{false};
        std::thread peer([&] {
            size_t at = 0;
            while (at < batch.size()) {
                // The call may take only part of the bytes, hence the loop over at. MSG_NOSIGNAL
                // turns a closed connection into an error return instead of a signal that would
                // end the process.
                const ssize_t n = send(client.Get(), batch.data() + at, batch.size() - at, MSG_NOSIGNAL);
                if (n <= 0) break;
                at += (size_t)n;
            }
            sent = true;
        });
        const bool done = TestHost::PumpUntil(
            [&] { return sent.load() && console->m_lstMesajlar.GetItemCount() >= lines; }, 120000);
        peer.join();
        if (!done) {
            state.SkipWithError("not every message was stored");
            break;
        }
        messages += kBatch;
    }
    state.counters["messages_per_s"] = benchmark::Counter((double)messages, benchmark::Counter::kIsRate);
    // Divided by the goal of 100 messages a second, so 1 means the goal is just met.
    state.counters["x_goal"] = benchmark::Counter((double)messages / 100, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TcpBloodCountsStoredPerSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    // Declared first and so removed last: the databases, devices.ini and the ports written there
    // all live under this root until main returns.
    mexor_test::TempRoot root("mexor-bench-analysers");
    // The site is filled once, before the library runs anything, and the benches share it. If that
    // fails there is nothing to measure and the program ends with 1.
    if (!bench_site::Prepare(root, FillSite)) return 1;
    TheMexorApp().m_Session.UserName = "ADMIN";
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Lets go of the pooled connections while the database files are still there; the root is
    // removed only on return.
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
