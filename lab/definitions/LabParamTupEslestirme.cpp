/*
 * Shows one row for each active pair of department and test, and edits its tube, limits, unit,
 * order and short name. The page reads its rows when its tab is activated or a department is
 * picked, not while it is being created. Selecting a row fills the fields through ShowRow; saving
 * updates SERVIS_HIZMET and then HIZMETLER, because the panic limits belong to the test and the
 * rest to the pair. After that the one row is read back, with the selection handler held off by
 * m_bReReading.
 */
#include "LabParamTupEslestirme.h"
#include "LabAyrintiliReferans.h"
#include "LabFields.h"
#include "LabParamHasHizAltGrup.h"
#include "LabParametre.h"
#include "LabSql.h"

using lab_sql::SetTyped;

namespace {
// Has no alignment of its own: OnInitDialog derives it from type, numbers to the right and texts
// to the left.
struct MatchingColumn {
    const char* field;
    const char* heading;
    int width;
    int type;
};
// SERVIS_ID and KOD_ID are hidden but both needed: one test can stand in several departments, so
// only the two together name a row.
const MatchingColumn kMatchingColumns[] = {
    {"SERVIS_ID", "", 0, VT_I4},         {"KOD_ID", "", 0, VT_I4},           {"TUP_ID", "", 0, VT_I4},
    {"SERVIS_ADI", "Servis", 70, VT_BSTR}, {"KOD_TEXT", "Kodu", 60, VT_BSTR}, {"ADI", "Adı", 150, VT_BSTR},
    {"E_MIN", "E.Min", 60, VT_BSTR},     {"E_MAX", "E.Max", 60, VT_BSTR},     {"K_MIN", "K.Min", 60, VT_BSTR},
    {"K_MAX", "K.Max", 60, VT_BSTR},     {"BIRIM", "Birim", 60, VT_BSTR},     {"PANIK_MIN", "Panik Min", 80, VT_BSTR},
    {"PANIK_MAX", "Panik Max", 80, VT_BSTR}, {"TUPADI", "Tüp", 120, VT_BSTR}, {"SIRANO", "Sıra No", 50, VT_I4},
    {"KISA_ADI", "Kısaltması", 80, VT_BSTR}, {"BECKMAN_KOD", "Cihaz Kod", 80, VT_BSTR},
};
// Ties a control to its column. The fields are split into two arrays by the table they are saved
// in, and an entry in the wrong array would be sent to the other UPDATE.
struct MatchingField {
    int id;
    const char* column;
};
// The department row's texts.
const MatchingField kMatchingTexts[] = {
    {IDC_LPT_E_MIN, "E_MIN"}, {IDC_LPT_E_MAX, "E_MAX"}, {IDC_LPT_K_MIN, "K_MIN"},
    {IDC_LPT_K_MAX, "K_MAX"}, {IDC_LPT_BIRIM, "BIRIM"}, {IDC_LPT_KISA_ADI, "KISA_ADI"},
};
// The test's.
const MatchingField kMatchingPanic[] = {{IDC_LPT_PANIK_MIN, "PANIK_MIN"}, {IDC_LPT_PANIK_MAX, "PANIK_MAX"}};

// The outer join keeps tests without a tube in the list. Unlike the tube list, a NULL IPTAL_FLG
// drops the row here, because it is compared with 'H' directly. Conditions can be added at the
// end.
const char kMatchingRowsSql[] =
    "SELECT SH.SERVIS_ID, H.KOD_ID, SH.TUP_ID, S.SERVIS_ADI, H.KOD_TEXT, H.ADI, SH.E_MIN, SH.E_MAX, SH.K_MIN, "
    "SH.K_MAX, SH.BIRIM, H.PANIK_MIN, H.PANIK_MAX, TUPADI = LT.ADI, SH.SIRANO, SH.KISA_ADI, SH.BECKMAN_KOD "
    "FROM SERVIS_HIZMET SH (NOLOCK) INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = SH.HIZMET_ID "
    "INNER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = SH.SERVIS_ID "
    "LEFT OUTER JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = SH.TUP_ID "
    "WHERE SH.IPTAL_FLG = 'H' AND H.IPTAL_FLG = 'H' AND S.TIP IN ('L','B') ";
}  // namespace

