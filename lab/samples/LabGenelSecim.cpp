#include "LabGenelSecim.h"
#include "data/DllVelkor.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"

BEGIN_MESSAGE_MAP(CLabGenelSecim, CFDialog)
ON_EN_CHANGE(IDC_LGS_FILTRE, OnFilterChange)
ON_BN_CLICKED(IDC_LGS_YENI_SATIR, OnNewRow)
ON_BN_CLICKED(IDC_LGS_SATIR_SIL, OnDeleteRow)
ON_NOTIFY(NM_DBLCLK, IDC_LGS_LISTE, OnDblClkList)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabGenelSecim::CLabGenelSecim(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabGenelSecim::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LGS_LISTE, m_List);
}

BOOL CLabGenelSecim::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_List.AddColumn("ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("ADI", "Açıklama", "", LVCFMT_LEFT, 500, VT_BSTR, 0);
    m_List.SetGridLines(4);
    LoadComments();
    return TRUE;
}

void CLabGenelSecim::LoadComments() {
    CString sql;
    sql.Format("SELECT ID, ADI FROM LAB_HIZMET_ACIKLAMA (NOLOCK) WHERE HIZMET_ID = %s AND ISNULL(ALT_GRUP_ID, 0) = %s "
               "AND ISNULL(IPTAL_FLG, 0) <> 1 ORDER BY ADI",
               SqlInt(HIZMET_ID).GetString(), SqlInt(ALT_GRUP_ID).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    m_List.m_nSortColumn = -1;
}

void CLabGenelSecim::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LGS_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CLabGenelSecim::OnFilterChange() {
    CString text;
    GetDlgItemText(IDC_LGS_FILTRE, text);
    const int col = m_List.FindColumn("ADI");
    if (m_List.m_nSortColumn != col) m_List.SortColumn(col, 1, TRUE);
    m_List.SortAndFind(col, text);
}

BOOL CLabGenelSecim::PreTranslateMessage(MSG* pMsg) {
    CWnd* filter = GetDlgItem(IDC_LGS_FILTRE);
    if (pMsg->message == WM_KEYDOWN && filter && pMsg->hwnd == filter->GetSafeHwnd()) {
        const int rows = m_List.GetItemCount(), row = m_List.GetSelectedItem();
        int next = -2;
        if (pMsg->wParam == VK_DOWN) next = row < 0 ? 0 : (row + 1 < rows ? row + 1 : row);
        else if (pMsg->wParam == VK_UP) next = row <= 0 ? (row < 0 ? -1 : 0) : row - 1;
        else if (pMsg->wParam == VK_RETURN) {
            Choose();
            return TRUE;
        }
        if (next != -2) {
            if (next >= 0 && next < rows) {
                m_List.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                m_List.EnsureVisible(next, FALSE);
            }
            return TRUE;
        }
    }
    return CFDialog::PreTranslateMessage(pMsg);
}

BOOL CLabGenelSecim::Choose() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return FALSE;
    m_List.GetItemValue(row, CString("ADI"), m_strAdi);
    m_List.GetItemValue(row, CString("ID"), m_nId);
    EndDialog(IDOK);
    return TRUE;
}

void CLabGenelSecim::OnDblClkList(NMHDR*, LRESULT* pResult) {
    Choose();
    *pResult = 0;
}

void CLabGenelSecim::OnNewRow() {
    CString text = "Açıklama Giriniz";  // the question, replaced by the answer
    if (!CDllVelkor::FormCagir("Aciklama", &text) || text.IsEmpty()) return;
    CExecSql exec(&m_Ado);
    exec.SetValue("HIZMET_ID", HIZMET_ID);
    exec.SetValue("ALT_GRUP_ID", ALT_GRUP_ID);
    exec.SetValue("ADI", text);
    if (exec.ExecuteInsert("LAB_HIZMET_ACIKLAMA")) LoadComments();
}

void CLabGenelSecim::OnDeleteRow() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Satır Seç");
        return;
    }
    if (AfxMessageBox("Seçili Satır Silineçek.Devam Etmek İster misiniz", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    CExecSql exec(&m_Ado);
    if (exec.Execute("UPDATE LAB_HIZMET_ACIKLAMA SET IPTAL_FLG = 1 WHERE ID = " + SqlInt(id))) m_List.DeleteItem(row);
}
