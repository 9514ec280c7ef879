// The ASTM link of both families through a driver's delivery entry, chunk by
// chunk as the serial reader hands them over, with each driver's choices:
// what is answered, sent, kept and parsed; the checksums, fields and
// records of the layer; and the records each family A driver reads.
#include "lab/analysers/AdamsA1CProtocol.h"
#include "lab/analysers/AdviaCentaurProtocol.h"
#include "lab/analysers/Cobas6000Protocol.h"
#include "lab/analysers/CobasE411Protocol.h"
#include "lab/analysers/OnlineAstm.h"
#include "PeerMessages.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using peer_messages::AstmFrame;
using peer_messages::kPeerAck;
using peer_messages::kPeerEnq;
using peer_messages::kPeerEot;
using peer_messages::kPeerNak;
using Chunks = std::vector<std::string>;

namespace {
// The leading 1 is the frame number, so a driver that strips it keeps "H|\^&" and CR, and one that
// does not keeps this text whole.
const char kHeader[] = "1H|\\^&\r";

// A driver of the type without its tables: what it sends, logs and parses.
class CLinkProbe : public COnlineAstm {
public:
    explicit CLinkProbe(int type) : COnlineAstm(type) {}
    using COnlineAstm::QueueReply;
    // Runs inside the link's EOT handling and records the message as it stood then, since family A
    // has emptied MessageText by the time a test can look.
    void ParseMessage() override {
        parsed.push_back(MessageText.str());
        if (!replyOnParse.empty()) {
            // Goes straight into the queue, not through QueueReply, so an ENQ that follows the
            // parse was sent by the link itself.
            for (const std::string& e : replyOnParse) ReplyQueue.Add(e.c_str());
            // Emptied so that a second parse on the same probe queues nothing.
            replyOnParse.clear();
        }
    }
    // Sends are joined without a separator: "F1F2" shows the order of the bytes but not how many
    // calls sent them.
    void LinkSend(const CString& bytes) override { sent += bytes.str(); }
    void LinkLog(const char* kind, const CString& text) override { logs.push_back(std::string(kind) + ":" + text.str()); }
    // One call of OnDataReceived per chunk, with unused bytes left in ReceiveBuffer for the next.
    // Where a test cuts its chunks therefore matters: {"xyz" + Header()} is one call, {"xyz",
    // Header()} two.
    void Deliver(const Chunks& chunks) {
        for (const std::string& c : chunks) {
            ReceiveBuffer += CString(c);
            OnDataReceived();
        }
    }
    // Fills the queue without sending anything, unlike QueueReply, which also sends ENQ; sent then
    // holds just what the deliveries caused.
    void Queue(const Chunks& elements) {
        for (const std::string& e : elements) ReplyQueue.Add(e.c_str());
    }
    // Copies the queue and takes nothing from it, so it can be called between deliveries.
    std::vector<std::string> Queued() const {
        std::vector<std::string> out;
        for (const CString& e : ReplyQueue) out.push_back(e.str());
        return out;
    }
    std::string sent;
    std::vector<std::string> parsed, logs;
    Chunks replyOnParse;
};

// The tables fill this by position: two string lists, the bytes sent, the message, the count of
// parses, the buffer, then the queue. A new member belongs at the end, or each row must change.
struct LinkCase {
    const char* what;
    int type;
    Chunks queued;         // waiting before the deliveries
    Chunks deliveries;
    std::string sent;      // all the driver sent
    std::string message;   // MessageText afterwards
    int parses;
    std::string buffer;    // what waits afterwards
    Chunks left;           // the queue afterwards
};

// A fresh probe for each case, so no buffer, message or queue carries over, and the EXPECTs let
// the later cases run after one fails.
void RunLinkCases(const std::vector<LinkCase>& cases) {
    for (const LinkCase& k : cases) {
        SCOPED_TRACE(k.what);
        CLinkProbe probe(k.type);
        probe.Queue(k.queued);
        probe.Deliver(k.deliveries);
        EXPECT_EQ(probe.sent, k.sent);
        EXPECT_EQ(probe.MessageText.str(), k.message);
        EXPECT_EQ((int)probe.parsed.size(), k.parses);
        EXPECT_EQ(probe.ReceiveBuffer.str(), k.buffer);
        EXPECT_EQ(probe.Queued(), k.left);
        // Holds for the unfinished inputs too: half a frame waiting in the buffer must not leave
        // the driver marked busy.
        EXPECT_EQ(probe.Busy, 0);
    }
}

// An empty checksum lets AstmFrame supply the right one, E5 for this header; any other text is put
// in as given, which is how the wrong ones are made.
std::string Header(const std::string& checksum = "") { return AstmFrame(kHeader, '\x03', checksum); }
}  // namespace

