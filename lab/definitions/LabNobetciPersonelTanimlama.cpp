/*
 * Lists the duties that begin in one month and lets the user add or delete one. The constructor
 * takes the month shown, m_nYil and m_nAy, and the default duty times from the server's date; the
 * two month buttons move that pair and hand over to LoadMonth, which builds the statement and
 * fills m_List. OnOK joins the date and time fields into a start and an end, checks them and
 * inserts a row, while OnSil deletes the selected row by its ID. Queries and changes share the one
 * m_Ado.
 */
#include "LabNobetciPersonelTanimlama.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"

namespace {
const char kDutyStartAfterEnd[] = "Başlama Saati Bitiş Saatinden Büyük Olamaz";
const char kDutyChooseStaff[] = "Personel Seçiniz";
const char kDutyChooseRow[] = "Satır Seçiniz";
const char kDutyDeleteQuestion[] = "Silmek İstediğinizden Emin misimiz";

// Takes the calendar day from one value and the hour and minute from the other, since the dialog
// has separate date and time fields. Seconds are set to 0, so a start and an end compare by the
// minute.
COleDateTime DutyAt(const COleDateTime& day, const COleDateTime& time) {
    return COleDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), time.GetHour(), time.GetMinute(), 0);
}
}  // namespace

BEGIN_MESSAGE_MAP(CLabNobetciPersonelTanimlama, CFDialog)
ON_BN_CLICKED(IDC_LNP_ONCEKI, OnOncekiAy)
ON_BN_CLICKED(IDC_LNP_SONRAKI, OnSonrakiAy)
ON_BN_CLICKED(IDC_LNP_SIL, OnSil)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabNobetciPersonelTanimlama::CLabNobetciPersonelTanimlama(CWnd* pParent) : CFDialog(IDD, pParent) {
    // 1.
    COleDateTime today;
    GetServerDate(today);
    const int y = today.GetYear(), m = today.GetMonth(), d = today.GetDay();
    m_BasTarih = m_BitTarih = COleDateTime(y, m, d, 0, 0, 0);
    // With 18:00 and 08:00 on the same day the start lies after the end, so OnOK refuses these
    // defaults until the end date is moved to a later day.
    m_BasSaat = COleDateTime(y, m, d, 18, 0, 0);
    m_BitSaat = COleDateTime(y, m, d, 8, 0, 0);
    m_nYil = y;
    m_nAy = m;
}

void CLabNobetciPersonelTanimlama::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LNP_LISTE, m_List);
    DDX_Control(pDX, IDC_LNP_PERSONEL, m_Personel);
    DDX_DateTimeCtrl(pDX, IDC_LNP_BAS_TARIH, m_BasTarih);
    DDX_DateTimeCtrl(pDX, IDC_LNP_BAS_SAAT, m_BasSaat);
    DDX_DateTimeCtrl(pDX, IDC_LNP_BIT_TARIH, m_BitTarih);
    DDX_DateTimeCtrl(pDX, IDC_LNP_BIT_SAAT, m_BitSaat);
}

BOOL CLabNobetciPersonelTanimlama::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_List.m_nDateMode = 1;
    m_List.AddColumn(0, "ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_List.AddColumn(1, "BAS_TARIH", "Başlama Tarihi", LVCFMT_LEFT, 115, VT_DATE, 0, 0);
    m_List.AddColumn(2, "BIT_TARIH", "Bitiş Tarihi", LVCFMT_LEFT, 115, VT_DATE, 0, 0);
    m_List.AddColumn(3, "PERSONEL", "Personel", LVCFMT_LEFT, 200, VT_BSTR, 0, 0);
    // 3.
    LoadMonth();
    return TRUE;
}

void CLabNobetciPersonelTanimlama::LoadMonth() {
    // the duties that begin in the month
    const COleDateTime first(m_nYil, m_nAy, 1, 0, 0, 0);
    // The upper bound is the first of the following month and is excluded, so no month length is
    // needed; month 12 rolls over to month 1 of the next year. A duty from 31 January to 1
    // February is listed under January only.
    const COleDateTime next = m_nAy == 12 ? COleDateTime(m_nYil + 1, 1, 1, 0, 0, 0) : COleDateTime(m_nYil, m_nAy + 1, 1, 0, 0, 0);
    CString sql;
    sql.Format("SELECT N.ID, N.BAS_TARIH, N.BIT_TARIH, PERSONEL = ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, '') "
               "FROM LAB_NOBETCI_PERSONEL N (NOLOCK) INNER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = N.PERSONEL_ID "
               "WHERE N.BAS_TARIH >= %s AND N.BAS_TARIH < %s",
               SqlDateTime(first).GetString(), SqlDateTime(next).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    CString period;
    period.Format("YIL = %d  AY = %d", m_nYil, m_nAy);
    SetDlgItemText(IDC_LNP_DONEM, period);
}

void CLabNobetciPersonelTanimlama::OnOncekiAy() {
    UpdateData(TRUE);
    // Month 1 steps back to month 12 of the year before. m_nAy must stay within 1 to 12, because
    // LoadMonth builds dates from it.
    if (--m_nAy < 1) {
        m_nAy = 12;
        --m_nYil;
    }
    LoadMonth();
}

void CLabNobetciPersonelTanimlama::OnSonrakiAy() {
    UpdateData(TRUE);
    if (++m_nAy > 12) {
        m_nAy = 1;
        ++m_nYil;
    }
    LoadMonth();
}

void CLabNobetciPersonelTanimlama::OnOK() {
    // 1.
    if (!UpdateData(TRUE)) return;
    const COleDateTime start = DutyAt(m_BasTarih, m_BasSaat), end = DutyAt(m_BitTarih, m_BitSaat);
    // 2.
    if (start > end) {
        AfxMessageBox(kDutyStartAfterEnd);
        return;
    }
    // 3.
    if (m_Personel.m_nPersonelId <= 0) {
        AfxMessageBox(kDutyChooseStaff);
        return;
    }
    // 4.
    CExecSql exec(&m_Ado);
    exec.SetValue("BAS_TARIH", start);
    exec.SetValue("BIT_TARIH", end);
    exec.SetValue("PERSONEL_ID", m_Personel.m_nPersonelId);
    if (!exec.ExecuteInsert("LAB_NOBETCI_PERSONEL")) return;
    m_List.Refresh();
    if (m_List.GetItemCount() > 0) m_List.EnsureVisible(m_List.GetItemCount() - 1, FALSE);
}

void CLabNobetciPersonelTanimlama::OnSil() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kDutyChooseRow);
        return;
    }
    if (AfxMessageBox(kDutyDeleteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The ID column has width 0 and serves this lookup. The row leaves the list only after the
    // database has deleted it.
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    CExecSql exec(&m_Ado);
    if (exec.Execute("DELETE FROM LAB_NOBETCI_PERSONEL WHERE ID = " + SqlInt(id))) m_List.DeleteItem(row);
}

void CLabNobetciPersonelTanimlama::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LNP_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
