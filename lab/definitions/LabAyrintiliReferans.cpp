/*
 * Maintains the reference lines of one test in LAB_AYRINTILI_REFERANS_YENI, for the analyser,
 * sub-group and sex in force. The caller's three ids have to be set before DoModal, because
 * OnInitDialog already queries with them. OnOK inserts and OnDegistir updates; both fill their
 * statement through TakeValues and reload through LoadLines once it has succeeded. OnSil removes a
 * row from the table first and then from the list, without a reload.
 */
#include "LabAyrintiliReferans.h"
#include "LabSql.h"

using lab_sql::SetTyped;

namespace {
const char kRefNoDescription[] = "Açıklama Bilgisini Giriniz";
const char kRefSelectLine[] = "Satır Seçiniz";
const char kRefDeleteQuestion[] = "Silmek İstetiğinizden Emin misiniz";
}  // namespace

BEGIN_MESSAGE_MAP(CLabAyrintiliReferans, CFDialog)
ON_BN_CLICKED(IDC_LAR_DEGISTIR, OnDegistir)
ON_BN_CLICKED(IDC_LAR_SIL, OnSil)
ON_CBN_SELCHANGE(IDC_LAR_CINSIYET, OnCinsiyet)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabAyrintiliReferans::CLabAyrintiliReferans(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabAyrintiliReferans::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LAR_CINSIYET, m_cmbCinsiyet);
    DDX_Control(pDX, IDC_LAR_LISTE, m_List);
}

BOOL CLabAyrintiliReferans::OnInitDialog() {
    CFDialog::OnInitDialog();
    // Width 0 hides the key column, but it has to stay: OnDegistir and OnSil read the row's
    // ITEM_ID back from it.
    m_List.AddColumn("ITEM_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("TEXT", "Text", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_List.AddColumn("MIN", "Min.", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("MAX", "Max.", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    // The sex is chosen before the first LoadLines because the query filters by the combo's code.
    m_cmbCinsiyet.SelectByCode(CString("K"));
    LoadLines();
    return TRUE;
}

void CLabAyrintiliReferans::LoadLines() {
    CString sql;
    sql.Format("SELECT ITEM_ID, TEXT, MIN, MAX FROM LAB_AYRINTILI_REFERANS_YENI (NOLOCK) WHERE CIHAZ_ID = %s "
               "AND KOD_ID = %s AND ALT_GRUP_ID = %s AND CINSIYET = %s ORDER BY ITEM_ID",
               SqlInt(m_nCihazId).GetString(), SqlInt(m_nKodId).GetString(), SqlInt(m_nAltGrupId).GetString(),
               SqlText(m_cmbCinsiyet.GetSelectedCode()).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
}

void CLabAyrintiliReferans::OnCinsiyet() { LoadLines(); }

bool CLabAyrintiliReferans::TakeValues(CExecSql& exec) {
    CString text, min, max;
    GetDlgItemText(IDC_LAR_ACIKLAMA, text);
    GetDlgItemText(IDC_LAR_MIN, min);
    GetDlgItemText(IDC_LAR_MAX, max);
    // The trimmed copy only tests for a blank description, so "   " is refused; the text handed to
    // the statement keeps its outer spaces.
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty()) {
        AfxMessageBox(kRefNoDescription);
        return false;
    }
    // The ids and the sex go into updates as well as inserts, so a changed line is written under
    // the keys the screen currently shows.
    exec.SetValue("KOD_ID", m_nKodId);
    exec.SetValue("ALT_GRUP_ID", m_nAltGrupId);
    SetTyped(exec, "TEXT", text);
    SetTyped(exec, "MIN", min);
    SetTyped(exec, "MAX", max);
    SetTyped(exec, "CINSIYET", m_cmbCinsiyet.GetSelectedCode());
    exec.SetValue("CIHAZ_ID", m_nCihazId);
    return true;
}

void CLabAyrintiliReferans::OnOK() {
    CExecSql exec(&m_Ado);
    if (!TakeValues(exec)) return;
    if (exec.ExecuteInsert("LAB_AYRINTILI_REFERANS_YENI")) LoadLines();
}

void CLabAyrintiliReferans::OnDegistir() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kRefSelectLine);
        return;
    }
    CExecSql exec(&m_Ado);
    if (!TakeValues(exec)) return;
    int id = 0;
    m_List.GetItemValue(row, CString("ITEM_ID"), id);
    // The condition limits the update to the selected line; TakeValues sets columns only.
    exec.SetWhere("ITEM_ID", id);
    if (exec.ExecuteUpdate("LAB_AYRINTILI_REFERANS_YENI")) LoadLines();
}

void CLabAyrintiliReferans::OnSil() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    if (AfxMessageBox(kRefDeleteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    int id = 0;
    m_List.GetItemValue(row, CString("ITEM_ID"), id);
    CExecSql exec(&m_Ado);
    if (exec.Execute("DELETE FROM LAB_AYRINTILI_REFERANS_YENI WHERE ITEM_ID = " + SqlInt(id))) m_List.DeleteItem(row);
}

void CLabAyrintiliReferans::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LAR_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
