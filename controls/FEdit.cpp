/*
 * Takes the shortcut keys before the edit sees them and toggles the selection on a click. SetSel
 * keeps the selected text in m_strSelText, and the click compares that with the whole text to
 * choose the next state.
 */
#include "controls/FEdit.h"
#include "platform/system/Keyboard.h"

BEGIN_MESSAGE_MAP(CFEdit, CEdit)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CFEdit::SetSel(int nStart, int nEnd, BOOL bNoScroll) {
    CEdit::SetSel(nStart, nEnd, bNoScroll);
    int start = 0, end = 0;
    CEdit::GetSel(start, end);
    CString text;
    GetWindowText(text);
    m_strSelText = text.Mid(start, end - start);
}

BOOL CFEdit::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0) {
        switch (pMsg->wParam) {
        case 'A': SetSel(0, -1); return TRUE;
        case 'C': Copy(); return TRUE;
        case 'V': Paste(); return TRUE;
        case 'X': Cut(); return TRUE;
        case 'Z': Undo(); return TRUE;
        default: break;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CFEdit::OnLButtonDown(UINT, CPoint) {
    // The edit handles the click first; otherwise its caret placement would undo the selection
    // made below.
    Default();
    CString text;
    GetWindowText(text);
    if (text == m_strSelText) SetSel(-1, 0);
    else SetSel(0, -1);
}
