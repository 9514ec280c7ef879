/*
 * Locking disables both buttons and starts a window timer. Nothing here hooks the dialog, so it
 * must pass its timer events to OnTimer and its key messages to KeepsKey. The confirming button's
 * enabled state is the only record of the lock.
 */
#include "WarningLock.h"

namespace {
const UINT_PTR kUnlockTimer = 1;
const UINT kLockMs = 1000;
}  // namespace

void ShowWarningText(CFStatic& text, const CString& warning, COLORREF ground) {
    text.m_nAlign = DT_CENTER;
    text.m_nFontKind = 6;
    text.m_nFontSize = 12;
    text.m_bBold = TRUE;
    text.m_nLayout = 0;
    text.m_crText = RGB(255, 255, 255);
    text.m_crBk = ground;
    MessageBeep(MB_ICONEXCLAMATION);
    text.SetText(warning);
}

void CWarningLock::Lock() {
    m_pDialog->GetDlgItem(m_nOkId)->EnableWindow(FALSE);
    m_pDialog->GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    m_pDialog->SetTimer(kUnlockTimer, kLockMs);
}

BOOL CWarningLock::Locked() const { return !m_pDialog->GetDlgItem(m_nOkId)->IsWindowEnabled(); }

BOOL CWarningLock::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kUnlockTimer) return FALSE;
    m_pDialog->GetDlgItem(m_nOkId)->EnableWindow(TRUE);
    m_pDialog->GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    // A window timer repeats until it is killed, so the first tick ends it.
    m_pDialog->KillTimer(kUnlockTimer);
    return TRUE;
}

BOOL CWarningLock::KeepsKey(const MSG* pMsg) const {
    return pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && Locked();
}
