// The four ASTM drivers of family A in a console, each against a scripted
// analyser on a pseudo-terminal that keeps lock step (ENQ, one frame per
// ACK, EOT; the host's replies taken one element per ACK, every checksum
// recomputed): what each stores, on which sample, and what it answers a
// query with, byte for byte on the fixed clock; a second sample each time
// whose items stay untouched; and bad input that stores nothing.
#include "LockStepAstm.h"
#include "lab/analysers/OnlineAdviaCentuarSP.h"

using namespace analyser_site;
using peer_messages::AstmFrame;
using peer_messages::AstmSum;
using peer_messages::kPeerAck;
using peer_messages::kPeerEnq;
using peer_messages::kPeerEot;
using Elements = std::vector<std::string>;

namespace {
const UINT kAstmAciklama = 9091, kAstmAciklamaText = 9051;

class AstmDrivers : public lock_step::LockStepAstm {
protected:
    // A test with the analyser's code; with limits, its reference limits by
    // sex (1-2 for men, 3-4 for women) on the analyser.
    int Code(int test, const char* code, const char* limits = nullptr) {
        AddAnalyserTest(analyser, test, code);
        if (limits) {
            CString sql;
            sql.Format("UPDATE CIHAZ_TETKIK SET MIN = '1', MAX = '2', MIN_BAYAN = '3', MAX_BAYAN = '4' WHERE "
                       "CIHAZ_ID = %d AND HIZMET_ID = %d",
                       analyser, test);
            Run(sql);
        }
        return test;
    }
    // BULGU, MINIMUM and MAXIMUM of an item, "/" between.
    static CString Item(int ornekId, int test) {
        CString sql;
        sql.Format("SELECT ISNULL(BULGU, '') + '/' + ISNULL(MINIMUM, '') + '/' + ISNULL(MAXIMUM, '') FROM "
                   "LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = %d AND HIZMET_ID = %d",
                   ornekId, test);
        const Strings v = Values(sql);
        return v.empty() ? CString("<none>") : v[0];
    }
    // The control rows: test, level, batch, value.
    static Strings Controls() {
        return Values("SELECT CAST(HIZMET_ID AS VARCHAR(10)) + ':' + SEVIYE + ':' + LOTNO + ':' + BULGU FROM "
                      "LAB_CIHAZ_KALITE_KONTROL ORDER BY ID");
    }
    // A whole message in frame 1, its records one after the other.
    static Elements OneFrame(const Elements& records) {
        std::string text = "1";
        for (const std::string& r : records) text += r + "\r";
        return {AstmFrame(text)};
    }
};

// What a Cobas 6000 without pending tests gets, and the e411 too.
Elements NoOrder() { return {AstmFrame("1H|\\^&||||||||||P||\r"), AstmFrame("2L|1\r"), kPeerEot}; }
}  // namespace

