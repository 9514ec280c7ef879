/*
 * Finds the departments linked to one service and returns the id and name of the one chosen.
 * OnInitDialog settles the plain cases itself: an empty list ends the dialog as cancelled, and a
 * single row is accepted through OnOK. With two or more rows the form stays open with the first
 * one selected, and the user confirms by OK or by a double click.
 */
#include "HizmetServisSecim.h"
#include "ListRows.h"
#include "data/AdoCtrl.h"
#include "data/Hizmet.h"

BEGIN_MESSAGE_MAP(CHizmetServisSecim, CFDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_SERVIS_LISTE, OnDblclkList)
END_MESSAGE_MAP()

CHizmetServisSecim::CHizmetServisSecim(CAdoCtrl* pAdo, int hizmetId, const CString& hizmetAdi, CWnd* pParent)
    : CFDialog(IDD, pParent), m_pAdo(pAdo), HIZMET_ID(hizmetId), m_strHizmetAdi(hizmetAdi) {}

void CHizmetServisSecim::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SERVIS_LISTE, m_List);
}

BOOL CHizmetServisSecim::OnInitDialog() {
    CFDialog::OnInitDialog();
    CString caption;
    // GetString passes a plain character pointer, which is what %s needs in a variable argument
    // list.
    caption.Format("%s Hizmetinin Servisini Seçiniz", m_strHizmetAdi.GetString());
    SetWindowText(caption);
    m_List.AddColumn("SERVIS_ID", "KodID", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("SERVIS_ADI", "Servis Adı", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    CString sql;
    sql.Format("SELECT S.SERVIS_ID, S.SERVIS_ADI FROM SERVIS S (NOLOCK) "
               "INNER JOIN SERVIS_HIZMET SH (NOLOCK) ON SH.SERVIS_ID = S.SERVIS_ID "
               "WHERE SH.HIZMET_ID = %d ORDER BY S.SERVIS_ADI ",
               HIZMET_ID);
    m_List.Refresh(sql, m_pAdo, TRUE);
    if (m_List.GetItemCount() == 0) {
        AfxMessageBox("Hizmetin Servisi Bulunamadı");
        // Ending with IDCANCEL makes FormServisSec return FALSE, so the record's department stays
        // unchanged.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The selection must come before the OnOK call below, which takes the selected row and would
    // otherwise show its message instead of closing.
    SelectFirstListRow(m_List);
    // one department: taken before the form is seen
    if (m_List.GetItemCount() == 1) OnOK();
    // FALSE leaves the focus in the list, where SelectFirstListRow put it.
    return FALSE;
}

void CHizmetServisSecim::OnOK() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Sevis Seçiniz");
        return;
    }
    // The values are read by column name, so these names must match those given to AddColumn.
    m_List.GetItemValue(row, "SERVIS_ID", SERVIS_ID);
    m_List.GetItemValue(row, "SERVIS_ADI", SERVIS_ADI);
    EndDialog(IDOK);
}

void CHizmetServisSecim::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0) OnOK();
    *pResult = 0;
}

BOOL FormServisSec(void* arg) {
    CServisSecimBilgi& record = *static_cast<CServisSecimBilgi*>(arg);
    // The dialog works on the record's own query object, so that object must stay alive until
    // DoModal returns.
    CHizmetServisSecim dlg(record.m_pQuery, record.HIZMET_ID, record.m_strServiceName);
    if (dlg.DoModal() != IDOK) return FALSE;
    record.SERVIS_ID = dlg.SERVIS_ID;
    record.SERVIS_ADI = dlg.SERVIS_ADI;
    return TRUE;
}
