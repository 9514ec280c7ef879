#pragma once
// A dialog that lives as one page of a CFTabCtrl. Enter and Esc never close a
// page; the tab control tells it when it is shown and left.
#include "FDialog.h"

class CFTabPageDlg : public CFDialog {
public:
    CFTabPageDlg();
    explicit CFTabPageDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override {}
    void OnCancel() override {}

    // A text parameter from the owner.
    virtual void OnPageParam(CString param) {}
    // After the page became the visible page of its tab control: reload here.
    virtual void OnTabActivate() {}
    // After the page was hidden for another tab: save or validate here.
    virtual void OnTabDeactivate() {}

    // After the page's own handling, every WM_COMMAND goes on to the parent.
    BYTE m_bForwardCommands;
    // After the page's own routing, control events go through the parent too.
    BYTE m_bForwardEvents;
    // Kept for derived pages; the base does not read it.
    BYTE m_bReserved;
};
