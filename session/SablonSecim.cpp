#include "SablonSecim.h"
#include "Forms.h"
#include "data/DllVelkor.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"

namespace {
const char kSablonSeciniz[] = "Şablon Seçiniz";
}

BEGIN_MESSAGE_MAP(CSablonSecim, CFDialog)
    ON_BN_CLICKED(IDC_SABLON_SIL, OnSil)
    ON_NOTIFY(NM_DBLCLK, IDC_FLIST, OnDblclkList)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CSablonSecim::CSablonSecim(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CSablonSecim::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FLIST, m_List);
}

BOOL CSablonSecim::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_List.AddColumn("SABLON_ADI", "Şablon Adı", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_List.AddColumn("ACIKLAMA", "Açıklama", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("SABLON_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    CString sql;
    sql.Format("SELECT SABLON_ID, SABLON_ADI, ACIKLAMA FROM SABLON_ACIKLAMA (NOLOCK) "
               "WHERE SABLON_TIP = %s AND USERNAME = %s ORDER BY SABLON_ADI",
               SqlText(m_strText).GetString(), SqlText(CDllVelkor::GetUsername()).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    if (m_List.GetItemCount() > 0) m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

void CSablonSecim::OnOK() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kSablonSeciniz);
        return;
    }
    m_List.GetItemValue(row, "ACIKLAMA", m_strText);
    EndDialog(IDOK);
}

void CSablonSecim::OnSil() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kSablonSeciniz);
        return;
    }
    if (AfxMessageBox("Silmek İstediğinizden Emin misiniz", MB_YESNO) != IDYES) return;
    int id = 0;
    m_List.GetItemValue(row, "SABLON_ID", id);
    if (id <= 0) return;
    CString sql;
    sql.Format("DELETE FROM SABLON_ACIKLAMA WHERE SABLON_ID = %d", id);
    CExecSql exec(&m_Ado);
    // a failed delete has been reported; the row stays
    if (exec.Execute(sql)) m_List.DeleteItem(row);
}

void CSablonSecim::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0) OnOK();
    *pResult = 0;
}

void CSablonSecim::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_FLIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The argument is the caller's text: the template type going in, the chosen
// template's text on OK.
BOOL FormSablonSec(void* arg) {
    CString& text = *static_cast<CString*>(arg);
    CSablonSecim dlg;
    dlg.m_strText = text;
    if (dlg.DoModal() != IDOK) return FALSE;
    text = dlg.m_strText;
    return TRUE;
}
