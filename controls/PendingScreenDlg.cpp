#include "PendingScreenDlg.h"

CPendingScreenDlg::CPendingScreenDlg(LPCTSTR screenName, CWnd* pParent)
    : CDialog(IDD, pParent), m_strScreen(screenName ? screenName : "") {}

CString CPendingScreenDlg::TextFor(LPCTSTR screenName) {
    CString text;
    text.Format("\"%s\" ekranı bu sürümde henüz yok.", screenName ? screenName : "");
    return text;
}

BOOL CPendingScreenDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strScreen);
    SetDlgItemText(IDC_PENDING_SCREEN_TEXT, TextFor(m_strScreen));
    return TRUE;
}
