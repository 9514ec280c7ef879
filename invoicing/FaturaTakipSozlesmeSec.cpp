/*
 * Fills a drop-down from m_Names when the dialog opens and hands back the selected text in
 * m_strChosen; with no names nothing is selected, so OK can only show the message.
 */
#include "invoicing/FaturaTakipSozlesmeSec.h"

BEGIN_MESSAGE_MAP(CFaturaTakipSozlesmeSec, CDialog)
END_MESSAGE_MAP()

CFaturaTakipSozlesmeSec::CFaturaTakipSozlesmeSec(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CFaturaTakipSozlesmeSec::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FSS_SOZLESME));
    for (const CString& name : m_Names) list->AddString(name);
    list->SetCurSel(list->GetCount() > 0 ? 0 : -1);
    return TRUE;
}

void CFaturaTakipSozlesmeSec::OnOK() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FSS_SOZLESME));
    const int at = list->GetCurSel();
    if (at < 0) {
        AfxMessageBox("Sözleşme Seç");
        return;
    }
    // Read from the control, not as m_Names[at]: a sorted list need not keep the vector's order.
    list->GetLBText(at, m_strChosen);
    EndDialog(IDOK);
}