// The department box reports twice: the selection change covers the arrow keys with the list shut,
// and the closing re-reads the rows even when the same department is picked again.
BEGIN_MESSAGE_MAP(CLabParamTupEslestirme, CFTabPageDlg)
ON_CBN_SELCHANGE(IDC_LPT_SERVIS, OnServis)
ON_CBN_CLOSEUP(IDC_LPT_SERVIS, OnServis)
ON_BN_CLICKED(IDC_LPT_KAYDET, OnKaydet)
ON_BN_CLICKED(IDC_LPT_ALT_GRUP, OnAltGrup)
ON_BN_CLICKED(IDC_LPT_REFERANS, OnReferans)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LPT_LISTE, OnItemChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabParamTupEslestirme::CLabParamTupEslestirme() : CFTabPageDlg(IDD) {}

void CLabParamTupEslestirme::DoDataExchange(CDataExchange* pDX) {
    CFTabPageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LPT_SERVIS, m_cmbServis);
    DDX_Control(pDX, IDC_LPT_TUP, m_cmbTup);
    DDX_Control(pDX, IDC_LPT_LISTE, m_List);
}

// Chooses the connection first, since filling both combos already needs it.
BOOL CLabParamTupEslestirme::OnInitDialog() {
    CFTabPageDlg::OnInitDialog();
    m_pAdo = CLabParametre::ConnectionOf(this);
    // Without a connection from the surrounding dialog the page uses its own, so m_pAdo is set for
    // all later calls.
    if (!m_pAdo) m_pAdo = &m_OwnAdo;
    int index = 0;
    for (const MatchingColumn& c : kMatchingColumns)
        m_List.AddColumn(index++, c.field, c.heading, c.type == VT_I4 ? LVCFMT_RIGHT : LVCFMT_LEFT, c.width, c.type, 0, 0);
    m_cmbTup.FillLookupSet(m_pAdo, "LABTUP");
    m_cmbServis.FillLookupSet(m_pAdo, "SERVISLAB");
    return TRUE;
}

void CLabParamTupEslestirme::OnTabActivate() {
    // The tab can be activated before the list has a window; then there is nothing to fill yet.
    if (m_List.GetSafeHwnd()) Load();
}

void CLabParamTupEslestirme::OnServis() { Load(); }

void CLabParamTupEslestirme::Load() {
    CString sql = kMatchingRowsSql;
    // No selection gives 0, and 0 means all departments. With id 12 chosen, the statement gets the
    // extra condition SH.SERVIS_ID = 12.
    const int department = m_cmbServis.GetCurSel() >= 0 ? m_cmbServis.GetSelectedId() : 0;
    if (department > 0) sql += lab_sql::AndEquals("SH.SERVIS_ID", department);
    m_List.Refresh(sql, m_pAdo, TRUE);
    // The fields may still show a row of the former list, so they are emptied along with it.
    ClearFields();
}

void CLabParamTupEslestirme::ClearFields() {
    for (const MatchingField& f : kMatchingTexts) SetDlgItemText(f.id, "");
    for (const MatchingField& f : kMatchingPanic) SetDlgItemText(f.id, "");
    SetDlgItemText(IDC_LPT_SIRANO, "");
    m_cmbTup.SetCurSel(-1);
    // No control shows this code, yet OnKaydet writes it, so a value left from another row would
    // end up in the wrong record.
    m_strBeckmanKod.Empty();
}

void CLabParamTupEslestirme::ShowRow(int row) {
    int tube = 0, order = 0;
    m_List.GetItemValue(row, CString("TUP_ID"), tube);
    m_cmbTup.SelectById(tube);
    for (const MatchingField& f : kMatchingTexts) {
        CString value;
        m_List.GetItemValue(row, CString(f.column), value);
        SetDlgItemText(f.id, value);
    }
    for (const MatchingField& f : kMatchingPanic) {
        CString value;
        m_List.GetItemValue(row, CString(f.column), value);
        SetDlgItemText(f.id, value);
    }
    m_List.GetItemValue(row, CString("SIRANO"), order);
    lab_fields::SetInt(*this, IDC_LPT_SIRANO, order);
    // Kept only to be written back. If it weren't loaded, saving would empty BECKMAN_KOD and turn
    // BECKMAN_GONDER to 'H'.
    m_List.GetItemValue(row, CString("BECKMAN_KOD"), m_strBeckmanKod);
}

