#include "Uyari.h"
#include "Forms.h"
#include "data/GlobalHelpers.h"

namespace {
const UINT_PTR kUnlockTimer = 1;
const UINT kLockMs = 1000;
// Colour codes of the grounds.
const int kRed = 1, kBlue = 8, kGreen = 5;
}  // namespace

BEGIN_MESSAGE_MAP(CUyari, CFDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_UYARI_OKUDUM, OnOkudum)
END_MESSAGE_MAP()

CUyari::CUyari(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CUyari::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UYARI_TEXT, m_Text);
}

BOOL CUyari::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_Text.m_nAlign = DT_CENTER;
    m_Text.m_nFontKind = 6;
    m_Text.m_nFontSize = 12;
    m_Text.m_bBold = TRUE;
    m_Text.m_nLayout = 0;
    m_Text.m_crText = RGB(255, 255, 255);
    m_Text.m_crBk = ColorCodeToRgb(kRed);
    if (m_bMavi) m_Text.m_crBk = ColorCodeToRgb(kBlue);
    if (m_bYesil) m_Text.m_crBk = ColorCodeToRgb(kGreen);
    MessageBeep(MB_ICONEXCLAMATION);
    m_Text.SetText(m_strUyari);
    GetDlgItem(IDC_UYARI_OKUDUM)->EnableWindow(FALSE);
    GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    SetTimer(kUnlockTimer, kLockMs);
    return TRUE;
}

BOOL CUyari::Locked() const { return !GetDlgItem(IDC_UYARI_OKUDUM)->IsWindowEnabled(); }

BOOL CUyari::PreTranslateMessage(MSG* pMsg) {
    // Enter is kept from the dialog's keys while the buttons are locked.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && Locked()) return TRUE;
    return CFDialog::PreTranslateMessage(pMsg);
}

// Esc and the close box are the cancel command: locked with the buttons, as
// the user can neither confirm nor cancel in the first second.
void CUyari::OnCancel() {
    if (!GetDlgItem(IDCANCEL)->IsWindowEnabled()) return;
    CFDialog::OnCancel();
}

void CUyari::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kUnlockTimer) return;
    GetDlgItem(IDC_UYARI_OKUDUM)->EnableWindow(TRUE);
    GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    KillTimer(kUnlockTimer);
}

void CUyari::OnOkudum() { EndDialog(IDOK); }

namespace {
// The argument is the warning text; nothing is written back.
BOOL ShowWarning(void* arg, int mavi, int yesil) {
    CUyari dlg;
    dlg.m_strUyari = *static_cast<CString*>(arg);
    dlg.m_bMavi = mavi;
    dlg.m_bYesil = yesil;
    return dlg.DoModal() == IDOK;
}
}  // namespace

BOOL FormUyari(void* arg) { return ShowWarning(arg, 0, 0); }
BOOL FormMaviUyari(void* arg) { return ShowWarning(arg, 1, 0); }
BOOL FormYesilUyari(void* arg) { return ShowWarning(arg, 0, 1); }
