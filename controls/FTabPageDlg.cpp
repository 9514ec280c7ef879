/*
 * Lets the dialog base handle a message first and then, where the matching flag is set, hands the
 * same message to the parent. Both flags start off, so forwarding has to be switched on per page.
 */
#include "FTabPageDlg.h"

CFTabPageDlg::CFTabPageDlg() : m_bForwardCommands(FALSE), m_bForwardEvents(FALSE), m_bReserved(FALSE) {
    AfxEnableControlContainer();
}

CFTabPageDlg::CFTabPageDlg(UINT nIDTemplate, CWnd* pParentWnd)
    : CFDialog(nIDTemplate, pParentWnd), m_bForwardCommands(FALSE), m_bForwardEvents(FALSE), m_bReserved(FALSE) {
    AfxEnableControlContainer();
}

BOOL CFTabPageDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    BOOL handled = CFDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // The parent is asked even if the page handled the event, and its answer replaces the page's.
    if (m_bForwardEvents && nCode == (int)CN_EVENT)
        if (CWnd* parent = GetParent()) return parent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return handled;
}

BOOL CFTabPageDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    BOOL handled = CFDialog::OnCommand(wParam, lParam);
    // A command handled by both the page and the parent takes effect twice.
    if (m_bForwardCommands)
        if (CWnd* parent = GetParent()) return (BOOL)parent->SendMessage(WM_COMMAND, wParam, lParam);
    return handled;
}

BOOL CFTabPageDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return CFDialog::OnNotify(wParam, lParam, pResult);
}
