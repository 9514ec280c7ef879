/*
 * Keeps the panic notices of one visit: the opener sets FORM_ID and BIRIM_KOD before the dialog
 * runs, because OnInitDialog puts both into its two queries. The first fills the test combo, the
 * second the list of notices already stored. SaveNotice, reached through OnOK, inserts a row and
 * reads the list again; DeleteNotice removes the selected row by the ID kept in the list. All
 * database work goes through m_Ado.
 */
#include "LabPanikBildirim.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"

BEGIN_MESSAGE_MAP(CLabPanikBildirim, CDialogEx)
ON_BN_CLICKED(IDC_LPB_SIL, DeleteNotice)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabPanikBildirim::CLabPanikBildirim(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CLabPanikBildirim::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LPB_TEST, m_cmbTest);
    DDX_Control(pDX, IDC_LPB_LISTE, m_List);
    DDX_Text(pDX, IDC_LPB_ACIKLAMA, m_strAciklama);
}

BOOL CLabPanikBildirim::OnInitDialog() {
    CDialogEx::OnInitDialog();
    m_List.AddColumn("TARIH", "Tarih", "", LVCFMT_RIGHT, 115, VT_DATE, 0);
    m_List.AddColumn("TEST", "Test", "", LVCFMT_LEFT, 150, VT_BSTR, 0);
    m_List.AddColumn("ACIKLAMA", "Açıklama", "", LVCFMT_LEFT, 300, VT_BSTR, 0);
    m_List.AddColumn("KULLANICI", "Kullanıcı", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_List.AddColumn("INSERT_PC", "Bilgisayar", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    // Zero width keeps the ID out of sight; DeleteNotice reads it back from the selected row.
    m_List.AddColumn("ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.m_nDateMode = 1;
    // 1.
    CString sql;
    // DISTINCT lists a test once even when several samples of the visit carry it.
    sql.Format("SELECT DISTINCT H.KOD_ID, H.ADI FROM LAB_ORNEKLERI LO (NOLOCK) "
               "INNER JOIN LAB_ORNEKLERI_ITEM LOI (NOLOCK) ON LOI.ORNEK_ID = LO.ORNEK_ID AND LOI.BIRIM_KOD = LO.BIRIM_KOD "
               "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = LOI.HIZMET_ID "
               "WHERE LO.FORM_ID = %s AND LO.BIRIM_KOD = %s ORDER BY H.ADI",
               SqlInt(FORM_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    m_cmbTest.FillFromSql(&m_Ado, sql);
    sql.Format("SELECT P.TARIH, TEST = H.ADI, P.ACIKLAMA, P.KULLANICI, P.INSERT_PC, P.ID "
               "FROM LAB_PANIK_BILDIRIM P (NOLOCK) LEFT OUTER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = P.HIZMET_ID "
               "WHERE P.FORM_ID = %s AND P.BIRIM_KOD = %s ORDER BY P.ID",
               SqlInt(FORM_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    return TRUE;
}

void CLabPanikBildirim::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LPB_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialogEx::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CLabPanikBildirim::SaveNotice() {
    // 2.
    if (!UpdateData(TRUE)) return;
    // With nothing selected the test becomes 0, which the next check refuses together with any id
    // that is not positive.
    const int test = m_cmbTest.GetCurSel() >= 0 ? m_cmbTest.GetSelectedId() : 0;
    if (test <= 0) {
        AfxMessageBox("Test Seçiniz");
        return;
    }
    if (m_strAciklama.IsEmpty()) {
        AfxMessageBox("Açıklama Giriniz");
        return;
    }
    CExecSql exec(&m_Ado);
    exec.SetValue("FORM_ID", FORM_ID);
    exec.SetValue("BIRIM_KOD", BIRIM_KOD);
    exec.SetValue("HIZMET_ID", test);
    exec.SetValue("ACIKLAMA", m_strAciklama);
    exec.SetValue("KULLANICI", TheMexorApp().m_Session.UserName);
    // TARIH and INSERT_PC are not among the values set above, so the new line is read back from
    // the table instead of being built here.
    if (exec.ExecuteInsert("LAB_PANIK_BILDIRIM")) m_List.Refresh();
}

void CLabPanikBildirim::DeleteNotice() {
    // 3.
    const int row = m_List.GetSelectedItem();
    // A negative row means no selection, and then not even the question is asked.
    if (row < 0) return;
    if (AfxMessageBox("Silmek İstediğinizden Emin misiniz", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    CExecSql exec(&m_Ado);
    // The line leaves the list only once the DELETE has succeeded, so a failed one stays visible.
    if (exec.Execute("DELETE FROM LAB_PANIK_BILDIRIM WHERE ID = " + SqlInt(id))) m_List.DeleteItem(row);
}
