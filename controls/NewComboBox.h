#pragma once
// An owner-drawn combo box whose items may carry a check box, a background
// colour of the palette and a line under them. A click in the open list
// checks or unchecks an item instead of choosing it (so does the right
// button on the item under the mouse); the text shows the checked items.
#include "controls/FComboBox.h"

class CComboState : public CObject {
public:
    int m_bCheckable = 0;
    int m_bSeparator = 0;
    int m_nChecked = 0;  // 0 or 1, also the picture drawn
    int m_nColor = 0;    // palette colour code, 0 none
    int m_nIndex = 0;
};

class CNewComboBox : public CFComboBox {
public:
    CNewComboBox();
    ~CNewComboBox() override;

    using CFComboBox::AddItem;
    void AddItem(CString text, int data, BOOL checkable, BOOL separator, int checked, int colour);
    void SetItemState(int index, BOOL checkable, BOOL separator, int checked, int colour);
    using CFComboBox::FillFromSql;
    void FillFromSql(CAdoCtrl* ado, CString sql);
    void FillColors();

    // -1 for an item that is not checkable or has no state.
    int IsChecked(int index);
    int GetCheckedCount();
    void GetCheckedIndices(CDWordArray* indices);
    // The checked items' data joined with " , "; empty when none.
    void GetCheckedIds(CString& ids);
    void UncheckAll();
    // The window text becomes the checked items' texts joined with " + ".
    void UpdateText();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    int m_nHotItem = -1;
    CImageList* m_pImages = nullptr;  // VelkorDll's, not owned
    CTypedPtrList<CPtrList, CComboState*> m_States;

protected:
    void OnSelChange();
    void OnCloseUp();
    void OnKillFocus();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The drop-down list, subclassed at the first item drawn in it: the right
    // button toggles the item under the mouse, then the list's own handling.
    class CList : public CWnd {
    public:
        CNewComboBox* m_pCombo = nullptr;
        void OnRButtonUp(UINT nFlags, CPoint point);
        DECLARE_MESSAGE_MAP()
    };
    CComboState* StateOf(int index);
    void Toggle(int index);
    void FreeStates();
    CList m_List;
    bool m_bImagesAsked = false;
};