// A query of 80231 with sequence 15, carrier 3012 and position 4: the six
// elements of the reply, byte for byte on the fixed clock; 8910 asks for
// the other sample type; an order record of 231 characters is split; a
// query of a sample without pending tests, of a number that names none, and
// a message without a query.
TEST_F(AstmDrivers, TheCobas6000AnswersAQuery) {
    Open(1013);
    const int ast = Code(AddTest("T1", "AST"), "685"), ure = Code(AddTest("T2", "ÜRE"), "12");
    const int other = Code(AddTest("T3", "KREATİNİN"), "8910");
    const int a = Code(AddTest("T4", "UZUN A"), std::string(80, 'A').c_str());
    const int b = Code(AddTest("T5", "UZUN B"), std::string(75, 'B').c_str());
    AddSample(1, "012", 80231, {ast, ure});
    AddSample(2, "012", 80232, {other});
    AddSample(3, "012", 80233, {a, b});
    AddSample(4, "012", 80234, {ast});
    Run("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = '5' WHERE ORNEK_ID = 4");
    AddSample(5, "012", 80235, {ure});
    AddPatientOf(2000, "ALİ", "ER", "E", nullptr);
    SetPatient(5, 2000);
    StartConsole();
    const auto query = [&](const char* number) {
        return Message(Frames({"H|\\^&|||cobas6000", std::string("Q|1|^^") + number + "^15^3012^4^^SAMPLE^NORMAL", "L|1"}));
    };
    ASSERT_TRUE(query("80231"));
    const std::string order = "O|1|80231|15^3012^4^^S1^SC|^^^685^\\^^^12^|R||20260309101030||||A||||1||||||||||O\r";
    EXPECT_EQ(Reply(), (Elements{AstmFrame("1H|\\^&|||host|||||cobas6000|TSDWN^REPLY|P|1\r"),
                                 AstmFrame("2P|1||1012||CELIK^AYSE|||F||||||45^Y\r"), AstmFrame("3" + order),
                                 AstmFrame("4C|1|AYSE CELIK\r"), AstmFrame("5L|1|N\r"), kPeerEot}));
    Strings lines = Messages(*console);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(),
                          "<ASTM><" + CString(kNowText) + "><Order>" + CString(order.substr(0, order.size() - 1)) +
                              "<CR>") != lines.end());

    // without a birth date the age is empty
    ASSERT_TRUE(query("80235"));
    Elements reply = Reply();
    ASSERT_EQ(reply.size(), 6u);
    EXPECT_EQ(reply[1], AstmFrame("2P|1||2000||ER^ALI|||M||||||^Y\r"));

    ASSERT_TRUE(query("80232"));
    reply = Reply();
    ASSERT_EQ(reply.size(), 6u);
    EXPECT_NE(reply[2].find("|15^3012^4^^S4^SC|^^^8910^|R||20260309101030||||A||||4|||"), std::string::npos);

    ASSERT_TRUE(query("80233"));
    const std::string longOrder = "O|1|80233|15^3012^4^^S1^SC|^^^" + std::string(80, 'A') + "^\\^^^" +
                                  std::string(75, 'B') + "^|R||20260309101030||||A||||1||||||||||O\r";
    ASSERT_EQ(longOrder.size(), 231u);
    reply = Reply();
    ASSERT_EQ(reply.size(), 7u);
    EXPECT_EQ(reply[2], AstmFrame("3" + longOrder.substr(0, 230), '\x17'));
    EXPECT_EQ(reply[3], AstmFrame("4\r"));
    EXPECT_EQ(reply[4], AstmFrame("5C|1|AYSE CELIK\r"));
    EXPECT_EQ(reply[5], AstmFrame("6L|1|N\r"));

    for (const char* none : {"80234", "123456789012", "99999"}) {
        SCOPED_TRACE(none);
        ASSERT_TRUE(query(none));
        EXPECT_EQ(Reply(), NoOrder());
    }
    lines = Messages(*console);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<ASTM><" + CString(kNowText) + "><E>99999 Nolu Tüp Numarası Hatalı"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<ASTM><" + CString(kNowText) + "><R>80234 Nolu Tüp Bulunamadı"), 1);
    // without a query, or with an empty sample number, nothing is answered
    ASSERT_TRUE(Message(Frames({"H|\\^&", "O|1|80231", "L|1"})));
    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|", "L|1"})));
    EXPECT_TRUE(Quiet());
    EXPECT_EQ(Item(1, ast), "//");
    EXPECT_EQ(Counted(1, "012"), 0);
    EXPECT_TRUE(host.Unexpected().empty());
}

