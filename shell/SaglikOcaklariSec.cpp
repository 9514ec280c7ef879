/*
 * Shows all health centres and marks those granted to one group and tube, the pair given to the
 * constructor. OnInitDialog fills the list and then overlays the marks from GRUP_LAB_YETKI2.
 * OnListClick reads the mark on screen to decide between granting and revoking, so the marks must
 * follow the stored rows.
 */
#include "SaglikOcaklariSec.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"

BEGIN_MESSAGE_MAP(CSaglikOcaklariSec, CFDialog)
ON_NOTIFY(NM_CLICK, IDC_SOSEC_LIST, OnListClick)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CSaglikOcaklariSec::CSaglikOcaklariSec(int grupId, int tupId, CWnd* pParent)
    : CFDialog(IDD, pParent), m_nGrupId(grupId), m_nTupId(tupId) {}

void CSaglikOcaklariSec::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SOSEC_LIST, m_List);
}

BOOL CSaglikOcaklariSec::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_List.AddColumn("BIRIM_KOD", "Kodu", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_List.AddColumn("BIRIM_ADI", "Adı", "", LVCFMT_LEFT, 150, VT_BSTR, 0);
    m_List.AddColumn("SEC", "SEC", "", LVCFMT_CENTER, 60, VT_BSTR, 0);
    // The constant empty SEC gives the mark column a value in every row; the marks themselves come
    // from the second query.
    m_List.Refresh("SELECT BIRIM_KOD, BIRIM_ADI, SEC = '' FROM SAGLIK_OCAKLARI (NOLOCK) ORDER BY BIRIM_KOD", &m_Ado,
                   TRUE);
    CString sql;
    sql.Format("SELECT BIRIM_KOD FROM GRUP_LAB_YETKI2 (NOLOCK) WHERE GRUP_ID = %s AND TUP_ID = %s",
               SqlInt(m_nGrupId).GetString(), SqlInt(m_nTupId).GetString());
    // m_Ado can be used again here because the list has already taken its rows.
    m_Ado.SetSQL(sql);
    if (m_Ado.Refresh()) {
        for (long r = 0; r < m_Ado.RowCount(); ++r, m_Ado.MoveNext()) {
            CString unit;
            m_Ado.GetValue("BIRIM_KOD", unit);
            // Each granted unit is looked for by its code; one without a row in the list leaves no
            // mark.
            for (int row = 0; row < m_List.GetItemCount(); ++row) {
                CString code;
                m_List.GetItemValue(row, CString("BIRIM_KOD"), code);
                if (code == unit) m_List.SetItemText(row, CString("SEC"), "X");
            }
        }
    }
    return TRUE;
}

void CSaglikOcaklariSec::OnListClick(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* notice = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    const int row = notice->iItem;
    // Clicks beside the rows or in another column change nothing.
    if (row < 0 || m_List.GetClickedColumn(notice) != m_List.FindColumn("SEC")) return;
    CString code, sec;
    m_List.GetItemValue(row, CString("BIRIM_KOD"), code);
    // The mark is the switch: an empty SEC inserts the row and then shows "X", and an "X" deletes
    // it and is then cleared.
    m_List.GetItemValue(row, CString("SEC"), sec);
    CString sql;
    if (sec.IsEmpty())
        sql.Format("INSERT INTO GRUP_LAB_YETKI2 (GRUP_ID, TUP_ID, BIRIM_KOD) VALUES (%s, %s, %s)",
                   SqlInt(m_nGrupId).GetString(), SqlInt(m_nTupId).GetString(), SqlText(code).GetString());
    else
        sql.Format("DELETE FROM GRUP_LAB_YETKI2 WHERE GRUP_ID = %s AND TUP_ID = %s AND BIRIM_KOD = %s",
                   SqlInt(m_nGrupId).GetString(), SqlInt(m_nTupId).GetString(), SqlText(code).GetString());
    CExecSql exec(&m_Ado);
    // the mark follows only a change that was stored
    if (!exec.Execute(sql)) return;
    m_List.SetItemText(row, CString("SEC"), sec.IsEmpty() ? "X" : "");
}

void CSaglikOcaklariSec::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Row drawing requests reach the dialog as the list's parent and are handed back to the list.
    if (nIDCtl == IDC_SOSEC_LIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
