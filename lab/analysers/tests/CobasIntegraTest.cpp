// The Cobas Integra (1010) on a pseudo-terminal against a scripted analyser
// written from its block protocol: the poll and its repeats by the test
// host's timer firings, the deferred replies, the sample list and its order
// chain, the patient-data request, results and controls, two analysers with
// timers of their own, and long blocks. The result line's reading is a table.
#include "AnalyserSite.h"
#include "lab/analysers/CobasIntegraProtocol.h"
#include "lab/analysers/OnlineCobasIntegra400.h"

using namespace analyser_site;

namespace {
// A block as the analyser sends it: its own header ending in the code.
std::string IntegraBlock(const char* code, const std::string& body, const char* flag = "0") {
    return std::string("\x01\n") + "09 COBAS INTEGRA4" + code + "\n\x02\n" + body + "\x03\n" + flag + "\n123\n\x04\n";
}
// The host's block, its checksum worked out here.
std::string HostBlock(const char* code, const std::string& body, const char* flag = "0") {
    std::string t = std::string("\x01\n") + "20 COBASINTEGRA800  " + code + "\n\x02\n" + body + "\x03\n" + flag + "\n";
    long sum = 0;
    for (char ch : t) sum += (signed char)ch;
    char check[8];
    std::snprintf(check, sizeof check, "%03ld", sum % 1000);
    return t + check + "\n\x04\n";
}
const char kPoll[] = "\x01\n20 COBASINTEGRA800  00\n\x02\n\x03\n\x04\n";
const char kNoData[] = "Cihazdan Veri Alınamadı. Tekrar Bağlantı Kurmaya Çalışılıyor";

std::string Line42(const char* number) {
    char l[64];
    std::snprintf(l, sizeof l, "42 0000 00000 %-15s\n", number);
    return l;
}
// A result line: sign at 3, value 4-8, direction 13, scale 14-15; the second set at 41-45, 50, 51-52.
std::string Line00(const char* sign, const char* value, char direction, const char* scale, const char* value2 = "",
                   char direction2 = ' ', const char* scale2 = "  ") {
    std::string l(53, ' ');
    l.replace(0, 3, "00 ");
    l.replace(3, 1, sign);
    l.replace(4, std::string(value).size(), value);
    l[13] = direction;
    l.replace(14, 2, scale);
    l.replace(41, std::string(value2).size(), value2);
    l[50] = direction2;
    l.replace(51, 2, scale2);
    return l + "\n";
}

class CobasIntegra : public AnalyserSite {
protected:
    void SetUp() override {
        AnalyserSite::SetUp();
        if (HasFatalFailure()) return;
        glukoz = AddTest("G1", "GLUKOZ");
        ure = AddTest("U1", "ÜRE");
        kreatinin = AddTest("K1", "KREATİNİN");
        cihaz = AddSerialAnalyser("INTEGRA", 1010);
        AddAnalyserTest(cihaz, glukoz, "GLU");
        AddAnalyserTest(cihaz, ure, "7");
        AddAnalyserTest(cihaz, kreatinin, "CRE");
        Run("UPDATE CIHAZ_TETKIK SET CIHAZA_GONDER = 'E', MIN = '70', MAX = '110' WHERE CIHAZ_KOD <> 'CRE'");
        Run("UPDATE CIHAZ_TETKIK SET CIHAZA_GONDER = 'H' WHERE CIHAZ_KOD = 'CRE'");
        AddSample(1, "012", 12345, {glukoz, ure, kreatinin});
        AddSample(2, "012", 12346, {kreatinin});
        AddSample(3, "012", 12347, {glukoz}, "2026-03-01 00:00:00");
        AddSample(4, "012", 12348, {glukoz});
    }
    // What the driver wrote to the line so far.
    static std::string Written(mexor_test::PtyPair& line) {
        TestHost::Pump();
        std::string got;
        while (line.MasterHasInput(20)) got += line.Receive(1, 1000);
        return got;
    }
    std::string Written() { return Written(pty); }
    static CString Item(int ornekId, int test) {
        CString sql;
        sql.Format("SELECT ISNULL(BULGU, '') FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = %d AND HIZMET_ID = %d", ornekId,
                   test);
        return Values(sql).at(0);
    }
    static int Lines(CLabOnlineCihazlari& c, const CString& text) {
        int n = 0;
        for (const CString& m : Messages(c)) n += m.Find(text) >= 0;
        return n;
    }
    static bool Tick(COnlineCobasIntegra400& d) {
        return d.m_nTimerId > 0 && mexor_afx::FireTimer(nullptr, d.m_nTimerId);
    }
    int glukoz = 0, ure = 0, kreatinin = 0, cihaz = 0;
};
}  // namespace

