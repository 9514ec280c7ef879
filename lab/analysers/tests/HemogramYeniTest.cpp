// The network blood count (1007) on the console's TCP link: loopback
// clients on a free port as the analyser connects, its HL7-style messages
// written from its protocol, Stop and Start, a port in use, the console
// closed with clients on it, and bad input the link survives.
#include "AnalyserSite.h"
#include "lab/analysers/OnlineHemogramYeni.h"
#include "data/tests/RelayPeer.h"
#include "data/tests/RelayReceiver.h"
#include "platform/system/Fd.h"
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>

using namespace analyser_site;

namespace {
// The threads of this process now.
size_t YeniThreads() {
    size_t n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

// A port no one listens on now.
int YeniFreePort() {
    mexor_fd::Fd s(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(s.Get(), (sockaddr*)&a, sizeof a) != 0 || getsockname(s.Get(), (sockaddr*)&a, &len) != 0) return 0;
    return ntohs(a.sin_port);
}

// The analyser's side: a loopback client.
struct Analyser {
    mexor_fd::Fd fd;
    explicit Analyser(int port) : fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons((uint16_t)port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd.Get(), (sockaddr*)&a, sizeof a) != 0) fd.Reset();
    }
    bool Send(const std::string& bytes) const {
        size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t n = send(fd.Get(), bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return false;
            at += (size_t)n;
        }
        return true;
    }
    // The end of the stream within a minute, nothing before it.
    bool ReadsEnd() const {
        pollfd p{fd.Get(), POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) return false;
        char b;
        return recv(fd.Get(), &b, 1, 0) == 0;
    }
};

// A message as the analyser sends it: VT, segments ended by CR, FS CR.
std::string YeniMessage(const char* number, const char* wbc, bool withPdw = true) {
    std::string m = "\x0BMSH|^~\\&|ANALYSER|LAB|||20260309101530||ORU^R01|1|P|2.3.1\r";
    m += "PID|1\r";
    m += std::string("OBR|||") + number + "|1001^Hemogram\r";
    const char* values[][2] = {
        {"V_NEU_p", "60.1"}, {"V_NEU_c", "4.5"}, {"V_BAS_p", "0.5"}, {"V_BAS_c", "0.04"}, {"V_EOS_p", "2.1"},
        {"V_EOS_c", "0.2"},  {"V_WBC", wbc},     {"V_LYM_p", "30.2"}, {"V_MON_p", "6.1"}, {"V_LYM_c", "2.3"},
        {"V_MON_c", "0.4"},  {"V_RBC", "4.51"},  {"V_HGB", "13.5"},  {"V_HCT", "40.2"},  {"V_MCV", "89.1"},
        {"V_MCH", "29.9"},   {"V_MCHC", "33.6"}, {"V_RDW_CV", "13.1"}, {"V_PLT", "250"},  {"V_MPV", "9.1"},
        {"V_PCT", " 0.23 "},
    };
    int n = 1;
    for (const auto& v : values)
        m += "OBX|" + std::to_string(n++) + "|NM|" + v[0] + "||" + v[1] + "|unit|||||F\r";
    if (withPdw) m += "OBX|22|NM|V_PDW||16.1|fL|||||F\r";
    return m + "\x1C\r";
}
CString YeniSummary(const char* wbc, const char* pdw = "16.1") {
    CString s;
    s.Format("#NE%%:60.1#NE#:4.5#BA%%:0.5#BA#:0.04#EO%%:2.1#EO#:0.2#WBC:%s#LY%%:30.2#MO%%:6.1#LY#:2.3#MO#:0.4"
             "#RBC:4.51#RBC:4.51#HGB:13.5#HCT:40.2#MCV:89.1#MCV:89.1#MCH:29.9#MCHC:33.6#RDW:13.1#PLT:250#MPV:9.1"
             "#PCT: 0.23 #PDW:%s",
             wbc, pdw);
    return s;
}

