// The analyser console with its drivers on real pseudo-terminals: the rows
// and edits it gives the active analysers, Start, Stop and "Tüp Gönder",
// the BCC 300 Plus and the Beckman hemogram against scripted analysers
// written from their protocols, the link's failures, a delivery during a
// failed statement's dialog, and bad input that the link survives.
#include "AnalyserSite.h"
#include "PeerMessages.h"
#include "lab/analysers/OnlineBCC300Plus.h"
#include "data/tests/RelayPeer.h"
#include "data/tests/RelayReceiver.h"
#include "platform/comm/PortImpl.h"
#include <random>
#include <termios.h>

using namespace analyser_site;
using peer_messages::BccCount;
using peer_messages::BccMessage;
using peer_messages::HemogramBlock;

namespace {
const UINT kAciklama = 9091, kAciklamaText = 9051;

class Console : public AnalyserSite {
protected:
    // What the console answers the bytes with, as a lock-step analyser
    // waits for it: the first byte that reaches the master.
    std::string Answer(const std::string& bytes) { return Answer(pty, bytes); }
    static std::string Answer(mexor_test::PtyPair& line, const std::string& bytes) {
        line.Send(bytes);
        if (!TestHost::PumpUntil([&] { return line.MasterHasInput(0); }, 60000)) return "<none>";
        return line.Receive(1, 1000);
    }
    static std::string LabEvent(int ornekId, const char* unit) {
        RelayLabEvent e{};
        e.Channel = RELAY_CHANNEL_LAB;
        std::memcpy(e.UnitCode, unit, 3);
        e.SampleId = ornekId;
        return "lab 0 24 " + RelayHex(&e, sizeof e) + " ui";
    }
    static CString Screen(const char* name, const char* kind, const char* text) {
        CString l;
        l.Format("<%s><%s><%s>%s", name, kNowText, kind, text);
        return l;
    }
    static int LinesHolding(CLabOnlineCihazlari& c, const char* text) {
        int n = 0;
        for (const CString& m : Messages(c)) n += m.Find(text) >= 0;
        return n;
    }
};

BccCount SecondCount() {
    BccCount c;
    c.number = "00012346";
    c.wbc = "0102";
    c.plt = "0007";
    return c;
}
CString SecondSummary() {
    CString s = peer_messages::kBccSummary;
    s.Replace("#WBC:7.5", "#WBC:10.2");
    s.Replace("#PLT:250", "#PLT:7");
    return s;
}
}  // namespace

// Rows for the active analysers of a type with a driver, each on the edit of
// its place in name order; the tube types loaded once; the buttons without
// a choice, and "Tüp Gönder" on an analyser that takes no number.
TEST_F(Console, TheRowsTheirEditsAndTheButtonsWithoutAChoice) {
    CLabOnlineCihazlari* empty = OpenConsole();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_lstCihazlar.GetItemCount(), 0);
    TestHost::Press(*empty, IDC_LOC_START);
    TestHost::Press(*empty, IDC_LOC_STOP);
    TestHost::Press(*empty, IDC_LOC_TUP_GONDER);
    EXPECT_EQ(host.BoxTexts(), (Strings{"Cihaz Seçiniz"}));

    AddSerialAnalyser("A BCC", 1005);
    AddAnalyser("B DİĞER", 1020);
    AddSerialAnalyser("C HEMOGRAM", 1001);
    AddSerialAnalyser("D PASİF", 1005, Link(), "P");
    Run("SET IDENTITY_INSERT LAB_TUPLERI ON "
        "INSERT INTO LAB_TUPLERI (TUP_ID, ADI, BECKMAN_TIP) VALUES (5, 'BİYOKİMYA', 'B1') "
        "INSERT INTO LAB_TUPLERI (TUP_ID, ADI, BECKMAN_TIP) VALUES (6, 'İDRAR', '') "
        "INSERT INTO LAB_TUPLERI (TUP_ID, ADI) VALUES (7, 'HEMOGRAM') "
        "SET IDENTITY_INSERT LAB_TUPLERI OFF");
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Column(*c, 1), (Strings{"A BCC", "C HEMOGRAM"}));
    EXPECT_EQ(Column(*c, 2), (Strings{"<Off>", "<Off>"}));
    for (int column = 3; column <= 7; ++column) EXPECT_EQ(Column(*c, column), (Strings{"0", "0"})) << column;
    EXPECT_EQ(Column(*c, 8), (Strings{"COM3 9600 8N1", "COM3 9600 8N1"}));
    EXPECT_EQ(c->DriverOfRow(0)->m_nReceiveEditId, IDC_LOC_ALINAN1);
    EXPECT_EQ(c->DriverOfRow(1)->m_nReceiveEditId, IDC_LOC_ALINAN3);  // B took the second edit
    EXPECT_EQ(c->DriverOfRow(1)->CIHAZ_TIP, 1001);
    EXPECT_EQ(c->DriverOfRow(1)->Row, 1);
    // the tube types: loaded by the first console, before these rows, once per process
    EXPECT_EQ(TheMexorApp().m_CihazTupTable.GetCount(), 0);
    TheMexorApp().m_CihazTupTable.m_bLoaded = FALSE;
    EXPECT_NE(OpenConsole(), nullptr);
    EXPECT_EQ(TheMexorApp().m_CihazTupTable.GetCount(), 1);

    CString caption;
    host.OnModal(kAciklama, [&](CDialog& d) {
        d.GetWindowText(caption);
        TestHost::SetText(d, kAciklamaText, "12345");
        TestHost::Press(d, IDOK);
    });
    Select(*c, 0);
    TestHost::Press(*c, IDC_LOC_TUP_GONDER);
    EXPECT_STREQ(caption, "Tüp Numarasını Girin");
    EXPECT_EQ(host.BoxTexts().size(), 1u);  // the number is taken, nothing more done
    EXPECT_EQ(c->DriverOfRow(0)->SentCount, 0);
    EXPECT_TRUE(host.Unexpected().empty());
}