// The result line's text: factors, direction, the out-of-range set and its
// sign, two decimals and the shortening after a ".".
TEST(CobasIntegraResult, TheLinesValue) {
    struct Case {
        std::string line;
        const char* stored;
    };
    const Case cases[] = {
        {Line00(" ", "1.5", '+', "02"), "150.0"},
        {Line00(" ", "1.5", '-', "02"), "0.0"},
        {Line00(" ", "98.76", '+', "00"), "98.7"},
        {Line00(" ", "4", '+', "01"), "40.0"},
        {Line00(" ", "4", '-', "03"), "0.0"},
        {Line00(" ", "4", '+', "77"), "4.0"},
        {Line00("-", "0", '+', "99", "1.5", '+', "01"), "< 15.0"},
        {Line00("-", "0", '+', "99", "1.5", '+', "99"), "< 1.5"},
        {Line00(" ", "0", '+', "99", "300", '-', "99"), "> 300.0"},
        {Line00("+", "2.5", '+', "00"), "+ 2.5"},
    };
    for (const Case& k : cases) EXPECT_EQ(cobas_integra::ResultText(CString(k.line)), k.stored) << k.line;
    EXPECT_EQ(cobas_integra::Line55("7"), "55   7\n");
    EXPECT_EQ(cobas_integra::Line51("", true, "AD\nSOYAD"), "51  M AD SOYAD" + CString(' ', 23) + "\n");
    const CString longName(std::string(40, 'A'));
    EXPECT_EQ(cobas_integra::Line51("1/2/2000", false, longName), "51 1/2/2000 F " + longName + "\n");
}

// Start polls and the host's timer repeats the poll with its log line until
// the analyser answers; "00" gets "60" then "09", each a tick later; the
// sample list's first order goes at once, the "19"/"96"/"00" answers walk the
// queue to "60"; "96 11" gets the patient's lines; "99" polls again.
TEST_F(CobasIntegra, TheHostDrivenExchange) {
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    auto* d = dynamic_cast<COnlineCobasIntegra400*>(c->DriverOfRow(0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Written(), kPoll);
    ASSERT_TRUE(Tick(*d));
    ASSERT_TRUE(Tick(*d));
    EXPECT_EQ(Written(), std::string(kPoll) + kPoll);
    EXPECT_EQ(Lines(*c, kNoData), 2);
    EXPECT_EQ(TestHost::TimerInterval(*c, 0), -1);  // the timer has no window

    const auto pending = [](COnlineCobasIntegra400& driver, const std::string& block) {
        return Settled([&] { return driver.m_nTimerId > 0 && driver.m_strPending == CString(block); });
    };
    pty.Send(IntegraBlock("00", ""));
    ASSERT_TRUE(pending(*d, HostBlock("60", "40 1\n")));
    EXPECT_EQ(Written(), "");
    ASSERT_TRUE(Tick(*d));
    EXPECT_EQ(Written(), HostBlock("60", "40 1\n"));
    EXPECT_EQ(d->m_nTimerId, 0u);
    pty.Send(IntegraBlock("00", "", "7"));
    ASSERT_TRUE(pending(*d, HostBlock("09", "10 01\n", "1")));
    ASSERT_TRUE(Tick(*d));
    EXPECT_EQ(Written(), HostBlock("09", "10 01\n", "1"));

    // three samples: the first's open tests to send (GLU and the one-character 7)
    pty.Send(IntegraBlock("62", Line42("12345") + Line42("12346") + Line42("99999")));
    const std::string order = HostBlock("10", "50 12345          \n53 12345           00/00/0000 S  \n54 00000 00 A" +
                                                  std::string(44, ' ') + "\n55 GLU\n55   7\n");
    std::string got;
    EXPECT_TRUE(Settled([&] { return (got += Written()) == order; })) << ::testing::PrintToString(got);
    pty.Send(IntegraBlock("19", "96 00\n"));
    ASSERT_TRUE(Settled([&] { return Written() == HostBlock("41", "50 12346          \n"); }));
    EXPECT_EQ(Lines(*c, "<M>12346 Nolu Tüpün Order Gönderildi"), 1);
    EXPECT_EQ(Lines(*c, "<M>12346 Nolu Tüpü İçin Çalşacak Test Yok"), 1);
    pty.Send(IntegraBlock("19", "96 00\n"));
    ASSERT_TRUE(Settled([&] { return Written() == HostBlock("41", "50 99999          \n"); }));
    pty.Send(IntegraBlock("19", "96 00\n"));
    ASSERT_TRUE(Settled([&] { return Written() == HostBlock("60", "40 1\n"); }));
    pty.Send(IntegraBlock("19", "96 24\n"));
    ASSERT_TRUE(Settled([&] { return Written() == HostBlock("09", "10 01\n"); }));
    EXPECT_EQ(Lines(*c, "<M>Any Order Manipulation  9Test not defined"), 1);

    pty.Send(IntegraBlock("19", "96 11\n01 12345          \n"));
    ASSERT_TRUE(Settled(
        [&] { return Written() == HostBlock("40", "50 12345          \n51 17/05/1980 F AYSE CELIK" + std::string(21, ' ') + "\n"); }));
    pty.Send(IntegraBlock("19", "96 11\n01 99999          \n"));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "<E>99999 Nolu Tüp Numarası Hatalı") == 1; }));
    EXPECT_EQ(Written(), "");
    pty.Send(IntegraBlock("19", "12 free text\n"));
    ASSERT_TRUE(Settled([&] { return Written() == HostBlock("19", "12 free text\n"); }));

    pty.Send(IntegraBlock("99", "77 x\n"));
    ASSERT_TRUE(Settled([&] { return Written() == std::string(kPoll) + HostBlock("99", "77 x\n"); }));
    EXPECT_GT(d->m_nTimerId, 0u);
    pty.Send(IntegraBlock("49", ""));
    ASSERT_TRUE(Settled([&] { return d->m_nTimerId > 0 && d->m_strPending == HostBlock("09", "10 01\n").c_str(); }));
    EXPECT_TRUE(host.Unexpected().empty());
}

