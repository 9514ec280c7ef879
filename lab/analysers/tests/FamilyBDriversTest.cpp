// The three checksummed ASTM drivers (Art, AxSYM, Bio) in a console, each
// against a scripted analyser on a pseudo-terminal in lock step: what each
// answers a query with, byte for byte, what it stores on which sample, and
// a second sample each time whose items stay untouched.
#include "LockStepAstm.h"

using namespace lock_step;
using peer_messages::AstmFrame;
using peer_messages::kPeerAck;
using peer_messages::kPeerEot;

namespace {
class FamilyBDrivers : public LockStepAstm {};

const char kBNoPending[] = "İstenen Örnek Kayıtlarda bulunamadı Veya Örnek Çalışılmış";
// An Art test identifier: the code at component 5, the batch at 10, the type at 11.
std::string ArtId(const std::string& code, const std::string& type, const std::string& batch = "") {
    return "^^^^" + code + "^^^^^" + batch + "^" + type;
}
}  // namespace

// A query answered after the host's ENQ with header, patient, order and
// terminator, one per ACK, then EOT; a second code written second^code; a
// long order split after 198 characters; a sample without pending tests and
// a number that names none.
TEST_F(FamilyBDrivers, TheArtAnswersAQuery) {
    Open(1004);
    const int tsh = Code(AddTest("T1", "TSH"), "TSH#16"), ft4 = Code(AddTest("T2", "FT4"), "FT4");
    const int a = Code(AddTest("T3", "UZUN A"), std::string(100, 'A').c_str());
    const int b = Code(AddTest("T4", "UZUN B"), std::string(98, 'B').c_str());
    const int off = AddTest("T5", "GİTMEZ");
    AddAnalyserTest(analyser, off, "OFF");
    Run("UPDATE CIHAZ_TETKIK SET CIHAZA_GONDER = 'H' WHERE CIHAZ_KOD = 'OFF'");
    AddSample(1, "012", 80231, {tsh, ft4, off});
    AddSample(2, "012", 80232, {a, b});
    AddSample(3, "012", 80233, {tsh});
    Run("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = '5' WHERE ORNEK_ID = 3");
    AddPatientOf(2000, "Çağrı|Öz", "Işık^Er", "E", nullptr);
    SetPatient(1, 2000);
    StartConsole();
    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|^80231^^", "L|1"})));
    EXPECT_EQ(Reply(), (Elements{AstmFrame("1H|\\^&||||||||||P|1\r"), AstmFrame("2P|1|2000|2000||Isik Er^Cagri Oz\r"),
                                 AstmFrame("3O|1|80231||^^^16^TSH\\^^^^FT4|||||||A||||serum||||||||||Q\r"),
                                 AstmFrame("4L|1|F\r"), kPeerEot}));

    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|^80232||ALL", "L|1"})));
    const std::string order = "\x02" "3O|1|80232||^^^^" + std::string(100, 'A') + "\\^^^^" + std::string(98, 'B') +
                              "|||||||A||||serum||||||||||Q\r\x03";
    ASSERT_EQ(order.size(), 250u);
    EXPECT_EQ(Reply(), (Elements{AstmFrame("1H|\\^&||||||||||P|1\r"), AstmFrame("2P|1|1012|1012||CELIK^AYSE\r"),
                                 AstmFrame(order.substr(1, 197), '\x17'), AstmFrame("4" + order.substr(198, 51)),
                                 AstmFrame("5L|1|F\r"), kPeerEot}));

    // every item done: header and terminator; then an unknown number: nothing
    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|^80233||ALL", "L|1"})));
    EXPECT_EQ(Reply(), (Elements{AstmFrame("1H|\\^&||||||||||P|1\r"), AstmFrame("2L|1|F\r"), kPeerEot}));
    EXPECT_EQ(Lines("E", kBNoPending), 1);
    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|^99999||ALL", "L|1"})));
    EXPECT_EQ(Lines("E", "99999 Nolu Tüp Numarası Hatalı"), 1);
    EXPECT_TRUE(Quiet());

    // a NAK abandons the reply: the next ACK gets EOT
    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|^80231||ALL", "L|1"})));
    EXPECT_EQ(Next(), peer_messages::kPeerEnq);
    EXPECT_EQ(Answer(kPeerAck), AstmFrame("1H|\\^&||||||||||P|1\r"));
    ASSERT_TRUE(Nak());
    EXPECT_EQ(Answer(kPeerAck), kPeerEot);
    EXPECT_TRUE(Quiet());
    EXPECT_EQ(Item(1, tsh), "///0");
}

