#include "SocketClient.h"
#include "ClientSocketDlg.h"
#include "data/GlobalHelpers.h"

CSocketClient::CSocketClient() {
    // The system's socket library needs no start-up here.
}

BOOL CSocketClient::ConnectToServer() {
    if (!Create(0, SOCK_STREAM, FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE)) return FALSE;
    return Connect(m_strServer, kPort);
}

void CSocketClient::Reset() {
    m_strBuffer.Empty();
    m_nLength = 0;
    m_nReceived = 0;
}

BOOL CSocketClient::TakeLength(const CString& digits) {
    // A length that is no number, or past the largest body, ends the wait
    // instead of growing the buffer without bound.
    if (!IsDigits(digits)) {
        SetLastError(EBADMSG);
        return FALSE;
    }
    const long long length = digits.GetLength() > 8 ? (long long)kMaxBody + 1 : atoll(digits);
    if (length < 1 || length > kMaxBody) {
        SetLastError(length < 1 ? EBADMSG : EMSGSIZE);
        return FALSE;
    }
    m_nLength = (int)length;
    return TRUE;
}

void CSocketClient::OnReceive(int nErrorCode) {
    if (m_nBusy) return;
    m_nBusy = 1;
    char chunk[kChunk];
    const int want = m_nLength == 0 ? kChunk : std::min<int>(kChunk, m_nLength - m_nReceived);
    const int n = Receive(chunk, want);
    if (n == SOCKET_ERROR) {
        m_nBusy = 0;
        if (GetLastError() != WSAEWOULDBLOCK && m_pOwner) m_pOwner->ReportSocketError("CSocket::Receive");
        return;
    }
    if (n > 0 && m_nLength == 0) {
        const CString text(chunk, n);
        const int colon = text.Find(':');
        // a chunk without ':' is dropped while the length is unknown
        if (colon >= 0) {
            if (!TakeLength(text.Left(colon))) {
                Reset();
                m_nBusy = 0;
                if (m_pOwner) m_pOwner->ReportSocketError("CSocket::Receive");
                return;
            }
            const CString rest = text.Mid(colon + 1);
            m_strBuffer = rest.Left(std::min(rest.GetLength(), m_nLength));
            m_nReceived = m_strBuffer.GetLength();
        }
    } else if (n > 0) {
        m_strBuffer += CString(chunk, n);
        m_nReceived += n;
    }
    m_nBusy = 0;
    if (m_nLength > 0 && m_nReceived >= m_nLength) {
        const CString body = m_strBuffer;
        Reset();
        if (m_pOwner) m_pOwner->ParseReply(body);
    }
}

void CSocketClient::OnClose(int nErrorCode) {
    SetLastError(nErrorCode ? nErrorCode : ECONNRESET);
    if (m_pOwner) m_pOwner->ReportSocketError("CSocket::Receive");
}