TEST(AstmLink, FamilyAAnswersKeepsAndSendsAsItsDriversChoose) {
    // Six bytes are STX and "1H|\^", so the cut falls inside the record, before its "&", CR and
    // ETX.
    const std::string half = Header().substr(0, 6), rest = Header().substr(6);
    // Without its last two bytes the frame ends on the checksum digits; text and ETX are complete,
    // but the single ACK is expected for both chunks together.
    const std::string noCrLf = Header().substr(0, Header().size() - 2);
    // The EOT is an element of its own, so it takes an ACK of its own to be sent.
    const Chunks reply = {"F1", "F2", kPeerEot};
    // Family A answers a frame with ACK whatever its checksum: "00" is kept like E5. Types 1012
    // and 1015 keep the frame number and 1013 drops it, so "1R|1|^^^1" and "2^|5" join as
    // "R|1|^^^1^|5". Answers go per delivery, not per byte: 10,000 ENQs in one chunk get one ACK,
    // and an EOT behind a frame leaves that frame without its ACK.
    RunLinkCases({
        {"ENQ", 1013, {}, {"\x05"}, kPeerAck, "", 0, "", {}},
        {"right checksum", 1013, {}, {Header()}, kPeerAck, "H|\\^&\r", 0, "", {}},
        {"wrong checksum kept", 1013, {}, {Header("00")}, kPeerAck, "H|\\^&\r", 0, "", {}},
        {"the frame number kept", 1012, {}, {Header("E5")}, kPeerAck, kHeader, 0, "", {}},
        {"the frame number kept", 1015, {}, {Header()}, kPeerAck, kHeader, 0, "", {}},
        {"an ETB frame joined", 1013, {}, {AstmFrame("1R|1|^^^1", '\x17'), AstmFrame("2^|5\r")}, "\x06\x06",
         "R|1|^^^1^|5\r", 0, "", {}},
        {"in two: no ETX yet", 1013, {}, {half, rest}, kPeerAck, "H|\\^&\r", 0, "", {}},
        {"in two: no CR LF yet", 1013, {}, {noCrLf, "\r\n"}, kPeerAck, "H|\\^&\r", 0, "", {}},
        {"half a frame waits", 1013, {}, {half}, "", "", 0, half, {}},
        {"garbage in front dropped", 1013, {}, {"xyz" + Header()}, kPeerAck, "H|\\^&\r", 0, "", {}},
        {"garbage alone waits", 1013, {}, {"xyz"}, "", "", 0, "xyz", {}},
        {"garbage dropped by a later frame", 1013, {}, {"xyz", Header()}, kPeerAck, "H|\\^&\r", 0, "", {}},
        {"frame and EOT: the EOT alone", 1013, {}, {Header() + kPeerEot}, "", "", 1, "", {}},
        {"what follows a frame goes", 1013, {}, {Header() + "2P|1"}, kPeerAck, "H|\\^&\r", 0, "", {}},
        {"ACK sends the first element", 1013, reply, {kPeerAck}, "F1", "", 0, "", {"F2", kPeerEot}},
        {"NAK then ACK sends once", 1013, reply, {kPeerNak, kPeerAck}, "F1", "", 0, "", {"F2", kPeerEot}},
        {"a NAK storm repeats nothing", 1012, reply, Chunks(50, kPeerNak), "", "", 0, std::string(50, '\x15'), reply},
        {"ACK with nothing waiting", 1013, {}, {kPeerAck}, "", "", 0, "", {}},
        {"ADVIA: ACK after the EOT", 1015, {"F1", kPeerEot}, {kPeerAck, kPeerAck}, "F1\x04\x06", "", 0, "", {}},
        {"ADVIA: no ACK with nothing sent", 1015, {}, {kPeerAck}, "", "", 0, "", {}},
        {"Adams A1c: an ACK is not taken", 1014, {}, {kPeerAck}, "", "", 0, kPeerAck, {}},
        {"10,000 ENQs in one delivery", 1013, {}, {std::string(10000, '\x05')}, kPeerAck, "", 0, "", {}},
        {"300 characters without a terminator", 1013, {}, {"\x02" + std::string(300, 'x')}, "", "", 0,
         "\x02" + std::string(300, 'x'), {}},
    });
}

