/*
 * Keeps a page dialog for each tab and swaps the dialogs as the current tab changes. Titles,
 * pages, focus handles and tab data sit in parallel arrays indexed like the tab items, so whatever
 * adds or removes a tab must change them together. A user's click arrives as two notifications:
 * OnSelChanging hides the old page, OnSelChange shows the new one. SelectTab does both halves
 * itself. Messages from child windows are passed up to the parent.
 */
#include "FTabCtrl.h"
#include "data/GlobalHelpers.h"

BEGIN_MESSAGE_MAP(CFTabCtrl, CTabCtrl)
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_ERASEBKGND()
    ON_NOTIFY_REFLECT(TCN_SELCHANGING, OnSelChanging)
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

CFTabCtrl::CFTabCtrl() { AfxEnableControlContainer(); }
CFTabCtrl::~CFTabCtrl() {}

// Stored and searched titles both pass through here, so they compare equal whether or not the
// letters were converted.
CString CFTabCtrl::LookupTitle(LPCTSTR title) {
    CString kept(title);
    if (IsWow64()) TurkishToAscii(kept);
    return kept;
}

// With duplicate titles the lowest index wins.
int CFTabCtrl::FindTitle(LPCTSTR title) const {
    CString wanted = LookupTitle(title);
    for (int i = 0; i < (int)m_Titles.GetSize(); ++i)
        if (m_Titles[i] == wanted) return i;
    return -1;
}

CFTabPageDlg* CFTabCtrl::GetPage(int nTab) const {
    return nTab >= 0 && nTab < (int)m_Pages.size() ? m_Pages[nTab].page : nullptr;
}

