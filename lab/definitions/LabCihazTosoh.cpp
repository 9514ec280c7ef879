/*
 * Shows services with their BECKMAN_KOD in a list and copies the code of the selected one into a
 * text field. LoadList does the reading, when the dialog opens and again on the save button;
 * nothing is written to the database.
 */
#include "LabCihazTosoh.h"
#include "data/SqlLiteral.h"

BEGIN_MESSAGE_MAP(CLabCihazTosoh, CDialog)
ON_BN_CLICKED(IDC_LCTO_KAYDET, OnKaydet)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LCTO_LISTE, OnItemChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabCihazTosoh::CLabCihazTosoh(CWnd* pParent) : CDialog(IDD, pParent) {}

void CLabCihazTosoh::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LCTO_LISTE, m_List);
}

BOOL CLabCihazTosoh::OnInitDialog() {
    CDialog::OnInitDialog();
    m_List.AddColumn("IDENTYID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 300, VT_BSTR, 0);
    m_List.AddColumn("CIHAZ_KOD", "Cihaz Kod", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("SERVIS_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("BECKMAN_GONDER", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    LoadList();
    return TRUE;
}

// Both the service row and the test must have IPTAL_FLG = 'H'; a NULL flag leaves the row out. The
// tube is tested with IN rather than a join, so a tube matched to several analysers does not
// repeat its services.
void CLabCihazTosoh::LoadList() {
    m_List.Refresh("SELECT IDENTYID = SH.HIZMET_ID, H.ADI, SH.SERVIS_ID, CIHAZ_KOD = SH.BECKMAN_KOD, SH.BECKMAN_GONDER "
                   "FROM SERVIS_HIZMET SH (NOLOCK) INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = SH.HIZMET_ID "
                   "WHERE SH.IPTAL_FLG = 'H' AND H.IPTAL_FLG = 'H' "
                   "AND SH.TUP_ID IN (SELECT TUP_ID FROM LAB_TUP_CIHAZ_ESLEME (NOLOCK)) ORDER BY SH.SIRANO",
                   &m_Ado, TRUE);
}

// The notification also comes for focus changes and for the row that loses the selection. Only a
// row going from not selected to selected passes, so a move from row 2 to row 5 copies the code of
// row 5 alone.
void CLabCihazTosoh::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    CString code;
    m_List.GetItemValue(change->iItem, CString("CIHAZ_KOD"), code);
    SetDlgItemText(IDC_LCTO_KOD, code);
}

void CLabCihazTosoh::OnKaydet() {
    // the codes are not stored here: the list is only read again
    if (m_List.GetSelectedItem() >= 0) LoadList();
}

void CLabCihazTosoh::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LCTO_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
