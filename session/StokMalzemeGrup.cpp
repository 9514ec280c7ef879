#include "StokMalzemeGrup.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"

namespace {
const char kListSql[] = "SELECT * FROM STOK_MALZEME_GRUP WHERE 1 = 1  ORDER BY KODU, ADI ";
const char kRowSql[] = "SELECT * FROM STOK_MALZEME_GRUP WHERE 1 = 1  ";
const char kRowCondition[] = " AND ID = %d";
const char kTable[] = "STOK_MALZEME_GRUP";
}  // namespace

BEGIN_MESSAGE_MAP(CStokMalzemeGrup, CFDialog)
    ON_BN_CLICKED(IDC_GRUP_SIL, OnSil)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FLIST, OnItemChanged)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CStokMalzemeGrup::CStokMalzemeGrup(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CStokMalzemeGrup::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GRUP_ADI, m_strAdi);
    DDX_Text(pDX, IDC_GRUP_KODU, m_strKodu);
    DDX_Control(pDX, IDC_FLIST, m_List);
}

BOOL CStokMalzemeGrup::OnInitDialog() {
    CFDialog::OnInitDialog();
    // 1.
    m_List.AddColumn("ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("KODU", "Kodu", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 300, VT_BSTR, 0);
    // 2.
    m_List.Refresh(kListSql, &m_Ado, TRUE);
    m_List.AddSummaryRow(FALSE, FALSE);
    // 3. single rows are read again through this statement
    m_List.SetSql(kRowSql, &m_Ado);
    return TRUE;
}

void CStokMalzemeGrup::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    m_strAdi.Empty();
    int id = 0;
    m_List.GetItemValue(change->iItem, CString("ID"), id);
    if (id > 0) {
        m_List.GetItemValue(change->iItem, CString("KODU"), m_strKodu);
        m_List.GetItemValue(change->iItem, CString("ADI"), m_strAdi);
    }
    SetDlgItemText(IDC_GRUP_KODU, m_strKodu);
    SetDlgItemText(IDC_GRUP_ADI, m_strAdi);
    if (CWnd* code = GetDlgItem(IDC_GRUP_KODU)) code->SetFocus();
}

bool CStokMalzemeGrup::CodeTaken(const CString& code, int exceptId) {
    CString sql;
    sql.Format("SELECT ID FROM STOK_MALZEME_GRUP WHERE KODU = %s", SqlText(code).GetString());
    if (exceptId > 0) sql.AppendFormat(" AND ID <> %d", exceptId);
    CAdoCtrl query;
    query.SetSQL(sql);
    return query.Refresh() && query.RowCount() > 0;
}

void CStokMalzemeGrup::OnOK() {
    // 1.
    GetDlgItemText(IDC_GRUP_KODU, m_strKodu);
    GetDlgItemText(IDC_GRUP_ADI, m_strAdi);
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Satır Seçiniz");
        return;
    }
    if (m_strKodu.IsEmpty()) {
        AfxMessageBox("Kodunu Giriniz");
        return;
    }
    if (m_strAdi.IsEmpty()) {
        AfxMessageBox("Adını Giriniz");
        return;
    }
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    // 2.
    if (CodeTaken(m_strKodu, id)) {
        AfxMessageBox("Zaten Aynı Kodtan Tanımlanmış");
        return;
    }
    // 3.
    CExecSql exec(&m_Ado);
    exec.SetValue("KODU", m_strKodu);
    exec.SetValue("ADI", m_strAdi);
    if (id > 0) {
        exec.SetWhere("ID", id);
        if (!exec.ExecuteUpdate(kTable)) return;
    } else {
        if (!exec.ExecuteAddNew(kTable, &id) || id <= 0) return;
        m_List.AddSummaryRow(FALSE, FALSE);
    }
    // 4.
    CString condition;
    condition.Format(kRowCondition, id);
    m_List.RefreshItem(row, condition);
}

void CStokMalzemeGrup::OnSil() {
    // 1.
    const int row = m_List.GetSelectedItem();
    int id = 0;
    if (row >= 0) m_List.GetItemValue(row, CString("ID"), id);
    if (row < 0 || id <= 0) {
        AfxMessageBox("Satır Seçiniz");
        return;
    }
    // 2.
    if (AfxMessageBox("Silmek İstediğinizden Emin misiniz", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // 3. the group and its services' references go together, or neither does
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    CString sql;
    sql.Format("DELETE FROM STOK_MALZEME_GRUP WHERE ID = %d", id);
    bool done = exec.Execute(sql);
    if (done) {
        sql.Format("UPDATE HIZMETLER SET STOK_MALZEME_GRUP_ID = 0 WHERE STOK_MALZEME_GRUP_ID = %d", id);
        done = exec.Execute(sql);
    }
    if (!done || !exec.CommitTrans()) {
        exec.RollbackIfOpen();
        return;
    }
    // 4.
    m_List.DeleteItem(row);
}

void CStokMalzemeGrup::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_FLIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
