#include "ExecuteSql.h"
#include "MexorDLLApp.h"
#include "data/ExecSql.h"

namespace {
const char kNoRight[] = "Bu Ekranı Kullanma Yetkiniz Yok";
}

BEGIN_MESSAGE_MAP(CExecuteSql, CFDialog)
    ON_BN_CLICKED(IDC_SQL_EXECUTE, OnExecute)
END_MESSAGE_MAP()

CExecuteSql::CExecuteSql(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CExecuteSql::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SQL_METIN, m_strSql);
    DDX_Text(pDX, IDC_SQL_TABLO_ADI, m_strTableName);
    DDX_Check(pDX, IDC_SQL_SADECE_GONDER, m_bSadeceGonder);
    DDX_Control(pDX, IDC_SQL_SAGLIK_OCAGI, m_SaglikOcagi);
}

BOOL CExecuteSql::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_SaglikOcagi.FillHealthCentres(&m_Ado, CString());
    if (!theMexorApp().IsAdminLoggedIn()) {
        AfxMessageBox(kNoRight);
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

// The centre, the table name and "Sadece Gönder" take no part in the run:
// the statement always runs here.
void CExecuteSql::OnExecute() {
    UpdateData(TRUE);
    // the session may have changed hands while the screen was open
    if (!theMexorApp().IsAdminLoggedIn()) {
        AfxMessageBox(kNoRight);
        EndDialog(IDCANCEL);
        return;
    }
    CString table = m_strTableName;
    table.Trim();
    if (table.IsEmpty()) {
        AfxMessageBox("Tablo ismini boş geçemezsiniz");
        return;
    }
    CExecSql exec(&m_Ado);
    exec.Execute(m_strSql);
    UpdateData(FALSE);
}

BOOL FormExecuteSql(void*) {
    CExecuteSql dlg;
    return (BOOL)dlg.DoModal();
}