// The page gets the client area less the tab band and a margin of 4 on each side. For a 400 x 300
// client with one row of tabs 20 high on top, the page sits at (4, 24) and measures 392 x 272;
// with the tabs at the bottom it keeps that size and moves to y = 4.
void CFTabCtrl::PlacePage(int nTab) {
    CFTabPageDlg* page = GetPage(nTab);
    if (nTab == -1 || !page || !page->m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    CRect item;
    GetItemRect(nTab, &item);
    int rows = GetRowCount();
    DWORD style = GetStyle();
    int w = client.Width(), h = client.Height();
    if (style & TCS_VERTICAL) {
        int band = rows * item.Width();
        int x = (style & TCS_RIGHT) ? 4 : band + 4;
        page->SetWindowPos(nullptr, x, 4, w - band - 8, h - 8, SWP_NOZORDER);
    } else {
        int band = rows * item.Height();
        int y = (style & TCS_BOTTOM) ? 4 : band + 4;
        page->SetWindowPos(nullptr, 4, y, w - 8, h - band - 8, SWP_NOZORDER);
    }
}

int CFTabCtrl::InsertTab(LPCTSTR title, int nData, CFTabPageDlg* page, BOOL bDelete) {
    int index = GetItemCount();
    if (InsertItem(index, title) == -1) return -1;
    if (!page) {
        // Takes the item back out so that the tab items and the arrays keep the same indexes.
        DeleteItem(index);
        return -1;
    }
    m_Pages.push_back({page, bDelete});
    m_FocusWnds.push_back(nullptr);
    m_TabData.push_back(nData);
    m_Titles.Add(LookupTitle(title));
    if (page->m_hWnd) page->SetParent(this);
    CRect client;
    GetClientRect(&client);
    // Without a client area there is nothing to fit; Show places the page again when its tab is
    // selected.
    if (!client.IsRectEmpty()) PlacePage(index);
    // The hook runs once the arrays hold the tab, so an override can already use its index.
    if (OnTabInserted(index, nData)) {
        CWnd* first = page->m_hWnd ? page->GetWindow(GW_CHILD) : nullptr;
        m_FocusWnds[index] = first ? first->m_hWnd : nullptr;
    } else {
        CWnd* focus = CWnd::GetFocus();
        m_FocusWnds[index] = focus ? focus->m_hWnd : nullptr;
    }
    // The first tab becomes current without a selection notification, so its page is shown here. A
    // later page is not hidden, and keeps the visibility it came with.
    if (index == 0) {
        if (page->m_hWnd) page->ShowWindow(SW_SHOW);
        page->OnTabActivate();
    }
    return index;
}

int CFTabCtrl::AddTab(LPCTSTR title, int nData, CFTabPageDlg* page) {
    m_nLastTabData = nData;
    return InsertTab(LookupTitle(title), nData, page, FALSE);
}

void CFTabCtrl::RememberFocus(int nTab) {
    if (nTab < 0 || nTab >= (int)m_FocusWnds.size()) return;
    CWnd* focus = CWnd::GetFocus();
    m_FocusWnds[nTab] = focus ? focus->m_hWnd : nullptr;
}

void CFTabCtrl::RestoreFocus(int nTab) {
    if (nTab < 0 || nTab >= (int)m_FocusWnds.size()) return;
    HWND h = m_FocusWnds[nTab];
    // The remembered control may have been destroyed while another tab was shown.
    if (h && ::IsWindow(h)) ::SetFocus(h);
}

// The new page on screen: placed, shown, active, told and focused.
void CFTabCtrl::Show(int nTab) {
    CFTabPageDlg* page = GetPage(nTab);
    if (!page) return;
    RestoreFocus(nTab);
    PlacePage(nTab);
    if (page->m_hWnd) page->ShowWindow(SW_SHOW);
    page->OnTabActivate();
    // A page without a window is still told that it is active, but cannot take the focus.
    if (!page->m_hWnd) return;
    page->SetActiveWindow();
    // Comes last because activation can move the focus.
    FocusPage(nTab);
}

// Focusing the page window itself would take the focus off its control, so
// the page keeps a control of its own that has it, or gets the remembered one.
void CFTabCtrl::FocusPage(int nTab) {
    CFTabPageDlg* page = GetPage(nTab);
    if (!page || !page->m_hWnd) return;
    CWnd* focus = CWnd::GetFocus();
    if (focus && page->IsChild(focus)) return;
    HWND h = m_FocusWnds[nTab];
    if (h && ::IsWindow(h)) ::SetFocus(h);
    else page->SetFocus();
}

// Selecting the current tab again runs OnTabActivate without a matching OnTabDeactivate, so a page
// must cope with repeated activation. OnTabDeselecting and OnTabSelected are not called from here;
// they report the user's own changes.
BOOL CFTabCtrl::SelectTab(int nIndex) {
    if (nIndex < 0 || nIndex >= GetItemCount()) return FALSE;
    int cur = GetCurSel();
    if (nIndex == cur) {
        CFTabPageDlg* page = GetPage(cur);
        if (page) {
            page->OnTabActivate();
            if (page->m_hWnd) page->SetActiveWindow();
            FocusPage(cur);
        }
        return TRUE;
    }
    if (CFTabPageDlg* old = GetPage(cur)) {
        // Read before hiding, which can take the focus away from the page's control.
        RememberFocus(cur);
        if (old->m_hWnd) old->ShowWindow(SW_HIDE);
        old->OnTabDeactivate();
    }
    // SetCurSel sends no selection notifications, hence the explicit hiding above and Show below.
    SetCurSel(nIndex);
    Show(nIndex);
    return TRUE;
}

BOOL CFTabCtrl::SelectTab(LPCTSTR title) {
    int i = FindTitle(title);
    return i >= 0 ? SelectTab(i) : FALSE;
}

BOOL CFTabCtrl::DeleteTab(int nIndex) {
    int count = GetItemCount();
    if (nIndex < 0 || nIndex >= count || nIndex >= (int)m_Pages.size()) return FALSE;
    OnTabRemoving(nIndex, m_TabData[nIndex]);
    // Moves to a neighbour while the indexes still match: of three tabs, deleting current tab 1
    // selects 2, and deleting current tab 2 selects 1.
    if (count > 1 && nIndex == GetCurSel()) SelectTab(nIndex == count - 1 ? count - 2 : nIndex + 1);
    DeleteItem(nIndex);
    // Copied out so that the arrays have already dropped the tab when DestroyWindow sends its
    // messages.
    TabDelete gone = m_Pages[nIndex];
    m_Pages.erase(m_Pages.begin() + nIndex);
    m_FocusWnds.erase(m_FocusWnds.begin() + nIndex);
    m_TabData.erase(m_TabData.begin() + nIndex);
    m_Titles.RemoveAt(nIndex);
    if (gone.page) {
        // The window goes in either case; without bDelete the page object stays with its owner.
        if (gone.page->m_hWnd) gone.page->DestroyWindow();
        if (gone.bDelete) delete gone.page;
    }
    --m_nLastTabData;
    Invalidate();
    return TRUE;
}

BOOL CFTabCtrl::DeleteTab(LPCTSTR title) {
    int i = FindTitle(title);
    return i >= 0 ? DeleteTab(i) : FALSE;
}

void CFTabCtrl::RemoveAllTabs() {
    m_Pages.clear();
    m_FocusWnds.clear();
    m_TabData.clear();
    m_Titles.RemoveAll();
    m_nLastTabData = 0;
    DeleteAllItems();
}

// Events of ActiveX controls are answered by the parent alone; other routing takes the normal
// path.
BOOL CFTabCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == (int)CN_EVENT) {
        CWnd* parent = GetParent();
        return parent ? parent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
    }
    return CTabCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// A page with m_bForwardCommands set sends its commands here, and this hop carries them on to the
