/*
 * Maintains the error kinds of three phases in one dialog, running the same code for each through
 * an index from 0 to 2. That index picks both the row of kPhases, with its control IDs and
 * database code, and the list in m_Lists, so the two arrays must keep the same order. Selecting a
 * row copies its name into the phase's edit, and saving writes the edit back to that row. An ID
 * below 1 marks the new-record row, which turns a save into an insert.
 */
#include "LabHataAnalizTanimlama.h"
#include "LabFields.h"
#include "LabSql.h"

namespace {
const char kKindChooseRow[] = "Satır Seçiniz";
const char kKindEnterName[] = "Adını Giriniz";
const char kKindDeleteQuestion[] = "Silmek İstediğinizden Emin misiniz";
}  // namespace

// The codes are stored in ANALIZ, and the analysis form selects its lists by the same "PRE", "ANA"
// and "POST", so a change here must be made there and in the stored rows.
const CLabHataAnalizTanimlama::Phase CLabHataAnalizTanimlama::kPhases[3] = {
    {"PRE", IDC_LHT_PRE_LISTE, IDC_LHT_PRE_ADI, IDC_LHT_PRE_KAYDET, IDC_LHT_PRE_SIL},
    {"ANA", IDC_LHT_ANA_LISTE, IDC_LHT_ANA_ADI, IDC_LHT_ANA_KAYDET, IDC_LHT_ANA_SIL},
    {"POST", IDC_LHT_POST_LISTE, IDC_LHT_POST_ADI, IDC_LHT_POST_KAYDET, IDC_LHT_POST_SIL},
};

// The command range runs from the first list's ID to the last delete button's, so the save and
// delete buttons must have resource IDs within it.
BEGIN_MESSAGE_MAP(CLabHataAnalizTanimlama, CFDialog)
ON_COMMAND_RANGE(IDC_LHT_PRE_LISTE, IDC_LHT_POST_SIL, OnCommandRange)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LHT_PRE_LISTE, OnSelectionChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LHT_ANA_LISTE, OnSelectionChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LHT_POST_LISTE, OnSelectionChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabHataAnalizTanimlama::CLabHataAnalizTanimlama(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabHataAnalizTanimlama::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    for (int p = 0; p < 3; ++p) DDX_Control(pDX, kPhases[p].list, m_Lists[p]);
}

BOOL CLabHataAnalizTanimlama::OnInitDialog() {
    CFDialog::OnInitDialog();
    for (int p = 0; p < 3; ++p) {
        m_Lists[p].AddColumn(0, "ID", "Bildirim No", LVCFMT_LEFT, 0, VT_I4, 0, 0);
        m_Lists[p].AddColumn(1, "ADI", "Hata", LVCFMT_LEFT, 180, VT_BSTR, 0, 0);
        Load(p);
    }
    return TRUE;
}

// Refilling comes first and the new-record row is added after it, at the end of the loaded kinds.
void CLabHataAnalizTanimlama::Load(int phase) {
    CString sql;
    sql.Format("SELECT ID, ADI FROM LAB_HATA_BILDIRIM_ANALIZ (NOLOCK) WHERE ANALIZ = %s AND ISNULL(IPTAL_FLG, 0) = 0",
               SqlText(kPhases[phase].code).GetString());
    m_Lists[phase].Refresh(sql, &m_Ado, TRUE);
    m_Lists[phase].AddSummaryRow(FALSE, FALSE);
}

// Other controls with IDs in the range, such as the name edits, may send commands here too; they
// match neither button and are ignored.
void CLabHataAnalizTanimlama::OnCommandRange(UINT nID) {
    for (int p = 0; p < 3; ++p) {
        if ((int)nID == kPhases[p].save) return Save(p);
        if ((int)nID == kPhases[p].remove) return Delete(p);
    }
}

void CLabHataAnalizTanimlama::OnSelectionChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Acts just when a row goes from unselected to selected. A change of focus on a selected row
    // passes by, so it does not overwrite a name being typed.
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    for (int p = 0; p < 3; ++p) {
        if ((int)pNMHDR->idFrom != kPhases[p].list) continue;
        int id = 0;
        CString name;
        m_Lists[p].GetItemValue(change->iItem, CString("ID"), id);
        // For the new-record row the name stays empty, which clears the edit for a new entry.
        if (id > 0) m_Lists[p].GetItemValue(change->iItem, CString("ADI"), name);
        SetDlgItemText(kPhases[p].name, name);
    }
}

void CLabHataAnalizTanimlama::Save(int phase) {
    // 1.
    CFListCtrl& list = m_Lists[phase];
    const int row = list.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kKindChooseRow);
        return;
    }
    // 2.
    CString name = lab_fields::Text(*this, kPhases[phase].name);
    name.Trim();
    if (name.IsEmpty()) {
        AfxMessageBox(kKindEnterName);
        return;
    }
    // 3.
    CExecSql exec(&m_Ado);
    lab_sql::SetTyped(exec, "ADI", name);
    exec.SetValue("ANALIZ", kPhases[phase].code);
    // Written on updates as well as inserts, so a saved kind is always an active one.
    exec.SetValue("IPTAL_FLG", 0);
    int id = 0;
    list.GetItemValue(row, CString("ID"), id);
    // 4.
    if (id < 1) {
        int added = 0;
        if (!exec.ExecuteAddNew("LAB_HATA_BILDIRIM_ANALIZ", &added)) return;
        // the new-record row becomes the new kind
        list.RefreshItem(row, lab_sql::AndEquals("ID", added));
        // The row now holds a stored kind, so it loses its mark and a fresh new-record row is
        // added below.
        if (CFListCtrl::CItem* item = list.GetRowItem(row)) item->m_bNewRecord = 0;
        list.AddSummaryRow(FALSE, FALSE);
        return;
    }
    // 5.
    exec.SetWhere("ID", id);
    if (!exec.ExecuteUpdate("LAB_HATA_BILDIRIM_ANALIZ")) return;
    list.RefreshItem(row, lab_sql::AndEquals("ID", id));
}

void CLabHataAnalizTanimlama::Delete(int phase) {
    // 1.
    CFListCtrl& list = m_Lists[phase];
    const int row = list.GetSelectedItem();
    int id = 0;
    if (row >= 0) list.GetItemValue(row, CString("ID"), id);
    if (id < 1) {
        AfxMessageBox(kKindChooseRow);
        return;
    }
    // 2.
    if (AfxMessageBox(kKindDeleteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // 3.
    CExecSql exec(&m_Ado);
    // The row stays in the table, so analyses that recorded its ID in HATA_ID still refer to an
    // existing kind.
    exec.SetValue("IPTAL_FLG", 1);
    exec.SetWhere("ID", id);
    // The row leaves the list after the update has succeeded, so a failure leaves it in view.
    if (exec.ExecuteUpdate("LAB_HATA_BILDIRIM_ANALIZ")) list.DeleteItem(row);
}

void CLabHataAnalizTanimlama::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    for (int p = 0; p < 3; ++p)
        if (nIDCtl == kPhases[p].list) return m_Lists[p].OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
