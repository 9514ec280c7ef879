#include "LabYasaGoreReferans.h"
#include "LabFields.h"
#include "LabSql.h"

using lab_sql::SetTyped;

namespace {
const char kAgeBandSelectRow[] = "Satır Seçiniz";

struct AgeBandColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
};
const AgeBandColumn kAgeBandColumns[] = {
    {"ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"YIL1", "Yıl 1", LVCFMT_RIGHT, 40, VT_I4},
    {"YIL2", "Yıl 2", LVCFMT_RIGHT, 40, VT_I4},
    {"AY1", "Ay 1", LVCFMT_RIGHT, 40, VT_I4},
    {"AY2", "Ay 2", LVCFMT_RIGHT, 40, VT_I4},
    {"GUN1", "Gün 1", LVCFMT_RIGHT, 50, VT_I4},
    {"GUN2", "Gün 2", LVCFMT_RIGHT, 50, VT_I4},
    {"E_MIN", "Erkek Min", LVCFMT_LEFT, 65, VT_BSTR},
    {"E_MAX", "Erkek Max", LVCFMT_LEFT, 65, VT_BSTR},
    {"K_MIN", "Kadın Min", LVCFMT_LEFT, 65, VT_BSTR},
    {"K_MAX", "Kadın Max", LVCFMT_LEFT, 65, VT_BSTR},
};
struct AgeBandField {
    int id;
    const char* column;
};
const AgeBandField kAgeBandAges[] = {
    {IDC_LYR_YIL1, "YIL1"}, {IDC_LYR_YIL2, "YIL2"}, {IDC_LYR_AY1, "AY1"},
    {IDC_LYR_AY2, "AY2"},   {IDC_LYR_GUN1, "GUN1"}, {IDC_LYR_GUN2, "GUN2"},
};
const AgeBandField kAgeBandLimits[] = {
    {IDC_LYR_E_MIN, "E_MIN"}, {IDC_LYR_E_MAX, "E_MAX"}, {IDC_LYR_K_MIN, "K_MIN"}, {IDC_LYR_K_MAX, "K_MAX"}};
}  // namespace

BEGIN_MESSAGE_MAP(CLabYasaGoreReferans, CFDialog)
ON_BN_CLICKED(IDC_LYR_DEGISTIR, OnDegistir)
ON_BN_CLICKED(IDC_LYR_SIL, OnSil)
ON_EN_KILLFOCUS(IDC_LYR_E_MIN, OnKillFocusEMin)
ON_EN_KILLFOCUS(IDC_LYR_E_MAX, OnKillFocusEMax)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabYasaGoreReferans::CLabYasaGoreReferans(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabYasaGoreReferans::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LYR_LISTE, m_List);
}

BOOL CLabYasaGoreReferans::OnInitDialog() {
    CFDialog::OnInitDialog();
    int index = 0;
    for (const AgeBandColumn& c : kAgeBandColumns)
        m_List.AddColumn(index++, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    for (const AgeBandField& f : kAgeBandAges) lab_fields::SetInt(*this, f.id, 0);
    CString sql;
    sql.Format("SELECT ID, YIL1, YIL2, AY1, AY2, GUN1, GUN2, E_MIN, E_MAX, K_MIN, K_MAX FROM LAB_YAS_REFERANS "
               "(NOLOCK) WHERE HIZMET_ID = %s AND ALT_GRUP_ID = %s AND CIHAZ_ID = %s "
               "ORDER BY YIL2, YIL1, AY2, AY1, GUN2, GUN1",
               SqlInt(m_nHizmetId).GetString(), SqlInt(m_nAltGrupId).GetString(), SqlInt(m_nCihazId).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    return TRUE;
}

bool CLabYasaGoreReferans::TakeValues(CExecSql& exec) {
    int ages[6];
    for (int i = 0; i < 6; ++i)
        if (!lab_fields::TypedInt(*this, kAgeBandAges[i].id, ages[i])) return false;
    exec.SetValue("HIZMET_ID", m_nHizmetId);
    exec.SetValue("CIHAZ_ID", m_nCihazId);
    exec.SetValue("ALT_GRUP_ID", m_nAltGrupId);
    for (const AgeBandField& f : kAgeBandLimits) SetTyped(exec, f.column, lab_fields::Text(*this, f.id));
    for (int i = 0; i < 6; ++i) exec.SetValue(kAgeBandAges[i].column, ages[i]);
    return true;
}

void CLabYasaGoreReferans::OnOK() {
    CExecSql exec(&m_Ado);
    if (!TakeValues(exec)) return;
    exec.ExecuteInsert("LAB_YAS_REFERANS");
    m_List.Refresh();
}

void CLabYasaGoreReferans::OnDegistir() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kAgeBandSelectRow);
        return;
    }
    // the row gets the fields, not its own values
    CExecSql exec(&m_Ado);
    if (!TakeValues(exec)) return;
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    exec.SetWhere("ID", id);
    exec.ExecuteUpdate("LAB_YAS_REFERANS");
    m_List.Refresh();
}

void CLabYasaGoreReferans::OnSil() {
    // every selected row from the top, without a question
    for (int row = m_List.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_List.GetNextItem(-1, LVNI_SELECTED)) {
        int id = 0;
        m_List.GetItemValue(row, CString("ID"), id);
        CExecSql exec(&m_Ado);
        if (!exec.Execute("DELETE FROM LAB_YAS_REFERANS WHERE ID = " + SqlInt(id))) return;
        m_List.DeleteItem(row);
    }
}

void CLabYasaGoreReferans::PreFill(int maleId, int femaleId) {
    if (!lab_fields::Text(*this, femaleId).IsEmpty()) return;
    SetDlgItemText(femaleId, lab_fields::Text(*this, maleId));
}

// The whole male value once it is typed: on each keystroke only its first
// character would be copied.
void CLabYasaGoreReferans::OnKillFocusEMin() { PreFill(IDC_LYR_E_MIN, IDC_LYR_K_MIN); }
void CLabYasaGoreReferans::OnKillFocusEMax() { PreFill(IDC_LYR_E_MAX, IDC_LYR_K_MAX); }

void CLabYasaGoreReferans::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LYR_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
