// The drivers' text helpers and the two blood-count protocols without a
// link: frames and their checksums, fields, text between markers, the log's
// display text, sample numbers; the hemogram's exchange turn by turn and its
// record; the BCC 300 Plus message and its fixed positions.
#include "lab/analysers/BCC300PlusProtocol.h"
#include "lab/analysers/BeckmanHemogramProtocol.h"
#include "lab/analysers/Online.h"
#include "PeerMessages.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Strings = std::vector<CString>;

namespace {
CString Bytes(const std::string& s) { return CString(s); }
}  // namespace

TEST(OnlineText, AFrameEndsInTheTwoHexDigitsOfItsSumAndCrLf) {
    struct Case {
        std::string text;
        char terminator;
        std::string frame;
    };
    const Case cases[] = {
        {"\x31\x48", 3, "\x02\x31\x48\x03" "7C\r\n"},
        // 0xFD + 0x03 is 256: "00"
        {"\xFD", 3, "\x02\xFD\x03" "00\r\n"},
        {"", 23, "\x02\x17" "17\r\n"},
        {std::string("a\0b", 3), 3, std::string("\x02" "a\0b\x03", 5) + "C6\r\n"},
    };
    for (const Case& c : cases) {
        CString text = Bytes(c.text);
        COnline::BuildFrame(text, (BYTE)c.terminator);
        EXPECT_EQ(text.str(), c.frame);
    }
}

TEST(OnlineText, FieldsTextBetweenMarkersAndTheNamesOfControlBytes) {
    const CString four = "A|B||D";
    const Strings fields = {"A", "B", "", "D", ""};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(COnline::GetField(four, "|", i), fields[(size_t)i]) << i;
    EXPECT_EQ(COnline::GetField(four, "|", -1), "");
    CString many;
    for (int i = 0; i <= 120; ++i) many.AppendFormat("%d^", i);
    EXPECT_EQ(COnline::GetFieldByChar(many, '^', 99), "99");
    EXPECT_EQ(COnline::GetFieldByChar(many, '^', 100), "");  // at most 100 fields

    const CString block = Bytes("x\x02" "R|1|GLU\r\x03" "4F");
    EXPECT_EQ(COnline::TextBetween(block, "<STX>", "<ETX>"), "R|1|GLU\r");
    EXPECT_EQ(COnline::TextBetweenChars(block, 2, 3), "R|1|GLU\r");
    EXPECT_EQ(COnline::TextBetween(Bytes("\x02" "R|1|GLU"), "<STX>", "<ETX>"), "");
    EXPECT_EQ(COnline::TextBetween(Bytes("\x03\x02" "ab\x03"), "<STX>", "<ETX>"), "ab");  // an end before the start
    CString names = "<STX><SB><EB><ETX><LF><CR><SOH><EOFX><EOT><ETB><HT>";
    COnline::ExpandControlNames(names);
    EXPECT_EQ(names.str(), "\x02\x0B\x1C\x03\n\r\x01\x1A\x04\x17\t");

    // every byte below 32 by its name or its number; the others as they are
    std::string all;
    for (int b = 0; b < 32; ++b) all += (char)b;
    all += "\x7F\xFE\xE7";
    EXPECT_EQ(online_text::DisplayText(all.data(), (int)all.size()).str(),
              "0<SOH><STX><ETX><EOT><ENQ><ACK>789<LF>1112<CR>1415<DLE><DC1>181920<NAK><SYN><ETB>242526"
              "27<FS><GS><RS>31\x7F\xFE\xE7");
}

TEST(OnlineText, ADeviceCodeSplitsAtItsFirstHashAndANumberStopsAtItsFirstOtherCharacter) {
    struct Split {
        const char* stored;
        const char* code;
        const char* second;
    };
    const Split splits[] = {{"GLU#G2", "GLU", "G2"}, {" A # B # C", "A", "B # C"}, {"  X  ", "X", ""},
                            {"#", "", ""},           {"   ", "", ""},           {"#Y", "", "Y"}};
    for (const Split& s : splits) {
        CString code, second;
        online_text::SplitDeviceCode(s.stored, code, second);
        EXPECT_STREQ(code, s.code) << s.stored;
        EXPECT_STREQ(second, s.second) << s.stored;
    }
    struct Number {
        const char* text;
        bool named;
        int number;
    };
    const Number numbers[] = {{" 12ab", true, 12},          {"2147483647", true, 2147483647},
                              {"2147483648", false, 0},    {"123456789012", false, 0},
                              {"000000000012", true, 12},  {"-5", true, 0},
                              {"", true, 0}};
    for (const Number& n : numbers) {
        int v = -1;
        EXPECT_EQ(online_text::ReadSampleNumber(n.text, v), n.named) << n.text;
        EXPECT_EQ(v, n.number) << n.text;
    }
}

