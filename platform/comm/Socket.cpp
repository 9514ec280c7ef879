#include "Socket.h"
#include "platform/afx/WinThread.h"
#include "platform/afx/Wnd.h"
#include "platform/system/Fd.h"
#include <QSocketNotifier>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>

namespace {
BOOL SocketFail(int error) {
    SetLastError((DWORD)error);
    return FALSE;
}

// The hidden window the socket's notices are posted to.
class NoticeWnd : public CWnd {
public:
    explicit NoticeWnd(CSocket::Impl& socket) : m_socket(socket) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CSocket::Impl& m_socket;
};
}  // namespace

struct CSocket::Impl {
    explicit Impl(CSocket& o) : owner(o), window(*this) {}
    CSocket& owner;
    mexor_fd::Fd fd;
    // Readiness of fd; disabled from the moment a notice is posted until it has been handled.
    std::unique_ptr<QSocketNotifier> notifier;
    NoticeWnd window;
    bool listening = false;
    CWinThread* thread = nullptr;  // the worker whose loop watches fd; null: the UI thread's notifier

    void Watch() {
        if (thread) {
            const int descriptor = fd.Get();
            thread->Watch(descriptor, [this, descriptor] { ThreadNotice(descriptor); });
            return;
        }
        notifier = std::make_unique<QSocketNotifier>(fd.Get(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] {
            notifier->setEnabled(false);
            if (!::PostMessage(window.m_hWnd, WM_SOCKET_NOTIFY, (WPARAM)fd.Get(), FD_READ)) notifier->setEnabled(true);
        });
    }

    // A posted notice: bytes there give OnReceive, the end of the stream OnClose.
    void Notice(int descriptor) {
        if (!fd.Valid() || descriptor != fd.Get() || !notifier) return;  // closed since it was posted
        if (listening) {
            owner.OnAccept(0);
            if (fd.Valid() && descriptor == fd.Get() && notifier) notifier->setEnabled(true);
            return;
        }
        char byte;
        ssize_t n = recv(fd.Get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            notifier->setEnabled(true);
            return;
        }
        if (n > 0) {
            owner.OnReceive(0);
            // the handler may have closed the socket, or left bytes for the next notice
            if (fd.Valid() && descriptor == fd.Get() && notifier) notifier->setEnabled(true);
            return;
        }
        const int error = n == 0 ? 0 : errno;
        notifier.reset();  // the stream has ended: no further notice
        owner.OnClose(error);
    }
    void ThreadNotice(int descriptor);
    void Unwatch() {
        notifier.reset();
        if (thread && fd.Valid()) thread->Unwatch(fd.Get());
        thread = nullptr;
    }
};

// A worker's loop found the descriptor readable: the same notices, on that thread.
void CSocket::Impl::ThreadNotice(int descriptor) {
    if (!fd.Valid() || descriptor != fd.Get()) return;
    char byte;
    ssize_t n = recv(fd.Get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n > 0) {
        owner.OnReceive(0);
        return;
    }
    const int error = n == 0 ? 0 : errno;
    thread->Unwatch(descriptor);  // the stream has ended: no further notice
    owner.OnClose(error);
}

LRESULT NoticeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SOCKET_NOTIFY) {
        m_socket.Notice((int)wParam);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CSocket::CSocket() : m_p(std::make_unique<Impl>(*this)) {}

CSocket::~CSocket() {
    Close();
    if (m_p->window.m_hWnd) m_p->window.DestroyWindow();
}

BOOL CSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, LPCTSTR lpszSocketAddress) {
    if (m_p->fd.Valid() || nSocketType != SOCK_STREAM) return SocketFail(EINVAL);
    if (!m_p->window.m_hWnd && !m_p->window.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0))
        return SocketFail(ENOMEM);
    mexor_fd::Fd s(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.Valid()) return SocketFail(errno);
    const int reuse = 1;
    setsockopt(s.Get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons((uint16_t)nSocketPort);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (lpszSocketAddress && *lpszSocketAddress) {
        addrinfo hints{}, *found = nullptr;
        hints.ai_family = AF_INET;
        hints.ai_flags = AI_NUMERICHOST;
        if (getaddrinfo(lpszSocketAddress, nullptr, &hints, &found) != 0 || !found) return SocketFail(EADDRNOTAVAIL);
        local.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }
    if (bind(s.Get(), (const sockaddr*)&local, sizeof local) != 0) return SocketFail(errno);
    m_p->fd = std::move(s);
    m_lEvent = lEvent;
    return TRUE;
}

