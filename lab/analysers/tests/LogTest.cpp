// The traffic log on the console's message list and in the analyser's log
// file, byte for byte on the settable clock: control bytes by name or
// number, Turkish letters as they are, a long name cut on the screen, sends
// with their zero bytes; no file line for a file that opens only for
// reading, no line at all without a file, after Stop, or for a path that
// would leave the installation root.
#include "AnalyserSite.h"
#include "PeerMessages.h"
#include <sys/stat.h>

using namespace analyser_site;

namespace {
class TrafficLog : public AnalyserSite {
protected:
    static CString Line(const char* head, const char* kind, const std::string& text) {
        CString l;
        l.Format("<%s><%s><%s>", head, kNowText, kind);
        return l + CString(text);
    }
    static CString Number(int id) {
        CString n;
        n.Format("%05d", id);
        return n;
    }
};
}  // namespace

TEST_F(TrafficLog, LinesOnTheScreenAndInTheFileByteForByte) {
    Link link;
    link.log = "C:\\LOG\\bcc.log";
    const int id = AddSerialAnalyser("BCC300PLUS-İ", 1005, link);  // twelve characters
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    COnline* d = c->DriverOfRow(0);
    pty.Send(std::string("\x02" "Çift\t\x0b\r\x03" "7C\r\n\x1A"));
    ASSERT_TRUE(Settled([&] { return Messages(*c).size() == 3; }));
    d->SendText(CString("a\0\x1A" "b", 4));
    EXPECT_EQ(pty.Receive(4), std::string("a\0\x1A" "b", 4));
    EXPECT_EQ(d->LastSendLength, 4);
    EXPECT_EQ(c->m_lstCihazlar.GetItemText(0, 3), "1");
    const std::string frame = "<STX>Çift911<CR><ETX>7C<CR><LF>26";
    const Strings body = {"M|Start Edildi", "R|" + frame, "E|Eksik Mesaj: 12 Karakter", "S|a026b"};
    Strings screen, file;
    for (const CString& b : body) {
        const int bar = b.Find('|');
        screen.push_back(Line("BCC300PLUS", b.Left(bar), b.Mid(bar + 1).str()));
        file.push_back(Line(Number(id), b.Left(bar), b.Mid(bar + 1).str()));
    }
    EXPECT_EQ(Messages(*c), screen);
    EXPECT_EQ(FileLines(link.log), file);
    // the list keeps its last line in view
    for (int i = 0; i < 60; ++i) d->WriteLog("M", "satır");
    TestHost::Pump();
    CListCtrl& list = c->m_lstMesajlar;
    EXPECT_GT(list.GetTopIndex(), 0);
    EXPECT_GE(list.GetTopIndex() + list.GetCountPerPage(), list.GetItemCount());
    for (int i = 0; i < 60; ++i) file.push_back(Line(Number(id), "M", "satır"));

    // after Stop: its line, then nothing, though the counter still counts
    TestHost::Press(*c, IDC_LOC_STOP);
    d->SendByte(6);
    d->WriteLog("M", "sonra");
    EXPECT_EQ(c->m_lstCihazlar.GetItemText(0, 3), "2");
    file.push_back(Line(Number(id), "M", "Bağlantı Kesildi"));
    EXPECT_EQ(FileLines(link.log), file);
    EXPECT_EQ(Messages(*c).size(), 65u);
    // a second Start appends to the file
    Start(*c, 0);
    file.push_back(Line(Number(id), "M", "Start Edildi"));
    EXPECT_EQ(FileLines(link.log), file);
    EXPECT_TRUE(host.BoxTexts().empty());
}

// A file that opens only for reading (a folder here: the tests may run as
// root, whom no file mode stops) gets no lines and the screen still does;
// no file, or a path that would leave the installation root, gives no line
// anywhere, the latter with the message; the link opens all the same.
TEST_F(TrafficLog, NoFileLinesForAReadOnlyFileAndNoLinesWithoutAFile) {
    struct Case {
        const char* name;
        const char* log;
        bool screen;  // lines on the screen
        bool refused;
        const char* number;  // the sample its message names
    };
    ASSERT_TRUE(mexor_paths::EnsureFolder(mexor_paths::Map("C:\\LOG\\klasor.log")));
    const std::string outside = "/tmp/mexor-w40-outside-" + std::to_string(getpid()) + ".log";
    const Case cases[] = {
        {"OKUNUR", "C:\\LOG\\klasor.log", true, false, "00000001"},
        {"DOSYASIZ", "", false, false, "00000002"},
        {"DISARI", "C:\\..\\..\\..\\tmp\\disari.log", false, true, "00000003"},
        {"MUTLAK", outside.c_str(), false, true, "00000004"},
    };
    int sample = 0;
    for (const Case& k : cases) {
        Link link;
        link.log = k.log;
        AddSerialAnalyser(k.name, 1005, link);
        ++sample;
        AddSample(sample, "012", sample, {hemogram});
    }
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    const Strings names = Column(*c, 1);
    sample = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ++sample;
        const int row = (int)(std::find(names.begin(), names.end(), CString(k.name)) - names.begin());
        const size_t lines = Messages(*c).size(), boxes = host.BoxTexts().size();
        Start(*c, row);
        EXPECT_EQ(c->m_lstCihazlar.GetItemText(row, 2), "<On>");
        peer_messages::BccCount count;
        count.number = k.number;
        pty.Send(peer_messages::BccMessage(count));
        ASSERT_TRUE(Settled([&] { return Counted(sample, "012") == 1; }));
        TestHost::Press(*c, IDC_LOC_STOP);
        const Strings shown = Messages(*c);
        EXPECT_EQ(shown.size() - lines, k.screen ? 3u : 0u);  // started, received, stopped
        if (k.screen) EXPECT_EQ(shown[lines], Line(k.name, "M", "Start Edildi"));
        EXPECT_EQ(host.BoxTexts().size() - boxes, k.refused ? 1u : 0u);
        if (k.refused) EXPECT_EQ(host.BoxTexts().back(), "Log dosyası açılamadı - (Read)");
    }
    EXPECT_FALSE(mexor_paths::FileExists(outside.c_str()));
    EXPECT_FALSE(mexor_paths::FileExists("/tmp/disari.log"));
}
