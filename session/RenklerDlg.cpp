#include "RenklerDlg.h"
#include "Forms.h"

BEGIN_MESSAGE_MAP(CRenklerDlg, CFDialog)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CRenklerDlg::CRenklerDlg(CFListCtrl* pList, CWnd* pParent) : CFDialog(IDD, pParent), m_pList(pList) {}

void CRenklerDlg::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FLIST, m_List);
}

BOOL CRenklerDlg::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_List.AddColumn("RENKLER", "Renk", "", LVCFMT_RIGHT, 100, VT_BSTR, 0);
    m_List.AddColumn("ACIKLAMA", "Açıklama", "", LVCFMT_LEFT, 250, VT_BSTR, 0);
    for (POSITION pos = m_pList->m_Legend.GetHeadPosition(); pos;) {
        CRenkItem* entry = m_pList->m_Legend.GetNext(pos);
        int row = m_List.InsertItem(m_List.GetItemCount(), "");
        m_List.SetItemText(row, 1, entry->m_strMeaning);
        m_List.SetCellColors(row, 0, entry->m_nColor, 9);
    }
    return TRUE;
}

void CRenklerDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_FLIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The argument is the report list whose legend is shown.
BOOL FormRenkler(void* arg) {
    CRenklerDlg dlg(static_cast<CFListCtrl*>(arg));
    return dlg.DoModal() == IDOK;
}
