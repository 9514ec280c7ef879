/*
 * Asks for a date and an office and keeps the dialog open until both are usable. The office list
 * is filled after the base OnInitDialog, because DoDataExchange must first bind m_Mudurluk to its
 * control.
 */
#include "invoicing/FaturaTarih.h"

BEGIN_MESSAGE_MAP(CFaturaTarih, CFDialog)
END_MESSAGE_MAP()

CFaturaTarih::CFaturaTarih(CWnd* pParent) : CFDialog(IDD, pParent) {
    // the workstation's clock, not the server's
    m_Tarih = COleDateTime::GetCurrentTime();
}

void CFaturaTarih::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FTR_MUDURLUK, m_Mudurluk);
    DDX_DateTimeCtrl(pDX, IDC_FTR_TARIH, m_Tarih);
}

BOOL CFaturaTarih::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_Mudurluk.FillFromSql(&m_Ado, "SELECT ID, ADI FROM MUDURLUK (NOLOCK) ORDER BY ID", TRUE);
    m_Mudurluk.SetCurSel(-1);
    return TRUE;
}

void CFaturaTarih::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Without a selection the id becomes 0, which the next test refuses, so m_nMudurlukId is
    // written only for an accepted office.
    const int id = m_Mudurluk.GetCurSel() >= 0 ? m_Mudurluk.GetSelectedId() : 0;
    if (id <= 0) {
        AfxMessageBox("Müdürlük Sweçini");
        return;
    }
    m_nMudurlukId = id;
    EndDialog(IDOK);
}