// A final result and its interpretation; one result for the two services of
// one code with the last one's limits; a type other than "F" and "I"; a
// control with its level and batch; an approved sample; short records.
TEST_F(FamilyBDrivers, TheArtStoresResultsAndControls) {
    Open(1004);
    const int tsh = Code(AddTest("T1", "TSH"), "TSH", "1", "2"), tsh2 = Code(AddTest("T2", "TSH 2"), "TSH", "3", "4");
    const int ft4 = Code(AddTest("T3", "FT4"), "FT4", "5", "6");
    AddSample(1, "012", 80231, {tsh, tsh2, ft4});
    AddSample(2, "012", 80232, {tsh, tsh2, ft4});
    AddSample(3, "012", 80233, {tsh}, "2026-03-01 00:00:00");
    StartConsole();
    ASSERT_TRUE(Message(Frames({"H|\\^&", "P|1", "O|1|80231||^^^TSH", "R|1|" + ArtId("TSH", "F") + "|0.25",
                                "R|2|" + ArtId("TSH", "I") + "|Negative", "R|3|" + ArtId("FT4", "X") + "|9",
                                "R|4|^^^FT4|7", "R|5|" + ArtId("FT4", "F"), "L|1"})));
    EXPECT_EQ(Item(1, tsh), "0.25 - Negative/3/4/2/C");
    EXPECT_EQ(Item(1, tsh2), "0.25 - Negative/3/4/2/C");
    // the value in hand goes to the code of a record of another type
    EXPECT_EQ(Item(1, ft4), "0.25 - Negative/5/6/1/C");
    EXPECT_EQ(Counted(1, "012"), 3);
    EXPECT_EQ(Item(2, tsh), "///0");

    ASSERT_TRUE(Message(Frames({"H|\\^&", "O|1|TSH-LOW1||^^^TSH|||||||Q||", "R|1|" + ArtId("TSH", "F", "LOT7") + "|1.5",
                                "O|1|80233||", "R|1|" + ArtId("TSH", "F") + "|8", "L|1"})));
    EXPECT_EQ(Controls(), (Strings{CString(std::to_string(tsh2)) + ":-LOW1:LOT7:1.5"}));
    EXPECT_EQ(Lines("E", "İnsert Edildi"), 1);
    EXPECT_EQ(Lines("Hata", "Sonuç Onaylanmış.Kaydedilemez"), 1);
    EXPECT_EQ(Item(3, tsh), "///0");
    // an unknown number ends the parse: the result after it is not read
    ASSERT_TRUE(Message(Frames({"H|\\^&", "O|1|99999||", "O|1|80232||", "R|1|" + ArtId("TSH", "F") + "|3", "L|1"})));
    EXPECT_EQ(Item(2, tsh), "///0");
    EXPECT_TRUE(Quiet());
}

// "812000" names sample 812 of unit "000": the reply is two frames, header
// and patient ending with ETB, order and terminator with ETX; a NAK between
// them is ignored. Results go to the first item of the code without the
// analyser's id; "I" without a text stores the value again.
TEST_F(FamilyBDrivers, TheAxsymAnswersAndStores) {
    Open(1003);
    const int tsh = Code(AddTest("T1", "TSH"), "TSH#16", "1", "2"), tsh2 = Code(AddTest("T2", "TSH 2"), "TSH", "3", "4");
    const int ft4 = Code(AddTest("T3", "FT4"), "FT4");
    AddSample(812, "000", 812000, {tsh, tsh2, ft4});
    AddSample(813, "000", 813000, {tsh, ft4});
    AddSample(814, "012", 812012, {tsh});  // another unit's sample: a sample id is the site's own
    StartConsole();
    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|^812000^^||ALL", "L|1"})));
    const std::string header = "1H|\\^&|||AxSYM^6.00^17991^H1P1O1R1C1Q1L1M1|||||||P|1";
    EXPECT_EQ(Next(), peer_messages::kPeerEnq);
    EXPECT_EQ(Answer(kPeerAck), AstmFrame(header + "|20070817012532\rP|1||3049347||AYSE CELIK^||1012|F|||||  "
                                                   "||||||||||||MEXOR\r",
                                          '\x17'));
    ASSERT_TRUE(Nak());
    EXPECT_EQ(Answer(kPeerAck), AstmFrame("2O|1|812000||^^^16^TSH\\^^^^TSH\\^^^^FT4|A||||||N||||||||||||||Q\rL|1|F\r"));
    EXPECT_EQ(Answer(kPeerAck), kPeerEot);

    for (const char* none : {"812", "99000"}) {
        SCOPED_TRACE(none);
        ASSERT_TRUE(Message(Frames({"H|\\^&", std::string("Q|1|^") + none + "||ALL", "L|1"})));
        EXPECT_EQ(Reply(), (Elements{AstmFrame(header + "\r"), AstmFrame("2L|1|F\r"), kPeerEot}));
    }
    EXPECT_EQ(Lines("E", kBNoPending), 2);

    const auto r = [](const char* code, const char* type, const char* value) {
        return std::string("R|1|^^^^") + code + "^^^" + type + "|" + value + "|";
    };
    ASSERT_TRUE(Message(Frames({"H|\\^&", "O|1|812000||", r("TSH", "F", "0.25"), r("TSH", "I", "Negative"),
                                r("FT4", "F", "1.1"), "R|1|^^^^FT4^^^I|", "O|1|812||", r("TSH", "F", "9"), "L|1"})));
    EXPECT_EQ(Item(812, tsh), "0.25 - Negative/1/2/2");
    EXPECT_EQ(Item(812, tsh2), "///0");
    EXPECT_EQ(Item(812, ft4), "1.1///2");
    EXPECT_EQ(Counted(812, "000"), 2);
    EXPECT_EQ(Values("SELECT ISNULL(BULGU, '') FROM LAB_ORNEKLERI_ITEM WHERE BIRIM_KOD = '012'"), (Strings{""}));
    EXPECT_EQ(Item(813, tsh), "///0");
    EXPECT_TRUE(Quiet());
}

