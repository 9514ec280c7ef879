#pragma once
// The HTTP transfer control, window class "InternetTransfer": a hidden control
// a dialog places in its template to send one request to a web address and
// read the answer in chunks. It tells its parent of every change of its
// state with the WM_NOTIFY code INETN_STATECHANGED, on the user-interface
// thread. An answer with any HTTP status completes (icResponseCompleted) and
// keeps its body; a refused or broken connection, a TLS failure, a time-out
// or an answer larger than kMaxAnswerBytes is icError.
//
// Credentials never travel in the request line: a user and password written
// into the address, and those set with SetUserName/SetPassword, go in an
// Authorization header (Basic).
#include "platform/afx/Controls.h"

// The control's states.
enum InternetTransferState {
    icNone = 0,
    icHostResolvingHost = 1,
    icHostResolved = 2,
    icConnecting = 3,
    icConnected = 4,
    icRequesting = 5,
    icRequestSent = 6,
    icReceivingResponse = 7,
    icResponseReceived = 8,
    icDisconnecting = 9,
    icDisconnected = 10,
    icError = 11,
    icResponseCompleted = 12,
};

#define INETN_FIRST (0U - 2200U)
#define INETN_STATECHANGED (INETN_FIRST - 1)

// What INETN_STATECHANGED carries.
struct NMINETSTATECHANGED {
    NMHDR hdr;
    int state;  // InternetTransferState
};

class CInternetTransfer : public CWnd {
public:
    // The largest answer the control keeps; a larger one ends in icError.
    static constexpr long long kMaxAnswerBytes = 64LL * 1024 * 1024;

    // Milliseconds the request may go without progress; 0 waits for ever.
    void SetRequestTimeout(long ms);
    long GetRequestTimeout() const;
    void SetUserName(LPCTSTR user);
    void SetPassword(LPCTSTR password);

    // Starts a request and returns: operation "POST", "GET" or any other
    // method, data the body's bytes as they are, headers "Name: value" lines
    // split by CR LF. A running request is cancelled first.
    void Execute(LPCTSTR url, LPCTSTR operation, const CString& data, LPCTSTR headers);
    // A GET that waits for its answer (user input waits meanwhile) and
    // returns it as text; a failure reports icError and returns "".
    CString OpenURL(LPCTSTR url);
    // The next part of the completed answer, at most size characters,
    // decoded by the answer's charset into cp1254; "" once all is read.
    CString GetChunk(long size);
    // Drops the running request and closes its connection; no state follows.
    void Cancel();
};
