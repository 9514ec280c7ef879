/*
 * Edits one bulk message, held in the members between the database and the controls. The caller
 * sets m_nMesajId before DoModal: above 0 the row is loaded, otherwise the fields start out for a
 * new message. Saving copies the controls back to the members, then updates or inserts by that
 * same id.
 */
#include "Mesajlasma.h"
#include "MEXORApp.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"

namespace {
const char kTable[] = "TOPLU_MESAJ";
const char kDateTimeFormat[] = "dd.MM.yyyy HH:mm:ss";
}  // namespace

BEGIN_MESSAGE_MAP(CMesajlasma, CFDialog)
ON_BN_CLICKED(IDC_MESAJ_KAYDET, OnKaydet)
END_MESSAGE_MAP()

CMesajlasma::CMesajlasma(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CMesajlasma::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MESAJ_TARIH_BAS, m_dtBas);
    DDX_Control(pDX, IDC_MESAJ_TARIH_SON, m_dtSon);
}

BOOL CMesajlasma::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_dtBas.SetFormat(kDateTimeFormat);
    m_dtSon.SetFormat(kDateTimeFormat);
    // Starting values for a new message; a stored row overwrites them below.
    GetServerDate(m_dtBaslama);
    m_dtBitis = COleDateTime::GetCurrentTime();
    // 1.
    if (m_nMesajId > 0) {
        CString sql;
        sql.Format("SELECT MESAJ, BASLAMA_TARIHI, BITIS_TARIHI FROM TOPLU_MESAJ (NOLOCK) WHERE ID = %s",
                   SqlInt(m_nMesajId).GetString());
        m_Ado.SetSQL(sql);
        if (m_Ado.Refresh() && m_Ado.RowCount() > 0) {
            m_Ado.GetValue("MESAJ", m_strMesaj);
            m_Ado.GetValue("BASLAMA_TARIHI", m_dtBaslama);
            m_Ado.GetValue("BITIS_TARIHI", m_dtBitis);
        }
    }
    ShowFields();
    return TRUE;
}

void CMesajlasma::ShowFields() {
    SetDlgItemInt(IDC_MESAJ_NO, (UINT)m_nMesajId);
    SetDlgItemText(IDC_MESAJ_ICERIK, m_strMesaj);
    m_dtBas.SetTime(m_dtBaslama);
    m_dtSon.SetTime(m_dtBitis);
}

void CMesajlasma::OnKaydet() {
    // 2.
    GetDlgItemText(IDC_MESAJ_ICERIK, m_strMesaj);
    m_dtBas.GetTime(m_dtBaslama);
    m_dtSon.GetTime(m_dtBitis);
    if (m_strMesaj.IsEmpty()) {
        AfxMessageBox("Mesajın İçeriğini Giriniz");
        return;
    }
    CExecSql exec(&m_Ado);
    exec.SetValue("MESAJ", m_strMesaj);
    exec.SetValue("BASLAMA_TARIHI", m_dtBaslama);
    exec.SetValue("BITIS_TARIHI", m_dtBitis);
    // Set for updates too, so the row names whoever saved it last.
    exec.SetValue("MESAJ_USER", TheMexorApp().m_Session.UserName);
    if (m_nMesajId > 0) {
        exec.SetWhere("ID", m_nMesajId);
        if (!exec.ExecuteUpdate(kTable)) return;
    } else {
        int id = 0;
        if (!exec.ExecuteAddNew(kTable, &id) || id <= 0) return;
        // Keeping the new id turns the next save into an update: if the insert returns 57, saving
        // again changes row 57 and adds no second message.
        m_nMesajId = id;
    }
    AfxMessageBox("Kaydedildi");
    // Shows the number a new message has just been given.
    ShowFields();
}
