/*
 * Asks for the quantity of a service and writes it back to the caller's record only after a
 * confirmed, positive entry.
 */
#include "HizmetEkBilgi.h"
#include "data/Hizmet.h"

CHizmetEkBilgi::CHizmetEkBilgi(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CHizmetEkBilgi::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EK_BILGI_BASLIK, m_Baslik);
    DDX_Text(pDX, IDC_EK_BILGI_ADET, m_nMiktar);
}

BOOL CHizmetEkBilgi::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_Baslik.SetText(m_strBaslik);
    // the quantity ready to be typed over
    GotoDlgCtrl(GetDlgItem(IDC_EK_BILGI_ADET));
    // FALSE keeps the focus on the quantity field set just above.
    return FALSE;
}

void CHizmetEkBilgi::OnOK() {
    // UpdateData fails when the text is not a whole number; the exchange has then already told the
    // user, so the form just stays open.
    if (!UpdateData(TRUE)) return;
    if (m_nMiktar <= 0) {
        AfxMessageBox("Sıfır ve Sıfırdan Küçük Değer Giremezsiniz");
        return;
    }
    EndDialog(IDOK);
}

BOOL FormHizmetDetay(void* arg) {
    CHizmetDetayBilgi& record = *static_cast<CHizmetDetayBilgi*>(arg);
    CHizmetEkBilgi dlg;
    dlg.m_strBaslik = record.m_strServiceName;
    dlg.m_nMiktar = record.MIKTAR;
    if (dlg.DoModal() != IDOK) return FALSE;
    record.MIKTAR = dlg.m_nMiktar;
    return TRUE;
}
