#include "TarihSecim.h"
#include "Forms.h"
#include "data/GlobalHelpers.h"

CTarihSecim::CTarihSecim(CWnd* pParent) : CFDialog(IDD, pParent), m_Baslangic(0.0) {}

void CTarihSecim::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_DateTimeCtrl(pDX, IDC_TARIH, m_Tarih);
    DDX_DateTimeCtrl(pDX, IDC_SAAT, m_Saat);
}

BOOL CTarihSecim::OnInitDialog() {
    CFDialog::OnInitDialog();
    // the value 0 means no date
    if (m_Baslangic.GetYear() == 1899) GetServerDate(m_Baslangic);
    m_Tarih = m_Baslangic;
    m_Saat = m_Baslangic;
    UpdateData(FALSE);
    return TRUE;
}

void CTarihSecim::OnOK() {
    // a picker that gives no value leaves its value invalid
    m_Tarih.SetStatus(COleDateTime::invalid);
    m_Saat.SetStatus(COleDateTime::invalid);
    if (!UpdateData(TRUE)) return;
    // a part of an invalid value reads -1, which makes the result invalid
    COleDateTime chosen;
    chosen.SetDateTime(m_Tarih.GetYear(), m_Tarih.GetMonth(), m_Tarih.GetDay(), m_Saat.GetHour(),
                       m_Saat.GetMinute(), m_Saat.GetSecond());
    m_Tarih = chosen;
    EndDialog(IDOK);
}

// The argument is the caller's date: the one to show, the chosen one on OK.
BOOL FormTarihSec(void* arg) {
    COleDateTime& date = *static_cast<COleDateTime*>(arg);
    CTarihSecim dlg;
    dlg.m_Baslangic = date;
    if (dlg.DoModal() != IDOK) return FALSE;
    date = dlg.m_Tarih;
    return TRUE;
}
