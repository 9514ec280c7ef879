/*
 * Lays out, paints and drives a scrolling column of items, whose heights are measured from their
 * texts unless the caller gives one. Inserting, restyling and resizing bring the item heights,
 * their total and the scroll range up to date for the current client width. Painting turns the
 * scroll position into rectangles stored on the items, and clicks are matched against these, so a
 * hit test follows the last paint. The selection is held by item number; clicks and arrow keys
 * change it and tell the parent through SendNotify.
 */
#include "HTMLListCtrl.h"
#include "DrawHtmlText.h"
#include "HtmlDC.h"
#include "data/DllVelkor.h"
#include "data/WindowHelpers.h"
#include "platform/afx/Controls.h"
#include "platform/afx/WinApp.h"
#include <algorithm>

#ifndef DT_EXTERNALLEADING
#define DT_EXTERNALLEADING 0x00000200
#endif

namespace {
const int kScrollStep = 50;  // a line or page of the scroll bar
const int kWheelStep = 40;
}  // namespace

BEGIN_MESSAGE_MAP(CHTMLListCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_VSCROLL()
    ON_COMMAND_RANGE(CFMenu::kFirstId, CFMenu::kLastId, OnMenuCommand)
END_MESSAGE_MAP()

CHTMLListCtrl::CHTMLListCtrl() : m_clrSelected(RGB(127, 201, 254)) {
    m_penGrid.CreatePen(PS_SOLID, 1, RGB(200, 200, 200));
    m_pCheckImages = static_cast<CImageList*>(CDllVelkor::GetMember("CheckImageList"));
}

// The window goes while the object is still a CHTMLListCtrl, so OnDestroy is still reached through
// its message map.
CHTMLListCtrl::~CHTMLListCtrl() { DestroyWindow(); }

BOOL CHTMLListCtrl::Create(CWnd* pParentWnd, const CRect& rect, UINT nID, DWORD dwStyle) {
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::CreateEx(0, cls, "HTMLListCtrl", dwStyle, rect, pParentWnd, nID)) return FALSE;
    // The size must be read before the scroll bar is set: the page and the highest position come
    // from the client height.
    ReadClientSize();
    m_nControlID = nID;
    m_nTotalItemHeight = 0;
    ResetScrollBar();
    // OnDestroy deletes the font, so a window created again needs a new one. 10 points at 96 dpi
    // are 10 * 96 / 72, rounded to 13 pixels; the minus sign asks for character height.
    if (!m_font.GetSafeHandle())
        m_font.CreateFont(-MulDiv(10, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, TURKISH_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma");
    return TRUE;
}

int CHTMLListCtrl::InsertItem(CString sText, int uiImage, int nStyle, int nHeight) {
    auto item = std::make_unique<HTMLLIST_ITEM>();
    item->sItemText = sText;
    item->uiImage = uiImage;
    item->nStyle = nStyle;
    item->nItemNo = m_nListItemCount++;
    if (nHeight > 0) {
        item->nHeight = nHeight;
        item->bHeightSpecified = TRUE;
    } else {
        item->nHeight = CalculateItemHeight(*item);
    }
    m_nTotalItemHeight += item->nHeight;
    // The map borrows the pointer and the vector owns the item. When the vector grows it moves the
    // unique_ptrs, not the items, so the pointer stays valid.
    m_mapItems[item->nItemNo] = item.get();
    // Read before the move below, which leaves the local pointer empty.
    const int index = item->nItemNo;
    m_listItems.push_back(std::move(item));
    ResetScrollBar();
    // the scroll bar that came narrowed the items' width
    if (ReadClientSize()) ReArrangeWholeLayout();
    if (GetSafeHwnd()) Invalidate(FALSE);
    return index;
}

void CHTMLListCtrl::SetStyle(DWORD dwStyle) {
    m_dwExtendedStyles = dwStyle;
    // Check boxes and pictures take width from the text, so a change of bits can change how it
    // wraps and how high the items are.
    ReArrangeWholeLayout();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

HTMLLIST_ITEM* CHTMLListCtrl::GetItem(int nItem) const {
    // An unknown number, such as the -1 of no selection, gives null; callers rely on this instead
    // of checking the number first.
    auto it = m_mapItems.find(nItem);
    return it == m_mapItems.end() ? nullptr : it->second;
}

CString CHTMLListCtrl::GetItemText(int nItem) const {
    const HTMLLIST_ITEM* item = GetItem(nItem);
    return item ? item->sItemText : CString();
}

int CHTMLListCtrl::GetItemHeight(int nItem) const {
    const HTMLLIST_ITEM* item = GetItem(nItem);
    return item ? item->nHeight : 0;
}

int CHTMLListCtrl::CalculateItemHeight(const HTMLLIST_ITEM& item) {
    int pictureWidth = 0;
    if ((m_dwExtendedStyles & HTMLLIST_STYLE_IMAGES) && m_pImageList && m_pImageList->GetImageCount() > 0) {
        IMAGEINFO info;
        if (m_pImageList->GetImageInfo(item.uiImage, &info)) pictureWidth = CRect(info.rcImage).Width() + 10;
    }
    const int margin = (m_dwExtendedStyles & HTMLLIST_STYLE_CHECKBOX) ? 24 : 5;
    // The width left for the text: in a 200 pixel control with check boxes and a 16 pixel picture
    // it is 200 - 24 - 26 = 150.
    const int width = m_nControlWidth - margin - pictureWidth;

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Heights are right only when measured with the font OnPaint draws with.
    CFont* oldFont = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    CRect rc(0, 0, width, 0);
    int height = 0;
    switch (item.nStyle) {
    case HTML_TEXT:
        DrawHtmlText(&dc, item.sItemText, -1, &rc, DT_WORDBREAK | DT_CALCRECT);
        height = rc.Height();
        break;
    case SINGLE_LINE_TEXT:
        height = dc.DrawText(item.sItemText, &rc, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
        break;
    default:
        dc.DrawText(item.sItemText, &rc, DT_WORDBREAK | DT_EXTERNALLEADING | DT_CALCRECT);
        height = rc.Height();
        break;
    }
    if (oldFont) dc.SelectObject(oldFont);
    // Room around the text: DrawItem starts a measured item's text 5 pixels down, which leaves 5
    // below. A text of 26 pixels makes an item of 36.
    return height + 10;
}

void CHTMLListCtrl::ReArrangeWholeLayout() {
    // A scroll bar coming or going changes the width the items have: measured
    // once more then. Narrower items are never shorter, so that settles it.
    for (int pass = 0; pass < 2; ++pass) {
        m_nTotalItemHeight = 0;
        for (auto& item : m_listItems) {
            // A height the caller gave is kept whatever the width; it still counts in the total.
            if (!item->bHeightSpecified) item->nHeight = CalculateItemHeight(*item);
            m_nTotalItemHeight += item->nHeight;
        }
        ResetScrollBar();
        if (!ReadClientSize()) break;
    }
}

// Takes the client size; TRUE when it changed.
BOOL CHTMLListCtrl::ReadClientSize() {
    if (!GetSafeHwnd()) return FALSE;
    CRect client;
    GetClientRect(&client);
    // The height matters as well as the width, since the scroll range depends on it.
    if (client.Width() == m_nControlWidth && client.Height() == m_nControlHeight) return FALSE;
    m_nControlWidth = client.Width();
    m_nControlHeight = client.Height();
    return TRUE;
}

void CHTMLListCtrl::ResetScrollBar() {
    if (!GetSafeHwnd()) return;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = m_nTotalItemHeight;
    si.nPage = (UINT)std::max(0, m_nControlHeight);
    // Keeps the position valid after the content or the window changed. With 500 pixels of items
    // in a height of 200 the highest position is 300, so 350 becomes 300; items that all fit give
    // a negative limit, and the position becomes 0.
    m_nScrollPos = std::max(0, std::min(m_nScrollPos, m_nTotalItemHeight - m_nControlHeight));
    si.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &si, TRUE);
}

void CHTMLListCtrl::ScrollTo(int nPos) {
    // Callers may pass a position outside the range: a wheel step up from 20 asks for -20 and ends
    // at 0.
    m_nScrollPos = std::max(0, std::min(nPos, m_nTotalItemHeight - m_nControlHeight));
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    Invalidate(FALSE);
}

// Scrolls so that the item is wholly in view.
void CHTMLListCtrl::EnsureVisible(int nItem) {
    // Counted from the top of the content by adding up heights, because rcItem is relative to the
    // window and is renewed only by painting.
    int top = 0;
    for (auto& item : m_listItems) {
        if (item->nItemNo == nItem) {
            int bottom = top + item->nHeight;
            // Scrolls the least that is needed. In a height of 200 at position 0, an item from 180
            // to 230 scrolls to 30; an item already in view moves nothing.
            if (top < m_nScrollPos) ScrollTo(top);
            else if (bottom > m_nScrollPos + m_nControlHeight) ScrollTo(bottom - m_nControlHeight);
            return;
        }
        top += item->nHeight;
    }
}

// --- painting

BOOL CHTMLListCtrl::OnEraseBkgnd(CDC*) { return TRUE; }  // the paint covers the whole area

void CHTMLListCtrl::OnPaint() {
    CPaintDC paintDC(this);
    CRect rcPaint(paintDC.m_ps.rcPaint);
    // Declared after the paint context, so it is destroyed first and can still copy its bitmap to
    // it.
    CHtmlDC dc(&paintDC, &rcPaint);
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    CRect client;
    GetClientRect(&client);

    // From content to window coordinates: at position 30 a first item of 50 pixels lies from -30
    // to 20.
    int y = client.top - m_nScrollPos;
    CRect rcSelected;
    for (auto& item : m_listItems) {
        CRect rc(client.left, y, client.right, y + item->nHeight);
        // Stored for items outside the paint area too, since OnLButtonDown tests every item's
        // rectangle.
        item->rcItem = rc;
        y += item->nHeight;
        const BOOL selected = item->nItemNo == m_nSelectedItem;
        if (selected) rcSelected = rc;
        // rows span the width: one that reaches into the paint area's height meets it
        if (rc.bottom > rcPaint.top && rc.top < rcPaint.bottom) DrawItem(&dc, rc, item.get(), selected);
    }
    // Comes after the rows, so that the selected row's own fill does not cover it.
    if (m_bHasFocus && !rcSelected.IsRectEmpty()) dc.DrawFocusRect(&rcSelected);
    dc.SelectObject(oldFont);
}

void CHTMLListCtrl::DrawItem(CDC* pDC, const CRect& rcItem, HTMLLIST_ITEM* pItem, BOOL bSelected) {
    pDC->FillSolidRect(&rcItem, bSelected ? m_clrSelected : RGB(255, 255, 255));
    if (m_dwExtendedStyles & HTMLLIST_STYLE_GRIDLINES) {
        CPen* oldPen = pDC->SelectObject(&m_penGrid);
        pDC->MoveTo(rcItem.left, rcItem.top);
        pDC->LineTo(rcItem.left, rcItem.bottom - 1);
        pDC->LineTo(rcItem.right, rcItem.bottom - 1);
        pDC->SelectObject(oldPen);
    }
    const int middle = rcItem.top + rcItem.Height() / 2;
    int left = rcItem.left;
    if (m_dwExtendedStyles & HTMLLIST_STYLE_CHECKBOX) {
        // Picture 1 is the ticked box, 0 the empty one. The place must agree with the box
        // OnLButtonDown tests for a click.
        if (m_pCheckImages) m_pCheckImages->Draw(pDC, pItem->bChecked ? 1 : 0, CPoint(left + 3, middle - 8), ILD_TRANSPARENT);
        left += 16;
    }
    int pictureWidth = 0;
    if ((m_dwExtendedStyles & HTMLLIST_STYLE_IMAGES) && m_pImageList && m_pImageList->GetImageCount() > 0) {
        IMAGEINFO info;
        if (m_pImageList->GetImageInfo(pItem->uiImage, &info)) {
            const CRect image(info.rcImage);
            m_pImageList->Draw(pDC, pItem->uiImage, CPoint(left + 5, middle - image.Height() / 2), ILD_TRANSPARENT);
        }
        // text and pictures line up by the first picture
        if (m_pImageList->GetImageInfo(0, &info)) pictureWidth = CRect(info.rcImage).Width() + 10;
    }
    // With check boxes and a first picture 16 pixels wide, the text starts 16 + 5 + 26 = 47 pixels
    // from the left edge.
    CRect rcText(left + 5 + pictureWidth, rcItem.top, rcItem.right, rcItem.bottom);
    // Only measured heights include the 10 spare pixels; an item of given height has its whole
    // height for the text.
    if (!pItem->bHeightSpecified) rcText.top += 5;
    switch (pItem->nStyle) {
    case HTML_TEXT: DrawHtmlText(pDC, pItem->sItemText, -1, &rcText, DT_WORDBREAK); break;
    case SINGLE_LINE_TEXT:
        pDC->DrawText(pItem->sItemText, &rcText, DT_SINGLELINE | DT_VCENTER | DT_PATH_ELLIPSIS);
        break;
    default: pDC->DrawText(pItem->sItemText, &rcText, DT_WORDBREAK | DT_EXTERNALLEADING); break;
    }
}

// --- size, focus, keys

void CHTMLListCtrl::OnSize(UINT, int, int) {
    // the client area, without the border and the scroll bar
    ReadClientSize();
    // Needed even when only the height changed, because this also sets the scroll range.
    ReArrangeWholeLayout();
    Invalidate(FALSE);
}

void CHTMLListCtrl::OnDestroy() {
    m_font.DeleteObject();
    CWnd::OnDestroy();
}

void CHTMLListCtrl::OnSetFocus(CWnd*) {
    m_bHasFocus = TRUE;
    Invalidate(FALSE);
}

void CHTMLListCtrl::OnKillFocus(CWnd*) {
    m_bHasFocus = FALSE;
    Invalidate(FALSE);
}

// Inside a dialog the arrow keys would otherwise move the focus between controls and not reach
// OnKeyDown.
UINT CHTMLListCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CHTMLListCtrl::OnKeyDown(UINT nChar, UINT, UINT) {
    const int count = GetItemCount();
    if (nChar == VK_UP || nChar == VK_DOWN) {
        if (count == 0) return;
        int index = -1;  // the selected item's place in the display order
        for (int i = 0; i < count; ++i)
            if (m_listItems[i]->nItemNo == m_nSelectedItem) index = i;
        // With nothing selected, Up takes the first item and Down the last. At either end the
        // selection stays where it is, and the parent is still notified.
        if (nChar == VK_UP) index = index < 0 ? 0 : std::max(0, index - 1);
        else index = index < 0 ? count - 1 : std::min(count - 1, index + 1);
        // Set before the notification, so a parent that asks GetSelectedItem while handling it
        // gets the new item.
        m_nSelectedItem = m_listItems[index]->nItemNo;
        EnsureVisible(m_nSelectedItem);
        Invalidate(FALSE);
        SendNotify(HTMLLIST_SELECTIONCHANGED, m_nSelectedItem);
        return;
    }
    if (nChar == VK_SPACE && (m_dwExtendedStyles & HTMLLIST_STYLE_CHECKBOX)) {
        HTMLLIST_ITEM* item = GetItem(m_nSelectedItem);
        if (!item) return;
        // Toggled before the notification, which carries the new state.
        item->bChecked = !item->bChecked;
        Invalidate(FALSE);
        SendNotify(HTMLLIST_ITEMCHECKED, m_nSelectedItem);
    }
}

// --- mouse

void CHTMLListCtrl::OnLButtonDown(UINT, CPoint point) {
    SetFocus();
    SendNotify(HTMLLIST_LBUTTONDOWN, -1);
    // Cleared first, so a click beside the items leaves nothing selected.
    m_nSelectedItem = -1;
    for (auto& item : m_listItems) {
        if (!item->rcItem.PtInRect(point)) continue;
        if (m_dwExtendedStyles & HTMLLIST_STYLE_CHECKBOX) {
            const int middle = item->rcItem.top + item->rcItem.Height() / 2;
            // For a row from 0 to 36 the middle is 18, so the box spans 3 to 18 across and 11 to
            // 26 down, right and bottom edges excluded.
            CRect box(item->rcItem.left + 3, middle - 7, item->rcItem.left + 18, middle + 8);
            if (box.PtInRect(point)) {
                item->bChecked = !item->bChecked;
                SendNotify(HTMLLIST_ITEMCHECKED, item->nItemNo);
            }
        }
        // A click on the box also selects the row, so the parent gets the check first and then the
        // selection. During both, GetSelectedItem still answers -1; the record's nItemNo tells the
        // item.
        SendNotify(HTMLLIST_SELECTIONCHANGED, item->nItemNo);
        m_nSelectedItem = item->nItemNo;
        Invalidate(FALSE);
        return;
    }
    SendNotify(HTMLLIST_SELECTIONCHANGED, -1);
    Invalidate(FALSE);
}

// No item number is sent; the press that began the double click has already set the selection,
// which the parent can ask for.
void CHTMLListCtrl::OnLButtonDblClk(UINT, CPoint) { SendNotify(HTMLLIST_LBUTTONDBLCLICK, -1); }

void CHTMLListCtrl::OnRButtonDown(UINT, CPoint) {
    SendNotify(HTMLLIST_RBUTTONDOWN, -1);
    // Emptied first, so the entries do not pile up over several clicks. The right click leaves the
    // selection alone: "Kopyala" copies the selected item, not the one under the pointer.
    m_menu.Reset();
    m_menu.AddItem("Kopyala");
    m_menu.AddItem("Tümünü Kopyala");
    m_menu.Show(this);
}

// Only the direction of the turn counts: turns of 120 and 240 both scroll 40 pixels.
BOOL CHTMLListCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
    // towards the user (a negative turn) scrolls down
    ScrollTo(m_nScrollPos + (zDelta < 0 ? kWheelStep : -kWheelStep));
    return TRUE;
}

void CHTMLListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    switch (nSBCode) {
    case SB_LINEUP:
    case SB_PAGEUP: ScrollTo(m_nScrollPos - kScrollStep); break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: ScrollTo(m_nScrollPos + kScrollStep); break;
    case SB_THUMBPOSITION:
    // The range is set in pixels, so the thumb's position is used as it comes.
    case SB_THUMBTRACK: ScrollTo((int)nPos); break;
    default: break;
    }
}

// --- notifications and copying

void CHTMLListCtrl::SendNotify(UINT nCode, int nItem) {
    CWnd* parent = GetParent();
    if (!parent) return;
    NM_HTMLLISTCTRL nm;
    nm.hdr.hwndFrom = GetSafeHwnd();
    nm.hdr.idFrom = m_nControlID;
    nm.hdr.code = nCode;
    nm.nItemNo = nItem;
    // For -1 or an unknown number the record keeps its defaults: empty text, zero data, not
    // checked.
    if (const HTMLLIST_ITEM* item = GetItem(nItem)) {
        nm.sItemText = item->sItemText;
        nm.lItemData = item->lItemData;
        nm.bChecked = item->bChecked;
    }
    // SendMessage returns only after the parent has handled the message, so the record can live on
    // the stack. Its header comes first, so the parent can read the pointer as an NMHDR.
    parent->SendMessage(WM_NOTIFY, m_nControlID, (LPARAM)&nm);
}

void CHTMLListCtrl::OnMenuCommand(UINT nID) {
    const CString text = m_menu.GetItemText(nID);
    // Commands are told apart by caption, so these texts must stay the same as those OnRButtonDown
    // adds.
    if (text == "Kopyala") CopySelected();
    else if (text == "Tümünü Kopyala") CopyAll();
}

void CHTMLListCtrl::CopySelected() {
    const HTMLLIST_ITEM* item = GetItem(m_nSelectedItem);
    if (!item) {
        AfxMessageBox("Satır Seçiniz");
        return;
    }
    CopyTextToClipboard(GetPlainText(item->sItemText));
}

void CHTMLListCtrl::CopyAll() {
    CString all;
    for (size_t i = 0; i < m_listItems.size(); ++i) {
        // Breaks go between items, with none after the last.
        if (i) all += "\r\n";
        all += GetPlainText(m_listItems[i]->sItemText);
    }
    CopyTextToClipboard(all);
}

CString CHTMLListCtrl::GetPlainText(CString sText) {
    // Font start tags go first, one after the other; a bare "<font>" ends the
    // walk, and so does one never closed (it would otherwise be found forever).
    for (;;) {
        const int start = sText.Find("<font");
        if (start < 0) break;
        const int end = sText.Find('>', start);
        if (end < 0 || end == start + 5) break;
        // A tag starting at 0 and closed at 15 loses 16 characters, the closing bracket included.
        // The next search starts over on the shortened text.
        sText.Delete(start, end - start + 1);
    }
    sText.Replace("<br>", "\r\n");
    sText.Replace("<b>", "");
    sText.Replace("</b>", "");
    sText.Replace("</font>", "");
    return sText;
}
