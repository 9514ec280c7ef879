#pragma once
// MexorDLL's own "Lütfen Bekleyiniz" dialog: posts a body to a web address
// and waits for the answer, or fetches a direct address at once.
#include "platform/afx/Dialog.h"
#include "platform/afx/InternetTransfer.h"
#include "resource.h"

// The caller's record, seven texts in this order.
struct CWebSorguKaydi {
    CString m_strBody;        // in: what is posted
    CString m_strHeaders;     // in: "Name: value" lines
    CString m_strUrl;         // in: where it is posted
    CString m_strDonen;       // out on OK: the answer
    CString m_strHata;        // out otherwise: the error text
    CString m_strDirectUrl;   // in: fetched instead when not empty
    CString m_strDonenKopya;  // out on OK: the answer as it came
};

class CWebSorgualamaDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_WEB_SORGULAMA };
    explicit CWebSorgualamaDlg(CWnd* pParent = nullptr);

    CInternetTransfer m_Inet;
    CString m_strBody;
    CString m_strHeaders;
    CString m_strUrl;
    CString m_strDirectUrl;
    CString m_strDonen;
    CString m_strHata;
    CString m_strDonenKopya;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnStateChanged(NMHDR* pNMHDR, LRESULT* pResult);
};

// MexorDLL's FormCagir under "WebSorgualamaDlg": fields 1, 2, 3 and 6 in; on
// OK fields 4 and 7 out, else field 5. TRUE on OK.
BOOL FormWebSorgualamaDlg(void* arg);
