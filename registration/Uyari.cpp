#include "Uyari.h"
#include "data/GlobalHelpers.h"

namespace {
const UINT_PTR kUnlockTimer = 1;
const UINT kLockMs = 1000;
const int kRed = 1;
}  // namespace

BEGIN_MESSAGE_MAP(CUyari, CDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_UYARI_TAMAM, OnTamam)
END_MESSAGE_MAP()

CUyari::CUyari(CWnd* pParent) : CDialog(IDD, pParent) {}

void CUyari::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UYARI_TEXT, m_Text);
}

BOOL CUyari::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Text.m_nAlign = DT_CENTER;
    m_Text.m_nFontKind = 6;
    m_Text.m_nFontSize = 12;
    m_Text.m_bBold = TRUE;
    m_Text.m_nLayout = 0;
    m_Text.m_crText = RGB(255, 255, 255);
    m_Text.m_crBk = ColorCodeToRgb(kRed);
    MessageBeep(MB_ICONEXCLAMATION);
    m_Text.SetText(m_strUyari);
    GetDlgItem(IDC_UYARI_TAMAM)->EnableWindow(FALSE);
    GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    SetTimer(kUnlockTimer, kLockMs);
    return TRUE;
}

BOOL CUyari::Locked() const { return !GetDlgItem(IDC_UYARI_TAMAM)->IsWindowEnabled(); }

BOOL CUyari::PreTranslateMessage(MSG* pMsg) {
    // Enter is kept from the dialog's keys while the buttons are locked.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && Locked()) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// Esc and the close box are the cancel command, locked with the buttons.
void CUyari::OnCancel() {
    if (!GetDlgItem(IDCANCEL)->IsWindowEnabled()) return;
    CDialog::OnCancel();
}

void CUyari::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kUnlockTimer) return;
    GetDlgItem(IDC_UYARI_TAMAM)->EnableWindow(TRUE);
    GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    KillTimer(kUnlockTimer);
}

void CUyari::OnTamam() { EndDialog(IDOK); }
