// The serial-port layer on a real pseudo-terminal pair: the line's settings as
// the terminal shows them, bytes both ways, the receive window and its notify
// handler on the user-interface thread, write time-outs, and closes during
// traffic, during a notify and after a hang-up.
#include "platform/comm/PortImpl.h"
#include "platform/comm/Serial.h"
#include "platform/comm/tests/SerialFixture.h"
#include "platform/afx/TestHost.h"
#include "platform/afx/WndImpl.h"
#include <gtest/gtest.h>
#include <atomic>
#include <filesystem>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>

using mexor_test::PtyPair;
using mexor_test::TestHost;

namespace {
const UINT WM_VERI_GELDI = WM_APP + 100;  // the analysers' notify message
enum { IDC_GELEN = 110 };

class CCihazDlg : public CDialog {
public:
    std::string received;       // what the handler took out of the receive window
    int notices = 0;
    bool offUiThread = false;
    bool emptyWindow = true;    // the handler takes and clears the window's text
    std::function<void()> onNotice;
    LRESULT OnVeriGeldi(WPARAM wParam, LPARAM) {
        if (!mexor_afx::IsUiThread()) offUiThread = true;
        ++notices;
        lastObject = (void*)wParam;
        if (emptyWindow) {
            CString text;
            GetDlgItem(IDC_GELEN)->GetWindowText(text);
            received += text.str();
            GetDlgItem(IDC_GELEN)->SetWindowText("");
        }
        if (onNotice) onNotice();
        return 0;
    }
    void* lastObject = nullptr;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCihazDlg, CDialog)
    ON_MESSAGE(WM_VERI_GELDI, OnVeriGeldi)
END_MESSAGE_MAP()

// Serves the reader's calls until done() holds; false when the time runs out first.
bool ServeUntil(const std::function<bool()>& done, int ms = 60000) { return mexor_afx::WaitServingCalls(done, ms); }

SerialPortSettings Settings(int baud = 9600, int flow = 0, int bytes = 8, int parity = 0, int stop = 0) {
    SerialPortSettings s;
    s.strName = "Cihaz";
    s.nPort = 2;
    s.nBaudRate = baud;
    s.nByteSize = bytes;
    s.nParity = parity;
    s.nStopBits = stop;
    s.nFlowFlags = flow;
    return s;
}

size_t OpenDescriptors() {
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd"); it != std::filesystem::directory_iterator(); ++it)
        ++n;
    return n;
}

// CPU time the thread has used so far, in milliseconds.
double ThreadCpuMs(HANDLE thread) {
    clockid_t clock;
    if (pthread_getcpuclockid((pthread_t)thread, &clock) != 0) return -1;
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

class SerialTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Ok());
        ports.Map("COM3", pty.slavePath);
        tmpl = mexor_test::ConsoleTemplate(IDC_GELEN);
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl));
        dlg.ShowWindow(SW_SHOW);
        TestHost::Pump();
    }
    void TearDown() override {
        if (info) SerialDestroyInfo(dlg.m_hWnd, &info);
        dlg.DestroyWindow();
        TestHost::Pump();
    }
    HWND Receive() const { return dlg.GetDlgItem(IDC_GELEN)->m_hWnd; }
    BOOL Open(const SerialPortSettings& s, SerialPortInfo** into = nullptr) {
        SerialPortInfo** p = into ? into : &info;
        if (!SerialCreateInfo(dlg.m_hWnd, Receive(), &s, p, WM_VERI_GELDI, &driver)) return FALSE;
        if (SerialOpen(dlg.m_hWnd, *p)) return TRUE;
        SerialDestroyInfo(dlg.m_hWnd, p);
        return FALSE;
    }
    CString ReceiveText() const {
        CString s;
        dlg.GetDlgItem(IDC_GELEN)->GetWindowText(s);
        return s;
    }

    TestHost host;
    PtyPair pty;
    mexor_test::PortRoot ports;
    DialogTemplate tmpl;
    CCihazDlg dlg;
    SerialPortInfo* info = nullptr;
    int driver = 0;  // stands for the analyser driver handed as wParam
};
}  // namespace

