/*
 * Lists a health centre's staff with their state and lets the operator switch the selected one.
 * The chosen centre and the server's time go into one statement, which works out both the state's
 * text and its colour number. A change is written to PERSONEL and the list is then loaded again,
 * so what it shows comes from the database.
 */
#include "OperAktiifDoktorlar.h"
#include "MEXORApp.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"

BEGIN_MESSAGE_MAP(COperAktiifDoktorlar, CFDialog)
ON_CBN_SELCHANGE(IDC_AKTIF_SAGLIK_OCAGI, OnSaglikOcagiChanged)
ON_BN_CLICKED(IDC_AKTIF_YAP, OnAktifYap)
ON_BN_CLICKED(IDC_PASIF_YAP, OnPasifYap)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

COperAktiifDoktorlar::COperAktiifDoktorlar(CWnd* pParent) : CFDialog(IDD, pParent) {}

void COperAktiifDoktorlar::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AKTIF_SAGLIK_OCAGI, m_cmbSaglikOcagi);
    DDX_Control(pDX, IDC_AKTIF_LIST, m_List);
}

BOOL COperAktiifDoktorlar::OnInitDialog() {
    CFDialog::OnInitDialog();
    // 1.
    m_cmbSaglikOcagi.FillHealthCentres(&m_Ado, TheMexorApp().m_Session.BIRIM_KOD);
    // Hidden, but SetActive takes the row's PERSONEL_ID from it.
    m_List.AddColumn("PERSONEL_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("DOKTOR", "Adı", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_List.AddColumn("AKTIF", "Durum", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_List.AddColumn("RENK", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    Load();
    return TRUE;
}

CString COperAktiifDoktorlar::ListSql(const CString& birimKod, const COleDateTime& now) {
    // The morning runs to 12:00 and takes the hour 12 too; the afternoon
    // ends at 23:00. Both ends count.
    const bool morning = now.GetHour() <= 12;
    const COleDateTime from(now.GetYear(), now.GetMonth(), now.GetDay(), morning ? 0 : 12, 0, 0);
    const COleDateTime to(now.GetYear(), now.GetMonth(), now.GetDay(), morning ? 12 : 23, 0, 0);
    // For an AKTIF_DATE of 08:15 today, a list read at 09:30 has the window 00:00 to 12:00 and
    // shows "Gecici Pasif"; read at 14:00 the window is 12:00 to 23:00 and the state is "Aktif"
    // again.
    const CString inWindow = "P.AKTIF_DATE >= " + SqlDateTime(from) + " AND P.AKTIF_DATE <= " + SqlDateTime(to);
    CString sql;
    // The order of the cases matters: AKTIF = 'H' wins over the time window. A null AKTIF_DATE
    // fits no window and falls to ELSE. Both CASE expressions must test the same conditions, or
    // text and colour would disagree.
    sql.Format("SELECT P.PERSONEL_ID, DOKTOR = ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, ''), "
               "AKTIF = CASE WHEN P.AKTIF = 'H' THEN 'Pasif' WHEN %s THEN 'Gecici Pasif' ELSE 'Aktif' END, "
               "RENK = CASE WHEN P.AKTIF = 'H' THEN 1 WHEN %s THEN 3 ELSE 0 END "
               "FROM PERSONEL P (NOLOCK) WHERE P.BIRIM_KOD = %s AND P.GOREV_DISINDA = 'H'",
               inWindow.GetString(), inWindow.GetString(), SqlText(birimKod).GetString());
    return sql;
}

void COperAktiifDoktorlar::Load() {
    // 2.
    m_List.DeleteAllItems();
    const CString birimKod = m_cmbSaglikOcagi.GetSelectedDataText();
    if (birimKod.IsEmpty()) return;
    COleDateTime now;
    GetServerDate(now);
    // Without a valid server time there is no half day to compare with.
    if (now.GetStatus() != COleDateTime::valid) return;
    m_List.Refresh(ListSql(birimKod, now), &m_Ado, TRUE);
}

void COperAktiifDoktorlar::OnSaglikOcagiChanged() { Load(); }

void COperAktiifDoktorlar::SetActive(const char* flag) {
    // 3.
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    int personelId = 0;
    m_List.GetItemValue(row, CString("PERSONEL_ID"), personelId);
    CExecSql exec(&m_Ado);
    exec.SetValue("AKTIF", flag);
    exec.SetValue("AKTIF_DATE", "NULL");
    CString where;
    where.Format("WHERE PERSONEL_ID = %s", SqlInt(personelId).GetString());
    if (!exec.ExecuteUpdate("PERSONEL", where)) return;
    // Reloading lets ListSql work out the new text and colour.
    Load();
}

void COperAktiifDoktorlar::OnAktifYap() { SetActive("E"); }

// "H" is the value ListSql reads as "Pasif".
void COperAktiifDoktorlar::OnPasifYap() { SetActive("H"); }

void COperAktiifDoktorlar::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_AKTIF_LIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
