/*
 * Shows the live sub-parameters of one test in a list that ends in a blank row, and edits the
 * selected one in the fields below it. Selecting a row copies its cells to the fields; saving
 * writes the fields to LAB_HASHIZ_ALTGRUP and then reads just that row back. A row whose
 * ALT_GRUP_ID is 0 is the blank one, and that id decides between insert and update. The caller
 * sets m_nHizmetId before opening, because the queries at start depend on it. Cancelling only sets
 * flags, so the record stays in the table.
 */
#include "LabParamHasHizAltGrup.h"
#include "LabAyrintiliReferans.h"
#include "LabFields.h"
#include "LabSistemAdlari.h"
#include "LabSql.h"
#include "LabYasaGoreReferans.h"

using lab_sql::AndEquals;
using lab_sql::SetTyped;

namespace {
const char kSubParamNoDepartment[] = "Bu Test Bağlı Aktif Servis Bulunamadı";
const char kSubParamSelectRow[] = "Satır Seçiniz";
const char kSubParamNoName[] = "Adını giriniz";
const char kSubParamCancelQuestion[] = "Silmek İstetiğinizden Emin misiniz";

// One list column. field has to match a column name or alias of the SELECT in OnInitDialog, since
// cells are looked up by that name later.
struct SubParamColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
};
// ALT_GRUP_ID and IPTAL have width 0: the user doesn't see them, but the row handlers read the key
// and the cancelled state from them.
const SubParamColumn kSubParamColumns[] = {
    {"ALT_GRUP_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"ADI", "Adı", LVCFMT_LEFT, 100, VT_BSTR},
    {"E_MIN", "E.Min", LVCFMT_LEFT, 60, VT_BSTR},
    {"E_MAX", "E.Max", LVCFMT_LEFT, 60, VT_BSTR},
    {"K_MIN", "K.Min", LVCFMT_LEFT, 60, VT_BSTR},
    {"K_MAX", "K.Max", LVCFMT_LEFT, 60, VT_BSTR},
    {"BIRIM", "Birim", LVCFMT_LEFT, 60, VT_BSTR},
    {"SIRA", "Sıra", LVCFMT_LEFT, 60, VT_I4},
    {"DEFAULT_DEGER", "Default", LVCFMT_LEFT, 60, VT_BSTR},
    {"IPTAL", "İptal", LVCFMT_LEFT, 0, VT_BSTR},
    {"NORMAL_TEXT", "Normal Text", LVCFMT_LEFT, 100, VT_BSTR},
    {"PANIK_MIN", "Panik Min", LVCFMT_LEFT, 60, VT_BSTR},
    {"PANIK_MAX", "Panik Max", LVCFMT_LEFT, 60, VT_BSTR},
    {"SISTEM_ADI", "Sistem Adı", LVCFMT_LEFT, 100, VT_BSTR},
    {"SERVIS_ID", "ServisID", LVCFMT_RIGHT, 80, VT_I4},
};

// The text fields a selection clears, with their columns.
struct SubParamField {
    int id;
    const char* column;
};
// Used in both directions: ClearFields empties these controls and OnItemChanged fills them from
// the same columns. Saving goes through kSubParamTypedFields instead, so a new text field usually
// needs an entry in both tables.
const SubParamField kSubParamClearedFields[] = {
    {IDC_LPA_ADI, "ADI"},           {IDC_LPA_E_MIN, "E_MIN"},         {IDC_LPA_E_MAX, "E_MAX"},
    {IDC_LPA_K_MIN, "K_MIN"},       {IDC_LPA_K_MAX, "K_MAX"},         {IDC_LPA_BIRIM, "BIRIM"},
    {IDC_LPA_NORMAL_TEXT, "NORMAL_TEXT"}, {IDC_LPA_PANIK_MIN, "PANIK_MIN"}, {IDC_LPA_PANIK_MAX, "PANIK_MAX"},
};
// The texts written as typed, besides the name.
const SubParamField kSubParamTypedFields[] = {
    {IDC_LPA_K_MIN, "K_MIN"},       {IDC_LPA_K_MAX, "K_MAX"},         {IDC_LPA_E_MIN, "E_MIN"},
    {IDC_LPA_E_MAX, "E_MAX"},       {IDC_LPA_BIRIM, "BIRIM"},         {IDC_LPA_NORMAL_TEXT, "NORMAL_TEXT"},
    {IDC_LPA_PANIK_MIN, "PANIK_MIN"}, {IDC_LPA_PANIK_MAX, "PANIK_MAX"}, {IDC_LPA_SISTEM_ADI, "SISTEM_ADI"},
    {IDC_LPA_DEFAULT, "DEFAULT_DEGER"},
};
}  // namespace