// A result block stores on the sample its "53" names, with the test's
// limits and the recount; an approved sample and a block without "53" store
// nothing; a control block inserts control rows; every block is answered "09".
TEST_F(CobasIntegra, ResultsAndControls) {
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    auto* d = dynamic_cast<COnlineCobasIntegra400*>(c->DriverOfRow(0));
    ASSERT_NE(d, nullptr);
    Written();
    const std::string ack = HostBlock("09", "10 01\n");
    pty.Send(IntegraBlock("03", "53 12345          \n55 GLU\n" + Line00(" ", "98.76", '+', "00") + "55 7\n" +
                                    Line00(" ", "1.5", '+', "01") + "55 XYZ\n" + Line00(" ", "5", '+', "00")));
    ASSERT_TRUE(Settled([&] { return Written() == ack; }));
    EXPECT_EQ(Item(1, glukoz), "98.7");
    EXPECT_EQ(Item(1, ure), "15.0");
    EXPECT_EQ(Item(1, kreatinin), "");
    EXPECT_EQ(Values("SELECT MINIMUM + '-' + MAXIMUM + ' ' + CAST(CIHAZ_ID AS VARCHAR) FROM LAB_ORNEKLERI_ITEM "
                     "WHERE ORNEK_ID = 1 AND HIZMET_ID = " + CString(std::to_string(glukoz))),
              (Strings{"70-110 " + CString(std::to_string(cihaz))}));
    EXPECT_EQ(Counted(1, "012"), 2);
    EXPECT_EQ(Lines(*c, "<LineCode>53"), 1);
    EXPECT_EQ(Lines(*c, "<LineData>55 GLU"), 1);
    // the last block named 12345; this one names none
    pty.Send(IntegraBlock("04", "55 GLU\n" + Line00(" ", "2", '+', "00")));
    ASSERT_TRUE(Settled([&] { return Written() == ack; }));
    EXPECT_EQ(Item(1, glukoz), "98.7");

    pty.Send(IntegraBlock("03", "53 12347          \n55 GLU\n" + Line00(" ", "1", '+', "00")));
    ASSERT_TRUE(Settled([&] { return Written() == ack; }));
    EXPECT_EQ(Lines(*c, "<Hata>Sonuç Onaylanmış.Kaydedilemez"), 1);
    EXPECT_EQ(Item(3, glukoz), "");
    pty.Send(IntegraBlock("03", "53 77777          \n55 GLU\n" + Line00(" ", "3", '+', "00")));
    ASSERT_TRUE(Settled([&] { return Written() == ack; }));
    EXPECT_EQ(Lines(*c, "<E>77777 Nolu Tüp Numarası Hatalı"), 1);
    EXPECT_EQ(Item(3, glukoz), "");
    EXPECT_EQ(Item(4, glukoz), "");

    pty.Send(IntegraBlock("02", "02  LOT-7 \n55 GLU\n" + Line00(" ", "5.55", '+', "00") + "55 QQ\n" +
                                    Line00(" ", "6", '+', "00")));
    ASSERT_TRUE(Settled([&] { return Written() == ack; }));
    EXPECT_EQ(Values("SELECT CAST(HIZMET_ID AS VARCHAR) + ' ' + BULGU + ' ' + LOTNO + '/' + SEVIYE FROM "
                     "LAB_CIHAZ_KALITE_KONTROL ORDER BY ID"),
              (Strings{CString(std::to_string(glukoz)) + " 5.5 LOT-7/LOT-7", "0 6.0 LOT-7/LOT-7"}));
    EXPECT_EQ(Lines(*c, "<LotNo>LOT-7"), 1);
    EXPECT_EQ(Item(1, glukoz), "98.7");
    EXPECT_TRUE(host.Unexpected().empty());
}

