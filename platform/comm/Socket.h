#pragma once
// A TCP socket on POSIX sockets whose notices come as window messages on the
// user-interface thread, as Windows sockets post them to a hidden window of
// the thread that made the socket: they are handled in whatever message loop
// runs (a modal dialog's too). A socket attached on a worker thread
// (CWinThread) gets its notices in that thread's loop instead. Only what the
// system calls on: a client's connect, a server's listen and accept, the
// hand-over of an accepted connection to another thread, send all, read what
// is there, shut down, and the accept, read and close notices. The last error
// is the system's error number (GetLastError of Port.h); a read with nothing
// there fails with WSAEWOULDBLOCK.
#include "platform/base/AfxBase.h"
#include "platform/comm/Port.h"
#include <cerrno>
#include <memory>
#include <sys/socket.h>

#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20
#define SOCKET_ERROR (-1)
#define WSAEWOULDBLOCK EWOULDBLOCK
typedef int SOCKET;
#define INVALID_SOCKET (-1)
#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2
// The message the socket's hidden window gets: wParam the descriptor, lParam the event.
#define WM_SOCKET_NOTIFY 0x0373

class CSocket : public CObject {
public:
    CSocket();
    virtual ~CSocket();
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    // A stream socket on a local port (0: any) of the given address (null:
    // any), the address reusable at once (SO_REUSEADDR: a port another
    // socket listens on still fails). lEvent: the notices wanted; FD_READ and
    // FD_CLOSE are delivered, FD_ACCEPT once listening. UI thread only.
    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM,
                long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
                LPCTSTR lpszSocketAddress = nullptr);
    // Connects to a host name or address and waits until that is done or refused.
    BOOL Connect(LPCTSTR lpszHostAddress, UINT nHostPort);
    // Sends all the bytes, waiting while the connection is full; the count, or SOCKET_ERROR.
    int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
    // Reads what is there, at most nBufLen bytes, without waiting: the count,
    // 0 when the peer has closed, SOCKET_ERROR (WSAEWOULDBLOCK when nothing is there).
    int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
    // Listens on the created socket; OnAccept comes while a request waits.
    BOOL Listen(int nConnectionBacklog = 5);
    // Takes a waiting request into the given closed socket (no notices yet).
    BOOL Accept(CSocket& rConnectedSocket);
    // Lets go of the descriptor without closing it; INVALID_SOCKET for none.
    SOCKET Detach();
    // Takes a connected descriptor; its notices come on the calling thread:
    // the user-interface thread, or a CWinThread's loop.
    BOOL Attach(SOCKET hSocket, long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE);
    // Shuts the connection down in one or both directions (SD_BOTH); the
    // descriptor stays open. Safe from another thread than the socket's.
    BOOL ShutDown(int nHow = SD_SEND);
    // Closes the connection; no notice comes after it. The socket's thread only.
    void Close();
    BOOL IsOpen() const;
    static int GetLastError() { return (int)::GetLastError(); }

    // Notices, on the user-interface thread. OnReceive comes while bytes are
    // there to read (again after each notice when bytes are left); OnClose
    // once, after the last byte, when the peer closed (0) or broke (its error).
    virtual void OnReceive(int nErrorCode) {}
    virtual void OnAccept(int nErrorCode) {}
    virtual void OnClose(int nErrorCode) {}

    struct Impl;

private:
    std::unique_ptr<Impl> m_p;
    long m_lEvent = 0;
};
