#include "CeckList.h"
#include "Forms.h"

BEGIN_MESSAGE_MAP(CCeckList, CFDialog)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CCeckList::CCeckList(CCheckList* pCheckList, CWnd* pParent) : CFDialog(IDD, pParent), m_pCheckList(pCheckList) {}

void CCeckList::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FLIST, m_List);
}

BOOL CCeckList::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_List.AddColumn("ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("SECIM", "Seçim", "", LVCFMT_LEFT, 60, VT_I4, 1);
    m_List.AddColumn("ACIKLAMA", "Adı", "", LVCFMT_LEFT, 250, VT_BSTR, 0);
    m_List.m_bCheckEdit = 1;
    m_List.Refresh(m_pCheckList->m_strSql, &m_Ado, TRUE);
    return TRUE;
}

void CCeckList::OnOK() {
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        int ticked = 0, id = 0;
        m_List.GetItemValue(row, "SECIM", ticked);
        if (ticked != 1) continue;
        m_List.GetItemValue(row, "ID", id);
        m_pCheckList->m_Ids.Add((DWORD)id);
    }
    // ids the record held already count as a choice
    if (m_pCheckList->m_Ids.GetSize() == 0) {
        AfxMessageBox("Seçim Yapmadınız");
        return;
    }
    EndDialog(IDOK);
}

void CCeckList::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_FLIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The argument is the caller's record; the screen appends the ticked ids.
BOOL FormCheckList(void* arg) {
    CCeckList dlg(static_cast<CCheckList*>(arg));
    return dlg.DoModal() == IDOK;
}