// Two analysers of the type keep their own timers and deferred replies; a
// block of 101 lines reads 100; a 100 KB block and two blocks in one piece
// are answered once; the console closes with its timers stopped.
TEST_F(CobasIntegra, TwoAnalysersAndLongBlocks) {
    Link com5;
    com5.port = "COM5";
    AddSerialAnalyser("INTEGRA2", 1010, com5);
    mexor_test::PtyPair second;
    ASSERT_TRUE(second.Ok());
    mexor_profile::WriteString(mexor_paths::Root() + "/devices.ini", "Ports", "COM5", second.slavePath.c_str());
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    Start(*c, 1);
    auto* a = dynamic_cast<COnlineCobasIntegra400*>(c->DriverOfRow(0));
    auto* b = dynamic_cast<COnlineCobasIntegra400*>(c->DriverOfRow(1));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Written(pty), kPoll);
    EXPECT_EQ(Written(second), kPoll);
    ASSERT_NE(a->m_nTimerId, b->m_nTimerId);
    pty.Send(IntegraBlock("00", ""));
    second.Send(IntegraBlock("69", ""));
    ASSERT_TRUE(Settled([&] {
        return a->m_strPending == CString(HostBlock("60", "40 1\n")) && b->m_strPending == CString(HostBlock("09", "10 01\n"));
    }));
    ASSERT_TRUE(Tick(*b));
    ASSERT_TRUE(Tick(*a));
    EXPECT_EQ(Written(pty), HostBlock("60", "40 1\n"));
    EXPECT_EQ(Written(second), HostBlock("09", "10 01\n"));

    std::string list;
    for (int i = 0; i < 101; ++i) list += Line42(std::to_string(50000 + i).c_str());
    ASSERT_TRUE(SendLong(pty, IntegraBlock("62", list)));
    ASSERT_TRUE(Settled([&] { return Written(pty) == HostBlock("41", "50 50000          \n"); }));
    EXPECT_EQ(a->m_SampleQueue.size(), 99u);
    EXPECT_EQ(a->m_SampleQueue.back(), 50099);
    // two blocks in one piece: the first is answered, the second dropped
    pty.Send(IntegraBlock("62", Line42("12346")) + IntegraBlock("62", Line42("12347") + Line42("12348")));
    ASSERT_TRUE(Settled([&] { return Written(pty) == HostBlock("41", "50 12346          \n"); }));
    EXPECT_TRUE(a->m_SampleQueue.empty());

    ASSERT_TRUE(SendLong(second, IntegraBlock("03", "53 12345          \n" + std::string(100 * 1024, 'z') + "\n")));
    ASSERT_TRUE(Settled([&] { return Written(second) == HostBlock("09", "10 01\n"); }));
    EXPECT_EQ(Item(1, glukoz), "");
    TestHost::Press(*c, IDC_LOC_CIK);
    TestHost::Pump();
    EXPECT_TRUE(mexor_afx::RunningTimers(nullptr).empty());
}
