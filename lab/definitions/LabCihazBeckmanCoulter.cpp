/*
 * Edits the code, send flag and limits that one analyser uses for each service reached through its
 * tubes. LoadList shows those services whether or not CIHAZ_TETKIK already has a row for them, and
 * OnItemChanged copies the selected one into the fields. OnOK asks the table whether the row
 * exists, updates or inserts accordingly, and reloads the list on success. m_nCihazId must be set
 * before DoModal, since the first load depends on it.
 */
#include "LabCihazBeckmanCoulter.h"
#include "LabSql.h"

using lab_sql::SetTyped;

BEGIN_MESSAGE_MAP(CLabCihazBeckmanCoulter, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LCB_LISTE, OnItemChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabCihazBeckmanCoulter::CLabCihazBeckmanCoulter(CWnd* pParent) : CDialog(IDD, pParent) {}

void CLabCihazBeckmanCoulter::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LCB_LISTE, m_List);
}

BOOL CLabCihazBeckmanCoulter::OnInitDialog() {
    // The base call comes first: it runs DoDataExchange, which attaches m_List to its window, and
    // the columns need that.
    CDialog::OnInitDialog();
    // 1.
    SetWindowText("Cihaz Ayarları");
    m_List.AddColumn("KOD_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 300, VT_BSTR, 0);
    m_List.AddColumn("KOD", "Cihaz Kod", "", LVCFMT_LEFT, 120, VT_BSTR, 0);
    m_List.AddColumn("CIHAZA_GONDER", "Gönder", "", LVCFMT_CENTER, 50, VT_BSTR, 0);
    m_List.AddColumn("MIN", "Min", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_List.AddColumn("MAX", "Max", "", LVCFMT_CENTER, 80, VT_BSTR, 0);
    LoadList();
    return TRUE;
}

void CLabCihazBeckmanCoulter::LoadList() {
    // each live service once, whatever the departments and tubes it comes through
    CString sql;
    // The analyser's condition on CT stands in the join, not in WHERE: there it would drop every
    // service that has no CIHAZ_TETKIK row yet, and such a service could never be given a code
    // here.
    sql.Format("SELECT DISTINCT H.KOD_ID, H.ADI, CT.KOD, CT.CIHAZA_GONDER, CT.MIN, CT.MAX "
               "FROM LAB_TUP_CIHAZ_ESLEME E (NOLOCK) INNER JOIN SERVIS_HIZMET SH (NOLOCK) ON SH.TUP_ID = E.TUP_ID "
               "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = SH.HIZMET_ID AND H.IPTAL_FLG = 'H' "
               "LEFT OUTER JOIN CIHAZ_TETKIK CT (NOLOCK) ON CT.HIZMET_ID = H.KOD_ID AND CT.CIHAZ_ID = E.CIHAZ_ID "
               "WHERE E.CIHAZ_ID = %s ORDER BY H.ADI, H.KOD_ID",
               SqlInt(m_nCihazId).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
}

void CLabCihazBeckmanCoulter::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    CString code, send, min, max;
    m_List.GetItemValue(change->iItem, CString("KOD"), code);
    m_List.GetItemValue(change->iItem, CString("CIHAZA_GONDER"), send);
    m_List.GetItemValue(change->iItem, CString("MIN"), min);
    m_List.GetItemValue(change->iItem, CString("MAX"), max);
    SetDlgItemText(IDC_LCB_KOD, code);
    SetDlgItemText(IDC_LCB_MIN, min);
    SetDlgItemText(IDC_LCB_MAX, max);
    // A service without a test row has no code and so starts ticked. A stored "H" shows unticked
    // only when the row has a code; with an empty code the box is ticked despite it.
    CheckDlgButton(IDC_LCB_GONDER, send == "E" || code.IsEmpty() ? BST_CHECKED : BST_UNCHECKED);
}

void CLabCihazBeckmanCoulter::OnOK() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    CString code, min, max;
    GetDlgItemText(IDC_LCB_KOD, code);
    GetDlgItemText(IDC_LCB_MIN, min);
    GetDlgItemText(IDC_LCB_MAX, max);
    const char* send = IsDlgButtonChecked(IDC_LCB_GONDER) == BST_CHECKED ? "E" : "H";
    int test = 0;
    m_List.GetItemValue(row, CString("KOD_ID"), test);
    CString sql;
    // The list cannot answer this: an empty KOD may mean a missing row or a stored row with no
    // code. The table is asked for the exact pair of analyser and service.
    sql.Format("SELECT COUNT(*) FROM CIHAZ_TETKIK (NOLOCK) WHERE CIHAZ_ID = %s AND HIZMET_ID = %s",
               SqlInt(m_nCihazId).GetString(), SqlInt(test).GetString());
    m_Ado.SetSQL(sql);
    // A failed count must end the save here; otherwise found would stay 0 and an existing row
    // would be inserted a second time.
    if (!m_Ado.Refresh()) return;
    int found = 0;
    m_Ado.GetValue(0, found);
    CExecSql exec(&m_Ado);
    SetTyped(exec, "KOD", code);
    // one flag: the test screen shows GONDER
    exec.SetValue("CIHAZA_GONDER", send);
    exec.SetValue("GONDER", send);
    SetTyped(exec, "MIN", min);
    SetTyped(exec, "MAX", max);
    BOOL ok;
    if (found > 0) {
        // Both ids are needed to single out the row, since an analyser has many services and a
        // service may belong to several analysers.
        exec.SetWhere("CIHAZ_ID", m_nCihazId);
        exec.SetWhere("HIZMET_ID", test);
        ok = exec.ExecuteUpdate("CIHAZ_TETKIK");
    } else {
        // A new row needs the two ids as column values, where the update uses them as its
        // condition.
        exec.SetValue("CIHAZ_ID", m_nCihazId);
        exec.SetValue("HIZMET_ID", test);
        ok = exec.ExecuteInsert("CIHAZ_TETKIK");
    }
    // The reload brings the saved values into the list, from which OnItemChanged fills the fields;
    // after a failure the edits stay untouched.
    if (ok) LoadList();
}

void CLabCihazBeckmanCoulter::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LCB_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