// Results: the code without "/" and "not" (12,7 stored as 13), 961 as 418, a
// component 2 taken, the female limits for "K"; a control order's results go
// to the control table and the patient order after it takes its own again.
TEST_F(AstmDrivers, TheCobas6000StoresResultsAndControls) {
    Open(1013);
    const int ast = Code(AddTest("T1", "AST"), "685", "limits"), alb = Code(AddTest("T2", "ALB"), "418", "limits");
    const int ure = Code(AddTest("T3", "ÜRE"), "12", "limits");
    AddSample(1, "012", 80231, {ast, alb, ure});
    AddSample(2, "012", 80232, {ast, alb, ure});
    AddSample(3, "012", 80233, {ast});
    AddPatientOf(2000, "ALİ", "ER", "E", "1990-01-01");
    SetPatient(2, 2000);
    StartConsole();
    ASSERT_TRUE(Message(Frames({"H|\\^&", "P|1", "O|1|80231||^^^685", "R|1|^^^685/not|12,7|mg", "R|2|^^^961|4,2",
                                "R|3|^^^12|-1^0.350", "R|4|^^^999|7", "L|1|N"})));
    ASSERT_TRUE(Settled([&] { return Counted(1, "012") == 3; }));
    EXPECT_EQ(Item(1, ast), "13/3/4");
    EXPECT_EQ(Item(1, alb), "4,2/3/4");
    EXPECT_EQ(Item(1, ure), "0.350/3/4");

    // control, then a patient in one message; all records in one frame
    ASSERT_TRUE(Message({AstmFrame("1H|\\^&\rO|1|QC1 |^^^^S1^SC|^^^685|R||||||Q||||QC^SC\rR|1|^^^685|40\r"
                                   "O|1|80232|\rR|1|^^^685|41\rL|1\r")}));
    ASSERT_TRUE(Settled([&] { return Counted(2, "012") == 1; }));
    EXPECT_EQ(Controls(), (Strings{CString(std::to_string(ast)) + ":QC1:QC1:40"}));
    EXPECT_EQ(Item(2, ast), "41/1/2");
    EXPECT_EQ(Item(2, alb), "//");
    EXPECT_EQ(Item(3, ast), "//");
    EXPECT_EQ(Counted(3, "012"), 0);
    EXPECT_TRUE(Quiet());
}

// The e411: four frames and EOT, the query's components 2 to 5, every code
// of a row, the birth date; a second record of a frame is not read; a value
// as it came.
TEST_F(AstmDrivers, TheCobasE411AnswersAndStores) {
    Open(1012);
    const int tsh = Code(AddTest("T1", "TSH"), "10", "limits"), ft4 = Code(AddTest("T2", "FT4"), "20");
    AddSample(1, "012", 80231, {tsh, ft4});
    AddSample(2, "012", 80232, {tsh, ft4});
    AddPatientOf(2000, "ALİ", "ER", "E", nullptr);
    SetPatient(2, 2000);
    StartConsole();
    // a second code of the first row's test
    auto* extra = new CCihazKod;
    extra->HIZMET_ID = tsh;
    extra->CIHAZ_KOD = "11";
    extra->CIHAZA_GONDER = "E";
    console->DriverOfRow(0)->TestCodes.AddTail(extra);

    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|^80231^7^50012^3^SAMPLE^NORMAL||ALL", "L|1"})));
    EXPECT_EQ(Reply(), (Elements{AstmFrame("1H|\\^&\r"), AstmFrame("2P|1|1012|||AYSE^CELIK||19800517|F\r"),
                                 AstmFrame("3O|1|80231|7^50012^3^^SAMPLE^NORMAL|^^^10^\\^^^11^\\^^^20^|R|"
                                           "20090304141050|||||N||||||||||||||O\r"),
                                 AstmFrame("4L|1\r"), kPeerEot}));
    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|^80232^7^50012^3", "L|1"})));
    const Elements reply = Reply();
    ASSERT_EQ(reply.size(), 5u);
    EXPECT_EQ(reply[1], AstmFrame("2P|1|2000|||ALI^ER|||M\r"));  // no birth date
    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|^80299^7^50012^3", "L|1"})));
    EXPECT_EQ(Reply(), NoOrder());

    ASSERT_TRUE(Message({AstmFrame("1H|\\^&\r"), AstmFrame("2O|1|80231\rR|1|^^^20|99\r"),
                         AstmFrame("3R|1|^^^10|12,7\r"), AstmFrame("4R|1|^^^20|-1^0.35\r"), AstmFrame("5L|1\r")}));
    ASSERT_TRUE(Settled([&] { return Counted(1, "012") == 2; }));
    EXPECT_EQ(Item(1, tsh), "12,7/3/4");
    EXPECT_EQ(Item(1, ft4), "0.35//");
    // a control order, then a patient's: each order decides
    ASSERT_TRUE(Message(Frames({"H|\\^&", "O|1|PC CONTROL 1", "R|1|^^^10|3", "O|1|80232", "R|1|^^^10|4", "L|1"})));
    ASSERT_TRUE(Settled([&] { return Counted(2, "012") == 1; }));
    EXPECT_EQ(Controls(), (Strings{CString(std::to_string(tsh)) + ":PC CONTROL 1:PC CONTROL 1:3"}));
    EXPECT_EQ(Item(2, tsh), "4/1/2");  // a man's limits
    EXPECT_EQ(Item(2, ft4), "//");
    EXPECT_TRUE(Quiet());
}

