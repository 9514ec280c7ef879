#pragma once
// The TCP link of an analyser that connects to the system: the listening
// socket of its driver (CSocketManageServer, on the user-interface thread),
// one thread per accepted connection (CClientThread) and the connected
// socket it owns (CSocketClientServer). What a connection receives is handed
// to the driver on the connection's thread, under the driver's lock; answers
// go to the newest connection. Stop ends every connection and its thread.
#include "platform/afx/WinThread.h"
#include "platform/comm/Socket.h"
#include <mutex>
#include <vector>

class COnline;
class CSocketManageServer;

class CSocketClientServer : public CSocket {
public:
    CSocketManageServer* m_pServer = nullptr;
    int m_bReceiving = 0;  // a receive is in progress on this socket
    // What the driver kept of this connection's text: one analyser's message
    // must not be joined to another connection's bytes. Under the driver's lock.
    CString m_strKept;

    // At most 1024 bytes, handed to the driver.
    void OnReceive(int nErrorCode) override;
    BOOL SendAll(const CString& text);
};

class CClientThread : public CWinThread {
    DECLARE_DYNCREATE(CClientThread)
public:
    SOCKET m_hSocket = INVALID_SOCKET;  // handed over by the listening socket
    SOCKET m_hConnection = INVALID_SOCKET;  // the same, kept for Stop's shut-down from the user-interface thread
    CSocketClientServer m_socket;
    CSocketManageServer* m_pServer = nullptr;

    BOOL InitInstance() override;
    // The socket is closed on its own thread, under the driver's lock.
    int ExitInstance() override;
};

class CSocketManageServer : public CSocket {
public:
    COnline* m_pOwner = nullptr;
    CSocketClientServer* m_pCurrent = nullptr;  // the newest connection; null for none

    ~CSocketManageServer() override;
    // FALSE (with its message box) when the port cannot be bound or listened on.
    BOOL StartListening(int port);
    void OnAccept(int nErrorCode) override;
    BOOL SendToCurrent(const CString& text);
    // A connection's chunk: the driver's receive edit gets it, then its
    // receive cycle runs on the connection's own kept text.
    void Deliver(CSocketClientServer& from, const CString& text);
    void LogLine(const CString& text);
    // The listening socket and every connection shut down and closed, their
    // threads ended (their pending window calls served meanwhile).
    void StopAll();
    int ConnectionCount() const { return (int)m_threads.size(); }

    // The driver's lock: held for a hand-over and its receive cycle, and by
    // the user-interface thread wherever it touches the driver while
    // connections run; taken there while serving the connections' window
    // calls, which they may be waiting for under it.
    std::recursive_mutex m_lock;
    void Lock();
    void Unlock() { m_lock.unlock(); }

private:
    std::vector<CClientThread*> m_threads;  // the user-interface thread's
};

// The driver's lock for a scope.
class CDriverLock {
public:
    explicit CDriverLock(CSocketManageServer& s) : m_s(s) { m_s.Lock(); }
    ~CDriverLock() { m_s.Unlock(); }
    CDriverLock(const CDriverLock&) = delete;
    CDriverLock& operator=(const CDriverLock&) = delete;

private:
    CSocketManageServer& m_s;
};