// The exchange turn by turn: what each text in hand is answered with, logs,
// keeps, and what the closing SYN hands over.
TEST(BeckmanHemogramProtocol, TheExchangeTurnByTurn) {
    beckman_hemogram::Framing f;
    struct Step {
        std::string text;
        char answer;
        std::string logged;  // "-" for none
        std::string keep;
        bool waiting;
        bool open;
    };
    const Step steps[] = {
        {"xx", 0, "-", "", false, false},                              // outside an exchange: dropped
        {"ab\x16", 22, "\x16", "", false, true},                        // SYN opens
        {"z", 0, "-", "z", true, true},                                 // one character waits
        {"zz", 6, "zz", "", false, true},                               // two are acknowledged
        {"\x02" "01ABCDEF1234\x03" "rest", 6, "\x02" "01ABCDEF1234\x03", "rest", false, true},
        {"\x02" "01GH", 0, "-", "\x02" "01GH", true, true},              // no ETX yet
        {"\x02" "0112\x03", 6, "\x02" "0112\x03", "", false, true},     // too short for its frame: adds nothing
        {"\x17\x02", 0, "-", "\x02", false, true},                      // a leading ETB is dropped
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        const beckman_hemogram::Turn t = f.Take(Bytes(s.text));
        EXPECT_EQ(t.answer, s.answer);
        EXPECT_EQ(t.logged ? t.logText.str() : std::string("-"), s.logged);
        EXPECT_EQ(t.keep.str(), s.keep);
        EXPECT_EQ(t.waiting, s.waiting);
        EXPECT_EQ(f.ExchangeOpen(), s.open);
        EXPECT_FALSE(t.store);
    }
    EXPECT_EQ(f.Message(), "ABCDEF");
    // a SYN anywhere closes it: acknowledged, the message handed over, the rest dropped
    const beckman_hemogram::Turn close = f.Take(Bytes("\x02" "01XYZ\x16" "abc"));
    EXPECT_EQ(close.answer, 6);
    EXPECT_TRUE(close.store);
    EXPECT_EQ(close.message, "ABCDEF");
    EXPECT_EQ(close.keep, "");
    EXPECT_FALSE(f.ExchangeOpen());
    EXPECT_EQ(f.Message(), "");
}

TEST(BeckmanHemogramProtocol, TheRecordsSampleAndItsTwentyTwoEntries) {
    using beckman_hemogram::Record;
    const CString full = "HDR\r\nID1 812012\r\nWBC 7.5 NE% 60.1 LY% 30.2 RBC 4.51 PLT 250 PDW 16.1 ";
    const Record r = beckman_hemogram::ReadMessage(full);
    ASSERT_EQ(r.status, Record::kOk);
    EXPECT_EQ(r.ornekId, 812);
    EXPECT_STREQ(r.birimKod, "012");
    EXPECT_STREQ(r.summary, "#WBC:7.5#NE%:60.1#LY%:30.2#MO%:#EO%:#BA%:#NE#:#LY#:#MO#:#EO#:#BA#:#RBC:4.51#HGB:#HCT:"
                            "#MCV:#MCH:#MCHC:#RDW:#PLT:250#MPV:#PCT:#PDW:16.1");
    struct Bad {
        const char* message;
        Record::Status status;
        const char* sampleText;
    };
    const Bad bad[] = {
        {"WBC 7.5 ", Record::kNoSampleNumber, ""},
        {"ID1 812012\r\n", Record::kNoSampleNumber, ""},  // not after CR LF
        {"\r\nID1 812000\r\n", Record::kBadSampleNumber, "812000"},
        {"\r\nID1 012\r\n", Record::kBadSampleNumber, "012"},
        {"\r\nID1 1234567890123456789012345678901234567890\r\n", Record::kBadSampleNumber,
         "1234567890123456789012345678901234567890"},
        {"\r\nID1 5'%[", Record::kBadSampleNumber, "5'%["},
        {"\r\nID1 51'%", Record::kOk, "51'%"},  // a unit no sample has: matches nothing when stored
    };
    for (const Bad& b : bad) {
        const Record x = beckman_hemogram::ReadMessage(b.message);
        EXPECT_EQ(x.status, b.status) << b.message;
        EXPECT_STREQ(x.sampleText, b.sampleText) << b.message;
    }
}

TEST(BCC300PlusProtocol, TheMessageBetweenStxAndSubAtItsFixedPositions) {
    peer_messages::BccCount count;
    const CString message = Bytes(peer_messages::BccBody(count));
    const bcc300plus::Record r = bcc300plus::ReadMessage(message);
    ASSERT_TRUE(r.complete);
    EXPECT_STREQ(r.sampleField, "00012345");
    EXPECT_STREQ(r.summary, peer_messages::kBccSummary);
    // leading zeros of PLT go, PCT's three digits follow "0."
    count.plt = "0007";
    count.pct = "105";
    EXPECT_EQ(bcc300plus::ReadMessage(Bytes(peer_messages::BccBody(count))).values[12], "7");
    EXPECT_EQ(bcc300plus::ReadMessage(Bytes(peer_messages::BccBody(count))).values[15], "0.105");
    EXPECT_FALSE(bcc300plus::ReadMessage(message.Left(83)).complete);
    EXPECT_FALSE(bcc300plus::ReadMessage("0123456789").complete);

    // the first message of the text; the rest after its SUB waits
    const bcc300plus::Turn two = bcc300plus::Take(Bytes("\x1Ajunk\x02" "one\x1A\x02" "two\x1A"));
    EXPECT_TRUE(two.found);
    EXPECT_EQ(two.message, "one");
    EXPECT_EQ(two.keep.str(), "\x02" "two\x1A");
    const bcc300plus::Turn none = bcc300plus::Take(Bytes("abc\x02" "half"));
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.keep.str(), "abc\x02" "half");
    // an empty message is taken too, so that what follows gets its turn
    const bcc300plus::Turn empty = bcc300plus::Take(Bytes("\x02\x1A\x02" "x\x1A"));
    EXPECT_TRUE(empty.found);
    EXPECT_EQ(empty.message, "");
    EXPECT_EQ(empty.keep.str(), "\x02" "x\x1A");
}
