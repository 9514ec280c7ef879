#include "OperHastaBirlestir.h"
#include "data/ExecSql.h"
#include "data/Hasta.h"

BEGIN_MESSAGE_MAP(COperHastaBirlestir, CFDialog)
ON_BN_CLICKED(IDC_BIRLESTIR_SILINECEK_SEC, OnSilinecekSec)
ON_BN_CLICKED(IDC_BIRLESTIR_ASIL_SEC, OnAsilSec)
ON_BN_CLICKED(IDC_BIRLESTIR_AKTAR, OnAktar)
END_MESSAGE_MAP()

namespace {
// The follow-up forms on a personal health record, in the order they are merged.
const char* const kFollowUpTables[] = {"BEBEK_COCUK_FISI", "BEBEK_COCUK_IZLENIM", "KADIN_IZLEM_FISI",
                                       "KADIN_IZLEM_TAKIP", "GEBE_LOHUSA_FISI"};
// Rows on the patient that simply move to the main record.
const char* const kPatientTables[] = {"LAB_ORNEKLERI", "HASTA_UYARI", "AILE_PLANLAMASI"};
// Rows on the patient that are dropped when the main record has any of its own.
const char* const kMainKeepsTables[] = {"BEBEK_DOSTU", "BEBEK_DOSTU_DETAY"};

// One statement the database evaluates as a whole: when the table has a row
// with column = keep, the rows with column = drop go; otherwise they take keep.
CString KeepOrMove(const char* table, const char* column, int keep, int drop) {
    CString sql;
    sql.Format("IF EXISTS (SELECT * FROM %s WHERE %s = %d) DELETE FROM %s WHERE %s = %d "
               "ELSE UPDATE %s SET %s = %d WHERE %s = %d",
               table, column, keep, table, column, drop, table, column, keep, column, drop);
    return sql;
}
}  // namespace

COperHastaBirlestir::COperHastaBirlestir(CWnd* pParent) : CFDialog(IDD, pParent) {}

void COperHastaBirlestir::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BIRLESTIR_SILINECEK, m_strSilinecek);
    DDX_Text(pDX, IDC_BIRLESTIR_ASIL, m_strAsil);
}

BOOL COperHastaBirlestir::ChoosePatient(CString& text, int& id) {
    CHasta hasta;
    if (!hasta.Search()) return FALSE;
    UpdateData(TRUE);
    text.Format("%s %s [ %d ]", hasta.ADI.GetString(), hasta.SOYADI.GetString(), hasta.HASTA_ID);
    id = hasta.HASTA_ID;
    UpdateData(FALSE);
    return TRUE;
}

void COperHastaBirlestir::OnSilinecekSec() { ChoosePatient(m_strSilinecek, m_nSilinecekId); }

void COperHastaBirlestir::OnAsilSec() { ChoosePatient(m_strAsil, m_nAsilId); }

BOOL COperHastaBirlestir::ReadHealthRecord(int hastaId, int& id) {
    CString sql;
    sql.Format("SELECT TOP 1 KISI_ID FROM KISISEL_SAGLIK_FISI (NOLOCK) WHERE HASTA_ID = %d", hastaId);
    m_Ado.SetSQL(sql);
    id = 0;
    if (!m_Ado.Refresh()) return FALSE;
    if (m_Ado.RowCount() > 0) m_Ado.GetValue(0, id);
    return TRUE;
}

void COperHastaBirlestir::OnAktar() {
    // 1.
    if (m_nSilinecekId <= 0 || m_nAsilId <= 0) {
        AfxMessageBox("Hastaları Seçiniz");
        return;
    }
    // 2.
    if (m_nSilinecekId == m_nAsilId) {
        AfxMessageBox("Farklı Hastalar Seçiniz");
        return;
    }
    // 3.
    CString question;
    question.Format("%s ======> %s 'ya Aktarılacak. Devam Etmek İster misiniz", m_strSilinecek.GetString(),
                    m_strAsil.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // 4.
    // A record that could not be read is not "none": merging on it would give
    // the main patient two records or leave the other's behind.
    int kT = 0, kS = 0;
    if (!ReadHealthRecord(m_nAsilId, kT) || !ReadHealthRecord(m_nSilinecekId, kS)) {
        AfxMessageBox("Lütfen Tekrar Deneyiniz");
        return;
    }
    // 5.
    CExecSql exec(&m_Ado);
    bool stopped = false;
    if (!exec.BeginTrans() || !RunStatements(exec, kT, kS, &stopped) || !exec.CommitTrans()) {
        if (!stopped) AfxMessageBox("Lütfen Tekrar Deneyiniz");
        return;
    }
    // 6.
    AfxMessageBox("İşlem Tamam");
    m_nSilinecekId = m_nAsilId;
}

BOOL COperHastaBirlestir::RunStatements(CExecSql& exec, int kT, int kS, bool* stopped) {
    const int asil = m_nAsilId;
    const int silinecek = m_nSilinecekId;
    CString sql;
    // 5.1
    sql.Format("UPDATE HASTA_FORM SET HASTA_ID = %d WHERE HASTA_ID = %d", asil, silinecek);
    if (!exec.Execute(sql)) return FALSE;
    // 5.2
    if (kS > 0) {
        if (kT > 0) {
            sql.Format("DELETE FROM KISISEL_SAGLIK_FISI WHERE KISI_ID = %d", kS);
            if (!exec.Execute(sql)) return FALSE;
        } else if (kT == 0) {
            sql.Format("UPDATE KISISEL_SAGLIK_FISI SET HASTA_ID = %d WHERE KISI_ID = %d", asil, kS);
            if (!exec.Execute(sql)) return FALSE;
            kT = kS;
        } else {
            exec.RollbackTrans();
            AfxMessageBox("Hata");
            *stopped = true;
            return FALSE;
        }
    }
    // 5.3
    if (kS > 0 && kS != kT)
        for (const char* table : kFollowUpTables)
            if (!exec.Execute(KeepOrMove(table, "KSF_ID", kT, kS))) return FALSE;
    // 5.4
    for (const char* table : kPatientTables) {
        sql.Format("UPDATE %s SET HASTA_ID = %d WHERE HASTA_ID = %d", table, asil, silinecek);
        if (!exec.Execute(sql)) return FALSE;
    }
    // 5.5 A dose both records have stays once, with the main record's row.
    sql.Format("UPDATE ASI_TAKIP SET HASTA_ID = %d WHERE HASTA_ID = %d AND NOT EXISTS (SELECT * FROM ASI_TAKIP A "
               "WHERE A.HASTA_ID = %d AND A.ASI_ID = ASI_TAKIP.ASI_ID AND A.SIRA = ASI_TAKIP.SIRA) "
               "DELETE FROM ASI_TAKIP WHERE HASTA_ID = %d",
               asil, silinecek, asil, silinecek);
    if (!exec.Execute(sql)) return FALSE;
    // 5.6
    for (const char* table : kMainKeepsTables)
        if (!exec.Execute(KeepOrMove(table, "HASTA_ID", asil, silinecek))) return FALSE;
    // 5.7
    sql.Format("DELETE FROM HASTA WHERE HASTA_ID = %d", silinecek);
    return exec.Execute(sql);
}
