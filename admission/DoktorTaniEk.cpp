#include "DoktorTaniEk.h"
#include "data/GlobalHelpers.h"

namespace {
struct CaseType {
    char letter;
    int id;
};
const CaseType kCaseTypes[] = {
    {'K', IDC_DTE_KESIN},
    {'O', IDC_DTE_OLASI},
    {'V', IDC_DTE_VAKA},
    {'\xD6', IDC_DTE_OLUM},  // Ö
};
// The columns the phone and address go into.
const int kTelLength = 50, kAdresLength = 500;
}  // namespace

CDoktorTaniEk::CDoktorTaniEk(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDoktorTaniEk::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DTE_HASTALIK, m_stcHastalik);
    DDX_Text(pDX, IDC_DTE_ADRES, m_strAdres);
    DDX_Text(pDX, IDC_DTE_TEL, m_strTel);
}

BOOL CDoktorTaniEk::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const CaseType& t : kCaseTypes)
        if (m_strTip.Find(t.letter) >= 0) GetDlgItem(t.id)->EnableWindow(TRUE);
    m_stcHastalik.m_crBk = ColorCodeToRgb(1);
    m_stcHastalik.m_crText = ColorCodeToRgb(9);
    m_stcHastalik.m_bBold = 1;
    m_stcHastalik.SetText(m_strHastalikAdi);
    static_cast<CEdit*>(GetDlgItem(IDC_DTE_TEL))->SetLimitText(kTelLength);
    static_cast<CEdit*>(GetDlgItem(IDC_DTE_ADRES))->SetLimitText(kAdresLength);
    return TRUE;
}

void CDoktorTaniEk::OnOK() {
    UpdateData(TRUE);
    m_strTel.Trim();
    if (m_strTel.IsEmpty()) {
        AfxMessageBox("Lütfen Telefonunu Giriniz");
        GotoDlgCtrl(GetDlgItem(IDC_DTE_TEL));
        return;
    }
    m_strAdres.Trim();
    if (m_strAdres.IsEmpty()) {
        AfxMessageBox("Lütfen Adresini Giriniz");
        GotoDlgCtrl(GetDlgItem(IDC_DTE_ADRES));
        return;
    }
    CString tip;
    for (const CaseType& t : kCaseTypes)
        if (IsDlgButtonChecked(t.id)) tip = CString(t.letter);
    if (tip.IsEmpty()) {
        AfxMessageBox("Lütfen Tanının Tipini Belirtiniz");
        return;
    }
    m_strTip = tip;
    EndDialog(IDOK);
}