TEST_F(SerialTest, PortIndexTwoOpensComThreeWithTheLineAsTheSettingsSay) {
    struct Case {
        const char* name;
        SerialPortSettings settings;
        tcflag_t cflag;     // expected among CSIZE, PARENB, PARODD, CMSPAR, CSTOPB, CRTSCTS
        tcflag_t iflag;     // expected among IXON, IXOFF
        unsigned speed;
        DWORD msPerByte;    // the write time-out per byte
    };
    const Case cases[] = {
        {"label printer 9600 8N1, XON/XOFF", Settings(9600, SERIAL_FLOW_XONXOFF), CS8, IXON | IXOFF, 9600, 2},
        {"RTS/CTS", Settings(19200, SERIAL_FLOW_RTSCTS), CS8 | CRTSCTS, 0, 19200, 1},
        {"DTR/DSR, two stop bits", Settings(1200, SERIAL_FLOW_DTRDSR, 8, 0, 2), CS8 | CSTOPB, 0, 1200, 16},
        {"no handshake", Settings(38400), CS8, 0, 38400, 0},
        {"a rate off the table", Settings(250000), CS8, 0, 250000, 0},
    };
    // (a terminal pair keeps 8 bits and no parity whatever it is told: data
    // bits and parity cannot be seen here)
    const tcflag_t kLine = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open(c.settings));
        EXPECT_EQ(info->nComPort, 3);
        EXPECT_EQ(info->bConnected.load(), 1);
        termios t = pty.Line();
        EXPECT_EQ(t.c_cflag & kLine, c.cflag);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), c.iflag);
        EXPECT_EQ(t.c_cc[VSTART], 17);
        EXPECT_EQ(t.c_cc[VSTOP], 19);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);  // raw
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(mexor_comm::LineSpeed(pty.slave), c.speed);
        if (c.speed == 9600) {
            EXPECT_EQ(cfgetospeed(&t), (speed_t)B9600);
        }
        COMMTIMEOUTS to;
        ASSERT_TRUE(GetCommTimeouts(info->hPort, &to));
        EXPECT_EQ(to.WriteTotalTimeoutMultiplier, c.msPerByte);
        EXPECT_EQ(to.WriteTotalTimeoutConstant, 0u);
        EXPECT_TRUE(SerialDestroyInfo(dlg.m_hWnd, &info));
        EXPECT_EQ(info, nullptr);
    }
    EXPECT_TRUE(host.BoxTexts().empty());
}

// A terminal pair keeps 8 bits and no parity whatever it is told, which the
// C library reports as a failure: the line opens all the same, every time,
// with the rest of its settings (mark parity's CMSPAR and PARODD among them).
TEST_F(SerialTest, SevenBitsAndParityOpenATerminalPairAgainAndAgain) {
    for (int parity : {3, 3, 1, 1, 2, 4, 4}) {
        SCOPED_TRACE(parity);
        ASSERT_TRUE(Open(Settings(4800, 0, 7, parity, 2)));
        const termios t = pty.Line();
        EXPECT_EQ(t.c_cflag & CSTOPB, (tcflag_t)CSTOPB);
        EXPECT_EQ(t.c_cflag & CMSPAR, parity >= 3 ? (tcflag_t)CMSPAR : 0u);
        EXPECT_EQ(t.c_cflag & PARODD, parity == 1 || parity == 3 ? (tcflag_t)PARODD : 0u);
        EXPECT_EQ(mexor_comm::LineSpeed(pty.slave), 4800u);
        EXPECT_EQ(info->byByteSize, 7);
        EXPECT_TRUE(SerialDestroyInfo(dlg.m_hWnd, &info));
    }
}

