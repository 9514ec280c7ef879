#pragma once
// A tab control that owns one page per tab: it shows the page of the current
// tab over its client area, keeps each page's focused control while another
// tab is shown, and tells pages (and derived controls) when tabs are shown,
// left, added and removed.
#include "FTabPageDlg.h"

class CFTabCtrl : public CTabCtrl {
    DECLARE_MESSAGE_MAP()
public:
    struct TabDelete {
        CFTabPageDlg* page;
        BOOL bDelete;   // the control owns the page and deletes it with its tab
    };

    CFTabCtrl();
    ~CFTabCtrl() override;

    // Appends a tab; its index, or -1.
    int InsertTab(LPCTSTR title, int nData, CFTabPageDlg* page, BOOL bDelete);
    // A tab whose page the owner keeps.
    int AddTab(LPCTSTR title, int nData, CFTabPageDlg* page);
    BOOL SelectTab(int nIndex);
    BOOL SelectTab(LPCTSTR title);
    BOOL DeleteTab(int nIndex);
    BOOL DeleteTab(LPCTSTR title);
    // Forgets every tab; pages are neither told, hidden nor destroyed.
    void RemoveAllTabs();
    // Fits the page of tab nTab to the client area.
    void PlacePage(int nTab);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // TRUE: the new page's first control is the focus to restore for the tab;
    // FALSE: the window focused now.
    virtual BOOL OnTabInserted(int nTab, int nData) { return TRUE; }
    // After the user made a tab current.
    virtual void OnTabSelected(int nTab, int nData) {}
    // Before the user leaves the current tab; cannot refuse.
    virtual void OnTabDeselecting(int nTab, int nData) {}
    // Before a tab is deleted or the control destroyed.
    virtual void OnTabRemoving(int nTab, int nData) {}

    int GetLastTabData() const { return m_nLastTabData; }
    int GetTabCount() const { return (int)m_Pages.size(); }
    CFTabPageDlg* GetPage(int nTab) const;

protected:
    void OnDestroy();
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);

    // Titles as kept for look-ups: plain letters under WOW64.
    static CString LookupTitle(LPCTSTR title);
    int FindTitle(LPCTSTR title) const;
    void Show(int nTab);
    void FocusPage(int nTab);
    void RememberFocus(int nTab);
    void RestoreFocus(int nTab);

    int m_nLastTabData = 0;
    CStringArray m_Titles;
    std::vector<TabDelete> m_Pages;
    std::vector<HWND> m_FocusWnds;
    std::vector<int> m_TabData;
};
