#include "OperSifreDegistir.h"
#include "data/ExecSql.h"
#include "data/PasswordHash.h"
#include "data/SqlLiteral.h"

COperSifreDegistir::COperSifreDegistir(CWnd* pParent) : CDialog(IDD, pParent) {}

void COperSifreDegistir::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SIFRE_KULLANICI, m_strKullaniciAdi);
    DDX_Text(pDX, IDC_SIFRE_ESKI, m_strSifre);
    DDX_Text(pDX, IDC_SIFRE_YENI, m_strYeniSifre);
    DDX_Text(pDX, IDC_SIFRE_YENI_TEKRAR, m_strYeniSifre2);
}

BOOL COperSifreDegistir::CurrentPasswordOpens() {
    // The password is in no statement: the name's rows are read and checked
    // as the login checks them, hashes and older clear texts alike, whatever
    // the row's group.
    CString sql;
    sql.Format("SELECT PASSWORD FROM GRUP_BIRIM_USER (NOLOCK) WHERE USERNAME = %s",
               SqlText(m_strKullaniciAdi).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return FALSE;
    BOOL found = FALSE;
    for (long row = 0; row < m_Ado.RowCount(); ++row, m_Ado.MoveNext()) {
        CString stored;
        m_Ado.GetValue("PASSWORD", stored);  // NULL reads as the empty password
        if (CPasswordHash::Check(m_strSifre, stored) != CPasswordHash::kNoMatch) found = TRUE;
    }
    return found;
}

void COperSifreDegistir::OnOK() {
    // 1.
    if (!UpdateData(TRUE)) return;
    // 2.
    if (m_strYeniSifre != m_strYeniSifre2) {
        MessageBox("Yeni Şifrenizi Aynı Girmediniz. Tekrar Deneyiniz", "");
        return;
    }
    // 3.
    if (!CurrentPasswordOpens()) {
        MessageBox("Kullanıcı Adı ve Şifresi Hatalı Giridiniz", "");
        return;
    }
    // 4. Stored as its hash, which the login checks; an empty password too.
    const CString hash = CPasswordHash::Make(m_strYeniSifre);
    if (hash.IsEmpty()) return;
    CExecSql exec(&m_Ado);
    exec.SetValue("PASSWORD", hash);
    CString where;
    where.Format("WHERE USERNAME = %s", SqlText(m_strKullaniciAdi).GetString());
    if (!exec.ExecuteUpdate("GRUP_BIRIM_USER", where)) return;
    MessageBox("Şifreniz Başarıyla Değiştirilmiştir. Programdan Cıkıp Tekrar Giriniz", "");
    EndDialog(IDOK);
}