BEGIN_MESSAGE_MAP(CLabParamHasHizAltGrup, CFDialog)
ON_BN_CLICKED(IDC_LPA_KAYDET, OnKaydet)
ON_BN_CLICKED(IDC_LPA_IPTAL_ET, OnIptalEt)
ON_BN_CLICKED(IDC_LPA_AYRINTILI, OnAyrintiliReferans)
ON_BN_CLICKED(IDC_LPA_YASA_GORE, OnYasaGoreReferans)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LPA_LISTE, OnItemChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabParamHasHizAltGrup::CLabParamHasHizAltGrup(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabParamHasHizAltGrup::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LPA_LISTE, m_List);
    DDX_Control(pDX, IDC_LPA_SISTEM_ADI, m_cmbSistemAdi);
}

// The order matters: the columns must exist before the rows are read, and the blank row is added
// after the records so that it stands last.
BOOL CLabParamHasHizAltGrup::OnInitDialog() {
    CFDialog::OnInitDialog();
    // 1.
    int index = 0;
    for (const SubParamColumn& c : kSubParamColumns)
        m_List.AddColumn(index++, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    // 2. the list keeps the statement without its order, for single rows
    CString sql;
    // A NULL flag counts as 'H' here, so old rows without a flag are listed. The text ends inside
    // the WHERE clause, which lets a further AND condition be put behind it.
    sql.Format("SELECT ALT_GRUP_ID, ADI, E_MIN, E_MAX, K_MIN, K_MAX, BIRIM, SIRA, DEFAULT_DEGER, "
               "IPTAL = CASE WHEN IPTAL_FLG_STR = 'E' THEN 'Evet' ELSE 'Hayır' END, NORMAL_TEXT, PANIK_MIN, "
               "PANIK_MAX, SISTEM_ADI, SERVIS_ID FROM LAB_HASHIZ_ALTGRUP (NOLOCK) WHERE HIZMET_KOD_ID = %s "
               "AND ISNULL(IPTAL_FLG_STR, 'H') = 'H' ",
               SqlInt(m_nHizmetId).GetString());
    // The sort order goes into this full read only. RefreshItem adds its condition at the end of
    // the kept statement, and an AND after ORDER BY would not be valid SQL.
    m_List.Refresh(sql + " ORDER BY SIRA", &m_Ado, TRUE);
    m_List.SetSql(sql, &m_Ado);
    ClearFields();
    // 3. (selecting the row proposes its own order first)
    m_List.AddSummaryRow(FALSE, FALSE);
    ProposeOrder(m_List.GetItemCount() + 1);
    // 4.
    m_Ado.SetSQL("SELECT KOD_TEXT FROM HIZMETLER (NOLOCK) WHERE KOD_ID = " + SqlInt(m_nHizmetId));
    // Stays empty if the query fails or finds no test; then none of the codes below matches and
    // the combo gets no names.
    CString code;
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue(0, code);
    if (code == "901620") CHemogram().FillComboBox(m_cmbSistemAdi);
    else if (code == "903400") CSedimantasyon().FillComboBox(m_cmbSistemAdi);
    else if (code == "901920") CKanGazi().FillComboBox(m_cmbSistemAdi);
    // 5.
    m_Ado.SetSQL("SELECT TOP 1 SERVIS_ID FROM SERVIS_HIZMET (NOLOCK) WHERE HIZMET_ID = " + SqlInt(m_nHizmetId) +
                 " AND IPTAL_FLG = 'H' ORDER BY SERVIS_ID");
    // A new record needs a department, so without an active one the dialog ends before it is shown
    // and DoModal returns IDCANCEL.
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) {
        AfxMessageBox(kSubParamNoDepartment);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Replaces whatever department the caller set: if the caller passed 7 and the lowest active
    // one is 3, new records are stored with 3.
    m_Ado.GetValue(0, m_nServisId);
    return TRUE;
}

// Leaves the order field alone as well; the callers set it afterwards with ProposeOrder.
void CLabParamHasHizAltGrup::ClearFields() {
    for (const SubParamField& f : kSubParamClearedFields) SetDlgItemText(f.id, "");
    CheckDlgButton(IDC_LPA_IPTAL, BST_UNCHECKED);
}

void CLabParamHasHizAltGrup::ProposeOrder(int order) { lab_fields::SetInt(*this, IDC_LPA_SIRA, order); }

void CLabParamHasHizAltGrup::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Reacts only when a row becomes selected. Old state 0 and new state selected plus focused
    // goes on; a row that was already selected and merely gains focus stops here, so typed text
    // isn't overwritten.
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    const int row = change->iItem;
    // 1. "Sistemdeki Adı" and "Default Değer" keep what they show
    ClearFields();
    // Stands only for the blank row; for a saved record the SIRA read further down replaces it.
    ProposeOrder(m_List.GetItemCount() - 1);
    // 2. and 3.
    int id = 0;
    m_List.GetItemValue(row, CString("ALT_GRUP_ID"), id);
    // The blank row has no id, so the handler ends here with the fields already cleared.
    if (id <= 0) return;
    for (const SubParamField& f : kSubParamClearedFields) {
        CString value;
        m_List.GetItemValue(row, CString(f.column), value);
        SetDlgItemText(f.id, value);
    }
    // These two are not in kSubParamClearedFields, so they are copied one by one.
    CString system, value, cancelled;
    m_List.GetItemValue(row, CString("SISTEM_ADI"), system);
    m_cmbSistemAdi.SetWindowText(system);
    m_List.GetItemValue(row, CString("DEFAULT_DEGER"), value);
    SetDlgItemText(IDC_LPA_DEFAULT, value);
    int order = 0;
    m_List.GetItemValue(row, CString("SIRA"), order);
    ProposeOrder(order);
    m_List.GetItemValue(row, CString("IPTAL"), cancelled);
    CheckDlgButton(IDC_LPA_IPTAL, cancelled == "Evet" ? BST_CHECKED : BST_UNCHECKED);
}