class HemogramYeni : public AnalyserSite {
protected:
    void SetUp() override {
        AnalyserSite::SetUp();
        if (HasFatalFailure()) return;
        port = YeniFreePort();
        ASSERT_GT(port, 0);
        cihaz = AddTcpAnalyser("HEMOGRAM YENİ", port);
        const int other = AddTest("K1", "KREATİNİN");
        AddSample(1, "012", 12345, {hemogram, other});
        AddSample(2, "012", 12346, {hemogram});
        AddSample(3, "034", 12347, {hemogram});
        // the analyser's own items: the first of sample 1, the one of 2 and of 3
        CString sql;
        sql.Format("UPDATE LAB_ORNEKLERI_ITEM SET CIHAZ_ID = %d WHERE HIZMET_ID = %d", cihaz, hemogram);
        Run(sql);
    }
    static int AddTcpAnalyser(const char* name, int tcpPort) {
        const int id = AddAnalyser(name, 1007, "HEMOGRAM");
        CString sql;
        sql.Format("UPDATE CIHAZLAR SET ONLINE_CIHAZ_PORT = '%d', LOG_DOSYASI = 'C:\\LOG\\yeni.log', "
                   "STR_COMPORT = 'TCP %d' WHERE CIHAZ_ID = %d",
                   tcpPort, tcpPort, id);
        Run(sql);
        return id;
    }
    static int Lines(CLabOnlineCihazlari& c, const CString& text) {
        int n = 0;
        for (const CString& m : Messages(c)) n += m.Find(text) >= 0;
        return n;
    }
    // Started, and the console has heard of the given number of connections.
    static bool Connected(CLabOnlineCihazlari& c, int connections) {
        return Settled([&] { return Lines(c, "<M>Bağlandı") == connections; });
    }
    static CString Line(const char* kind, const char* text) {
        CString l;
        l.Format("<HEMOGRAM Y><%s><%s>%s", kNowText, kind, text);
        return l;
    }
    int port = 0;
    int cihaz = 0;
};
}  // namespace