TEST(AstmLink, FamilyBChecksTheFrameAndSendsItsReplyPerAck) {
    // The right value in small letters, to show that the digits are compared as text and not as a
    // number.
    const std::string bad = AstmFrame(kHeader, '\x03', "e5");
    // A refused frame leaves neither message nor buffer behind, so a repeat starts clean. The
    // queue needs no EOT here: with F1 and F2 waiting, the third ACK finds it empty and sends EOT.
    // In the 1006 row with four elements three ACKs are enough, so one of them sends two. "A1\x04"
    // and "B1\x04" are separate literals because a hex escape would take the B as another digit.
    RunLinkCases({
        {"E5", 1004, {}, {Header("E5")}, kPeerAck, kHeader, 0, "", {}},
        {"e5", 1004, {}, {bad}, kPeerNak, "", 0, "", {}},
        {"a wrong checksum", 1006, {}, {Header("E4")}, kPeerNak, "", 0, "", {}},
        {"ETB", 1003, {}, {AstmFrame(kHeader, '\x17')}, kPeerNak, "", 0, "", {}},
        {"no ETX", 1004, {}, {"\x02" "1H|\\^&\r\r\n"}, kPeerNak, "", 0, "", {}},
        {"in two", 1004, {}, {Header().substr(0, 8), Header().substr(8)}, kPeerAck, kHeader, 0, "", {}},
        {"garbage in front kept until the frame", 1004, {}, {"xy", Header()}, kPeerAck, kHeader, 0, "", {}},
        {"ENQ empties the message", 1004, {}, {Header(), kPeerEnq}, "\x06\x06", "", 0, "", {}},
        {"ACK with nothing waiting: EOT", 1004, {}, {kPeerAck}, kPeerEot, "", 0, "", {}},
        {"ACK with nothing waiting: EOT", 1003, {}, {kPeerAck}, kPeerEot, "", 0, "", {}},
        {"ACK sends the next", 1004, {"F1", "F2"}, {kPeerAck, kPeerAck, kPeerAck}, "F1F2\x04", "", 0, "", {}},
        {"NAK abandons the reply", 1004, {"F1", "F2"}, {kPeerAck, kPeerNak, kPeerAck}, "F1\x04", "", 0, "", {}},
        {"NAK abandons the reply", 1006, {"F1", "F2"}, {kPeerNak, kPeerAck}, kPeerEot, "", 0, "", {}},
        {"Bio: EOT chained to the next answer", 1006, {"A1", kPeerEot, "B1", kPeerEot}, {kPeerAck, kPeerAck, kPeerAck},
         "A1\x04" "B1\x04", "", 0, "", {}},
        {"frame and EOT: the EOT alone", 1004, {}, {Header() + kPeerEot}, "", "", 1, "", {}},
        {"frame and EOT: the EOT alone", 1006, {}, {Header() + kPeerEot}, "", "", 1, "", {}},
        {"a NAK storm repeats nothing", 1004, {"F1"}, Chunks(50, kPeerNak), "", "", 0, "", {}},
    });
}