// True with id 0 means the blank row is selected, which is different from no selection. OnKaydet
// takes that as a new record, while OnIptalEt refuses it.
bool CLabParamHasHizAltGrup::Selected(int& row, int& id) {
    row = m_List.GetSelectedItem();
    id = 0;
    if (row < 0) return false;
    m_List.GetItemValue(row, CString("ALT_GRUP_ID"), id);
    return true;
}

// Writes the fields to the selected row's record, or inserts one when the blank row is selected.
// Nothing is written until the checks have passed.
void CLabParamHasHizAltGrup::OnKaydet() {
    // 1.
    int row = -1, id = 0;
    if (!Selected(row, id)) {
        AfxMessageBox(kSubParamSelectRow);
        return;
    }
    // 2.
    int order = 0;
    // For a new record the test stops at id > 0, so the order field is neither read nor checked;
    // the insert works out its own SIRA.
    if (id > 0 && !lab_fields::TypedInt(*this, IDC_LPA_SIRA, order)) return;
    // The trimmed name is what gets stored: "  WBC " is saved as "WBC". The other texts go in
    // untrimmed.
    CString name = lab_fields::Text(*this, IDC_LPA_ADI);
    name.Trim();
    if (name.IsEmpty()) {
        AfxMessageBox(kSubParamNoName);
        return;
    }
    // 3. both flags: the analyser, control and result screens read IPTAL_FLG
    const bool cancelled = IsDlgButtonChecked(IDC_LPA_IPTAL) == BST_CHECKED;
    CExecSql exec(&m_Ado);
    SetTyped(exec, "ADI", name);
    for (const SubParamField& f : kSubParamTypedFields) SetTyped(exec, f.column, lab_fields::Text(*this, f.id));
    // This is the flag the dialog's own list filters by; the two must be written together, 'E'
    // with 1 and 'H' with 0.
    exec.SetValue("IPTAL_FLG_STR", cancelled ? "E" : "H");
    exec.SetValue("IPTAL_FLG", cancelled ? 1 : 0);
    // 4. a row saved as cancelled is no longer read back: it stays as it was
    if (id > 0) {
        exec.SetValue("SIRA", order);
        exec.SetWhere("ALT_GRUP_ID", id);
        // After a failed update the row isn't read again, and the typed values stay in the fields
        // for another try.
        if (exec.ExecuteUpdate("LAB_HASHIZ_ALTGRUP")) m_List.RefreshItem(row, AndEquals("ALT_GRUP_ID", id));
        return;
    }
    // 5. the new one goes last, whatever order was typed
    exec.SetValue("HIZMET_KOD_ID", m_nHizmetId);
    exec.SetValue("SERVIS_ID", m_nServisId);
    exec.SetValue("SIRA", m_List.GetItemCount() + 1);
    int newId = 0;
    // Without a new id the row stays blank, so a further save is an insert again.
    if (!exec.ExecuteAddNew("LAB_HASHIZ_ALTGRUP", &newId) || newId <= 0) return;
    // Set before the re-read because a record saved as cancelled is not found by RefreshItem. With
    // its id in the cell, the next save of this row updates the record instead of inserting a
    // second one.
    m_List.SetItemText(row, m_List.FindColumn("ALT_GRUP_ID"), newId);
    m_List.RefreshItem(row, AndEquals("ALT_GRUP_ID", newId));
    // The former blank row now holds the saved record, so a new blank one is needed for the next
    // entry.
    m_List.AddSummaryRow(FALSE, FALSE);
}

