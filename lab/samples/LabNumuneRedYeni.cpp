/*
 * Lists the rejections recorded for one visit's tubes and adds or deletes them. OnInitDialog fills
 * the tube box and the list from FORM_ID and BIRIM_KOD, so the opener must set both before the
 * dialog is shown. OnOK is SaveRejection, which does not end the dialog, so several rejections can
 * be entered in a row; DeleteRejection takes the selected one away.
 */
#include "LabNumuneRedYeni.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"

// No framework class above it carries run-time information.
CRuntimeClass CLabNumuneRedYeni::classCLabNumuneRedYeni = {"CLabNumuneRedYeni", nullptr, nullptr};

BEGIN_MESSAGE_MAP(CLabNumuneRedYeni, CDialogEx)
ON_BN_CLICKED(IDC_LNR_SIL, DeleteRejection)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabNumuneRedYeni::CLabNumuneRedYeni(CWnd* pParent) : CDialogEx(IDD, pParent), m_pApp(&TheMexorApp()) {}

void CLabNumuneRedYeni::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LNR_TUP, m_cmbTup);
    DDX_Control(pDX, IDC_LNR_LISTE, m_List);
    DDX_Text(pDX, IDC_LNR_NEDEN, m_strRedNedeni);
}

BOOL CLabNumuneRedYeni::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // Zero width hides the record number, which DeleteRejection needs for its statement.
    m_List.AddColumn("ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("ADI", "Numune", "", LVCFMT_LEFT, 150, VT_BSTR, 0);
    m_List.AddColumn("RED_NEDENI", "Red Nedeni", "", LVCFMT_LEFT, 250, VT_BSTR, 0);
    m_List.AddColumn("USERNAME", "Kullanıcı", "", LVCFMT_LEFT, 250, VT_BSTR, 0);
    CString sql;
    sql.Format("SELECT LT.TUP_ID, LT.ADI FROM LAB_ORNEKLERI LO (NOLOCK) "
               "INNER JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = LO.TUP_ID "
               "WHERE LO.FORM_ID = %s AND LO.BIRIM_KOD = %s ORDER BY LT.SIRA",
               SqlInt(FORM_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    m_cmbTup.FillFromSql(&m_Ado, sql);
    // With a single tube there is nothing to choose, so it is selected at once.
    if (m_cmbTup.GetCount() == 1) m_cmbTup.SetCurSel(0);
    sql.Format("SELECT R.ID, LT.ADI, R.RED_NEDENI, R.USERNAME FROM LAB_NUMUNE_RED R (NOLOCK) "
               "INNER JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = R.TUP_ID "
               "WHERE R.FORM_ID = %s AND R.BIRIM_KOD = %s ORDER BY R.ID",
               SqlInt(FORM_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    return TRUE;
}

void CLabNumuneRedYeni::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LNR_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialogEx::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CLabNumuneRedYeni::SaveRejection() {
    // 1.
    if (!UpdateData(TRUE)) return;
    // Without a selection GetCurSel is negative; 0 then stands for no tube and is refused below.
    const int tupId = m_cmbTup.GetCurSel() >= 0 ? m_cmbTup.GetSelectedId() : 0;
    // 2.
    if (tupId <= 0) {
        AfxMessageBox("Numune Belirtiniz");
        return;
    }
    // 3.
    if (m_strRedNedeni.IsEmpty()) {
        AfxMessageBox("Red Nedenini Belirtiniz");
        return;
    }
    // 4.
    CExecSql exec(&m_Ado);
    exec.SetValue("TUP_ID", tupId);
    exec.SetValue("BIRIM_KOD", BIRIM_KOD);
    exec.SetValue("FORM_ID", FORM_ID);
    exec.SetValue("RED_NEDENI", m_strRedNedeni);
    exec.SetValue("USERNAME", m_pApp->m_Session.UserName);
    // On failure the dialog and the typed reason stay as they are, and the list is not refreshed.
    if (!exec.ExecuteInsert("LAB_NUMUNE_RED")) return;
    // 5.
    m_List.Refresh();
}

void CLabNumuneRedYeni::DeleteRejection() {
    // 1.
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    // 2.
    if (AfxMessageBox("Silmek İstediğinizden Emin misiniz", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // 3.
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    CExecSql exec(&m_Ado);
    // The row goes only after the database has accepted the delete, so the list does not hide a
    // rejection that is still recorded.
    if (exec.Execute("DELETE FROM LAB_NUMUNE_RED WHERE ID = " + SqlInt(id))) m_List.DeleteItem(row);
}