// The AxSYM's two blocks: block 1, block 2, then EOT; a NAK is passed over.
TEST(AstmLink, FamilyBRepliesOfTwoBlocksGoOnAfterANak) {
    CLinkProbe axsym(1003);
    // This type's reply stands in two members instead of ReplyQueue, where a NAK would drop what
    // is left for types 1004 and 1006.
    axsym.ReplyBlock1 = "B1";
    axsym.ReplyBlock2 = "B2";
    // By delivery: B1, nothing, B2, EOT.
    axsym.Deliver({kPeerAck, kPeerNak, kPeerAck, kPeerAck});
    EXPECT_EQ(axsym.sent, "B1B2\x04");
    // Each block must be empty once sent, so that no old reply is left for the next exchange.
    EXPECT_TRUE(axsym.ReplyBlock1.IsEmpty() && axsym.ReplyBlock2.IsEmpty());
}

// At the analyser's EOT: parsed; family A empties the message and B keeps it
// for the parse; a reply that the parse queued starts with ENQ in family B
// (family A's SendOrders sends its own); the Cobas 6000 logs the message.
TEST(AstmLink, AnEotParsesTheMessage) {
    CLinkProbe art(1004);
    // Queued during the parse, as a real driver does when a query needs an answer.
    art.replyOnParse = {"F1"};
    art.Deliver({kPeerEnq, Header(), kPeerEot});
    EXPECT_EQ(art.parsed, (std::vector<std::string>{kHeader}));
    // ACK for the ENQ, ACK for the frame, then the ENQ that opens the reply. The EOT itself gets
    // no ACK, and F1 is still waiting for the analyser's.
    EXPECT_EQ(art.sent, "\x06\x06\x05");
    // The message stays until the next ENQ empties it, so it can still be read after the parse.
    EXPECT_EQ(art.MessageText.str(), kHeader);

    CLinkProbe cobas(1013);
    cobas.Deliver({kPeerEnq, Header(), kPeerEot});
    EXPECT_EQ(cobas.parsed, (std::vector<std::string>{"H|\\^&\r"}));
    EXPECT_EQ(cobas.sent, "\x06\x06");
    EXPECT_TRUE(cobas.MessageText.IsEmpty());
    // R lines hold each delivery raw, with frame number and checksum; the D line comes after the
    // EOT and holds the joined message without them.
    EXPECT_EQ(cobas.logs, (std::vector<std::string>{"R:\x05", "R:" + Header(), "R:\x04", "D:H|\\^&\r"}));

    // family A sending: behind what still waits, EOT after the frames, then ENQ
    cobas.Queue({"OLD"});
    // Drops the two ACKs of the exchange above, so that the check below sees only what QueueReply
    // sends.
    cobas.sent.clear();
    // The caller passes frames alone; QueueReply adds the EOT behind them.
    cobas.QueueReply({CString("F1"), CString("F2")});
    EXPECT_EQ(cobas.Queued(), (std::vector<std::string>{"OLD", "F1", "F2", kPeerEot}));
    // Nothing but ENQ goes out, even with OLD in front; the frames leave one by one as ACKs
    // arrive.
    EXPECT_EQ(cobas.sent, kPeerEnq);
}

