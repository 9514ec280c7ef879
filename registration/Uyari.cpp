#include "Uyari.h"
#include "data/GlobalHelpers.h"
#include "controls/WarningLock.h"

namespace {
const int kRed = 1;
}  // namespace

BEGIN_MESSAGE_MAP(CUyari, CDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_UYARI_TAMAM, OnTamam)
END_MESSAGE_MAP()

CUyari::CUyari(CWnd* pParent) : CDialog(IDD, pParent), m_Lock(this, IDC_UYARI_TAMAM) {}

void CUyari::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UYARI_TEXT, m_Text);
}

BOOL CUyari::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowWarningText(m_Text, m_strUyari, ColorCodeToRgb(kRed));
    m_Lock.Lock();
    return TRUE;
}

BOOL CUyari::PreTranslateMessage(MSG* pMsg) {
    if (m_Lock.KeepsKey(pMsg)) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// Esc and the close box are the cancel command, locked with the buttons.
void CUyari::OnCancel() {
    if (!GetDlgItem(IDCANCEL)->IsWindowEnabled()) return;
    CDialog::OnCancel();
}

void CUyari::OnTimer(UINT_PTR nIDEvent) { m_Lock.OnTimer(nIDEvent); }

void CUyari::OnTamam() { EndDialog(IDOK); }

BOOL FormUyari(void* arg) {
    CUyari dlg;
    dlg.m_strUyari = static_cast<const char*>(arg);
    return dlg.DoModal() == IDOK;
}
