#include "GenelTanimlama.h"
#include "Forms.h"
#include "data/ExecSql.h"

namespace {
const char kListSql[] = "SELECT %s, %s FROM %s (NOLOCK) WHERE 1 = 1 ";
const char kRowCondition[] = " AND %s = %d ";

// A table or column the caller names goes into statements as it is: only a
// plain name (letters, digits, "_", a schema's ".") may.
bool IsPlainName(const CString& name) {
    if (name.IsEmpty()) return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const unsigned char c = (unsigned char)name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!(letter || (i > 0 && (digit || c == '.')))) return false;
    }
    return true;
}
}  // namespace

BEGIN_MESSAGE_MAP(CGenelTanimlama, CFDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FLIST, OnItemChanged)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CGenelTanimlama::CGenelTanimlama(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CGenelTanimlama::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FLIST, m_List);
    DDX_Text(pDX, IDC_ACIKLAMA, m_strAdi);
}

BOOL CGenelTanimlama::OnInitDialog() {
    CFDialog::OnInitDialog();
    // 1.
    m_List.AddColumn(m_strIdColumn, "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn(m_strNameColumn, "Adı", "", LVCFMT_LEFT, 300, VT_BSTR, 0);
    // 2.
    CString sql;
    sql.Format(kListSql, m_strIdColumn.GetString(), m_strNameColumn.GetString(), m_strTable.GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    // 3.
    m_List.SortAndFind(1, CString());
    // 4.
    m_List.AddSummaryRow(FALSE, FALSE);
    return TRUE;
}

void CGenelTanimlama::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    m_strAdi.Empty();
    int id = 0;
    m_List.GetItemValue(change->iItem, m_strIdColumn, id);
    if (id > 0) m_List.GetItemValue(change->iItem, m_strNameColumn, m_strAdi);
    SetDlgItemText(IDC_ACIKLAMA, m_strAdi);
}

void CGenelTanimlama::OnOK() {
    // 1.
    GetDlgItemText(IDC_ACIKLAMA, m_strAdi);
    m_strAdi.Trim();
    if (m_strAdi.IsEmpty()) {
        AfxMessageBox("Adını Giriniz");
        return;
    }
    // 2.
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    // 3.
    int id = 0;
    m_List.GetItemValue(row, m_strIdColumn, id);
    CExecSql exec(&m_Ado);
    exec.SetValue(m_strNameColumn, m_strAdi);
    CString condition;
    if (id > 0) {
        // 4. a failed update re-reads the row as the database keeps it
        exec.SetWhere(m_strIdColumn, id);
        exec.ExecuteUpdate(m_strTable);
        condition.Format(kRowCondition, m_strIdColumn.GetString(), id);
        m_List.RefreshItem(row, condition);
        return;
    }
    // 5. a failed insert leaves the list as it was: there is no row to read
    int newId = 0;
    if (!exec.ExecuteAddNew(m_strTable, &newId) || newId <= 0) return;
    condition.Format(kRowCondition, m_strIdColumn.GetString(), newId);
    m_List.RefreshItem(row, condition);
    m_List.AddSummaryRow(FALSE, FALSE);
}

void CGenelTanimlama::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_FLIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The argument is the caller's array: the table, the name column, the id
// column. The screen never ends with OK: the answer is FALSE.
BOOL FormGenelTanimlama(void* arg) {
    const CStringArray& texts = *static_cast<CStringArray*>(arg);
    // a short array is the caller's fault; nothing may throw across the export
    if (texts.GetSize() < 3) return ReportMissingArgument("GenelTanimlama");
    for (int i = 0; i < 3; ++i)
        if (!IsPlainName(texts[i])) {
            CString text;
            text.Format("%s Geçerli Bir Tablo veya Kolon Adı Değil", texts[i].GetString());
            AfxMessageBox(text);
            return FALSE;
        }
    CGenelTanimlama dlg;
    dlg.m_strTable = texts[0];
    dlg.m_strNameColumn = texts[1];
    dlg.m_strIdColumn = texts[2];
    dlg.DoModal();
    return FALSE;
}