void CLabParamTupEslestirme::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    // While OnKaydet re-reads the row, its notifications must not clear or refill the fields
    // halfway.
    if (m_bReReading) return;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (change->iItem < 0 || change->uNewState == change->uOldState) return;
    // Asks the list and not the notification what is selected now. When the selection moves from
    // row 2 to row 5, the notification for 5 fills the fields; the one for 2 clears them only if
    // nothing is selected at that moment.
    const int row = m_List.GetSelectedItem();
    if (row < 0) ClearFields();
    else if (change->iItem == row && (change->uNewState & LVIS_SELECTED)) ShowRow(row);
}

// Saves in two steps, first the department's row and then the test; the second is tried only when
// the first succeeded.
void CLabParamTupEslestirme::OnKaydet() {
    // 1.
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    // 2.
    int order = 0;
    // Checked before either table is written, so an order that isn't accepted changes nothing.
    if (!lab_fields::TypedInt(*this, IDC_LPT_SIRANO, order)) return;
    int test = 0, department = 0;
    m_List.GetItemValue(row, CString("KOD_ID"), test);
    m_List.GetItemValue(row, CString("SERVIS_ID"), department);
    CExecSql exec(m_pAdo);
    for (const MatchingField& f : kMatchingTexts) SetTyped(exec, f.column, lab_fields::Text(*this, f.id));
    // Without a chosen tube 0 is stored.
    exec.SetValue("TUP_ID", m_cmbTup.GetCurSel() >= 0 ? m_cmbTup.GetSelectedId() : 0);
    exec.SetValue("SIRANO", order);
    SetTyped(exec, "BECKMAN_KOD", m_strBeckmanKod);
    // Derived from the code, not chosen by the user: any code gives 'E', an empty one 'H'.
    exec.SetValue("BECKMAN_GONDER", m_strBeckmanKod.IsEmpty() ? "H" : "E");
    // Both conditions are needed: by the test alone, the update would overwrite the limits of that
    // test in its other departments.
    exec.SetWhere("HIZMET_ID", test);
    exec.SetWhere("SERVIS_ID", department);
    if (!exec.ExecuteUpdate("SERVIS_HIZMET")) return;
    // 3.
    for (const MatchingField& f : kMatchingPanic) SetTyped(exec, f.column, lab_fields::Text(*this, f.id));
    // The panic limits are kept once per test, so they change for its other departments too. Those
    // rows show the new values at the next Load, since only the current row is re-read.
    exec.SetWhere("KOD_ID", test);
    if (!exec.ExecuteUpdate("HIZMETLER")) return;
    // 4.
    CString condition;
    // Two keys name the row, so the condition is built here, with the alias SH of the list's
    // statement. Test 40 in department 7 gives AND SH.HIZMET_ID = 40 AND SH.SERVIS_ID = 7.
    condition.Format(" AND SH.HIZMET_ID = %s AND SH.SERVIS_ID = %s ", SqlInt(test).GetString(),
                     SqlInt(department).GetString());
    m_bReReading = true;
    m_List.RefreshItem(row, condition);
    // Has to be lowered again at once, or later selections would no longer reach the fields.
    m_bReReading = false;
    // Called by hand because the notifications were ignored; the fields now show what was read
    // back from the database.
    ShowRow(row);
}

// Both ids are handed over, but the dialog replaces the department with the test's first active
// one when it opens.
void CLabParamTupEslestirme::OnAltGrup() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    CLabParamHasHizAltGrup dlg(this);
    m_List.GetItemValue(row, CString("KOD_ID"), dlg.m_nHizmetId);
    m_List.GetItemValue(row, CString("SERVIS_ID"), dlg.m_nServisId);
    dlg.DoModal();
}

void CLabParamTupEslestirme::OnReferans() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    CLabAyrintiliReferans dlg(this);
    m_List.GetItemValue(row, CString("KOD_ID"), dlg.m_nKodId);
    // 0 stands for the test itself; a sub-parameter's id is passed from CLabParamHasHizAltGrup
    // instead.
    dlg.m_nAltGrupId = 0;
    dlg.DoModal();
}

// Passes the painting of the list's rows to the list and leaves other owner-drawn controls to the
// base page.
void CLabParamTupEslestirme::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LPT_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFTabPageDlg::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
