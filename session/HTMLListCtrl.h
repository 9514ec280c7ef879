#pragma once
// A vertical list of items of individual heights whose texts may be small
// HTML fragments (DrawHtmlText), painted double-buffered. The parent hears of
// clicks, selection and check boxes through WM_NOTIFY; a right click offers
// copying the items' texts without their tags.
#include "platform/afx/Wnd.h"
#include "platform/gdi/Gdi.h"
#include "controls/FMenu.h"
#include <map>
#include <memory>
#include <vector>

class CImageList;

// item kinds
#define HTML_TEXT 1
#define NORMAL_TEXT 2
#define SINGLE_LINE_TEXT 3  // a file path, shortened with an ellipsis

// style bits
#define HTMLLIST_STYLE_CHECKBOX 1
#define HTMLLIST_STYLE_GRIDLINES 2
#define HTMLLIST_STYLE_IMAGES 4

// notification codes
#define HTMLLIST_SELECTIONCHANGED 1
#define HTMLLIST_LBUTTONDOWN 2
#define HTMLLIST_RBUTTONDOWN 3
#define HTMLLIST_LBUTTONDBLCLICK 4
#define HTMLLIST_ITEMCHECKED 5

struct HTMLLIST_ITEM {
    int nItemNo = -1;
    int nHeight = 0;
    int nStyle = NORMAL_TEXT;
    CString sItemText;
    LPARAM lItemData = 0;
    CRect rcItem;  // where the item was last drawn
    BOOL bChecked = FALSE;
    BOOL bHeightSpecified = FALSE;
    int uiImage = 0;
};

// The record of a notification; it lives while the parent handles it.
struct NM_HTMLLISTCTRL {
    NMHDR hdr;
    int nItemNo = -1;  // -1 where no item applies
    CString sItemText;
    LPARAM lItemData = 0;
    BOOL bChecked = FALSE;
};

class CHTMLListCtrl : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    CHTMLListCtrl();
    ~CHTMLListCtrl() override;

    BOOL Create(CWnd* pParentWnd, const CRect& rect, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE);
    // nHeight 0 measures the item; returns its index.
    int InsertItem(CString sText, int uiImage, int nStyle = NORMAL_TEXT, int nHeight = 0);
    // Stores the style bits, measures the items again and redraws.
    void SetStyle(DWORD dwStyle);
    DWORD GetStyle() const { return m_dwExtendedStyles; }
    // The owner's item pictures, used with HTMLLIST_STYLE_IMAGES; the owner keeps them.
    void SetImageList(CImageList* pImageList) { m_pImageList = pImageList; }

    int GetItemCount() const { return (int)m_listItems.size(); }
    int GetSelectedItem() const { return m_nSelectedItem; }
    CString GetItemText(int nItem) const;
    int GetItemHeight(int nItem) const;
    // The text without its font, bold and line-break tags, breaks as CR LF.
    static CString GetPlainText(CString sText);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    UINT OnGetDlgCode();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnMenuCommand(UINT nID);

private:
    HTMLLIST_ITEM* GetItem(int nItem) const;
    int CalculateItemHeight(const HTMLLIST_ITEM& item);
    void ReArrangeWholeLayout();
    BOOL ReadClientSize();
    void ResetScrollBar();
    void ScrollTo(int nPos);
    void EnsureVisible(int nItem);
    void DrawItem(CDC* pDC, const CRect& rcItem, HTMLLIST_ITEM* pItem, BOOL bSelected);
    void SendNotify(UINT nCode, int nItem);
    void CopySelected();
    void CopyAll();

    std::vector<std::unique_ptr<HTMLLIST_ITEM>> m_listItems;  // in display order
    std::map<int, HTMLLIST_ITEM*> m_mapItems;                 // by index
    int m_nListItemCount = 0;                                 // the next index
    int m_nTotalItemHeight = 0;
    int m_nControlWidth = 0, m_nControlHeight = 0;
    UINT m_nControlID = 0;
    DWORD m_dwExtendedStyles = 0;
    int m_nSelectedItem = -1;
    int m_nScrollPos = 0;  // the vertical scroll bar's position, in pixels
    BOOL m_bHasFocus = FALSE;
    CFont m_font;
    CPen m_penGrid;
    COLORREF m_clrSelected;
    CImageList* m_pCheckImages = nullptr;
    CImageList* m_pImageList = nullptr;
    CFMenu m_menu;
};