// tab control's owner.
BOOL CFTabCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    CWnd* parent = GetParent();
    return parent ? (BOOL)parent->SendMessage(WM_COMMAND, wParam, lParam) : FALSE;
}

// Reports the notification as handled whatever the parent did, with the parent's answer in
// pResult.
BOOL CFTabCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    CWnd* parent = GetParent();
    LRESULT r = parent ? parent->SendMessage(WM_NOTIFY, wParam, lParam) : 0;
    if (pResult) *pResult = r;
    return TRUE;
}

// Runs on WM_DESTROY rather than in the destructor, where OnTabRemoving would no longer reach a
// derived class. Pages go from last to first, so an override must not touch the pages of higher
// tabs.
void CFTabCtrl::OnDestroy() {
    for (int i = (int)m_Pages.size() - 1; i >= 0; --i) {
        OnTabRemoving(i, m_TabData[i]);
        CFTabPageDlg* page = m_Pages[i].page;
        if (!page) continue;
        if (page->m_hWnd) page->DestroyWindow();
        if (m_Pages[i].bDelete) delete page;
    }
    m_Pages.clear();
    m_FocusWnds.clear();
    m_TabData.clear();
    m_Titles.RemoveAll();
    CTabCtrl::OnDestroy();
}

// Focus that lands on the tab strip is handed to the current page's remembered control, if that
// still exists.
void CFTabCtrl::OnSetFocus(CWnd* pOldWnd) {
    CTabCtrl::OnSetFocus(pOldWnd);
    RestoreFocus(GetCurSel());
}

void CFTabCtrl::OnKillFocus(CWnd* pNewWnd) {
    CTabCtrl::OnKillFocus(pNewWnd);
    RememberFocus(GetCurSel());
}

BOOL CFTabCtrl::OnEraseBkgnd(CDC* pDC) {
    CTabCtrl::OnEraseBkgnd(pDC);
    return TRUE;
}

// The old tab is still current at this point. The hook runs while its page is visible and focused;
// the FALSE result lets the change go ahead.
void CFTabCtrl::OnSelChanging(NMHDR*, LRESULT* pResult) {
    int cur = GetCurSel();
    if (cur >= 0 && cur < (int)m_Pages.size()) {
        OnTabDeselecting(cur, m_TabData[cur]);
        if (CFTabPageDlg* page = GetPage(cur)) {
            RememberFocus(cur);
            if (page->m_hWnd) page->ShowWindow(SW_HIDE);
            page->OnTabDeactivate();
        }
    }
    *pResult = FALSE;
}

// The selection has already moved, so GetCurSel gives the new tab.
void CFTabCtrl::OnSelChange(NMHDR*, LRESULT* pResult) {
    int cur = GetCurSel();
    if (cur >= 0 && cur < (int)m_Pages.size()) {
        Show(cur);
        OnTabSelected(cur, m_TabData[cur]);
    }
    *pResult = 0;
}