TEST(AstmLink, ChecksumsFieldsComponentsAndRecords) {
    // The literal is split after \x02 because the hex escape would otherwise read the 1 as a
    // further digit.
    CString frame = "\x02" "1H|\\^&\r\x03";
    // The sum runs from the frame number through ETX and leaves STX out: 31+48+7C+5C+5E+26+0D+03
    // is 1E5 in hex, and its low byte gives E5. With STX it would be E7.
    astm::AppendChecksum(frame);
    EXPECT_EQ(frame.str(), "\x02" "1H|\\^&\r\x03" "E5\r\n");
    // ChecksumMatches takes the text without STX but with ETX, the same span that AppendChecksum
    // sums.
    const CString text = "1H|\\^&\r\x03";
    EXPECT_TRUE(astm::ChecksumMatches(text, "E5"));
    // Case and length both count: a trailing blank, a single digit or no digits at all is a
    // mismatch.
    for (const char* wrong : {"e5", "E4", "E5 ", "E", ""}) EXPECT_FALSE(astm::ChecksumMatches(text, wrong)) << wrong;

    struct Component {
        const char* record;
        int n, m;
        const char* is;
    };
    // Fields and components count from 1: in "O|1|80231||^^^TSH" field 3, component 1 is 80231,
    // and in "^80231^0^0" component 2 is, as the leading "^" ends an empty first one.
    const Component components[] = {
        {"O|1|80231||^^^TSH", 3, 1, "80231"},
        {"Q|1|^80231^0^0||^^^ALL", 3, 2, "80231"},
        {"Q|1|^80231||", 3, 2, "80231"},
        {"L|1", 3, 0, "L"},
        // the four steps as they stand: a third field that no "|" ends is not reached
        {"Q|1|^80231^0^0", 3, 2, "1"},
        {"Q|1|^80231", 3, 2, "1"},
        {"R|1|^^^685^1|12", 3, 4, "685"},
        {"R|1|^^^685^1|12", 3, 9, "685"},
        {"", 3, 2, ""},
    };
    for (const Component& c : components)
        EXPECT_STREQ(astm::GetFieldComponent(c.record, c.n, c.m), c.is) << c.record << " " << c.n << " " << c.m;
    EXPECT_EQ(astm::Field("O|1|80231||^^^TSH", 3), "80231");
    // A field past the end is empty here, whereas GetFieldComponent falls back to an earlier
    // field, as its "1" results above show.
    EXPECT_EQ(astm::Field("O|1", 3), "");
    // Three empty components stand before the code, so it is number 4.
    EXPECT_EQ(astm::Component("^^^685^1", 4), "685");

    // records up to each CR; an empty one ends them, text after the last CR is not read
    CString message = "H|1\rO|1|5\r\rR|1|^^^1|7\rL|1";
    std::vector<std::string> records;
    // NextRecord takes each record off the front of message and returns false when none is left,
    // so the text is used up and has to be set again for the next loop.
    for (CString r; astm::NextRecord(message, false, r);) records.push_back(r.str());
    EXPECT_EQ(records, (std::vector<std::string>{"H|1", "O|1|5"}));
    // With true the first character of each record is dropped as its frame number: "2P|1" comes
    // out as "P|1". The last "L|1" has no CR and is left out.
    message = "1H|1\r2P|1\rL|1";
    records.clear();
    for (CString r; astm::NextRecord(message, true, r);) records.push_back(r.str());
    EXPECT_EQ(records, (std::vector<std::string>{"H|1", "P|1"}));

    struct Type {
        const char* record;
        astm::TypeAt at;
        char is;
    };
    // kTypeSecond takes the second character unchecked, so "O|1" gives "|". kTypeHeaderSecond
    // accepts H only behind a frame number and other types only in front: "1H|1" gives H and "R|1"
    // gives R, but "H|1" and "4R|1" give 0.
    const Type types[] = {
        {"O|1", astm::kTypeFirst, 'O'}, {"3O|1", astm::kTypeSecond, 'O'}, {"O|1", astm::kTypeSecond, '|'},
        {"1H|1", astm::kTypeHeaderSecond, 'H'}, {"H|1", astm::kTypeHeaderSecond, 0},
        {"R|1", astm::kTypeHeaderSecond, 'R'}, {"4R|1", astm::kTypeHeaderSecond, 0}, {"", astm::kTypeFirst, 0},
    };
    for (const Type& t : types) EXPECT_EQ(astm::RecordType(t.record, t.at), t.is) << t.record;
    // Each separator, CR and LF becomes one blank, so a name cannot split the record it is put
    // into; the length stays the same, hence the two blanks at the end.
    EXPECT_EQ(astm::FieldText("Cagri|Oz^Test\\a&b\r\n").str(), "Cagri Oz Test a b  ");
}

