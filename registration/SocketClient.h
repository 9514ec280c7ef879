#pragma once
// The connection to the directorate's message server for one request: it
// reads the reply frame (the body's length in digits, ':', the body) and hands
// the whole body to its dialog.
#include "platform/comm/Socket.h"

class CClientSocketDlg;

class CSocketClient : public CSocket {
public:
    enum { kPort = 1200, kChunk = 1024 };
    // The largest reply body taken; a longer one is refused.
    enum { kMaxBody = 1024 * 1024 };

    CSocketClient();
    // A stream socket on any local port, connected to m_strServer on port 1200.
    BOOL ConnectToServer();
    void OnReceive(int nErrorCode) override;
    // The server closed before the whole reply came: the bytes before it
    // have been read; the wait ends at once.
    void OnClose(int nErrorCode) override;

    CString m_strServer;
    CString m_strBuffer;   // the body's bytes so far
    int m_nLength = 0;     // the body's length, 0 while not known
    int m_nReceived = 0;   // bytes of the body so far
    int m_nBusy = 0;       // a chunk is being read
    CClientSocketDlg* m_pOwner = nullptr;

private:
    // Takes the length before the first ':' of a chunk; FALSE (error set) when it is no number of 1 to kMaxBody.
    BOOL TakeLength(const CString& digits);
    void Reset();
};
