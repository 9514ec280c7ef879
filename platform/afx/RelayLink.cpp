#include "RelayLink.h"
#include "platform/afx/Wnd.h"
#include "platform/system/RelayWire.h"
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <thread>
#include <vector>

namespace mexor_relay {
namespace {
using mexor_fd::Fd;
using Clock = std::chrono::steady_clock;

// Window handles are multiples of four: an odd value names a link, never a window.
HWND TokenOf(uint64_t generation) { return reinterpret_cast<HWND>((uintptr_t)(generation << 1 | 1)); }

int MsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? (int)left : 0;
}

struct Connection {
    Fd socket;
    Fd wake;  // ends the reader
    pid_t pid = 0;
    uint64_t generation = 0;
    std::atomic<bool> live{true};  // cleared by the reader as it ends
    std::thread reader;
};

// A connection with no one listening never waits: a full backlog counts as no relay.
std::shared_ptr<Connection> Connect() {
    Place place;
    if (!place.Open(false)) return nullptr;
    Fd s(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!s.Valid()) return nullptr;
    if (connect(s.Get(), (const sockaddr*)&place.Address(), place.AddressLength()) != 0) return nullptr;
    uid_t uid = 0;
    pid_t pid = 0;
    if (!PeerOf(s.Get(), uid, pid) || uid != geteuid()) return nullptr;
    auto c = std::make_shared<Connection>();
    c->wake.Reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!c->wake.Valid()) return nullptr;
    c->socket = std::move(s);
    c->pid = pid;
    return c;
}

bool SendBounded(int socket, const void* packet, size_t size, Clock::time_point deadline) {
    for (;;) {
        if (send(socket, packet, size, MSG_DONTWAIT | MSG_NOSIGNAL) == (ssize_t)size) return true;
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return false;
        pollfd p{socket, POLLOUT, 0};
        int left = MsUntil(deadline);
        if (left == 0 || poll(&p, 1, left) == 0) return false;
    }
}

class Link {
public:
    HWND Find();
    BOOL Send(HWND relay, const COPYDATASTRUCT& m);
    DWORD ProcessId(HWND relay);
    // At the program's end: the reader is woken and awaited, serving its last handover.
    void Stop();

private:
    void Read(Connection* c);
    void JoinEnded();
    bool Wait(uint64_t sequence, const Connection& c, Clock::time_point deadline);

    std::mutex m_lock;
    std::condition_variable m_answer;
    std::shared_ptr<Connection> m_connection;
    std::vector<std::shared_ptr<Connection>> m_retired;  // replaced, their readers still to join
    uint64_t m_generations = 0;
    uint64_t m_sequence = 0;
    std::set<uint64_t> m_waiting;   // requests whose senders wait
    std::set<uint64_t> m_answered;  // of those, the acknowledged ones
    std::set<uint64_t> m_windows;   // registered by this process
};

