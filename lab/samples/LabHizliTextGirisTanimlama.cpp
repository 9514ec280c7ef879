/*
 * Edits one quick-entry text and the link that ties it to its owner. OnInitDialog follows the link
 * from the test or sub-parameter to the text; OnOK deletes, updates or inserts the text and
 * rewrites the link in one transaction, then reloads the shared quick-entry table. m_nTextId
 * decides between update and insert, and LinkUpdate builds the statement for whichever owner is
 * set.
 */
#include "LabHizliTextGirisTanimlama.h"
#include "controls/FListCtrlEdits.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"

CLabHizliTextGirisTanimlama::CLabHizliTextGirisTanimlama(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabHizliTextGirisTanimlama::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LHT_TEXT, m_strText);
}

BOOL CLabHizliTextGirisTanimlama::OnInitDialog() {
    CFDialog::OnInitDialog();
    // 1.
    CString sql;
    // A sub-parameter takes precedence: with both ids set, HIZMET_ID is not used.
    if (ALT_GRUP_ID > 0)
        sql.Format("SELECT ISNULL(HIZLI_GIRIS_TEXT_ID, 0) FROM LAB_HASHIZ_ALTGRUP (NOLOCK) WHERE ALT_GRUP_ID = %s",
                   SqlInt(ALT_GRUP_ID).GetString());
    else
        sql.Format("SELECT ISNULL(HIZLI_GIRIS_TEXT_ID, 0) FROM HIZMETLER (NOLOCK) WHERE KOD_ID = %s",
                   SqlInt(HIZMET_ID).GetString());
    m_Ado.SetSQL(sql);
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue(0, m_nTextId);
    if (m_nTextId > 0) {
        m_Ado.SetSQL("SELECT TEXT FROM HIZLI_GIRIS_TEXT (NOLOCK) WHERE ID = " + SqlInt(m_nTextId));
        if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue(0, m_strText);
        else m_nTextId = 0;  // the link names a text that is gone
        UpdateData(FALSE);
    }
    return TRUE;
}

CString CLabHizliTextGirisTanimlama::LinkUpdate(int id) const {
    CString sql;
    if (ALT_GRUP_ID > 0)
        sql.Format("UPDATE LAB_HASHIZ_ALTGRUP SET HIZLI_GIRIS_TEXT_ID = %s WHERE ALT_GRUP_ID = %s", SqlInt(id).GetString(),
                   SqlInt(ALT_GRUP_ID).GetString());
    else
        sql.Format("UPDATE HIZMETLER SET HIZLI_GIRIS_TEXT_ID = %s WHERE KOD_ID = %s", SqlInt(id).GetString(),
                   SqlInt(HIZMET_ID).GetString());
    return sql;
}

void CLabHizliTextGirisTanimlama::OnOK() {
    // 2.
    if (!UpdateData(TRUE)) return;
    m_strText.Trim();
    // An empty text is refused only when there is nothing stored; with a stored text it means
    // delete.
    if (m_nTextId <= 0 && m_strText.IsEmpty()) {
        AfxMessageBox("Boş Kaydedemezsiniz");
        return;
    }
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    if (m_strText.IsEmpty()) {
        // The link is cleared with the text, so no owner names a text that is gone.
        if (!exec.Execute("DELETE FROM HIZLI_GIRIS_TEXT WHERE ID = " + SqlInt(m_nTextId))) return;
        if (!exec.Execute(LinkUpdate(0))) return;
        if (!exec.CommitTrans()) return;
        m_nTextId = 0;
    } else {
        // A local id is used so that m_nTextId takes the new number only after the commit, and a
        // failed save leaves it as it was.
        int id = m_nTextId;
        if (id > 0) {
            exec.SetValue("TEXT", m_strText);
            if (!exec.ExecuteUpdate("HIZLI_GIRIS_TEXT", "WHERE ID = " + SqlInt(id))) return;
        } else {
            exec.SetValue("TEXT", m_strText);
            if (!exec.ExecuteAddNew("HIZLI_GIRIS_TEXT", &id) || id <= 0) {
                // Needed for an insert that reports success but returns no usable id: the
                // transaction is then still open and no link may be written.
                exec.RollbackIfOpen();
                return;
            }
        }
        if (!exec.Execute(LinkUpdate(id))) return;
        if (!exec.CommitTrans()) return;
        m_nTextId = id;
    }
    // 3.
    ReloadHizliGirisTable(&m_Ado);
    AfxMessageBox("Kaydedildi");
    EndDialog(IDOK);
}
