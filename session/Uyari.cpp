#include "Uyari.h"
#include "Forms.h"
#include "data/GlobalHelpers.h"
#include "controls/WarningLock.h"

namespace {
// Colour codes of the grounds.
const int kRed = 1, kBlue = 8, kGreen = 5;
}  // namespace

BEGIN_MESSAGE_MAP(CUyari, CFDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_UYARI_OKUDUM, OnOkudum)
END_MESSAGE_MAP()

CUyari::CUyari(CWnd* pParent) : CFDialog(IDD, pParent), m_Lock(this, IDC_UYARI_OKUDUM) {}

void CUyari::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UYARI_TEXT, m_Text);
}

BOOL CUyari::OnInitDialog() {
    CFDialog::OnInitDialog();
    COLORREF ground = ColorCodeToRgb(kRed);
    if (m_bMavi) ground = ColorCodeToRgb(kBlue);
    if (m_bYesil) ground = ColorCodeToRgb(kGreen);
    ShowWarningText(m_Text, m_strUyari, ground);
    m_Lock.Lock();
    return TRUE;
}

BOOL CUyari::PreTranslateMessage(MSG* pMsg) {
    if (m_Lock.KeepsKey(pMsg)) return TRUE;
    return CFDialog::PreTranslateMessage(pMsg);
}

// Esc and the close box are the cancel command: locked with the buttons, as
// the user can neither confirm nor cancel in the first second.
void CUyari::OnCancel() {
    if (!GetDlgItem(IDCANCEL)->IsWindowEnabled()) return;
    CFDialog::OnCancel();
}

void CUyari::OnTimer(UINT_PTR nIDEvent) { m_Lock.OnTimer(nIDEvent); }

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