// The design's serial case: Start shows "<On>" with the row's line settings
// and no flow control; two messages of one write reach their two samples and
// send one relay event each; nothing goes back; a second Start restarts; a
// second console cannot take the held port until the first one closes.
TEST_F(Console, TheBcc300PlusOnAPseudoTerminal) {
    Link link;
    link.baud = 4800;
    link.bits = 7;
    link.parity = 3;
    link.stop = 2;
    link.flow = 7;
    link.text = "COM3 4800 7M2";
    AddSerialAnalyser("BCC", 1005, link);
    const int other = AddTest("K1", "KREATİNİN");
    AddSample(1, "012", 12345, {hemogram});
    AddSample(2, "034", 12346, {hemogram, other});
    AddSample(3, "012", 12347, {hemogram});
    ASSERT_EQ(StartRelay(), 1);
    RelayPeer peer;
    ASSERT_TRUE(peer.Start("receive"));
    ASSERT_EQ(peer.Line(), "ready");

    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    EXPECT_EQ(Column(*c, 2), (Strings{"<On>"}));
    COnline* d = c->DriverOfRow(0);
    ASSERT_NE(d->SerialPort, nullptr);
    const termios line = pty.Line();
    EXPECT_EQ(mexor_comm::LineSpeed(pty.slave), 4800u);
    EXPECT_EQ(line.c_cflag & CSTOPB, (tcflag_t)CSTOPB);
    EXPECT_EQ(line.c_cflag & (CMSPAR | PARODD), (tcflag_t)(CMSPAR | PARODD));  // mark
    EXPECT_EQ(line.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), 0u);
    // what a pseudo-terminal cannot keep, as the serial layer applied it
    EXPECT_EQ(d->SerialPort->byByteSize, 7);
    EXPECT_EQ(d->SerialPort->byParity, 3);
    EXPECT_EQ(d->SerialPort->byStopBits, 2);
    EXPECT_EQ(d->SerialPort->byFlowFlags, 0);

    pty.Send(BccMessage(BccCount()) + BccMessage(SecondCount()));
    ASSERT_TRUE(Settled([&] { return Counted(1, "012") == 1 && Counted(2, "034") == 1; }));
    EXPECT_EQ(Summaries(1, "012"), (Strings{peer_messages::kBccSummary}));
    EXPECT_EQ(Summaries(2, "034"), (Strings{SecondSummary(), SecondSummary()}));
    EXPECT_EQ(Summaries(3, "012"), (Strings{""}));
    EXPECT_EQ(Counted(3, "012"), 0);
    EXPECT_EQ(peer.Line(), LabEvent(1, "012"));
    EXPECT_EQ(peer.Line(), LabEvent(2, "034"));
    EXPECT_FALSE(pty.MasterHasInput(0));
    EXPECT_EQ(c->m_lstCihazlar.GetItemText(0, 3), "0");

    Start(*c, 0);
    // the console with its traffic, on a window as large as the form
    frame->MoveWindow(0, 0, 1100, 800);
    TestHost::Pump();
    EXPECT_TRUE(TestHost::SavePng(*c, lab_site::LabSite::Png("LabOnlineCihazlariTrafik.png").c_str()));
    Strings lines = Messages(*c);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], Screen("BCC", "M", "Bağlantı Kesildi"));
    EXPECT_EQ(lines.back(), Screen("BCC", "M", "Start Edildi"));

    CLabOnlineCihazlari* second = OpenConsole();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Column(*second, 2), (Strings{"<Off>"}));
    Start(*second, 0);
    EXPECT_EQ(host.BoxTexts(), (Strings{"BCC için Bağlantı Sağlanamadı"}));
    EXPECT_EQ(Column(*second, 2), (Strings{"Bağlantı Yok"}));
    // closing the first console closes its link
    TestHost::Press(*c, IDC_LOC_CIK);
    TestHost::Pump();
    EXPECT_EQ(frame->MDIChildren().size(), 1u);
    Start(*second, 0);
    EXPECT_EQ(Column(*second, 2), (Strings{"<On>"}));
    EXPECT_EQ(host.BoxTexts().size(), 1u);
    EXPECT_EQ(peer.Finish(), 0);
    StopRelay();
    EXPECT_TRUE(host.Unexpected().empty());
}

