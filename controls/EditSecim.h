#pragma once
// Edits that choose a record instead of taking typed text. The selection edit
// is bound to a code-table screen by its key: it shows the chosen record's
// description, keeps its id (or ids), offers the descriptions starting with
// what is typed, and opens VelkorDll's screen "GenelSecimTnm" from its "..."
// button or F3. The staff edit chooses through MexorDLL's "PersonelSec".
#include "controls/FListCtrl.h"
#include "controls/FMenu.h"
#include "platform/afx/Controls.h"

class CEditSecim;
class CTable;

// The "..." beside a selection edit: a raised frame, sunk while held.
class CEditSecimButton : public CButton {
    DECLARE_MESSAGE_MAP()
public:
    CEditSecim* m_pOwner = nullptr;
    int m_bPressed = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
};

// The descriptions matching the typed text, under the edit.
class CEditSecimList : public CFListCtrl {
    DECLARE_MESSAGE_MAP()
public:
    CEditSecim* m_pOwner = nullptr;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKillFocus(CWnd* pNewWnd);
    // The selected row becomes the edit's choice; false without one.
    bool TakeRow(int row);
    void Choose();
};

class CEditSecim : public CEdit {
    DECLARE_MESSAGE_MAP()
public:
    CEditSecim();
    ~CEditSecim() override;

    // Binds the edit to a screen and builds its button, tip and drop-down.
    // Called once after the edit's window exists.
    void Init(CString key, int multi);
    // The "..." action: the selection screen, then its choice shown.
    void Choose();
    void Clear();
    void SetSelection(int id, CString text);
    void SetSelection(CDWordArray* ids, CString text);
    // The id with its description from the screen table.
    void SetSelectedId(int id);
    // Several ids from "3,5,..." with their descriptions joined by ", ".
    void SetSelectionList(CString list);
    void Enable(BOOL bEnable);
    void Show(int nCmdShow);
    BOOL HasChoice() const { return m_nSelectedId > 0 || m_SelectedIds.GetSize() > 0; }
    BOOL DropDownVisible();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CFMenu m_Menu;
    int m_bDropDown = 1;
    int m_bMulti = 0;
    CString m_strKey;
    CEditSecimButton m_Button;
    CEditSecimList m_List;
    CToolTipCtrl m_ToolTip;
    CDWordArray m_SelectedIds;
    int m_nSelectedId = 0;
    CString m_strText;
    CTable* m_pTable = nullptr;  // VelkorDll's, not owned
    void (*m_pfnChanged)(CWnd* parent) = nullptr;

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus();
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnSetFocus(CWnd* pOldWnd);
    void OnMenuCommand(UINT nID);
    void ShowText(const CString& text);
    void Changed();
};

class CEditPersonel;

// The staff edit's "...": a raised static that chooses on a left-button release.
class CEditPersonelButton : public CStatic {
    DECLARE_MESSAGE_MAP()
public:
    CEditPersonel* m_pOwner = nullptr;

protected:
    void OnLButtonUp(UINT nFlags, CPoint point);
};

// An edit with a "..." at its right edge that chooses a staff member.
class CEditPersonel : public CEdit {
    DECLARE_MESSAGE_MAP()
public:
    CEditPersonel();
    ~CEditPersonel() override;

    void Choose();
    void ShowText();
    void Clear();

    CFMenu m_Menu;
    CString m_strFilter;
    int m_nPersonelId = 0;
    CString m_strName;
    CEditPersonelButton* m_pButton = nullptr;  // owned

protected:
    void PreSubclassWindow() override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus();
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnSetFocus(CWnd* pOldWnd);
    void OnMenuCommand(UINT nID);
    void RepaintButton();
};
