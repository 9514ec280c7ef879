// The TCP client socket: its notices come as window messages in whatever
// loop runs, bytes first and the close once after the last byte; reads never
// wait. The peer is a listener of the test's own on a port the system chose.
#include "platform/comm/Socket.h"
#include "platform/afx/WinThread.h"
#include "platform/afx/Messages.h"
#include "platform/afx/Wnd.h"
#include <cstring>
#include <vector>
#include "platform/afx/TestHost.h"
#include "platform/system/Fd.h"
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>

using mexor_test::TestHost;

namespace {
class Probe : public CSocket {
public:
    std::string got;
    int receives = 0, closes = 0, closeError = -1;
    size_t gotAtClose = 0;
    void OnReceive(int) override {
        ++receives;
        char buf[4];  // smaller than what comes: the rest gives another notice
        int n = Receive(buf, sizeof buf);
        if (n > 0) got.append(buf, (size_t)n);
    }
    void OnClose(int error) override {
        ++closes;
        closeError = error;
        gotAtClose = got.size();
    }
};

struct Listener {
    mexor_fd::Fd fd{socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    int port = 0;
    Listener() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(fd.Get(), (sockaddr*)&a, sizeof a) == 0 && listen(fd.Get(), 1) == 0 &&
            getsockname(fd.Get(), (sockaddr*)&a, &len) == 0)
            port = ntohs(a.sin_port);
    }
    mexor_fd::Fd Accept() { return mexor_fd::Fd(accept4(fd.Get(), nullptr, nullptr, SOCK_CLOEXEC)); }
};
}  // namespace

TEST(Socket, BytesComeAsNoticesAndTheCloseOnceAfterThem) {
    TestHost host;
    Listener server;
    ASSERT_GT(server.port, 0);
    Probe client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("127.0.0.1", (UINT)server.port));
    mexor_fd::Fd peer = server.Accept();
    ASSERT_TRUE(peer.Valid());
    char none;
    EXPECT_EQ(client.Receive(&none, 1), SOCKET_ERROR);  // nothing there: no wait
    EXPECT_EQ(CSocket::GetLastError(), WSAEWOULDBLOCK);
    EXPECT_EQ(client.receives, 0);

    ASSERT_EQ(client.Send("7:00010:X", 9), 9);
    char request[16] = {};
    ASSERT_EQ(recv(peer.Get(), request, sizeof request, 0), 9);
    EXPECT_STREQ(request, "7:00010:X");

    const char text[] = "merhaba dünya";
    ASSERT_EQ(send(peer.Get(), text, sizeof text - 1, 0), (ssize_t)sizeof text - 1);
    peer.Reset();
    ASSERT_TRUE(TestHost::PumpUntil([&] { return client.closes > 0; }, 60000));
    TestHost::Pump();
    EXPECT_EQ(client.got, "merhaba dünya");
    EXPECT_EQ(client.gotAtClose, client.got.size());
    EXPECT_GE(client.receives, 4);
    EXPECT_EQ(client.closes, 1);
    EXPECT_EQ(client.closeError, 0);
}

TEST(Socket, AClosedSocketHearsNothingMore) {
    TestHost host;
    Listener server;
    Probe client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("127.0.0.1", (UINT)server.port));
    mexor_fd::Fd peer = server.Accept();
    ASSERT_EQ(send(peer.Get(), "abc", 3, 0), 3);
    pollfd p{peer.Get(), POLLOUT, 0};
    poll(&p, 1, 100);
    client.Close();
    peer.Reset();
    TestHost::Pump(10);
    EXPECT_EQ(client.receives + client.closes, 0);
    EXPECT_FALSE(client.IsOpen());
}

TEST(Socket, ConnectionsThatCannotBeMadeSayWhy) {
    TestHost host;
    int port;
    {
        Listener gone;  // a port that was just free
        port = gone.port;
    }
    struct Case {
        const char* host;
        int error;
    } cases[] = {{"127.0.0.1", ECONNREFUSED}, {"", EDESTADDRREQ}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        Probe client;
        ASSERT_TRUE(client.Create());
        EXPECT_FALSE(client.Connect(c.host, (UINT)port));
        EXPECT_EQ(CSocket::GetLastError(), c.error);
    }
}

// ---------------------------------------------------------------- the server side