// A port the layer cannot open with the row's settings, or no port at all:
// the message, its log line, the status as it was.
TEST_F(Console, AStartThatCannotOpenItsPort) {
    const int id = AddSerialAnalyser("BCC", 1005);
    struct Case {
        const char* set;
        const char* why;
    };
    const Case cases[] = {
        {"COM_STOPBIT = 1", "one and a half stop bits"},
        {"COM_PORT = 'COM9'", "outside COM1 to COM8"},
        {"COM_PORT = 'COM4'", "not mapped"},
        {"COM_PORT = ''", "none"},
    };
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        CString sql;
        sql.Format("UPDATE CIHAZLAR SET COM_PORT = 'COM3', COM_STOPBIT = 0 WHERE CIHAZ_ID = %d", id);
        Run(sql);
        sql.Format("UPDATE CIHAZLAR SET %s WHERE CIHAZ_ID = %d", k.set, id);
        Run(sql);
        const size_t boxes = host.BoxTexts().size();
        Start(*c, 0);
        ASSERT_EQ(host.BoxTexts().size(), boxes + 1);
        EXPECT_EQ(host.BoxTexts().back(), "BCC için Bağlantı Sağlanamadı");
        EXPECT_EQ(Messages(*c).back(), Screen("BCC", "M", "BCC için Bağlantı Sağlanamadı"));
        EXPECT_EQ(Column(*c, 2), (Strings{"Bağlantı Yok"}));
        EXPECT_EQ(c->DriverOfRow(0)->SerialPort, nullptr);
    }
    // the settings of the row take effect at the next Start
    Start(*c, 0);
    EXPECT_EQ(Column(*c, 2), (Strings{"Bağlantı Yok"}));
    CString sql;
    sql.Format("UPDATE CIHAZLAR SET COM_PORT = 'COM3', COM_STOPBIT = 0 WHERE CIHAZ_ID = %d", id);
    Run(sql);
    Start(*c, 0);
    EXPECT_EQ(Column(*c, 2), (Strings{"<On>"}));
    TestHost::Press(*c, IDC_LOC_STOP);
    EXPECT_EQ(Column(*c, 2), (Strings{"Bağlantı Yok"}));
    EXPECT_EQ(c->m_lstCihazlar.GetCellBkColor(0, 2), 1);
    EXPECT_EQ(c->DriverOfRow(0)->SerialPort, nullptr);
}