// The Adams A1c: the sample number without "-", the fractions by the peaks'
// times, only ACKs sent; an approved sample and an unknown number store nothing.
TEST_F(AstmDrivers, TheAdamsA1cStoresTheFractionsOfItsPeaks) {
    Open(1014);
    const int a1c = AddTest("T1", "HBA1C");
    const char* const names[] = {"HbF", "Hba1C", "HbA0", "HbE", "HbA2", "HbD", "HbS", "HbC"};
    for (int i = 0; i < 8; ++i) AddSubGroup(a1c, names[i], i + 1);
    AddSample(1, "012", 80231, {a1c});
    AddSample(2, "012", 80232, {a1c});
    AddSample(3, "012", 80233, {a1c});
    Run("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = '2026-03-01 00:00:00' WHERE ORNEK_ID = 3");
    Run("INSERT INTO LAB_ORNEKLERI_ALTGRUP (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ALT_GRUP_ID, BULGU) SELECT O.ORNEK_ID, "
        "'012', A.HIZMET_KOD_ID, A.ALT_GRUP_ID, '' FROM LAB_ORNEKLERI O, LAB_HASHIZ_ALTGRUP A");
    StartConsole();
    const auto peak = [](int n, const char* time, const char* value) {
        return "R|" + std::to_string(n) + "|^^^Peak" + std::to_string(n) + "|" + time + "^12.5^" + value +
               "|sec^count|F";
    };
    const auto stored = [](int ornekId) {
        CString sql;
        sql.Format("SELECT A.ADI + '=' + ISNULL(S.BULGU, '') FROM LAB_ORNEKLERI_ALTGRUP S INNER JOIN "
                   "LAB_HASHIZ_ALTGRUP A ON A.ALT_GRUP_ID = S.ALT_GRUP_ID WHERE S.ORNEK_ID = %d ORDER BY A.SIRA",
                   ornekId);
        return Values(sql);
    };
    ASSERT_TRUE(Message(Frames({"H|\\^&", "P|1", "O|1|80-231^^^|", peak(1, "13.7", "0.7"), peak(2, "25", "5.1"),
                                peak(3, "26", "5.6"), peak(4, "75", "89.2"), peak(5, "180", "0.3"),
                                peak(6, "16", "9"), peak(7, "90", "9"), peak(8, "201", "9"), "L|1"})));
    EXPECT_EQ(stored(1), (Strings{"HbF=0.7", "Hba1C=5.6", "HbA0=89.2", "HbE=0.0", "HbA2=0.0", "HbD=0.0", "HbS=0.3",
                                  "HbC=0.3"}));
    for (const char* number : {"80233", "123456789012"})
        ASSERT_TRUE(Message(Frames({"H|\\^&", std::string("O|1|") + number + "^", peak(1, "25", "7.7"), "L|1"})));
    for (int ornekId : {2, 3})
        for (const CString& s : stored(ornekId)) EXPECT_EQ(s.Right(1), "=") << ornekId << s.GetString();
    const Strings lines = Messages(*console);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<ASTM><" + CString(kNowText) + "><Hata>Sonuç Onaylanmış.Kaydedilemez"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<ASTM><" + CString(kNowText) + "><E>123456789012 Nolu Tüp Numarası Hatalı"), 1);
    EXPECT_TRUE(Quiet());
}