TEST(AstmRecords, TheCobas6000ReadsItsCodesAndValues) {
    struct Result {
        const char* test;
        const char* value;
        const char* code;
        const char* stored;
    };
    // The code keeps its digits without the letters and slash around them, and 961 is stored under
    // 418. A comma counts as the decimal point, and some codes are rounded: 685 to a whole number,
    // 12,7 to 13, and 734 to one decimal, 5,46 to 5.5. For 12 the part behind "^" is stored; 683
    // gives -1 for the same text, and 0 for text without a number.
    const Result results[] = {
        {"^^^685/not", "12,7", "685", "13"}, {"^^^961", "4.2", "418", "4.2"},  {"^^^12", "-1^0.350", "12", "0.350"},
        {"^^^734", "5,46", "734", "5.5"},     {"^^^683", "abc", "683", "0"},   {"^^^683", "-1^0.350", "683", "-1"},
        {"^^^n/ot99", "x", "99", "x"},        {"^^^12", "", "12", ""},         {"^^^12", "^", "12", ""},
    };
    for (const Result& r : results) {
        const CString record = CString("R|1|") + r.test + "|" + r.value + "|";
        const std::vector<cobas6000::Event> e = cobas6000::ReadMessage(record + "\r");
        // ASSERT and not EXPECT, because e[0] is read next and must exist.
        ASSERT_EQ(e.size(), 1u) << r.test;
        EXPECT_EQ(e[0].kind, cobas6000::Event::kResult);
        EXPECT_STREQ(e[0].code, r.code) << r.test;
        EXPECT_STREQ(e[0].value, r.stored) << r.test << " " << r.value;
    }
    // Six records give four events: the header and the unknown X give none. Blanks around a sample
    // number are removed in both O and Q, or " QC1 " would match no sample.
    const std::vector<cobas6000::Event> e = cobas6000::ReadMessage(
        "H|\\^&\rO|1| QC1 |^^^^S1^SC|QC^SC\rO|1|80231|\rQ|1|^^ 80231 ^15^3012^4|\rR|1\rX|1\r");
    ASSERT_EQ(e.size(), 4u);
    EXPECT_TRUE(e[0].control);
    EXPECT_STREQ(e[0].sample, "QC1");
    EXPECT_FALSE(e[1].control);
    EXPECT_STREQ(e[1].sample, "80231");
    EXPECT_STREQ(e[2].sample, "80231");
    // In the query the sample is component 3, and sequence, carrier and position follow it.
    EXPECT_EQ(e[2].sequence + "/" + e[2].carrier + "/" + e[2].position, "15/3012/4");
    EXPECT_EQ(e[3].kind, cobas6000::Event::kResult);  // an R of two fields
    // A result without a value field is still reported, with an empty value.
    EXPECT_STREQ(e[3].value, "");
}

// The order record: split once at 230 characters, the comment and terminator
// numbered on; a test 891 (also inside a longer code) changes the sample type.
TEST(AstmRecords, TheCobas6000OrderAndItsFrames) {
    cobas6000::Order order;
    order.hastaId = 7;
    order.adi = "Cagri";
    order.soyadi = "Oz";
    order.sex = "F";
    order.age = "30";
    order.sample = "80231";
    order.sequence = "15";
    order.carrier = "3012";
    order.position = "4";
    order.requested = "20260309101030";
    order.codes = {"685", "12"};
    // Each code is written as "^^^code^" and joined to the next by a backslash; the age and name
    // are not in this record.
    EXPECT_STREQ(cobas6000::OrderRecord(order),
                 "O|1|80231|15^3012^4^^S1^SC|^^^685^\\^^^12^|R||20260309101030||||A||||1||||||||||O\r");
    std::vector<CString> frames = cobas6000::ReplyFrames(order);
    ASSERT_EQ(frames.size(), 5u);
    // The number 5 on the fifth frame shows that an unsplit order counts from 1 without a gap.
    EXPECT_EQ(frames[4].str(), AstmFrame("5L|1|N\r"));
    // Contains 891 without being it. The type changes in two places of the record, S1 to S4 and
    // the later single 1 to 4, and both must agree.
    order.codes = {"8910"};
    EXPECT_STREQ(cobas6000::OrderRecord(order),
                 "O|1|80231|15^3012^4^^S4^SC|^^^8910^|R||20260309101030||||A||||4||||||||||O\r");
    // Forty codes of nine characters with their carets and 39 separators make 399, enough to pass
    // the limit by themselves.
    order.codes.assign(40, "12345");
    const CString record = cobas6000::OrderRecord(order);
    // Stops here if the record is too short, since Mid(230) would then be empty and the split
    // would not be tested.
    ASSERT_GT(record.GetLength(), 230);
    frames = cobas6000::ReplyFrames(order);
    ASSERT_EQ(frames.size(), 6u);
    // The first part closes with ETB, which tells the receiver that the record goes on in the next
    // frame; the split looks at length alone and may fall inside a code.
    EXPECT_EQ(frames[2].str(), AstmFrame("3" + record.Left(230).str(), '\x17'));
    // All that is left goes into this one frame, however long it is.
    EXPECT_EQ(frames[3].str(), AstmFrame("4" + record.Mid(230).str()));
    EXPECT_EQ(frames[4].str(), AstmFrame("5C|1|Cagri Oz\r"));
    EXPECT_EQ(frames[5].str(), AstmFrame("6L|1|N\r"));
}

