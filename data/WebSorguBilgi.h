#pragma once
// The request record of VelkorDll's web-service dialog ("WebSorgualamaDlg"):
// owned by the caller, read before the dialog and written after it.
#include "platform/base/AfxBase.h"

class CWebSorguBilgi {
public:
    CString m_strBaslik;        // not touched by the dialog
    CString m_strUrl;           // may carry "user:password@" before the host
    CString m_strGiden;         // the XML message to post
    CString m_strDiger1;        // kept, not used
    CString m_strDiger2;        // kept, not used
    int m_nTimeOut = 0;         // seconds; below 1 waits for ever
    CString m_strHeaders;       // kept, not used
    CString m_strDonen;         // out on OK: the raw answer
    CString m_strHata;          // out otherwise: the error text
    CString m_strDiger3;        // kept, not used
    CString m_strDonenKopya;    // out on OK: the raw answer once more
    int m_bIptal = 0;           // out: 1 when the user cancelled
};