// A scripted analyser in lock step: SYN answered by SYN, each block by ACK,
// the closing SYN by ACK, and the summary of its 22 parameters stored on
// every item of the sample; then the exchanges the driver refuses.
TEST_F(Console, TheBeckmanHemogramInLockStep) {
    AddSerialAnalyser("HEMOGRAM", 1001);
    const int glukoz = AddTest("G1", "GLUKOZ");
    AddSample(812, "012", 1, {hemogram, glukoz});
    AddSample(813, "012", 2, {hemogram}, "2026-03-01 00:00:00");
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    const std::string first = "\r\nID1 812012\r\nWBC 7.5 NE% 60.1 LY% 30.2 MO% 5.1 EO% 3.1 BA% 1.5 NE# 4.5 LY# 2.3 ";
    const std::string second = "MO# 0.4 EO# 0.2 BA# 0.1 RBC 4.51 HGB 13.5 HCT 40.2 MCV 89.1 MCH 29.9 MCHC 33.6 "
                               "RDW 13.1 PLT 250 MPV 9.1 PCT 0.23 PDW 16.1 \r\n";
    EXPECT_EQ(Answer("\x16"), "\x16");
    EXPECT_EQ(Answer(HemogramBlock(first, 1)), "\x06");
    EXPECT_EQ(Answer(HemogramBlock(second, 2)), "\x06");
    EXPECT_EQ(Answer("\x16"), "\x06");
    const CString summary = "#WBC:7.5#NE%:60.1#LY%:30.2#MO%:5.1#EO%:3.1#BA%:1.5#NE#:4.5#LY#:2.3#MO#:0.4#EO#:0.2"
                            "#BA#:0.1#RBC:4.51#HGB:13.5#HCT:40.2#MCV:89.1#MCH:29.9#MCHC:33.6#RDW:13.1#PLT:250"
                            "#MPV:9.1#PCT:0.23#PDW:16.1";
    EXPECT_EQ(Summaries(812, "012"), (Strings{summary, summary}));
    EXPECT_EQ(Counted(812, "012"), 1);
    EXPECT_EQ(c->m_lstCihazlar.GetItemText(0, 3), "4");  // four answers sent

    struct Case {
        std::vector<std::string> blocks;
        const char* kind;
        const char* line;
    };
    const Case cases[] = {
        {{"\r\nID1 813012\r\nWBC 9.9 "}, "Hata", "Sonuç Onaylanmış.Kaydedilemez"},
        {{"\r\nID1 812000\r\nWBC 9.9 "}, "E", "812000 Nolu Tüp Numarası Hatalı"},
        {{}, "E", "Tüp Numarasına Ulaşılamadı"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        EXPECT_EQ(Answer("\x16"), "\x16");
        for (const std::string& b : k.blocks) EXPECT_EQ(Answer(HemogramBlock(b)), "\x06");
        EXPECT_EQ(Answer("\x16"), "\x06");
        EXPECT_EQ(Messages(*c).back(), Screen("HEMOGRAM", k.kind, k.line));
    }
    EXPECT_EQ(Summaries(813, "012"), (Strings{""}));
    EXPECT_EQ(Summaries(812, "012"), (Strings{summary, summary}));
    EXPECT_FALSE(pty.MasterHasInput(0));
}

// A failed statement's dialog in the middle of a cycle: a notice that comes
// meanwhile (its text in the receive edit, as the serial reader leaves it)
// waits in the driver's buffer while the cycle is busy, and what the line
// brings meanwhile waits on the line; each is handled once after the dialog.
TEST_F(Console, ADeliveryWhileAFailedStatementsDialogIsOpenWaitsAndIsHandledOnce) {
    AddSerialAnalyser("BCC", 1005);
    AddSample(1, "012", 12345, {hemogram});
    AddSample(2, "034", 12346, {hemogram});
    AddSample(3, "012", 12347, {hemogram});
    Raw("CREATE TRIGGER MX_REFUSE BEFORE UPDATE ON LAB_ORNEKLERI_ITEM WHEN OLD.ORNEK_ID = 1 BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    auto* d = dynamic_cast<COnlineBCC300Plus*>(c->DriverOfRow(0));
    ASSERT_NE(d, nullptr);
    BccCount third;
    third.number = "00012347";
    int dialogs = 0, storedMeanwhile = -1;
    bool waited = false;
    host.OnModal(kErrorWindow, [&](CDialog& e) {
        ++dialogs;
        pty.Send(BccMessage(SecondCount()));
        c->SetDlgItemText(d->m_nReceiveEditId, BccMessage(third).c_str());
        c->SendMessage(COnline::kNotifyMessage, (WPARAM)d, 0);
        waited = d->m_strBuffer.Find("00012347") >= 0 && d->Busy == 1;
        TestHost::Pump();
        storedMeanwhile = Counted(2, "034") + Counted(3, "012");
        TestHost::Press(e, IDOK);
    });
    pty.Send(BccMessage(BccCount()));
    ASSERT_TRUE(Settled([&] { return Counted(2, "034") == 1 && Counted(3, "012") == 1; }));
    TestHost::Pump();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(waited);
    EXPECT_EQ(storedMeanwhile, 0);
    EXPECT_EQ(Summaries(1, "012"), (Strings{""}));
    EXPECT_EQ(Summaries(2, "034"), (Strings{SecondSummary()}));
    EXPECT_EQ(Summaries(3, "012"), (Strings{peer_messages::kBccSummary}));
    EXPECT_EQ(LinesHolding(*c, "00012346"), 1);
    EXPECT_EQ(LinesHolding(*c, "00012347"), 1);
    EXPECT_TRUE(d->m_strBuffer.IsEmpty());
    Raw("DROP TRIGGER MX_REFUSE");
}

// Random bytes, a long text without a marker, an empty block, a message too
// short for its fields and a sample number of 40 digits store nothing, and
// the next good message is stored. (Random bytes on the hemogram's exchange
// are the fuzz target's.)
TEST_F(Console, BadInputStoresNothingAndTheLinkGoesOn) {
    AddSerialAnalyser("A BCC", 1005);
    Link com5;
    com5.port = "COM5";
    AddSerialAnalyser("B HEMOGRAM", 1001, com5);
    mexor_test::PtyPair second;
    ASSERT_TRUE(second.Ok());
    mexor_profile::WriteString(mexor_paths::Root() + "/devices.ini", "Ports", "COM5", second.slavePath.c_str());
    AddSample(1, "012", 12345, {hemogram});
    AddSample(2, "012", 2, {hemogram});
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    Start(*c, 1);
    ASSERT_EQ(Column(*c, 2), (Strings{"<On>", "<On>"}));
    // a message of its own after each: once its line is there, all before it was handled
    int probes = 0;
    const auto probe = [&] {
        CString tag;
        tag.Format("PROBE%d", ++probes);
        pty.Send("\x02" + tag.str() + "\x1A");
        return TestHost::PumpUntil([&] { return LinesHolding(*c, tag) == 1; }, 60000);
    };
    std::mt19937 random(40);
    std::string noise;
    for (int i = 0; i < 4096; ++i) noise += (char)(random() & 0xFF);
    for (const std::string& bytes : {noise, std::string(100000, 'x'), std::string("\x02\x03"),
                                     std::string("\x02" "0123456789\x1A")}) {
        ASSERT_TRUE(SendLong(pty, bytes));
        ASSERT_TRUE(probe()) << probes;
    }
    // the hemogram: text outside an exchange, an empty block, a message
    // without its end, then an exchange whose sample number has 40 digits
    ASSERT_TRUE(SendLong(second, std::string(100000, 'x')));
    EXPECT_EQ(Answer(second, "\x02\x03"), "\x06");
    second.Send("\x02" "0123456789\x1A");
    const std::string forty = "\r\nID1 " + std::string(40, '7') + "\r\nWBC 1.0 ";
    EXPECT_EQ(Answer(second, "\x16"), "\x16");
    EXPECT_EQ(Answer(second, HemogramBlock(forty)), "\x06");
    EXPECT_EQ(Answer(second, "\x16"), "\x06");
    EXPECT_EQ(Messages(*c).back(),
              Screen("B HEMOGRAM", "E", (std::string(40, '7') + " Nolu Tüp Numarası Hatalı").c_str()));
    EXPECT_EQ(Summaries(1, "012"), (Strings{""}));
    EXPECT_EQ(Summaries(2, "012"), (Strings{""}));
    EXPECT_EQ(Counted(1, "012") + Counted(2, "012"), 0);

    // both links go on
    pty.Send(BccMessage(BccCount()));
    EXPECT_EQ(Answer(second, "\x16"), "\x16");
    EXPECT_EQ(Answer(second, HemogramBlock("\r\nID1 2012\r\nWBC 5.5 ")), "\x06");
    EXPECT_EQ(Answer(second, "\x16"), "\x06");
    ASSERT_TRUE(Settled([&] { return Counted(1, "012") == 1 && Counted(2, "012") == 1; }));
    EXPECT_EQ(Summaries(1, "012"), (Strings{peer_messages::kBccSummary}));
    EXPECT_EQ(Summaries(2, "012")[0].Left(13), "#WBC:5.5#NE%:");
    EXPECT_FALSE(pty.MasterHasInput(0));
    EXPECT_TRUE(host.Unexpected().empty());
    EXPECT_TRUE(host.BoxTexts().empty());
}
