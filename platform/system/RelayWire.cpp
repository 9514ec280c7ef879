#include "RelayWire.h"
#include "platform/system/Paths.h"
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mexor_relay {
bool Place::Open(bool create) {
    m_folder.Reset();
    m_length = 0;
    CString root = mexor_paths::Root();
    if (root.IsEmpty()) return false;
    m_path = std::string(root.GetString()) + "/relay";
    if (create && !mexor_paths::EnsureFolder(m_path.c_str())) return false;
    // a link in its place is no folder of ours
    m_folder.Reset(open(m_path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!m_folder.Valid()) return false;
    struct stat st;
    if (fstat(m_folder.Get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    if ((st.st_mode & 077) != 0) {
        if (!create || chmod(m_path.c_str(), 0700) != 0 || fstat(m_folder.Get(), &st) != 0 ||
            (st.st_mode & 077) != 0)
            return false;
    }
    std::string socketPath = m_path + "/" + SocketName();
    if (socketPath.size() >= sizeof m_address.sun_path) {
        char viaFolder[64];
        std::snprintf(viaFolder, sizeof viaFolder, "/proc/self/fd/%d/%s", m_folder.Get(), SocketName());
        socketPath = viaFolder;
    }
    m_address.sun_family = AF_UNIX;
    std::memset(m_address.sun_path, 0, sizeof m_address.sun_path);
    std::memcpy(m_address.sun_path, socketPath.c_str(), socketPath.size());
    m_length = (socklen_t)(offsetof(sockaddr_un, sun_path) + socketPath.size() + 1);
    return true;
}

bool PeerOf(int socket, uid_t& uid, pid_t& pid) {
    struct ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
    uid = cred.uid;
    pid = cred.pid;
    return true;
}
}  // namespace mexor_relay
