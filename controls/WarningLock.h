#pragma once
// What every warning window does alike: its text in large white bold letters
// on a coloured ground, and its buttons locked for the first second, so a key
// pressed in haste does not dismiss it unread.
#include "controls/FStatic.h"

void ShowWarningText(CFStatic& text, const CString& warning, COLORREF ground);

class CWarningLock {
public:
    // okId is the confirming button; the other one is IDCANCEL.
    CWarningLock(CWnd* dialog, UINT okId) : m_pDialog(dialog), m_nOkId(okId) {}
    void Lock();
    BOOL Locked() const;
    // TRUE when the timer was the lock's: the buttons work again.
    BOOL OnTimer(UINT_PTR nIDEvent);
    // Enter is kept from the dialog's keys while the buttons are locked.
    BOOL KeepsKey(const MSG* pMsg) const;

private:
    CWnd* m_pDialog;
    UINT m_nOkId;
};
