#pragma once
// A drop-down list of check boxes: a click in the open list checks or
// unchecks an item instead of choosing it, and the edit part shows the
// checked texts joined with the user's list separator.
#include "controls/FComboBox.h"

class CCheckComboBox : public CFComboBox {
public:
    CCheckComboBox();
    ~CCheckComboBox() override;

    // Always a drop-down list of owner-drawn items of their own heights.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    void SetCheck(int nIndex, BOOL bCheck);
    void SetCheckAll(BOOL bCheck);
    BOOL IsChecked(int nIndex) const;
    BOOL HasChecked() const;
    // Unchecks all and empties the combo and its arrays.
    void ResetContent();
    void ClearAll() override;
    void SetCheckById(int id);
    // Checks the items of a comma-separated list of codes (or ids, without codes).
    void SetCheckedList(CString list);
    // The checked items for an IN clause: ids, or codes (quoted unless all digits).
    CString GetCheckedList();
    // The checked items' ids or codes joined with "," as the column stores them.
    CString GetCheckedValues();
    // The text of the edit part.
    CString GetCheckedText();

    CDWordArray m_Checked;
    HWND m_hListBox = nullptr;
    CString m_strText;
    int m_bTextUpdated = 0;
    int m_bItemHeightSet = 0;

protected:
    LRESULT OnCtlColorListBox(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The drop-down list, subclassed at its first colour request: a click or
    // Space checks or unchecks an item, and the list reports no current item,
    // so the list stays open and never takes an item as chosen.
    class CList : public CWnd {
    public:
        CCheckComboBox* m_pCombo = nullptr;
        void OnLButtonDown(UINT nFlags, CPoint point);
        void OnLButtonUp(UINT nFlags, CPoint point);
        void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
        LRESULT OnGetCurSel(WPARAM wParam, LPARAM lParam);
        DECLARE_MESSAGE_MAP()
    };
    // Toggles an item from the open list and tells the parent.
    void ToggleFromList(int nIndex);
    CList m_List;
    void UncheckAll();
    void TextChanged();
    // The first item whose code is the given one; -1 when none.
    int ItemOfCode(const CString& code);
};
