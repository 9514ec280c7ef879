/*
 * Maintains the working groups in LAB_TUP_CALISMA_GRUBU, each with a name and a responsible staff
 * id. Selecting a list row copies it into the edits, and OnOK writes the edits back to that same
 * row. The hidden ID decides how: a positive one means an update, otherwise the row stands for a
 * new record and is inserted. After a save only the row concerned is read again, so the rest of
 * the list stays as loaded.
 */
#include "LabCalismaGrubu.h"
#include "LabFields.h"
#include "LabSql.h"

using lab_sql::AndEquals;
using lab_sql::SetTyped;

namespace {
const char kGroupSelectRow[] = "Satır Seçiniz";
const char kGroupNoName[] = "Adını Giriniz";
const char kGroupDeleteQuestion[] = "Silmek İstediğinizden Emin misiniz";
// The outer join keeps groups whose staff id matches nobody; their PERSONEL is null. The row
// refreshes in OnOK name CG.ID, so the alias CG has to stay, and WHERE 1 = 1 leaves room for a
// further condition.
const char kGroupRowsSql[] =
    "SELECT CG.ID, CG.ADI, PERSONEL = P.ADI + ' ' + P.SOYADI, CG.SORUMLU_PERSONEL_ID "
    "FROM LAB_TUP_CALISMA_GRUBU CG (NOLOCK) LEFT OUTER JOIN PERSONEL P (NOLOCK) "
    "ON P.PERSONEL_ID = CG.SORUMLU_PERSONEL_ID WHERE 1 = 1 ";
}  // namespace

BEGIN_MESSAGE_MAP(CLabCalismaGrubu, CFDialog)
ON_BN_CLICKED(IDC_LCG_SIL, OnSil)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LCG_LISTE, OnItemChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabCalismaGrubu::CLabCalismaGrubu(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabCalismaGrubu::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LCG_LISTE, m_List);
    DDX_Control(pDX, IDC_LCG_PERSONEL, m_edPersonel);
}

BOOL CLabCalismaGrubu::OnInitDialog() {
    CFDialog::OnInitDialog();
    // The two columns of width 0 carry ids for the code: ID for saving and deleting,
    // SORUMLU_PERSONEL_ID for refilling the staff field.
    m_List.AddColumn(0, "ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_List.AddColumn(1, "ADI", "Çalışma Grubu", LVCFMT_LEFT, 200, VT_BSTR, 0, 0);
    m_List.AddColumn(2, "PERSONEL", "Sorumlu Personel", LVCFMT_LEFT, 200, VT_BSTR, 0, 0);
    m_List.AddColumn(3, "SORUMLU_PERSONEL_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_List.Refresh(kGroupRowsSql, &m_Ado, TRUE);
    m_List.AddSummaryRow(FALSE, FALSE);
    return TRUE;
}

void CLabCalismaGrubu::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Only a row going from unselected to selected passes. Moving from row 2 to row 5 reports both
    // rows, and the loss of selection on row 2 is ignored here.
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    const int row = change->iItem;
    // Both fields are emptied before the id is looked at, so a row without a stored group leaves
    // them blank for typing instead of showing the previous group.
    SetDlgItemText(IDC_LCG_ADI, "");
    m_edPersonel.Clear();
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    if (id <= 0) return;
    CString name;
    m_List.GetItemValue(row, CString("ADI"), name);
    SetDlgItemText(IDC_LCG_ADI, name);
    m_List.GetItemValue(row, CString("SORUMLU_PERSONEL_ID"), m_edPersonel.m_nPersonelId);
    m_List.GetItemValue(row, CString("PERSONEL"), m_edPersonel.m_strName);
    // Called last, after the id and the name have both been put into the members directly.
    m_edPersonel.ShowText();
}

void CLabCalismaGrubu::OnOK() {
    // 1. and 2.
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kGroupSelectRow);
        return;
    }
    // 3.
    CString name = lab_fields::Text(*this, IDC_LCG_ADI);
    name.Trim();
    if (name.IsEmpty()) {
        AfxMessageBox(kGroupNoName);
        return;
    }
    // 4.
    CExecSql exec(&m_Ado);
    SetTyped(exec, "ADI", name);
    exec.SetValue("SORUMLU_PERSONEL_ID", m_edPersonel.m_nPersonelId);
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    // 5.
    if (id <= 0) {
        int newId = 0;
        // On failure, or without a usable new id, the row and the edits are left as they are, so
        // the user can save again.
        if (!exec.ExecuteAddNew("LAB_TUP_CALISMA_GRUBU", &newId) || newId <= 0) return;
        m_List.RefreshItem(row, AndEquals("CG.ID", newId));
        // The row just used now holds a stored group, so another one is added for the next new
        // record.
        m_List.AddSummaryRow(FALSE, FALSE);
        return;
    }
    // 6.
    exec.SetWhere("ID", id);
    exec.ExecuteUpdate("LAB_TUP_CALISMA_GRUBU");
    // The row is read again whatever the update returned, so the list follows the table and not
    // the edits.
    m_List.RefreshItem(row, AndEquals("CG.ID", id));
}

void CLabCalismaGrubu::OnSil() {
    const int row = m_List.GetSelectedItem();
    int id = 0;
    if (row >= 0) m_List.GetItemValue(row, CString("ID"), id);
    // With no selection id is still 0, so that case and a row without a stored group end in the
    // same message.
    if (id <= 0) {
        AfxMessageBox(kGroupSelectRow);
        return;
    }
    if (AfxMessageBox(kGroupDeleteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // the tubes of the group keep its id
    CExecSql exec(&m_Ado);
    if (exec.Execute("DELETE FROM LAB_TUP_CALISMA_GRUBU WHERE ID = " + SqlInt(id))) m_List.DeleteItem(row);
}

void CLabCalismaGrubu::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LCG_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