// A query of three tests: frames 1, 2, 3, 4, 5 and the terminator 5; seven
// tests number their orders 3 to 7, 1, 2; two queries in one message: EOT
// after each answer, the second answer's header right after the first EOT.
TEST_F(FamilyBDrivers, TheBioAnswersEachQuery) {
    Open(1006);
    std::vector<int> tests;
    for (int i = 0; i < 7; ++i) {
        const std::string code = "C" + std::to_string(i + 1);
        tests.push_back(Code(AddTest(("T" + std::to_string(i)).c_str(), code.c_str()), code.c_str()));
    }
    AddSample(1, "012", 80231, {tests[0], tests[1], tests[2]});
    AddSample(2, "012", 80232, {tests[0], tests[1], tests[2], tests[3], tests[4], tests[5], tests[6]});
    AddSample(3, "012", 80233, {tests[0]});
    AddPatientOf(2000, "ALİ", "ER", "E", "2030-01-01");
    SetPatient(1, 2000);
    StartConsole();
    const auto order = [](int n, const std::string& specimen, int test) {
        return AstmFrame(std::to_string(n) + "O|1|" + specimen + "||^^^C" + std::to_string(test) +
                         "|R|20090119100425|||||||||1||||||||||O\r");
    };
    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|80231^A^B||ALL", "L|1"})));
    EXPECT_EQ(Reply(), (Elements{AstmFrame("1H|\\^&\r"), AstmFrame("2P|1||||ALI ER|||M||||||0^Y\r"),
                                 order(3, "80231^A^B", 1), order(4, "80231^A^B", 2), order(5, "80231^A^B", 3),
                                 AstmFrame("5L|1|N\r"), kPeerEot}));
    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|80232||ALL", "L|1"})));
    Elements reply = Reply();
    ASSERT_EQ(reply.size(), 11u);
    EXPECT_EQ(reply[1], AstmFrame("2P|1||||AYSE CELIK|||F||||||46^Y\r"));
    const int numbers[] = {3, 4, 5, 6, 7, 1, 2};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(reply[2 + i], order(numbers[i], "80232", i + 1)) << i;
    EXPECT_EQ(reply[9], AstmFrame("2L|1|N\r"));

    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|80233||ALL", "Q|2|80231||ALL", "L|1"})));
    const Elements first = Reply();
    EXPECT_EQ(first, (Elements{AstmFrame("1H|\\^&\r"), AstmFrame("2P|1||||AYSE CELIK|||F||||||46^Y\r"),
                               order(3, "80233", 1), AstmFrame("3L|1|N\r"), kPeerEot}));
    EXPECT_EQ(Next(), AstmFrame("1H|\\^&\r"));
    const Elements second = Reply(false);
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[4], AstmFrame("5L|1|N\r"));
    EXPECT_EQ(second[5], kPeerEot);
    EXPECT_TRUE(Quiet());
    // an unknown number in a query: no answer at all
    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|80231||ALL", "Q|2|99999||ALL", "L|1"})));
    EXPECT_EQ(Lines("E", "99999 Nolu Tüp Numarası Hatalı"), 1);
    EXPECT_TRUE(Quiet());
}

// Results by the sample's ID for the last item of the code, with the
// analyser's id on the sample only; an unknown order number ends the parse.
TEST_F(FamilyBDrivers, TheBioStoresResults) {
    Open(1006);
    const int glu = Code(AddTest("T1", "GLU"), "GLU", "1", "2"), glu2 = Code(AddTest("T2", "GLU 2"), "GLU", "3", "4");
    AddSample(1, "012", 80231, {glu, glu2});
    AddSample(2, "012", 80232, {glu, glu2});
    StartConsole();
    ASSERT_TRUE(Message(Frames({"H|\\^&", "O|1|80231||", "R|1|^^^GLU|95^mg|", "R|2|^^^XX|5|", "R|3|^^^GLU|", "L|1"})));
    EXPECT_EQ(Item(1, glu), "///0");
    EXPECT_EQ(Item(1, glu2), "95/3/4/1");
    EXPECT_EQ(Counted(1, "012"), 1);
    EXPECT_EQ(Values("SELECT CAST(ISNULL(CIHAZ_ID, 0) AS VARCHAR(9)) FROM LAB_ORNEKLERI WHERE ORNEK_ID = 1"),
              (Strings{CString(std::to_string(analyser))}));
    ASSERT_TRUE(Message(Frames({"H|\\^&", "O|1|99999||", "O|1|80232||", "R|1|^^^GLU|7", "L|1"})));
    EXPECT_EQ(Item(2, glu2), "///0");
    EXPECT_TRUE(Quiet());
}
