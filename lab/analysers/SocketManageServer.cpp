/*
 * Accepts analyser connections and passes their bytes to the one driver they share. OnAccept
 * starts a thread for each connection, whose socket reads chunks and calls Deliver; Deliver runs
 * the driver's receive cycle on that connection's own kept text. The driver's lock guards the
 * hand-over, the sending and the attaching and closing of sockets. StopAll must let go of that
 * lock before it waits for the threads.
 */
#include "SocketManageServer.h"
#include "Online.h"
#include "platform/afx/Messages.h"
#include "platform/afx/Wnd.h"

IMPLEMENT_DYNCREATE(CClientThread, CWinThread)

namespace {
const char kTcpNotCreated[] = "Socket Create Edilemedi.";
const char kTcpNotListening[] = "Socket Listen Edilemedi.";
const char kTcpListening[] = "Port Acıldı: Port No:%d";
const char kTcpConnecting[] = "Bize Bağlantı Kuruyor";
const char kTcpRefused[] = "Bağlantı Rededildi";
const char kTcpConnected[] = "Bağlandı";
const char kTcpNotSent[] = "Mesajın Gitmedi";
const char kTcpPartlySent[] = "Mesajın Tamamı Gitmedi";
const int kTcpBacklog = 20;
const int kTcpChunk = 1024;
const DWORD kTcpForever = 0xFFFFFFFFu;
}  // namespace

// ---------------------------------------------------------------- a connection

void CSocketClientServer::OnReceive(int) {
    // A notification that comes in while this one is still being handled returns at once, so
    // chunks of one connection are not delivered inside each other.
    if (m_bReceiving) return;
    m_bReceiving = 1;
    char data[kTcpChunk];
    const int n = Receive(data, kTcpChunk);
    if (n > 0 && m_pServer) {
        std::string chunk(data, (size_t)n);
        // a zero byte would end the edit's text: it reads as "0", as on a serial line
        for (char& c : chunk)
            if (c == '\0') c = '0';
        m_pServer->Deliver(*this, CString(std::move(chunk)));
    }
    m_bReceiving = 0;
}

BOOL CSocketClientServer::SendAll(const CString& text) {
    const int sent = Send(text.GetString(), text.GetLength());
    if (sent == SOCKET_ERROR) {
        // Read before the message box, whose own calls could change the last error.
        const int error = GetLastError();
        AfxMessageBox(kTcpNotSent);
        if (error != WSAEWOULDBLOCK) return FALSE;
    }
    // After a would-block error sent is SOCKET_ERROR, which is below the length too, so that case
    // also ends in FALSE. TRUE means the whole text was taken; the unsent part is not tried again
    // here.
    if (sent < text.GetLength()) {
        AfxMessageBox(kTcpPartlySent);
        return FALSE;
    }
    return TRUE;
}

BOOL CClientThread::InitInstance() {
    // under the lock: a send of another connection's thread may take this socket meanwhile
    CDriverLock lock(*m_pServer);
    // Attached on this thread so that the socket's notifications arrive here. Clearing m_hSocket
    // leaves m_socket as the owner; m_hConnection keeps the number for StopAll.
    m_socket.Attach(m_hSocket);
    m_hSocket = INVALID_SOCKET;
    return TRUE;
}

int CClientThread::ExitInstance() {
    CDriverLock lock(*m_pServer);
    m_socket.Close();
    return CWinThread::ExitInstance();
}

// ---------------------------------------------------------------- the listening socket

CSocketManageServer::~CSocketManageServer() { StopAll(); }

// A connection's thread may hold the lock while its window call waits for the user-interface
// thread. Blocking that thread here would deadlock both, so it tries the lock while serving such
// calls. The mutex is recursive because a driver answering within Deliver takes it again in
// SendToCurrent.
void CSocketManageServer::Lock() {
    if (!mexor_afx::IsUiThread()) {
        m_lock.lock();
        return;
    }
    while (!mexor_afx::WaitServingCalls([this] { return m_lock.try_lock(); }, kTcpForever)) {
    }
}

BOOL CSocketManageServer::StartListening(int port) {
    // a port that is no port would be bound to any free one
    if (port < 1 || port > 65535 || !Create((UINT)port)) {
        AfxMessageBox(kTcpNotCreated);
        return FALSE;
    }
    if (!Listen(kTcpBacklog)) {
        // Gives the bound port back, so that a later start can create the socket anew.
        Close();
        AfxMessageBox(kTcpNotListening);
        return FALSE;
    }
    CString line;
    line.Format(kTcpListening, port);
    LogLine(line);
    return TRUE;
}

void CSocketManageServer::OnAccept(int) {
    CDriverLock lock(*this);
    LogLine(kTcpConnecting);
    CSocket accepted;
    if (!Accept(accepted)) {
        LogLine(kTcpRefused);
        m_pCurrent = nullptr;
        return;
    }
    // Created suspended because InitInstance uses m_pServer and m_hSocket, which are filled in
    // below before the thread is resumed.
    auto* thread = static_cast<CClientThread*>(
        AfxBeginThread(RUNTIME_CLASS(CClientThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    if (!thread) {
        LogLine(kTcpRefused);
        m_pCurrent = nullptr;
        return;
    }
    thread->m_hSocket = accepted.Detach();
    thread->m_hConnection = thread->m_hSocket;
    thread->m_pServer = this;
    thread->m_socket.m_pServer = this;
    m_pCurrent = &thread->m_socket;
    m_threads.push_back(thread);
    thread->ResumeThread();
    LogLine(kTcpConnected);
}

BOOL CSocketManageServer::SendToCurrent(const CString& text) {
    CDriverLock lock(*this);
    if (!m_pOwner || !m_pCurrent) return FALSE;
    return m_pCurrent->SendAll(text);
}

void CSocketManageServer::Deliver(CSocketClientServer& from, const CString& text) {
    CDriverLock lock(*this);
    COnline* driver = m_pOwner;
    if (!driver) return;
    if (driver->m_pConsole) driver->m_pConsole->SetDlgItemText(driver->m_nReceiveEditId, text);
    // The driver has a single ReceiveBuffer for all connections. Each one's unfinished text is put
    // in for the cycle and taken out afterwards, so half a frame from one is not completed by
    // another's bytes.
    driver->ReceiveBuffer = from.m_strKept;
    driver->OnDataReceived();
    from.m_strKept = driver->ReceiveBuffer;
    driver->ReceiveBuffer.Empty();
}

void CSocketManageServer::LogLine(const CString& text) {
    if (m_pOwner) m_pOwner->WriteLog("M", text);
}

void CSocketManageServer::StopAll() {
    {
        CDriverLock lock(*this);
        ShutDown(SD_BOTH);
        Close();
        // It points into a thread object that is deleted below.
        m_pCurrent = nullptr;
        // each thread reads the end of its stream; its socket closes on its own thread
        for (CClientThread* thread : m_threads) {
            // open until the thread closes it after the quit, under this lock
            shutdown(thread->m_hConnection, SHUT_RDWR);
            thread->PostThreadMessage(WM_QUIT, 0, 0);
        }
    }
    // unlocked: a thread may wait for the lock to close its socket
    for (CClientThread* thread : m_threads) {
        // The thread uses its object until it ends, so the delete has to follow the join. With the
        // list cleared, a second StopAll, as from the destructor, finds no threads.
        thread->Join(kTcpForever);
        delete thread;
    }
    m_threads.clear();
}