TEST_F(SerialTest, APortNotMappedMissingInUseOrRefusingTheSettingsIsFalseWithoutAMessage) {
    SerialPortInfo* first = nullptr;
    ASSERT_TRUE(Open(Settings(), &first));
    struct Case {
        const char* name;
        const char* port;   // mapped in the settings file to device
        std::string device;
        SerialPortSettings settings;
    };
    SerialPortSettings com5 = Settings();
    com5.nPort = 4;
    SerialPortSettings com6 = Settings();
    com6.nPort = 5;
    SerialPortSettings com7 = Settings();
    com7.nPort = 6;
    const std::string plainFile = ports.root.Path() + "/port.txt";
    FILE* f = fopen(plainFile.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    PtyPair other;
    ASSERT_TRUE(other.Ok());
    const Case cases[] = {
        {"not mapped", nullptr, "", com5},
        {"mapped to nothing there", "COM6", "/dev/mexor-no-such-port", com6},
        {"mapped to a file", "COM7", plainFile, com7},
        {"in use", nullptr, "", Settings()},
        {"one and a half stop bits", "COM3", other.slavePath, Settings(9600, 0, 8, 0, 1)},
        {"rate 0", "COM3", other.slavePath, Settings(0)},
        {"negative rate", "COM3", other.slavePath, Settings(-9600)},
        {"nine data bits", "COM3", other.slavePath, Settings(9600, 0, 9)},
        {"parity 5", "COM3", other.slavePath, Settings(9600, 0, 8, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.port) ports.Map(c.port, c.device);
        EXPECT_FALSE(Open(c.settings));
        EXPECT_EQ(info, nullptr);
    }
    // the refused settings left the other line usable: a good open takes it
    ASSERT_TRUE(Open(Settings()));
    SerialDestroyInfo(dlg.m_hWnd, &info);
    SerialDestroyInfo(dlg.m_hWnd, &first);
    EXPECT_TRUE(host.BoxTexts().empty());

    EXPECT_FALSE(SerialOpen(dlg.m_hWnd, nullptr));
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Openda NULL Deger"});
    SerialPortInfo* none = nullptr;
    EXPECT_FALSE(SerialDestroyInfo(dlg.m_hWnd, &none));
    EXPECT_FALSE(SerialCreateInfo(dlg.m_hWnd, Receive(), nullptr, &none, 0, nullptr));
    EXPECT_EQ(none, nullptr);
}

TEST_F(SerialTest, AnExclusiveOpenKeepsEveryOtherOpenOut) {
    HANDLE h = CreateFile("COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFile("\\\\.\\COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)EBUSY);
    // a plain open by another program: refused by the terminal itself, except for root
    int plain = open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (geteuid() != 0) {
        EXPECT_LT(plain, 0);
    }
    if (plain >= 0) close(plain);
    EXPECT_TRUE(CloseHandle(h));
    // closed: the next exclusive open takes it, and the terminal takes plain opens again
    h = CreateFile("com3:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(h));
    plain = open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(plain, 0);
    if (plain >= 0) close(plain);
}

TEST_F(SerialTest, WrittenBytesReachTheOtherEndAsTheyAre) {
    ASSERT_TRUE(Open(Settings(9600, SERIAL_FLOW_XONXOFF)));
    const std::string label = "\x02L\r\nA1\n\xFE";
    EXPECT_TRUE(SerialWrite(dlg.m_hWnd, label.data(), (int)label.size(), info));
    EXPECT_EQ(pty.Receive(label.size()), label);
}

// A label job opens, writes and closes at once: the close keeps every byte
// written, however soon it comes (the terminal layer may still hold them).
TEST_F(SerialTest, BytesWrittenJustBeforeTheCloseAllReachTheOtherEnd) {
    std::string label = "N\nq474\n";
    while (label.size() < 600) label += "A20,12,0,2,1,1,R,\"Dr.Ahmet Y\xFDlmaz\"\n";
    for (int job = 0; job < 200; ++job) {
        SCOPED_TRACE(job);
        ASSERT_TRUE(Open(Settings(9600, SERIAL_FLOW_XONXOFF)));
        const std::string bytes = label + std::to_string(job) + "\nP1,2\n";
        EXPECT_TRUE(SerialWrite(dlg.m_hWnd, bytes.data(), (int)bytes.size(), info));
        ASSERT_TRUE(SerialDestroyInfo(dlg.m_hWnd, &info));
        // read after the close, as the printer's side may: nothing left behind
        ASSERT_EQ(pty.Receive(bytes.size()), bytes);
    }
    EXPECT_FALSE(pty.MasterHasInput(100));
}

TEST_F(SerialTest, ReceivedBytesReachTheHiddenEditAndTheHandlerOnTheUserInterfaceThread) {
    ASSERT_TRUE(Open(Settings()));
    pty.Send(std::string("A\0B", 3));
    ASSERT_TRUE(ServeUntil([&] { return dlg.received.size() >= 3; }));
    EXPECT_EQ(dlg.received, "A0B");
    EXPECT_FALSE(dlg.offUiThread);
    EXPECT_EQ(dlg.lastObject, &driver);
    EXPECT_EQ(ReceiveText(), "");
}

TEST_F(SerialTest, AFullReceiveWindowKeepsItsFirst9998Characters) {
    struct Case {
        size_t held;
        const char* arriving;
        std::string expected;
    };
    const Case cases[] = {
        {9998, "ABC", std::string(9998, 'x')},
        {9996, "ABC", std::string(9996, 'x') + "AB"},
        {10500, "ABC", std::string(9998, 'x')},  // more than fits was there already
    };
    dlg.emptyWindow = false;
    ASSERT_TRUE(Open(Settings()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        dlg.GetDlgItem(IDC_GELEN)->SetWindowText(std::string(c.held, 'x').c_str());
        int before = dlg.notices;
        pty.Send(c.arriving);
        ASSERT_TRUE(ServeUntil([&] { return dlg.notices > before; }));
        // a chunk may come in parts: wait for the last one
        ServeUntil([&] { return !pty.MasterHasInput() && mexor_afx::PendingCallCount() == 0; }, 200);
        EXPECT_EQ(ReceiveText().str(), c.expected);
    }
}

TEST_F(SerialTest, WritesWaitAtMostTheLinesTimeOutAndWithoutOneUntilTheLineTakesThem) {
    // XOFF from the other end stops the line; a probe byte that no longer goes
    // through shows that the stop has been taken.
    auto stopLine = [&] {
        pty.Send("\x13");
        fcntl(pty.slave, F_SETFL, fcntl(pty.slave, F_GETFL) | O_NONBLOCK);
        for (int i = 0; i < 2000; ++i) {
            if (write(pty.slave, "?", 1) < 0 && errno == EAGAIN) return true;
            pty.Receive(1, 100);
            usleep(1000);
        }
        return false;
    };
    const std::string bytes = "0123456789";
    ASSERT_TRUE(Open(Settings(1200, SERIAL_FLOW_XONXOFF)));
    ASSERT_TRUE(stopLine());
    auto start = std::chrono::steady_clock::now();
    // 16 ms a byte: given up after 160 ms, and that is no failure
    EXPECT_TRUE(SerialWrite(dlg.m_hWnd, bytes.data(), (int)bytes.size(), info));
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, 150);
    EXPECT_LT(took, 10000);  // far below "until XON", above a loaded machine's delays
    EXPECT_FALSE(pty.MasterHasInput());
    pty.Send("\x11");
    SerialDestroyInfo(dlg.m_hWnd, &info);

    // above 19200 baud there is no time-out: the write lasts until XON
    ASSERT_TRUE(Open(Settings(38400, SERIAL_FLOW_XONXOFF)));
    ASSERT_TRUE(stopLine());
    std::thread resume([&] {
        usleep(100 * 1000);
        pty.Send("\x11");
    });
    EXPECT_TRUE(SerialWrite(dlg.m_hWnd, bytes.data(), (int)bytes.size(), info));
    resume.join();
    EXPECT_EQ(pty.Receive(bytes.size()), bytes);
}

TEST_F(SerialTest, ACloseServesTheNotifyTheReaderWaitsWithAndOneFromTheHandlerItselfEndsCleanly) {
    // the reader's append is queued for the user-interface thread, which closes
    ASSERT_TRUE(Open(Settings()));
    pty.Send("ABC");
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (mexor_afx::PendingCallCount() == 0 && std::chrono::steady_clock::now() < until) usleep(100);
    ASSERT_GT(mexor_afx::PendingCallCount(), 0u);
    EXPECT_TRUE(SerialDestroyInfo(dlg.m_hWnd, &info));
    EXPECT_EQ(dlg.notices, 1);
    ASSERT_FALSE(dlg.received.empty());
    EXPECT_EQ(std::string("ABC").substr(0, dlg.received.size()), dlg.received);

    // the handler closes its own port while the reader waits for it
    ASSERT_TRUE(Open(Settings()));
    dlg.onNotice = [&] { EXPECT_TRUE(SerialDestroyInfo(dlg.m_hWnd, &info)); };
    const int before = dlg.notices;
    pty.Send("DEF");
    ASSERT_TRUE(ServeUntil([&] { return info == nullptr; }));
    EXPECT_EQ(dlg.notices, before + 1);
    dlg.onNotice = nullptr;
    // the port is free again at once
    ASSERT_TRUE(Open(Settings()));
    dlg.received.clear();
    pty.Send("GHI");
    ASSERT_TRUE(ServeUntil([&] { return dlg.received.size() >= 3; }));
    EXPECT_EQ(dlg.received, "GHI");
}

TEST_F(SerialTest, AThousandOpensAndClosesDuringTrafficLoseNothingAndLeaveNothing) {
    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    std::thread talker([&] {
        const std::string line = "R|1|^^^GLU|98|mg/dL\r\n";
        while (!stop) {
            pollfd p{pty.master, POLLOUT, 0};
            if (poll(&p, 1, 5) > 0 && write(pty.master, line.data(), line.size()) > 0) ++writes;
        }
    });
    const size_t descriptors = OpenDescriptors();
    int opened = 0;
    for (int i = 0; i < 1000; ++i) {
        if (!Open(Settings())) break;
        ++opened;
        // some cycles wait for the reader to deliver, the others close at once
        if (i % 50 == 0) {
            const int before = dlg.notices;
            EXPECT_TRUE(ServeUntil([&] { return dlg.notices > before; }));
        }
        if (i % 2 == 0) {
            const char ack = 6;
            SerialWrite(dlg.m_hWnd, &ack, 1, info);
        }
        ASSERT_TRUE(SerialDestroyInfo(dlg.m_hWnd, &info));
    }
    stop = true;
    talker.join();
    EXPECT_EQ(opened, 1000);
    EXPECT_EQ(OpenDescriptors(), descriptors);  // no port, no wake-up descriptor left
    EXPECT_GE(dlg.notices, 20);
    EXPECT_GT(writes.load(), 0);
    EXPECT_EQ(mexor_afx::PendingCallCount(), 0u);
    EXPECT_TRUE(host.BoxTexts().empty());
}

TEST_F(SerialTest, AHungUpLineNeitherCrashesNorSpinsTheReader) {
    ASSERT_TRUE(Open(Settings()));
    pty.Send("ABC");
    ASSERT_TRUE(ServeUntil([&] { return dlg.received.size() >= 3; }));
    const double before = ThreadCpuMs(info->hReaderThread);
    ASSERT_GE(before, 0);
    pty.CloseMaster();
    // a spinning reader would use about all of this time
    ServeUntil([] { return false; }, 300);
    EXPECT_LT(ThreadCpuMs(info->hReaderThread) - before, 50);
    EXPECT_NE(info->dwThreadId.load(), 0u);
    EXPECT_FALSE(SerialWrite(dlg.m_hWnd, "X", 1, info));
    EXPECT_TRUE(SerialDestroyInfo(dlg.m_hWnd, &info));
    EXPECT_EQ(dlg.received, "ABC");
}
