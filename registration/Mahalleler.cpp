#include "Mahalleler.h"
#include "ParametreIlceleri.h"
#include "ListRows.h"
#include "data/ExecSql.h"

namespace {
const char kListSql[] = " SELECT MAHALLE_ID , MAHALLE_ADI FROM MAHALLE WHERE ILCE_ID = %d";
const char kRowCondition[] = " AND MAHALLE_ID = %d ";
}  // namespace

BEGIN_MESSAGE_MAP(CMahalleler, CFDialog)
    ON_CBN_SELCHANGE(IDC_MAHALLE_ILCE, OnSelchangeIlce)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_MAHALLE_LISTE, OnItemChanged)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CMahalleler::CMahalleler(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CMahalleler::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAHALLE_ILCE, m_Ilce);
    DDX_Control(pDX, IDC_MAHALLE_LISTE, m_List);
    DDX_Text(pDX, IDC_MAHALLE_ADI, m_strAdi);
}

BOOL CMahalleler::OnInitDialog() {
    CFDialog::OnInitDialog();
    FillParametreIlceleri(m_Ilce, &m_Ado);
    m_List.AddColumn("MAHALLE_ID", "0", "", LVCFMT_LEFT, 80, VT_I4, 0);
    m_List.AddColumn("MAHALLE_ADI", "Adı", "", LVCFMT_LEFT, 150, VT_BSTR, 0);
    return TRUE;
}

void CMahalleler::OnSelchangeIlce() {
    m_List.DeleteAllItems();
    if (m_Ilce.GetCurSel() < 0) return;
    CString sql;
    sql.Format(kListSql, m_Ilce.GetSelectedId());
    m_List.Refresh(sql, &m_Ado, TRUE);
    m_List.AddSummaryRow(FALSE, FALSE);
}

void CMahalleler::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    int id = 0;
    m_List.GetItemValue(change->iItem, CString("MAHALLE_ID"), id);
    m_strAdi.Empty();
    if (id > 0) m_List.GetItemValue(change->iItem, CString("MAHALLE_ADI"), m_strAdi);
    SetDlgItemText(IDC_MAHALLE_ADI, m_strAdi);
}

void CMahalleler::OnOK() {
    if (!UpdateData(TRUE)) return;
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Satır Seçiniz");
        return;
    }
    CString name = m_strAdi;
    if (name.Trim().IsEmpty()) {
        AfxMessageBox("Adını Belirtiniz");
        return;
    }
    int id = 0;
    m_List.GetItemValue(row, CString("MAHALLE_ID"), id);
    CExecSql exec(&m_Ado);
    exec.SetValue("MAHALLE_ADI", m_strAdi);
    exec.SetValue("ILCE_ID", m_Ilce.GetSelectedId());
    // the next new neighbourhood is typed at once
    if (SaveListRow(m_List, exec, "MAHALLE", "MAHALLE_ID", kRowCondition, row, id) && id <= 0)
        SelectListRow(m_List, m_List.GetItemCount() - 1);
}

void CMahalleler::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_MAHALLE_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