// Start listens ("Bağlantı Var" in green); a message in three chunks gives one
// summary on this analyser's items of its sample only, the count, the relay
// event and the line; two messages of one send both; a second connection
// takes over and the first one still delivers; Stop ends both streams and
// later bytes reach nothing; Start listens again.
TEST_F(HemogramYeni, MessagesOverTheLoopbackLinkAndItsStopAndStart) {
    ASSERT_EQ(StartRelay(), 1);
    RelayPeer peer;
    ASSERT_TRUE(peer.Start("receive"));
    ASSERT_EQ(peer.Line(), "ready");
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    EXPECT_EQ(Column(*c, 2), (Strings{"Bağlantı Var"}));
    EXPECT_EQ(c->m_lstCihazlar.GetCellBkColor(0, 2), 4);
    CString listening;
    listening.Format("Port Acıldı: Port No:%d", port);
    EXPECT_EQ(Lines(*c, listening), 1);
    EXPECT_EQ(Messages(*c).back(), Line("M", "Bağlantı Başladı"));

    Analyser first(port);
    ASSERT_TRUE(first.fd.Valid());
    ASSERT_TRUE(Connected(*c, 1));
    const std::string message = YeniMessage("12345", "7.5");
    const size_t third = message.size() / 3;
    for (size_t at = 0; at < message.size(); at += third) {
        ASSERT_TRUE(first.Send(message.substr(at, third)));
        TestHost::Pump();
    }
    ASSERT_TRUE(Settled([&] { return Lines(*c, "12345 Örnek Gönderildi") == 1; }));
    EXPECT_EQ(Summaries(1, "012"), (Strings{YeniSummary("7.5"), ""}));
    EXPECT_EQ(Counted(1, "012"), 1);
    EXPECT_EQ(Summaries(2, "012"), (Strings{""}));
    EXPECT_EQ(Counted(2, "012"), 0);
    EXPECT_EQ(peer.Line(), "lab 0 24 " + [] {
        RelayLabEvent e{};
        e.Channel = RELAY_CHANNEL_LAB;
        std::memcpy(e.UnitCode, "012", 3);
        e.SampleId = 1;
        return RelayHex(&e, sizeof e);
    }() + " ui");
    // the result time is not this analyser's to write
    EXPECT_EQ(Values("SELECT SONUC_TARIH FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = 1 ORDER BY ORNEKITEMID"),
              (Strings{"<NULL>", "<NULL>"}));

    // two in one send, the first without PDW: it must not take the second's
    ASSERT_TRUE(first.Send(YeniMessage("12346", "5.5", false) + YeniMessage("12347", "9.9")));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "12347 Örnek Gönderildi") == 1; }));
    EXPECT_EQ(Summaries(2, "012"), (Strings{YeniSummary("5.5", "")}));
    EXPECT_EQ(Summaries(3, "034"), (Strings{YeniSummary("9.9")}));

    Analyser second(port);
    ASSERT_TRUE(second.fd.Valid());
    ASSERT_TRUE(Connected(*c, 2));
    COnline* d = c->DriverOfRow(0);
    EXPECT_EQ(d->Listener.ConnectionCount(), 2);
    ASSERT_TRUE(first.Send(YeniMessage("12345", "1.1")));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "12345 Örnek Gönderildi") == 2; }));
    ASSERT_TRUE(second.Send(YeniMessage("12345", "2.2")));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "12345 Örnek Gönderildi") == 3; }));
    EXPECT_EQ(Summaries(1, "012")[0], YeniSummary("2.2"));

    TestHost::Press(*c, IDC_LOC_STOP);
    EXPECT_EQ(Column(*c, 2), (Strings{"Bağlantı Yok"}));
    EXPECT_EQ(d->Listener.ConnectionCount(), 0);
    EXPECT_TRUE(first.ReadsEnd());
    EXPECT_TRUE(second.ReadsEnd());
    first.Send(YeniMessage("12346", "3.3"));
    TestHost::Pump();
    EXPECT_EQ(Summaries(2, "012"), (Strings{YeniSummary("5.5", "")}));
    EXPECT_FALSE(Analyser(port).fd.Valid());

    Start(*c, 0);
    EXPECT_EQ(Column(*c, 2), (Strings{"Bağlantı Var"}));
    Analyser again(port);
    ASSERT_TRUE(again.fd.Valid());
    ASSERT_TRUE(again.Send(YeniMessage("12346", "4.4")));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "12346 Örnek Gönderildi") == 2; }));
    EXPECT_EQ(Summaries(2, "012"), (Strings{YeniSummary("4.4")}));
    EXPECT_EQ(Lines(*c, "<M>Bağlantı Kesildi"), 1);  // the Stops before the Starts had no log open
    EXPECT_EQ(peer.Finish(), 0);
    StopRelay();
    EXPECT_TRUE(host.Unexpected().empty());
}