// The relay closed its end, though the reader may not have seen it yet.
bool HungUp(const Connection& c) {
    pollfd p{c.socket.Get(), POLLRDHUP, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

HWND Link::Find() {
    std::lock_guard<std::mutex> g(m_lock);
    JoinEnded();
    if (m_connection && m_connection->live && !HungUp(*m_connection)) return TokenOf(m_connection->generation);
    // a reader still handing over its last records ends on its own; it is joined later
    if (m_connection) m_retired.push_back(std::move(m_connection));
    std::shared_ptr<Connection> c = Connect();
    if (!c) return nullptr;
    c->generation = ++m_generations;
    m_connection = c;
    // the link keeps the connection until its reader is joined
    c->reader = std::thread([this, raw = c.get()] { Read(raw); });
    return TokenOf(c->generation);
}

void Link::JoinEnded() {
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        if ((*it)->live) {
            ++it;
            continue;
        }
        // it has left its loop and takes the lock no more
        if ((*it)->reader.joinable()) (*it)->reader.join();
        it = m_retired.erase(it);
    }
}

void Link::Read(Connection* c) {
    alignas(8) char packet[kMaxPacket + 1];
    for (;;) {
        pollfd fds[2] = {{c->socket.Get(), POLLIN, 0}, {c->wake.Get(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) break;
        ssize_t n = recv(c->socket.Get(), packet, sizeof packet, MSG_TRUNC | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) break;  // the relay went
        if ((size_t)n < sizeof(Header) || (size_t)n > kMaxPacket) continue;
        Header h;
        std::memcpy(&h, packet, sizeof h);
        if (h.length != (size_t)n - sizeof h) continue;
        if (h.kind == kAck && h.length == 0) {
            {
                std::lock_guard<std::mutex> g(m_lock);
                if (m_waiting.count(h.tag)) m_answered.insert(h.tag);
            }
            m_answer.notify_all();
        } else if (h.kind == kEvent && h.length >= kMinEvent) {
            {
                std::lock_guard<std::mutex> g(m_lock);
                if (!m_windows.count(h.tag)) continue;
            }
            COPYDATASTRUCT record;
            record.dwData = 0;
            record.cbData = h.length;
            record.lpData = packet + sizeof h;
            // runs on the user-interface thread; a window that is gone drops it
            ::SendMessage(reinterpret_cast<HWND>(h.tag), WM_COPYDATA, 0, (LPARAM)&record);
        }
    }
    {
        std::lock_guard<std::mutex> g(m_lock);
        c->live = false;
    }
    m_answer.notify_all();
}

BOOL Link::Send(HWND relay, const COPYDATASTRUCT& m) {
    if (m.cbData > kMaxData || (m.cbData && !m.lpData)) return FALSE;
    const int32_t kind = (int32_t)(intptr_t)m.dwData;
    std::shared_ptr<Connection> c;
    uint64_t sequence = 0;
    {
        std::lock_guard<std::mutex> g(m_lock);
        c = m_connection;
        if (!c || !c->live || TokenOf(c->generation) != relay) return FALSE;
        sequence = ++m_sequence;
        m_waiting.insert(sequence);
        uint64_t window = 0;
        if ((kind == kRegister && m.cbData == kRegisterLength) || (kind == kUnregister && m.cbData == kUnregisterLength))
            std::memcpy(&window, m.lpData, sizeof window);
        // known before the relay answers: a record may come ahead of the acknowledgement
        if (kind == kRegister && window) m_windows.insert(window);
        // forgotten at once: a record on its way is not handed over
        if (kind == kUnregister) m_windows.erase(window);
    }
    alignas(8) char packet[kMaxPacket];
    Header h{kind, m.cbData, sequence};
    std::memcpy(packet, &h, sizeof h);
    if (m.cbData) std::memcpy(packet + sizeof h, m.lpData, m.cbData);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kAnswerMs);
    bool answered = SendBounded(c->socket.Get(), packet, sizeof h + m.cbData, deadline) && Wait(sequence, *c, deadline);
    std::lock_guard<std::mutex> g(m_lock);
    m_waiting.erase(sequence);
    m_answered.erase(sequence);
    return answered;
}

bool Link::Wait(uint64_t sequence, const Connection& c, Clock::time_point deadline) {
    auto done = [&] { return m_answered.count(sequence) > 0 || !c.live; };
    if (mexor_afx::IsUiThread()) {
        // the reader may be handing this thread a record before the answer: it is served meanwhile
        mexor_afx::WaitServingCalls(
            [&] {
                std::lock_guard<std::mutex> g(m_lock);
                return done();
            },
            (DWORD)MsUntil(deadline));
    } else {
        std::unique_lock<std::mutex> g(m_lock);
        m_answer.wait_until(g, deadline, done);
    }
    std::lock_guard<std::mutex> g(m_lock);
    return m_answered.count(sequence) > 0;
}

DWORD Link::ProcessId(HWND relay) {
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_connection || !m_connection->live || TokenOf(m_connection->generation) != relay) return 0;
    return (DWORD)m_connection->pid;
}

void Link::Stop() {
    std::vector<std::shared_ptr<Connection>> all;
    {
        std::lock_guard<std::mutex> g(m_lock);
        all.swap(m_retired);
        if (m_connection) all.push_back(std::move(m_connection));
    }
    uint64_t one = 1;
    for (auto& c : all) (void)!write(c->wake.Get(), &one, sizeof one);
    auto ended = [&] {
        for (auto& c : all)
            if (c->live) return false;
        return true;
    };
    if (mexor_afx::WaitServingCalls(ended, kAnswerMs)) {
        for (auto& c : all)
            if (c->reader.joinable()) c->reader.join();
        return;
    }
    // a reader held up past the end keeps its connection while the process ends
    for (auto& c : all)
        if (c->reader.joinable()) c->reader.detach();
    std::lock_guard<std::mutex> g(m_lock);
    m_retired = std::move(all);
}

// Never destroyed: a reader could still run while the program's statics go.
Link& TheLink() {
    static Link* link = [] {
        Link* l = new Link;
        std::atexit([] { TheLink().Stop(); });
        return l;
    }();
    return *link;
}
}  // namespace

HWND FindRelay() { return TheLink().Find(); }

BOOL SendCopyData(HWND relay, const COPYDATASTRUCT& message) { return TheLink().Send(relay, message); }

DWORD RelayProcessId(HWND relay) { return TheLink().ProcessId(relay); }

BOOL WaitForRelay(DWORD timeoutMs) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (FindRelay()) return TRUE;
        if (Clock::now() >= until) return FALSE;
        // looked at again every 10 ms; the user-interface thread serves its calls meanwhile
        mexor_afx::WaitServingCalls([] { return false; }, 10);
    }
}
}  // namespace mexor_relay