// The ADVIA Centaur from the console: ACK at Start; a query of three numbers
// answered with the names of the header swapped and the counters 1 to 3;
// four patients fill eight frames; a control with its batch, DOSE and INDX
// kept and the others not; "Tüp Gönder", also while busy.
TEST_F(AstmDrivers, TheAdviaCentaurAnswersStoresAndTakesATube) {
    Open(1015);
    const int t4 = Code(AddTest("T1", "T4"), "T4"), tsh = Code(AddTest("T2", "TSH"), "TSH");
    const int none = AddTest("T3", "KODSUZ");
    for (int i = 0; i < 5; ++i) AddSample(i + 1, "012", 80231 + i, {t4, tsh, none});
    AddSample(9, "012", 80299, {none});
    AddPatientOf(2000, "Çağrı|Öz^Test", "A&B", "E", nullptr);
    SetPatient(2, 2000);
    console = OpenConsole();
    ASSERT_NE(console, nullptr);
    Start(*console, 0);
    EXPECT_EQ(Next(), kPeerAck);

    // the records after the header follow it in its frame, where this analyser reads them
    ASSERT_TRUE(Message(OneFrame({"H|\\^&|||ADVIA^1|||||HOST^2||P|1", "Q|1|^80231\\80299\\80232\\80233||ALL", "L|1"})));
    const std::string tail = "|R" + std::string(20, '|') + "O\\Q\r";
    Elements reply = Reply();
    EXPECT_EQ(reply, (Elements{AstmFrame("1H|\\^&|||HOST^2|||||ADVIA^1||P|1\r", '\x17'),
                               AstmFrame("2P|1||0||AYSE^CELIK\r", '\x17'),
                               AstmFrame("3O|1|80231||^^^T4\\^^^TSH" + tail, '\x17'),
                               AstmFrame("4P|2||0||Cagri Oz Test^A B\r", '\x17'),
                               AstmFrame("5O|2|80232||^^^T4\\^^^TSH" + tail, '\x17'),
                               AstmFrame("6P|3||0||AYSE^CELIK\r", '\x17'),
                               AstmFrame("7O|3|80233||^^^T4\\^^^TSH" + tail, '\x17'), AstmFrame("0L|3|F\r"), kPeerEot}));
    EXPECT_EQ(Next(), kPeerAck);
    ASSERT_TRUE(Message(OneFrame({"H|\\^&", "Q|1|^80231\\80232\\80233\\80234"})));
    reply = Reply();
    ASSERT_EQ(reply.size(), 11u);
    const char numbers[] = "123456701";
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(reply[i][1], numbers[i]) << i;
    EXPECT_EQ(reply[9], AstmFrame("2L|4|F\r"));
    EXPECT_EQ(Next(), kPeerAck);
    ASSERT_TRUE(Message(OneFrame({"H|\\^&", "Q|1|^80299\\123456789012", "Q|1|"})));
    EXPECT_EQ(Reply(), (Elements{AstmFrame("1H|\\^&|||" "|||||" "||P|1\r", '\x17'), AstmFrame("2L|1|I\r"), kPeerEot}));
    EXPECT_EQ(Next(), kPeerAck);

    // results: a control with the batch of its manufacturer record, then a patient
    // a result before any order is no control's
    ASSERT_TRUE(Message(OneFrame({"H|\\^&", "R|1|^^^T4^^^^DOSE|9", "O|1|K1^LOW", "M|1|CCD|LOT77",
                                "R|1|^^^T4^^^^DOSE|1.5", "O|1|80235", "R|1|^^^T4^^^^DOSE| 12 ",
                                  "R|2|^^^TSH^^^^INDX|0.8", "R|3|^^^TSH^^^^RLU|999", "L|1"})));
    ASSERT_TRUE(Settled([&] { return Item(5, t4) != "//"; }));
    EXPECT_EQ(Controls(), (Strings{CString(std::to_string(t4)) + ":K1:LOT77:1.5"}));
    EXPECT_EQ(Item(5, t4), "12//");
    EXPECT_EQ(Item(5, tsh), "0.8//");
    EXPECT_EQ(Item(4, t4), "//");  // the sample of the last order before

    const auto tube = [&] {
        host.OnModal(kAstmAciklama, [&](CDialog& d) {
            TestHost::SetText(d, kAstmAciklamaText, "80231");
            TestHost::Press(d, IDOK);
        });
        Select(*console, 0);
        TestHost::Press(*console, IDC_LOC_TUP_GONDER);
    };
    tube();
    reply = Reply();
    ASSERT_EQ(reply.size(), 5u);
    EXPECT_EQ(reply[2], AstmFrame("3O|1|80231||^^^T4\\^^^TSH" + tail, '\x17'));
    EXPECT_EQ(Next(), kPeerAck);
    console->DriverOfRow(0)->Busy = 1;
    tube();
    console->DriverOfRow(0)->Busy = 0;
    EXPECT_EQ(host.BoxTexts(), (Strings{"Cihaz Şimdi Meşgul"}));
    EXPECT_TRUE(Quiet());
    auto* advia = dynamic_cast<COnlineAdviaCentuarSP*>(console->DriverOfRow(0));
    ASSERT_NE(advia, nullptr);
    // Start empties an unsent reply and a message in hand, and keeps the query list and the names
    advia->ReplyQueue.Add("LEFT");
    advia->MessageText = "1H|";
    advia->m_strHostName = "HOST";
    Start(*console, 0);
    EXPECT_EQ(Next(), kPeerAck);
    EXPECT_TRUE(advia->ReplyQueue.IsEmpty());
    EXPECT_TRUE(advia->MessageText.IsEmpty());
    EXPECT_STREQ(advia->m_strHostName, "HOST");
    EXPECT_EQ(advia->QueryList.GetSize(), 1);
    for (int ornekId = 1; ornekId <= 3; ++ornekId) EXPECT_EQ(Item(ornekId, t4), "//") << ornekId;
}

