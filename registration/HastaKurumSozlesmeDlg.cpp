/*
 * Offers the contracts of one ANA_KURUM_ID in a list and leaves the picked one in the public
 * fields. OnInitDialog runs the query on the caller's query object and may end the dialog before
 * there is anything to pick. Otherwise OnOK copies the selected row out, and a double click on a
 * row takes the same path.
 */
#include "HastaKurumSozlesmeDlg.h"
#include "ListRows.h"
#include "data/AdoCtrl.h"

BEGIN_MESSAGE_MAP(CHastaKurumSozlesmeDlg, CFDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_SOZLESME_LISTE, OnDblclkList)
END_MESSAGE_MAP()

CHastaKurumSozlesmeDlg::CHastaKurumSozlesmeDlg(CAdoCtrl* pAdo, int anaKurumId, CWnd* pParent)
    : CFDialog(IDD, pParent), m_pAdo(pAdo), ANA_KURUM_ID(anaKurumId) {}

void CHastaKurumSozlesmeDlg::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SOZLESME_LISTE, m_List);
}

BOOL CHastaKurumSozlesmeDlg::OnInitDialog() {
    CFDialog::OnInitDialog();
    // The columns of width 0 stay hidden but carry the values that OnOK reads back by column name.
    m_List.AddColumn("SOZLESME_ID", "SözleşmeID", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("SOZLESME_ADI", "Sözleşme Adı", "", LVCFMT_LEFT, 300, VT_BSTR, 0);
    m_List.AddColumn("TAHSIS_NO", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    CString sql;
    sql.Format("SELECT SOZLESME_ID, SOZLESME_ADI, TAHSIS_NO FROM SOZLESME (NOLOCK) WHERE ANA_KURUM_ID = %d "
               "ORDER BY SOZLESME_ADI ",
               ANA_KURUM_ID);
    // A failed read is no group without contracts: it chooses nothing. The
    // list's fill gives FALSE for both, so the query object is asked first.
    m_pAdo->SetSQL(sql);
    if (!m_pAdo->Refresh()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (m_pAdo->RowCount() == 0) {
        EndDialog(IDOK);
        return TRUE;
    }
    m_List.Refresh(sql, m_pAdo, TRUE);
    SelectFirstListRow(m_List);
    // FALSE keeps the focus that SelectFirstListRow has just set; with TRUE the dialog would move
    // it to its first control.
    return FALSE;
}

void CHastaKurumSozlesmeDlg::OnOK() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Sözleşme Seçmelisiniz");
        return;
    }
    m_List.GetItemValue(row, "SOZLESME_ID", SOZLESME_ID);
    m_List.GetItemValue(row, "SOZLESME_ADI", SOZLESME_ADI);
    m_List.GetItemValue(row, "TAHSIS_NO", TAHSIS_NO);
    EndDialog(IDOK);
}

void CHastaKurumSozlesmeDlg::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
    // iItem is -1 when the double click hits no row.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0) OnOK();
    *pResult = 0;
}