void CLabParamHasHizAltGrup::OnIptalEt() {
    // 1.
    int row = -1, id = 0;
    if (!Selected(row, id) || id <= 0) return;
    // 2.
    if (AfxMessageBox(kSubParamCancelQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // 3. both flags, as on saving
    CExecSql exec(&m_Ado);
    exec.SetValue("IPTAL_FLG_STR", "E");
    exec.SetValue("IPTAL_FLG", 1);
    exec.SetWhere("ALT_GRUP_ID", id);
    if (!exec.ExecuteUpdate("LAB_HASHIZ_ALTGRUP")) return;
    // Removed only once the update has succeeded, so the list doesn't lose a row that is still
    // active in the table.
    m_List.DeleteItem(row);
    ClearFields();
    // ClearFields keeps the system name and the default value, so they are emptied here; otherwise
    // those of the cancelled row would stay on screen.
    m_cmbSistemAdi.SetWindowText("");
    SetDlgItemText(IDC_LPA_DEFAULT, "");
    ProposeOrder(m_List.GetItemCount() + 1);
}

// With the blank row selected, id is 0, the same value CLabParamTupEslestirme::OnReferans passes
// for the test as a whole.
void CLabParamHasHizAltGrup::OnAyrintiliReferans() {
    int row = -1, id = 0;
    if (!Selected(row, id)) return;
    CLabAyrintiliReferans dlg(this);
    dlg.m_nKodId = m_nHizmetId;
    dlg.m_nAltGrupId = id;
    dlg.DoModal();
}

// Takes the same two ids as the detailed references, but the test goes into a member with another
// name, m_nHizmetId instead of m_nKodId.
void CLabParamHasHizAltGrup::OnYasaGoreReferans() {
    int row = -1, id = 0;
    if (!Selected(row, id)) return;
    CLabYasaGoreReferans dlg(this);
    dlg.m_nHizmetId = m_nHizmetId;
    dlg.m_nAltGrupId = id;
    dlg.DoModal();
}

// The message arrives at the parent for each owner-drawn control, so the list's share is handed to
// the list and the rest to the base class.
void CLabParamHasHizAltGrup::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LPA_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