// The e411 reads records only where they begin a frame; the ADVIA Centaur
// reads its header there and the others where they do not.
TEST(AstmRecords, WhereTheE411AndTheAdviaCentaurFindTheirRecords) {
    // The R with value 5 follows a CR without a frame number and is passed over, so the numbered
    // R, with 0.35 from "-1^0.35", is the third event.
    const std::vector<cobas_e411::Event> e = cobas_e411::ReadMessage(
        "1H|\\^&\r2O|1|CONTROL-1\r3O|1|80231\rR|1|^^^10|5\r4R|1|^^^10|-1^0.35\r5Q|1|^80231^7^50012^3\r");
    ASSERT_EQ(e.size(), 4u);
    EXPECT_TRUE(e[0].control);
    EXPECT_STREQ(e[0].sample, "CONTROL-1");
    EXPECT_FALSE(e[1].control);
    EXPECT_STREQ(e[2].value, "0.35");
    EXPECT_EQ(e[3].sample + "/" + e[3].sequence + "/" + e[3].carrier + "/" + e[3].position, "80231/7/50012/3");

    // The reverse of the e411: "H|x", "2P" and "3O|1|80231" give nothing, and the RLU result is
    // left out beside the DOSE one. What remains is header, control order, batch, result and
    // query.
    const std::vector<advia_centaur::Event> a = advia_centaur::ReadMessage(
        "1H|\\^&|||ADVIA^1|||||HOST\rH|x\r2P|1\rO|1|K1^2\rM|1|x|LOT9\rR|1|^^^T4^^^^DOSE|12 \r"
        "R|1|^^^T4^^^^RLU|99\r3O|1|80231\rQ|1|^80231\\80232\\\\9999999999\r");
    ASSERT_EQ(a.size(), 5u);
    // The analyser field is kept whole with its component, while the control name below is cut at
    // "^".
    EXPECT_EQ(a[0].analyser + "/" + a[0].host, "ADVIA^1/HOST");
    EXPECT_TRUE(a[1].control);
    EXPECT_STREQ(a[1].controlName, "K1");
    EXPECT_STREQ(a[2].batch, "LOT9");
    EXPECT_EQ(a[3].code + "=" + a[3].value, "T4=12");
    // the "\" at the start of what is left is not looked for: the empty entry swallows the next
    EXPECT_EQ(a[4].numbers, (std::vector<int>{80231, 80232, 0}));
    // A number too large for an int becomes -1 and keeps its place in the list.
    EXPECT_EQ(advia_centaur::QueryNumbers("5\\123456789012"), (std::vector<int>{5, -1}));
    // A leading backslash gives a 0 and the 5 behind it is lost, the same way the query above
    // ends.
    EXPECT_EQ(advia_centaur::QueryNumbers("\\5"), (std::vector<int>{0}));
    EXPECT_EQ(advia_centaur::QueryNumbers("5"), (std::vector<int>{5}));
}

