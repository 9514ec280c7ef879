#include "PersonelSecim.h"
#include "MexorDLLApp.h"
#include "data/Personel.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"

BEGIN_MESSAGE_MAP(CPersonelSecim, CFDialog)
    ON_CBN_DBLCLK(IDC_PERSONEL_SECIM_LISTE, OnDblclkListe)
END_MESSAGE_MAP()

CPersonelSecim::CPersonelSecim(CWnd* pParent) : CFDialog(IDD, pParent) {
    if (const CSessionContext* session = theMexorApp().m_pSession) m_strBirimKod = session->BIRIM_KOD;
}

void CPersonelSecim::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PERSONEL_SECIM_LISTE, m_Liste);
}

BOOL CPersonelSecim::OnInitDialog() {
    CFDialog::OnInitDialog();
    // one cache per unit: a cache of the first unit's staff would be offered
    // for every other unit
    CString sql;
    sql.Format("SELECT ADI = ISNULL(ADI, '') + ' ' + ISNULL(SOYADI, ''), PERSONEL_ID FROM PERSONEL (NOLOCK) "
               "WHERE AKTIF = 'E' AND GOREV_DISINDA = 'H' AND BIRIM_KOD = %s ",
               SqlText(m_strBirimKod).GetString());
    CTable& staff = theMexorApp().PersonelTable(m_strBirimKod);
    staff.Load(sql, &m_Ado);
    staff.FillComboBox(&m_Liste, -1);
    return TRUE;
}

void CPersonelSecim::OnOK() {
    const int item = m_Liste.GetCurSel();
    if (item < 0) {
        AfxMessageBox("Seçim Yapmadınız");
        return;
    }
    m_nPersonelId = (int)m_Liste.GetItemData(item);
    m_Liste.GetLBText(item, m_strAdi);
    EndDialog(IDOK);
}

void CPersonelSecim::OnDblclkListe() { OnOK(); }

BOOL FormPersonelSec(void* arg) {
    CPersonel& record = *static_cast<CPersonel*>(arg);
    CPersonelSecim dlg;
    if (!record.BIRIM_KOD.IsEmpty()) dlg.m_strBirimKod = record.BIRIM_KOD;
    if (dlg.DoModal() != IDOK) return FALSE;
    record.PERSONEL_ID = dlg.m_nPersonelId;
    record.m_strName = dlg.m_strAdi;
    return TRUE;
}
