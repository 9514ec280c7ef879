#pragma once
// The "Lütfen Bekleyiniz" dialog through which a screen posts one XML message
// to a web service and takes the answer back. A worker thread takes the host
// and the credentials out of the address; once it found the host the request
// is posted, and the transfer control's state changes end the dialog.
#include "controls/FColorEdit.h"
#include "controls/FDialog.h"
#include "platform/afx/InternetTransfer.h"
#include "KCBusyProgressCtrl.h"
#include "resource.h"
#include <atomic>
#include <thread>

class CWebSorgualamaDlg : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_WEB_SORGULAMA };
    explicit CWebSorgualamaDlg(CWnd* pParent = nullptr);
    ~CWebSorgualamaDlg() override;

    CFColorEdit m_editGiden;
    CFColorEdit m_editGelen;
    CInternetTransfer m_Inet;
    CKCBusyProgressCtrl m_Busy{10, 0};

    // What the controls show.
    CString m_strUrlText;
    CString m_strGidenText;
    CString m_strHeadersText;
    CString m_strGelenText;
    CString m_strText1;
    CString m_strText2;

    // Copied from the caller's record.
    int m_nTimeOut = 0;
    CString m_strUrl;
    CString m_strGiden;
    CString m_strDiger1;
    CString m_strDiger2;
    CString m_strHeaders;
    CString m_strDiger3;

    // Results.
    CString m_strHata;
    int m_bIptal = 0;
    CString m_strDonen;
    CString m_strDonenKopya;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    void OnStateChanged(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnHostFound(WPARAM, LPARAM);
    void OnGidenGoster();
    void OnGelenGoster();
    void OnGidenXml();
    void OnGelenXml();

private:
    void WorkerProc();
    void StopWorker();
    void ShowAddress();
    // Writes the bytes as the file (owner only) and opens it.
    void WriteAndOpen(const char* path, const CString& bytes);

    std::unique_ptr<std::thread> m_pWorker;
    std::atomic<bool> m_bWorkerDone{true};
    // Written by the worker before it posts WM_WEB_HOST_FOUND, read after.
    CString m_strUser;
    CString m_strPassword;
};