// Eight frames after the header numbered 2 to 7, 0, 1; the terminator takes
// the next number and the patient count; without patients "2L|1|I".
TEST(AstmRecords, TheAdviaCentaurFramesCountOnModuloEight) {
    // Four patients with a P and an O frame each make the eight; header and terminator bring the
    // total to ten.
    std::vector<advia_centaur::Patient> patients(4);
    for (int i = 0; i < 4; ++i) {
        patients[(size_t)i].number = 80231 + i;
        patients[(size_t)i].adi = "A";
        patients[(size_t)i].soyadi = "B";
        patients[(size_t)i].codes = {"T4", "TSH"};
    }
    const std::vector<CString> frames = advia_centaur::ReplyFrames("HOST", "ADVIA", patients);
    ASSERT_EQ(frames.size(), 10u);
    EXPECT_EQ(frames[0].str(), AstmFrame("1H|\\^&|||HOST|||||ADVIA||P|1\r", '\x17'));
    // Character 1 of a frame is its number, behind STX. After 7 comes 0, not 1, so frame 7 of the
    // list carries 0 and frame 8 carries 1.
    const char numbers[] = "23456701";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(frames[(size_t)i + 1][1], numbers[i]) << i;
    EXPECT_EQ(frames[1].str(), AstmFrame("2P|1||0||A^B\r", '\x17'));
    EXPECT_EQ(frames[2].str(), AstmFrame("3O|1|80231||^^^T4\\^^^TSH|R||||||||||||||||||||O\\Q\r", '\x17'));
    // The 2 is the next frame number after 1, the 4 is the count of patients.
    EXPECT_EQ(frames[9].str(), AstmFrame("2L|4|F\r"));
    EXPECT_EQ(advia_centaur::ReplyFrames("H", "A", {}).back().str(), AstmFrame("2L|1|I\r"));
}

// Peaks by their time: inclusive ranges, 180 in two, a later peak replaces,
// a peak without its components is skipped.
TEST(AstmRecords, TheAdamsA1cPeaksChooseTheirFractions) {
    // The second field is time, a middle component and value, so the value is the third; sec^count
    // stands in a field of its own behind it.
    const auto peak = [](const char* label, const char* time, const char* value) {
        return std::string("R|1|^^^Peak") + label + "|" + time + "^1.0^" + value + "|sec^count|\r";
    };
    // Peaks 6, 7 and 8, at 16, 90 and 201, carry the value 9, which appears in no fraction below:
    // these times lie outside the ranges.
    const std::string message = "H|1\rO|1|80-231^x|\r" + peak("1", "13.7", "0.6") + peak("2", "25", "5.4") +
                                peak("3", "27", "5.9") + peak("4", "75", "88.1") + peak("5", "180", "0.2") +
                                peak("6", "16", "9") + peak("7", "90", "9") + peak("8", "201", "9") +
                                "R|1|^^^Peak9|sec^count|\rR|1|^^^Peak10|3^4|sec^count\r";
    const adams_a1c::Message m = adams_a1c::ReadMessage(CString(message));
    // The dash is removed and the text ends at the first "^".
    EXPECT_STREQ(m.sampleText, "80231");
    ASSERT_EQ(m.peaks.size(), 10u);
    // A peak that cannot be read still takes its place in the list, so the index stays that of the
    // record.
    EXPECT_FALSE(m.peaks[8].read);
    EXPECT_FALSE(m.peaks[9].read);
    // The time is cut to whole seconds, not rounded: 13.7 gives 13.
    EXPECT_EQ(m.peaks[0].seconds, 13);
    // Peak 2 at 25 and peak 3 at 27 fall in the same range, so 5.9 replaces 5.4. Fractions without
    // a peak read 0.0, and the 180 peak fills the last two.
    const char* const is[] = {"0.6", "5.9", "88.1", "0.0", "0.0", "0.0", "0.2", "0.2"};
    for (int f = 0; f < adams_a1c::kFractionCount; ++f)
        EXPECT_STREQ(m.fractions[f], is[f]) << adams_a1c::kFractions[f];
    // The sample text runs on over "|" up to the first "^", and the record is read even without a
    // closing CR.
    EXPECT_STREQ(adams_a1c::ReadMessage("O|1|80231|x|^y").sampleText, "80231|x|");
}
