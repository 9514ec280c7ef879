#pragma once
// One request to the directorate's message server: connects and sends while
// hidden, then waits in its modal loop for the reply, the time-out or the
// user, showing "Ana Makinayla Haberleşiyor. Lütfen Bekleyiniz.....".
#include "SocketClient.h"
#include "controls/FDialog.h"
#include "data/MesajSocket.h"
#include "resource.h"

class CClientSocketDlg : public CFDialog {
public:
    enum { IDD = IDD_CLIENT_SOCKET };
    enum { kTimeoutTimer = 57344 };
    explicit CClientSocketDlg(CMesajSocket* message, CWnd* pParent = nullptr);

    // How long a command waits for its reply, in ms; 0: no reply is awaited.
    static UINT WaitFor(int command);
    // The request frame: "%d:" with the body's length, then the body "%s%d:%s".
    static CString Frame(const CMesajSocket& message);

    void SendRequest();
    void ParseReply(const CString& body);
    void ReportSocketError(LPCTSTR step);

    CMesajSocket* m_pMessage;
    CSocketClient m_Socket;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Ends the dialog once; what comes after the end changes nothing.
    void Finish(int result);
    bool m_bFinished = false;
};