// 10,000 ENQs, 300 characters without a terminator, an R of two fields,
// "Q|1|", a lone "^", a 12-digit sample: nothing is stored, the query of a
// number gets header and terminator, and the link goes on.
TEST_F(AstmDrivers, BadInputStoresNothingAndTheLinkGoesOn) {
    Open(1013);
    const int ast = Code(AddTest("T1", "AST"), "685");
    AddSample(1, "012", 80231, {ast});
    AddSample(2, "012", 1234, {ast});
    StartConsole();
    ASSERT_TRUE(SendLong(pty, std::string(10000, '\x05')));
    const auto enqs = [&] {
        int n = 0;
        for (const CString& m : Messages(*console))
            for (int at = m.Find("<ENQ>"); at >= 0; at = m.Find("<ENQ>", at + 1)) ++n;
        return n;
    };
    ASSERT_TRUE(Settled([&] { return enqs() == 10000; }));
    std::string e;
    int answers = 0;
    // one ACK for each delivery the reader made of them
    for (TestHost::Pump(); TakeElement(e); ++answers) ASSERT_EQ(e, kPeerAck);
    EXPECT_GE(answers, 1);
    EXPECT_LE(answers, 10000);
    pty.Send("\x02" + std::string(300, 'x'));
    ASSERT_TRUE(Message(Frames({"H|\\^&", "R|1", "Q|1|", "^", "O|1|123456789012", "R|1|^^^685|5", "O|1|^",
                                "R|1|^^^685|6", "L|1"})));
    // the query flag with the specimen of the last order: answered without tests
    EXPECT_EQ(Reply(), NoOrder());
    ASSERT_TRUE(Message(Frames({"H|\\^&", "Q|1|^^123456789012^1^2^3", "L|1"})));
    EXPECT_EQ(Reply(), NoOrder());
    EXPECT_EQ(Item(1, ast), "//");
    EXPECT_EQ(Item(2, ast), "//");
    EXPECT_EQ(Counted(1, "012") + Counted(2, "012"), 0);
    // the link goes on
    ASSERT_TRUE(Message(Frames({"H|\\^&", "O|1|80231", "R|1|^^^685|7", "L|1"})));
    ASSERT_TRUE(Settled([&] { return Counted(1, "012") == 1; }));
    EXPECT_EQ(Item(2, ast), "//");
    EXPECT_TRUE(host.Unexpected().empty());
}