namespace {
// A connection's thread: what its socket receives goes to a window of the
// user-interface thread, a call carried there while the thread waits.
class EchoToWindow : public CSocket {
public:
    CWnd* target = nullptr;
    void OnReceive(int) override {
        char buf[64];
        const int n = Receive(buf, sizeof buf);
        if (n > 0 && target) target->SetWindowText(CString(std::string(buf, (size_t)n)));
    }
};

class ConnectionThread : public CWinThread {
    DECLARE_DYNCREATE(ConnectionThread)
public:
    SOCKET handle = INVALID_SOCKET;
    EchoToWindow socket;
    BOOL InitInstance() override { return socket.Attach(handle); }
    int ExitInstance() override {
        socket.Close();
        return 0;
    }
};
IMPLEMENT_DYNCREATE(ConnectionThread, CWinThread)

class Server : public CSocket {
public:
    CWnd* target = nullptr;
    std::vector<ConnectionThread*> threads;
    void OnAccept(int) override {
        CSocket accepted;
        if (!Accept(accepted)) return;
        auto* t = static_cast<ConnectionThread*>(
            AfxBeginThread(RUNTIME_CLASS(ConnectionThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
        t->handle = accepted.Detach();
        t->socket.target = target;
        threads.push_back(t);
        t->ResumeThread();
    }
};

int ServerFreePort() {
    Listener probe;
    return probe.port;
}

mexor_fd::Fd ServerClient(int port) {
    mexor_fd::Fd c(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(c.Get(), (sockaddr*)&a, sizeof a) != 0) c.Reset();
    return c;
}

// Whether the peer's end of the stream came within a minute.
bool ServerEnded(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) return false;
    char b;
    return recv(fd, &b, 1, 0) == 0;
}
}  // namespace

// Accepts come on the user-interface thread; each accepted connection's
// notices on its own thread, whose window calls are carried back; the
// shut-down ends both streams and the threads end while their calls are
// served; a port another socket listens on cannot be bound.
TEST(Socket, AListenerHandsItsConnectionsToThreadsOfTheirOwn) {
    TestHost host;
    CWnd target;
    ASSERT_TRUE(target.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
    const int port = ServerFreePort();
    ASSERT_GT(port, 0);
    Server server;
    server.target = &target;
    ASSERT_TRUE(server.Create((UINT)port));
    ASSERT_TRUE(server.Listen(20));
    CSocket second;
    EXPECT_FALSE(second.Create((UINT)port));

    mexor_fd::Fd a = ServerClient(port), b = ServerClient(port);
    ASSERT_TRUE(a.Valid() && b.Valid());
    ASSERT_TRUE(TestHost::PumpUntil([&] { return server.threads.size() == 2; }, 60000));
    for (auto& [fd, text] : {std::pair<int, const char*>{a.Get(), "birinci"}, {b.Get(), "ikinci"}}) {
        ASSERT_EQ(send(fd, text, strlen(text), 0), (ssize_t)strlen(text));
        ASSERT_TRUE(TestHost::PumpUntil(
            [&] {
                CString now;
                target.GetWindowText(now);
                return now == text;
            },
            60000))
            << text;
    }
    // a call on its way while the threads end: served, not left waiting
    ASSERT_EQ(send(a.Get(), "son", 3, 0), 3);
    for (ConnectionThread* t : server.threads) {
        shutdown(t->handle < 0 ? -1 : t->handle, SHUT_RDWR);
        t->PostThreadMessage(WM_QUIT, 0, 0);
    }
    server.ShutDown(SD_BOTH);
    server.Close();
    for (ConnectionThread* t : server.threads) {
        EXPECT_TRUE(t->Join(60000));
        EXPECT_FALSE(t->IsRunning());
        delete t;
    }
    EXPECT_TRUE(ServerEnded(a.Get()));
    EXPECT_TRUE(ServerEnded(b.Get()));
    EXPECT_TRUE(ServerClient(port).Valid() == false);
    target.DestroyWindow();
}

namespace {
int g_threadTimerTicks = 0;
UINT_PTR g_threadTimerLast = 0;
void ThreadTimerTick(HWND hWnd, UINT message, UINT_PTR id, DWORD) {
    if (!hWnd && message == WM_TIMER) ++g_threadTimerTicks;
    g_threadTimerLast = id;
}
}  // namespace

// Timers without a window: ids of their own, the procedure called with the
// id, fired by the test host, gone once killed.
TEST(Socket, TimersWithoutAWindowCallTheirProcedure) {
    TestHost host;
    g_threadTimerTicks = 0;
    const UINT_PTR one = ::SetTimer(nullptr, 0, 3000, &ThreadTimerTick);
    const UINT_PTR two = ::SetTimer(nullptr, 0, 3000, &ThreadTimerTick);
    ASSERT_NE(one, 0u);
    ASSERT_NE(two, 0u);
    EXPECT_NE(one, two);
    EXPECT_EQ(mexor_afx::RunningTimers(nullptr).size(), 2u);
    EXPECT_TRUE(mexor_afx::FireTimer(nullptr, two));
    EXPECT_EQ(g_threadTimerTicks, 1);
    EXPECT_EQ(g_threadTimerLast, two);
    EXPECT_TRUE(::KillTimer(nullptr, one));
    EXPECT_TRUE(::KillTimer(nullptr, two));
    EXPECT_FALSE(mexor_afx::FireTimer(nullptr, one));
    EXPECT_FALSE(::KillTimer(nullptr, one));
    EXPECT_TRUE(mexor_afx::RunningTimers(nullptr).empty());
    EXPECT_EQ(::SetTimer(nullptr, 0, 3000, nullptr), 0u);
}
