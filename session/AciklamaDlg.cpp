#include "AciklamaDlg.h"
#include "Forms.h"
#include "platform/afx/WinApp.h"

CAciklamaDlg::CAciklamaDlg(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CAciklamaDlg::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ACIKLAMA, m_strAciklama);
}

BOOL CAciklamaDlg::OnInitDialog() {
    CFDialog::OnInitDialog();
    // The question replaces the template's caption, an empty one too.
    SetWindowText(m_strCaption);
    return TRUE;
}

void CAciklamaDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_strAciklama.Trim();
    if (m_strAciklama.IsEmpty()) {
        AfxMessageBox("Lütfen Açıklama Doldurunuz");
        return;
    }
    EndDialog(IDOK);
}

// The argument is the caller's text: the caption going in, the answer on OK.
BOOL FormAciklama(void* arg) {
    CString& text = *static_cast<CString*>(arg);
    CAciklamaDlg dlg;
    dlg.m_strCaption = text;
    if (dlg.DoModal() != IDOK) return FALSE;
    text = dlg.m_strAciklama;
    return TRUE;
}