// A message whose sample is not found, or whose markers are missing, stores
// nothing; an approved sample is written like any other; a zero byte reads
// as "0" and keeps what follows it.
TEST_F(HemogramYeni, SamplesTheMessageNamesOrNot) {
    Run("UPDATE LAB_ORNEKLERI SET ONAY_TARIH = '2026-03-01 00:00:00' WHERE ORNEK_ID = 2");
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    Analyser a(port);
    ASSERT_TRUE(a.fd.Valid());
    ASSERT_TRUE(Connected(*c, 1));
    struct Case {
        std::string bytes;
        const char* line;
    };
    std::string zero = YeniMessage("12346", "7.5");
    zero.replace(zero.find("|7.5|"), 5, std::string("|7\0005|", 6));
    const Case cases[] = {
        {YeniMessage("99999", "1.0"), "<E>99999 Nolu Tüp Numarası Hatalı"},
        {YeniMessage("510012", "1.0"), "<E> Nolu Tüp Numarası Hatalı"},
        {"\x0BMSH|no order\r\x1C\r", "<E> Nolu Tüp Numarası Hatalı"},
        {zero, "<R>12346 Örnek Gönderildi"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const int before = Lines(*c, k.line);
        ASSERT_TRUE(a.Send(k.bytes));
        ASSERT_TRUE(Settled([&] { return Lines(*c, k.line) == before + 1; }));
    }
    EXPECT_EQ(Summaries(1, "012"), (Strings{"", ""}));
    EXPECT_EQ(Summaries(2, "012"), (Strings{YeniSummary("705")}));
    EXPECT_EQ(Summaries(3, "034"), (Strings{""}));
}

// A port in use or no port: the socket's message and the driver's, nothing
// listening; the status as Stop left it.
TEST_F(HemogramYeni, APortThatCannotBeListenedOn) {
    mexor_fd::Fd taken(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(taken.Get(), (sockaddr*)&a, sizeof a), 0);
    ASSERT_EQ(listen(taken.Get(), 1), 0);
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    CString sql;
    for (const char* value : {"", "0", "65536", "12x", "-5"}) {
        SCOPED_TRACE(value);
        if (*value) {
            sql.Format("UPDATE CIHAZLAR SET ONLINE_CIHAZ_PORT = '%s' WHERE CIHAZ_ID = %d", value, cihaz);
            Run(sql);
        } else {
            sql.Format("UPDATE CIHAZLAR SET ONLINE_CIHAZ_PORT = '%d' WHERE CIHAZ_ID = %d", port, cihaz);
            Run(sql);
        }
        const size_t boxes = host.BoxTexts().size();
        Start(*c, 0);
        ASSERT_EQ(host.BoxTexts().size(), boxes + 2);
        EXPECT_EQ(host.BoxTexts()[boxes], "Socket Create Edilemedi.");
        EXPECT_EQ(host.BoxTexts()[boxes + 1], "HEMOGRAM YENİ için Bağlantı Yapılamadı");
        EXPECT_EQ(Messages(*c).back(), Line("M", "HEMOGRAM YENİ için Bağlantı Yapılamadı"));
        EXPECT_EQ(Column(*c, 2), (Strings{"Bağlantı Yok"}));
    }
}

// Bad input: a long stream without FS, a client that sends nothing, fifty
// connections at once; the next message still stored on its own sample,
// and the console closed with its clients on it promptly, no thread of its
// connections left running.
TEST_F(HemogramYeni, BadInputAndAConsoleClosedWithClientsOnIt) {
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    const size_t threads = YeniThreads();
    Analyser silent(port);
    ASSERT_TRUE(silent.fd.Valid());
    // from a thread of their own: beyond the listen queue a connect waits for the accepts here
    std::vector<std::unique_ptr<Analyser>> many;
    std::atomic<bool> made{false};
    std::thread maker([&] {
        for (int i = 0; i < 50; ++i) many.push_back(std::make_unique<Analyser>(port));
        made = true;
    });
    const bool all = Settled([&] { return made.load(); });
    maker.join();
    ASSERT_TRUE(all);
    ASSERT_TRUE(Connected(*c, 51));
    Analyser flood(port);
    ASSERT_TRUE(Connected(*c, 52));
    // 2 MB without FS: the sample's markers in it name sample 2
    std::string noise = "OBR|||12346|1001 V_WBC||6.6|";
    noise += std::string(2 * 1024 * 1024, 'x');
    std::atomic<bool> sent{false};
    std::thread writer([&] { sent = flood.Send(noise); });
    ASSERT_TRUE(Settled([&] { return sent.load(); }));
    writer.join();
    ASSERT_TRUE(many[17]->Send(YeniMessage("12345", "8.8")));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "12345 Örnek Gönderildi") == 1; }));
    EXPECT_EQ(Summaries(1, "012")[0], YeniSummary("8.8"));
    EXPECT_EQ(Summaries(2, "012"), (Strings{""}));
    EXPECT_EQ(Summaries(3, "034"), (Strings{""}));

    TestHost::Press(*c, IDC_LOC_CIK);
    TestHost::Pump();
    EXPECT_EQ(frame->MDIChildren().size(), 0u);
    EXPECT_TRUE(silent.ReadsEnd());
    EXPECT_TRUE(many[0]->ReadsEnd());
    // the streams end at the shut-down already: the threads must be gone as well
    // (a joined one may stay listed for a moment)
    EXPECT_TRUE(Settled([&] { return YeniThreads() == threads; }));
    EXPECT_TRUE(host.Unexpected().empty());
}
