#include "PersonelTanim.h"
#include "ListRows.h"
#include "data/ExecSql.h"

BEGIN_MESSAGE_MAP(CPersonelTanim, CFDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PERSONEL_LISTE, OnItemChanged)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CPersonelTanim::CPersonelTanim(UINT nIDTemplate, const PersonelKodTablosu& table, CWnd* pParent)
    : CFDialog(nIDTemplate, pParent), m_Table(table) {}

void CPersonelTanim::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PERSONEL_LISTE, m_List);
    DDX_Text(pDX, IDC_PERSONEL_ADI, m_strAdi);
}

BOOL CPersonelTanim::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_List.AddColumn(m_Table.idColumn, "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn(m_Table.nameColumn, m_Table.heading, "", LVCFMT_LEFT, m_Table.width, VT_BSTR, 0);
    AddMoreColumns();
    m_List.Refresh(m_Table.listSql, &m_Ado, TRUE);
    m_List.SortAndFind(m_Table.sortColumn, CString());
    m_List.AddSummaryRow(FALSE, FALSE);
    return TRUE;
}

int CPersonelTanim::RowId(int row) {
    int id = 0;
    if (row >= 0) m_List.GetItemValue(row, CString(m_Table.idColumn), id);
    return id;
}

void CPersonelTanim::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    const int row = RowId(change->iItem) > 0 ? change->iItem : -1;
    m_strAdi.Empty();
    if (row >= 0) m_List.GetItemValue(row, CString(m_Table.nameColumn), m_strAdi);
    SetDlgItemText(IDC_PERSONEL_ADI, m_strAdi);
    ShowMore(row);
}

void CPersonelTanim::OnOK() {
    if (!UpdateData(TRUE)) return;
    CString name = m_strAdi;
    name.Trim();
    if (name.IsEmpty()) return;
    const int row = m_List.GetSelectedItem();
    CExecSql exec(&m_Ado);
    exec.SetValue(m_Table.nameColumn, m_strAdi);
    SetMoreValues(exec);
    SaveListRow(m_List, exec, m_Table.table, m_Table.idColumn, m_Table.rowCondition, row, RowId(row));
}

void CPersonelTanim::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_PERSONEL_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
