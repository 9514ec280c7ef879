#include "PendingScreenDlg.h"

CPendingScreenDlg::CPendingScreenDlg(LPCTSTR screenName, CWnd* pParent, LPCTSTR className)
    : CDialog(IDD, pParent), m_strScreen(screenName ? screenName : ""), m_strClass(className ? className : "") {}

CString CPendingScreenDlg::TextFor(LPCTSTR screenName, LPCTSTR className) {
    CString text;
    if (className && *className)
        text.Format("\"%s\" ekranı (%s) bu sürümde henüz yok.", screenName ? screenName : "", className);
    else
        text.Format("\"%s\" ekranı bu sürümde henüz yok.", screenName ? screenName : "");
    return text;
}

BOOL CPendingScreenDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strScreen);
    SetDlgItemText(IDC_PENDING_SCREEN_TEXT, TextFor(m_strScreen, m_strClass));
    return TRUE;
}
