#pragma once
// The wire between the screens of one workstation and its relay program,
// Selvari: packets on a Unix-domain SOCK_SEQPACKET socket in a folder of the
// installation root that only its owner may enter. A packet is a header and
// its data, one message each; both ends belong to one user (SO_PEERCRED).
#include "platform/system/Fd.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the relay's records travel little-endian as they are");

namespace mexor_relay {
// The kinds of the system's messages (their dwData), and the relay's answer.
enum : int32_t { kEvent = 0, kRegister = -1, kUnregister = -2, kControl = -1000, kAck = 1 };

// To the relay, tag is the request's sequence number, which its
// acknowledgement (kAck, no data) gives back. From the relay, a kEvent's tag
// is the registered window the record is for.
struct Header {
    int32_t kind;
    uint32_t length;  // bytes of data after the header
    uint64_t tag;
};
static_assert(sizeof(Header) == 16, "the header has no padding");

// An event carries its channel in its first four bytes; records are 24 or 48 bytes.
const uint32_t kMinEvent = 4;
const uint32_t kMaxData = 256;
const size_t kMaxPacket = sizeof(Header) + kMaxData;
// Registration: the window handle (8 bytes), then the channel (int). Unregistration: the handle.
const uint32_t kRegisterLength = 12;
const uint32_t kUnregisterLength = 8;
// How long a sender waits for the relay's acknowledgement.
const int kAnswerMs = 2000;

// The relay's folder, <root>/relay, and the address of its socket there.
class Place {
public:
    // create: makes the folder when it is missing and takes away others'
    // rights on a folder of this user (the relay does so). FALSE when the
    // root is refused or the folder is not a directory of this user that
    // only this user may enter.
    bool Open(bool create);

    int Folder() const { return m_folder.Get(); }
    const std::string& FolderPath() const { return m_path; }
    // The socket's path when it fits the address; for a longer root, the
    // same socket named through the open folder (/proc/self/fd/N/...), which
    // is valid while this object lives.
    const sockaddr_un& Address() const { return m_address; }
    socklen_t AddressLength() const { return m_length; }

    static const char* SocketName() { return "selvari.sock"; }

private:
    mexor_fd::Fd m_folder;  // O_PATH: checked once, then every name resolves through it
    std::string m_path;
    sockaddr_un m_address{};
    socklen_t m_length = 0;
};

// The user and process at the other end of a connected socket.
bool PeerOf(int socket, uid_t& uid, pid_t& pid);
}  // namespace mexor_relay
