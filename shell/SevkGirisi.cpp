#include "SevkGirisi.h"

CSevkGirisi::CSevkGirisi(CWnd* pParent) : CDialog(IDD, pParent) {}

void CSevkGirisi::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // a number beyond int is refused by the exchange, and the dialog stays
    DDX_Text(pDX, IDC_SEVK_NO, m_nSevkNo);
}

void CSevkGirisi::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_nSevkNo > 0) {
        EndDialog(IDOK);
        return;
    }
    MessageBox("Sevk No Giriniz", "");
}