BOOL CSocket::Connect(LPCTSTR lpszHostAddress, UINT nHostPort) {
    if (!m_p->fd.Valid() || m_p->notifier) return SocketFail(ENOTCONN);
    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    const std::string port = std::to_string(nHostPort);
    if (!lpszHostAddress || !*lpszHostAddress) return SocketFail(EDESTADDRREQ);
    if (getaddrinfo(lpszHostAddress, port.c_str(), &hints, &found) != 0 || !found)
        return SocketFail(EHOSTUNREACH);
    int rc;
    do rc = connect(m_p->fd.Get(), found->ai_addr, found->ai_addrlen);
    while (rc != 0 && errno == EINTR);
    const int error = errno;
    freeaddrinfo(found);
    if (rc != 0) return SocketFail(error);
    fcntl(m_p->fd.Get(), F_SETFL, fcntl(m_p->fd.Get(), F_GETFL) | O_NONBLOCK);
    if (m_lEvent & (FD_READ | FD_CLOSE)) m_p->Watch();
    return TRUE;
}

int CSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
    if (!m_p->fd.Valid()) return SocketFail(ENOTCONN), SOCKET_ERROR;
    const char* p = static_cast<const char*>(lpBuf);
    int sent = 0;
    while (sent < nBufLen) {
        ssize_t n = send(m_p->fd.Get(), p + sent, (size_t)(nBufLen - sent), nFlags | MSG_NOSIGNAL);
        if (n >= 0) {
            sent += (int)n;
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return SocketFail(errno), SOCKET_ERROR;
        pollfd w{m_p->fd.Get(), POLLOUT, 0};
        poll(&w, 1, -1);
    }
    return sent;
}

int CSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
    if (!m_p->fd.Valid()) return SocketFail(ENOTCONN), SOCKET_ERROR;
    ssize_t n;
    do n = recv(m_p->fd.Get(), lpBuf, (size_t)(nBufLen > 0 ? nBufLen : 0), nFlags | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n < 0) return SocketFail(errno), SOCKET_ERROR;
    return (int)n;
}

BOOL CSocket::Listen(int nConnectionBacklog) {
    if (!m_p->fd.Valid() || m_p->notifier || m_p->listening) return SocketFail(EINVAL);
    if (listen(m_p->fd.Get(), nConnectionBacklog) != 0) return SocketFail(errno);
    fcntl(m_p->fd.Get(), F_SETFL, fcntl(m_p->fd.Get(), F_GETFL) | O_NONBLOCK);
    m_p->listening = true;
    if (m_lEvent & FD_ACCEPT) m_p->Watch();
    return TRUE;
}

BOOL CSocket::Accept(CSocket& rConnectedSocket) {
    if (!m_p->fd.Valid() || !m_p->listening || rConnectedSocket.m_p->fd.Valid()) return SocketFail(EINVAL);
    int s;
    do s = accept4(m_p->fd.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    while (s < 0 && errno == EINTR);
    if (s < 0) return SocketFail(errno);
    rConnectedSocket.m_p->fd.Reset(s);
    return TRUE;
}

SOCKET CSocket::Detach() {
    m_p->Unwatch();
    m_p->listening = false;
    return m_p->fd.Release();
}

BOOL CSocket::Attach(SOCKET hSocket, long lEvent) {
    if (m_p->fd.Valid() || hSocket < 0) return SocketFail(EINVAL);
    CWinThread* worker = AfxGetThread();
    if (!worker && !m_p->window.m_hWnd &&
        !m_p->window.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0))
        return SocketFail(ENOMEM);
    fcntl(hSocket, F_SETFL, fcntl(hSocket, F_GETFL) | O_NONBLOCK);
    m_p->fd.Reset(hSocket);
    m_lEvent = lEvent;
    m_p->thread = worker;
    if (m_lEvent & (FD_READ | FD_CLOSE)) m_p->Watch();
    return TRUE;
}

BOOL CSocket::ShutDown(int nHow) {
    if (!m_p->fd.Valid()) return SocketFail(ENOTCONN);
    const int how = nHow == SD_RECEIVE ? SHUT_RD : nHow == SD_SEND ? SHUT_WR : SHUT_RDWR;
    if (shutdown(m_p->fd.Get(), how) != 0) return SocketFail(errno);
    return TRUE;
}

void CSocket::Close() {
    m_p->Unwatch();
    m_p->listening = false;
    m_p->fd.Reset();
}

BOOL CSocket::IsOpen() const { return m_p->fd.Valid(); }