namespace {
class CPendingProbe : public COnlineAstm {
public:
    CPendingProbe() : COnlineAstm(1006) {}
    void ParseMessage() override {}
};
}  // namespace

// The pending tests of a sample in the three forms: items with a trimmed
// empty BULGU in their order, the patient and the health centre of the
// sample's unit; only this analyser's coded tests with their code; the age
// in calendar years.
TEST_F(AstmDrivers, ThePendingTestsOfASample) {
    Open(1006);
    const int a = Code(AddTest("T1", "A"), "CA"), b = AddTest("T2", "B"), c = Code(AddTest("T3", "C"), " ");
    const int d = Code(AddTest("T4", "D"), "CD");
    AddSample(1, "012", 80231, {a, b, c, d});
    AddSample(2, "012", 80232, {a});
    CString sql;
    sql.Format("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = '  ' WHERE HIZMET_ID = %d", b);
    Run(sql);
    sql.Format("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = ' 5 ' WHERE HIZMET_ID = %d", d);
    Run(sql);
    CPendingProbe probe;
    probe.CIHAZ_ID = analyser;
    std::vector<COnlineAstm::PendingRow> rows;
    const auto tests = [&] {
        std::string out;
        for (const COnlineAstm::PendingRow& r : rows)
            out += std::to_string(r.HIZMET_ID == a ? 1 : r.HIZMET_ID == b ? 2 : r.HIZMET_ID == c ? 3 : 4) + r.CIHAZ_KOD.str() + " ";
        return out;
    };
    ASSERT_TRUE(probe.QueryPendingTests(1, "012", COnlineAstm::kPendingPlain, rows));
    EXPECT_EQ(tests(), "1 2 3 ");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].HASTA_ID, 1012);
    EXPECT_EQ(rows[0].ADI + " " + rows[0].SOYADI + " " + rows[0].CINSIYET, "AYŞE ÇELİK K");
    EXPECT_STREQ(rows[0].SERVIS, "MERKEZ SAĞLIK OCAĞI");
    EXPECT_EQ(rows[0].DOGUM_TARIHI.Format("%Y%m%d"), "19800517");
    ASSERT_TRUE(probe.QueryPendingTests(1, "012", COnlineAstm::kPendingDeviceCode, rows));
    EXPECT_EQ(tests(), "1CA ");
    ASSERT_TRUE(probe.QueryPendingTests(1, "012", COnlineAstm::kPendingAge, rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].YAS, 46);
    ASSERT_TRUE(probe.QueryPendingTests(1, "'", COnlineAstm::kPendingPlain, rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(COnlineAstm::SexLetter("E") + COnlineAstm::SexLetter("K") + COnlineAstm::SexLetter(""), "MFF");
    EXPECT_STREQ(COnlineAstm::OrderName("Çağrı|Öz^Test"), "Cagri Oz Test");
}
