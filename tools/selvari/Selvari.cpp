// Selvari, the workstation's relay: the screens of this user on this machine
// register their windows under a channel, and every event record one of them
// sends is handed to the windows registered under the record's channel (its
// first field). It carries nothing to other workstations. One relay runs per
// installation root; a second one started finds the first and ends.
#include "platform/system/RelayWire.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using mexor_fd::Fd;
using namespace mexor_relay;

namespace {
// How often the relay looks whether its socket is still the one in the
// folder: a removed root or a replaced socket leaves it unreachable.
const int kCheckMs = 5000;

struct Registration {
    int connection;
    uint64_t window;
    int32_t channel;
};

class Relay {
public:
    int Run();

private:
    bool Listen();
    bool StillReachable() const;
    void Accept();
    void Serve(int connection);
    void Deliver(const char* record, uint32_t length);
    void Drop(int connection);
    void Answer(int connection, const Header& request);
    static void SendPacket(int connection, const Header& header, const void* data);

    Place m_place;
    Fd m_lock, m_listen, m_signals;
    ino_t m_socketInode = 0;
    std::vector<Fd> m_connections;
    std::vector<Registration> m_registrations;
};

bool Relay::Listen() {
    if (!m_place.Open(true)) {
        std::fprintf(stderr, "Selvari: the folder %s is refused\n", m_place.FolderPath().c_str());
        return false;
    }
    m_lock.Reset(openat(m_place.Folder(), "selvari.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!m_lock.Valid()) return false;
    // another relay holds the root: it serves, this one ends
    if (flock(m_lock.Get(), LOCK_EX | LOCK_NB) != 0) return false;
    unlinkat(m_place.Folder(), Place::SocketName(), 0);
    m_listen.Reset(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!m_listen.Valid()) return false;
    if (bind(m_listen.Get(), (const sockaddr*)&m_place.Address(), m_place.AddressLength()) != 0 ||
        listen(m_listen.Get(), 64) != 0) {
        std::fprintf(stderr, "Selvari: %s\n", std::strerror(errno));
        return false;
    }
    struct stat st;
    if (fstatat(m_place.Folder(), Place::SocketName(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    m_socketInode = st.st_ino;
    return true;
}

bool Relay::StillReachable() const {
    struct stat st;
    return fstatat(m_place.Folder(), Place::SocketName(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           st.st_ino == m_socketInode;
}

int Relay::Run() {
    // what the starting program left open is not the relay's
    close_range(3, ~0U, 0);
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGHUP);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    signal(SIGPIPE, SIG_IGN);
    m_signals.Reset(signalfd(-1, &ending, SFD_CLOEXEC));
    if (!Listen()) return 1;
    // listening: from here on the relay keeps to itself
    setsid();
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
        if (null > 2) close(null);
    }
    auto checked = std::chrono::steady_clock::now();
    for (;;) {
        std::vector<pollfd> fds{{m_signals.Get(), POLLIN, 0}, {m_listen.Get(), POLLIN, 0}};
        for (const Fd& c : m_connections) fds.push_back({c.Get(), POLLIN, 0});
        int n = poll(fds.data(), fds.size(), kCheckMs);
        if (n < 0 && errno != EINTR) break;
        auto now = std::chrono::steady_clock::now();
        if (now - checked >= std::chrono::milliseconds(kCheckMs)) {
            if (!StillReachable()) break;
            checked = now;
        }
        if (n <= 0) continue;
        if (fds[0].revents) break;
        for (size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents & POLLIN) Serve(fds[i].fd);
            else if (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) Drop(fds[i].fd);
        }
        // after the connections: a closed one's descriptor is free before a new peer may get it
        if (fds[1].revents & POLLIN) Accept();
    }
    if (StillReachable()) unlinkat(m_place.Folder(), Place::SocketName(), 0);
    return 0;
}

void Relay::Accept() {
    for (;;) {
        Fd c(accept4(m_listen.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!c.Valid()) return;
        uid_t uid = 0;
        pid_t pid = 0;
        // the folder keeps others out; a peer of another user is refused all the same
        if (!PeerOf(c.Get(), uid, pid) || uid != geteuid()) continue;
        m_connections.push_back(std::move(c));
    }
}

void Relay::Serve(int connection) {
    char packet[kMaxPacket + 1];
    // MSG_TRUNC: the packet's own length, even when it did not fit
    ssize_t n = recv(connection, packet, sizeof packet, MSG_TRUNC | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
        Drop(connection);
        return;
    }
    // short, oversized or inconsistent packets are dropped unanswered
    if ((size_t)n < sizeof(Header) || (size_t)n > kMaxPacket) return;
    Header h;
    std::memcpy(&h, packet, sizeof h);
    if (h.length != (size_t)n - sizeof h) return;
    const char* data = packet + sizeof h;
    switch (h.kind) {
    case kEvent:
        if (h.length < kMinEvent) return;
        Deliver(data, h.length);
        break;
    case kRegister: {
        if (h.length != kRegisterLength) return;
        Registration r{connection, 0, 0};
        std::memcpy(&r.window, data, sizeof r.window);
        std::memcpy(&r.channel, data + sizeof r.window, sizeof r.channel);
        if (!r.window) return;
        bool known = std::any_of(m_registrations.begin(), m_registrations.end(), [&](const Registration& e) {
            return e.connection == connection && e.window == r.window && e.channel == r.channel;
        });
        if (!known) m_registrations.push_back(r);
        break;
    }
    case kUnregister: {
        if (h.length != kUnregisterLength) return;
        uint64_t window = 0;
        std::memcpy(&window, data, sizeof window);
        m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                                             [&](const Registration& e) {
                                                 return e.connection == connection && e.window == window;
                                             }),
                              m_registrations.end());
        break;
    }
    case kControl:
        // the system gives the control message no meaning: answered, nothing else
        if (h.length != 0) return;
        break;
    default:
        return;
    }
    Answer(connection, h);
}

void Relay::Deliver(const char* record, uint32_t length) {
    int32_t channel = 0;
    std::memcpy(&channel, record, sizeof channel);
    for (const Registration& r : m_registrations) {
        if (r.channel != channel) continue;
        Header h{kEvent, length, r.window};
        SendPacket(r.connection, h, record);
    }
}

void Relay::Answer(int connection, const Header& request) {
    SendPacket(connection, Header{kAck, 0, request.tag}, nullptr);
}

void Relay::SendPacket(int connection, const Header& header, const void* data) {
    char packet[kMaxPacket];
    std::memcpy(packet, &header, sizeof header);
    if (header.length) std::memcpy(packet + sizeof header, data, header.length);
    // a receiver that does not read loses the packet; it never holds up the relay
    send(connection, packet, sizeof header + header.length, MSG_DONTWAIT | MSG_NOSIGNAL);
}

void Relay::Drop(int connection) {
    m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                                         [&](const Registration& e) { return e.connection == connection; }),
                          m_registrations.end());
    m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                       [&](const Fd& c) { return c.Get() == connection; }),
                        m_connections.end());
}
}  // namespace

int main() {
    Relay relay;
    return relay.Run();
}
