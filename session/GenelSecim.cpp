/*
 * Offers the rows of a query and writes the ID and ACIKLAMA of the chosen one into the caller's
 * record. FormSecim wraps that record in a dialog, and OnInitDialog fills the list from the SQL
 * itself or from the application's choice table. Typing sorts and searches the text column. Enter,
 * a double click and OK all end in OnOK, which alone writes the record, so a cancelled dialog
 * leaves it as it was.
 */
#include "GenelSecim.h"
#include "Forms.h"
#include "VelkorDllApp.h"

BEGIN_MESSAGE_MAP(CGenelSecim, CFDialog)
    ON_EN_CHANGE(IDC_SECIM_ARA, OnChangeAra)
    ON_BN_CLICKED(IDC_SECIM_YENILE, OnYenile)
    ON_NOTIFY(NM_DBLCLK, IDC_FLIST, OnDblclkList)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CGenelSecim::CGenelSecim(CGenelSecimParam* pParam, CWnd* pParent) : CFDialog(IDD, pParent), m_pParam(pParam) {}

void CGenelSecim::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FLIST, m_List);
    DDX_Text(pDX, IDC_SECIM_ARA, m_strAra);
}

BOOL CGenelSecim::OnInitDialog() {
    CFDialog::OnInitDialog();
    // The ID column has no width, yet it must exist: OnOK reads it by name, and its place at 0
    // makes ACIKLAMA column 1, the index OnChangeAra uses.
    m_List.AddColumn("ID", "", "", LVCFMT_RIGHT, 0, VT_I4, 0);
    m_List.AddColumn("ACIKLAMA", "Açıklama", "", LVCFMT_LEFT, 600, VT_BSTR, 0);
    m_List.SetGridLines(4);
    if (!m_pParam->m_strCaption.IsEmpty()) SetWindowText(m_pParam->m_strCaption);

    if (m_pParam->m_bDirect) {
        m_List.Refresh(m_pParam->m_strSql, &m_Ado, TRUE);
        return TRUE;
    }
    CTable* table = theVelkorApp().GetSecimTable(m_pParam->m_strSql, &m_Ado);
    m_List.Refresh(table, "", "", TRUE);
    if (m_List.GetItemCount() > 0) SelectRow(0);
    return TRUE;
}

void CGenelSecim::SelectRow(int row) {
    int old = m_List.GetSelectedItem();
    if (old >= 0) m_List.SetItemState(old, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.EnsureVisible(row, FALSE);
}

void CGenelSecim::OnChangeAra() {
    GetDlgItemText(IDC_SECIM_ARA, m_strAra);
    m_List.SortColumn(1, 1, FALSE);
    m_List.SortAndFind(1, m_strAra);
}

BOOL CGenelSecim::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        CWnd* search = GetDlgItem(IDC_SECIM_ARA);
        const int selected = m_List.GetSelectedItem();
        // The arrows move the list's selection while the focus stays in the search box, so typing
        // can go on. They are swallowed at the ends too: with 5 rows, Down on row 4 changes
        // nothing.
        if (search && GetFocus() == search && (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_UP)) {
            if (pMsg->wParam == VK_DOWN && selected < m_List.GetItemCount() - 1) SelectRow(selected + 1);
            if (pMsg->wParam == VK_UP && selected > 0) SelectRow(selected - 1);
            return TRUE;
        }
        if (pMsg->wParam == VK_RETURN && selected >= 0) {
            OnOK();
            return TRUE;
        }
    }
    return CFDialog::PreTranslateMessage(pMsg);
}

void CGenelSecim::OnOK() {
    const int row = m_List.GetSelectedItem();
    // Without a selected row the dialog stays open and the record is untouched.
    if (row < 0) return;
    m_List.GetItemValue(row, "ID", m_pParam->m_nId);
    m_List.GetItemValue(row, "ACIKLAMA", m_pParam->m_strAciklama);
    EndDialog(IDOK);
}

void CGenelSecim::OnYenile() {
    // the cached table, if any, keeps its rows for the next opening
    m_List.Refresh(m_pParam->m_strSql, &m_Ado, TRUE);
}

void CGenelSecim::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
    // A double click below the last row carries a negative iItem and chooses nothing.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0) OnOK();
    *pResult = 0;
}

void CGenelSecim::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_FLIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The argument is the caller's record; the screen writes the choice into it.
BOOL FormSecim(void* arg) {
    CGenelSecim dlg(static_cast<CGenelSecimParam*>(arg));
    return dlg.DoModal() == IDOK;
}
