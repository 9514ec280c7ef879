#include "controls/NewComboBox.h"
#include "data/DllVelkor.h"
#include "data/GlobalHelpers.h"
#include "platform/gdi/Gdi.h"

BEGIN_MESSAGE_MAP(CNewComboBox, CFComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
    ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocus)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CNewComboBox::CList, CWnd)
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {
// The palette's light grounds take black text, the others white.
bool DarkTextOn(int colour) { return colour == 1 || colour == 3 || colour == 4 || colour == 9 || colour == 11; }

const int kColourCodes[] = {9, 1, 3, 4, 11, 2, 5, 6, 7, 8, 10, 12};
}  // namespace

CNewComboBox::CNewComboBox() { m_List.m_pCombo = this; }

CNewComboBox::~CNewComboBox() {
    if (m_List.m_hWnd) m_List.UnsubclassWindow();
    FreeStates();
}

void CNewComboBox::FreeStates() {
    while (!m_States.IsEmpty()) delete m_States.RemoveHead();
}

CComboState* CNewComboBox::StateOf(int index) {
    for (POSITION pos = m_States.GetHeadPosition(); pos;) {
        CComboState* s = m_States.GetNext(pos);
        if (s->m_nIndex == index) return s;
    }
    return nullptr;
}

// ---- items and states --------------------------------------------------------------

void CNewComboBox::AddItem(CString text, int data, BOOL checkable, BOOL separator, int checked, int colour) {
    int index = AddString(text);
    if (index < 0) return;
    SetItemData(index, (DWORD_PTR)(unsigned)data);
    SetItemState(index, checkable, separator, checked, colour);
}

void CNewComboBox::SetItemState(int index, BOOL checkable, BOOL separator, int checked, int colour) {
    CComboState* s = StateOf(index);
    if (!s) {
        s = new CComboState;
        s->m_nIndex = index;
        m_States.AddTail(s);
    }
    s->m_bCheckable = checkable;
    s->m_bSeparator = separator;
    s->m_nChecked = checked;
    s->m_nColor = colour;
}

void CNewComboBox::FillFromSql(CAdoCtrl* ado, CString sql) {
    ClearAll();
    FreeStates();
    if (sql.IsEmpty()) return;
    CFComboBox::FillFromSql(ado, sql, FALSE);
    for (int i = 0; i < GetCount(); ++i) SetItemState(i, TRUE, TRUE, 0, 0);
}

void CNewComboBox::FillColors() {
    ClearAll();
    FreeStates();
    for (int code : kColourCodes) AddItem(" ", code, FALSE, TRUE, 0, code);
}

// ---- checks -------------------------------------------------------------------------

int CNewComboBox::IsChecked(int index) {
    CComboState* s = StateOf(index);
    return s && s->m_bCheckable ? s->m_nChecked : -1;
}

int CNewComboBox::GetCheckedCount() {
    int n = 0;
    for (POSITION pos = m_States.GetHeadPosition(); pos;) {
        CComboState* s = m_States.GetNext(pos);
        if (s->m_bCheckable && s->m_nChecked > 0) ++n;
    }
    return n;
}

void CNewComboBox::GetCheckedIndices(CDWordArray* indices) {
    if (!indices) return;
    for (POSITION pos = m_States.GetHeadPosition(); pos;) {
        CComboState* s = m_States.GetNext(pos);
        if (s->m_bCheckable && s->m_nChecked > 0) indices->Add((DWORD)s->m_nIndex);
    }
}

void CNewComboBox::GetCheckedIds(CString& ids) {
    ids.Empty();
    CDWordArray indices;
    GetCheckedIndices(&indices);
    for (INT_PTR i = 0; i < indices.GetSize(); ++i)
        ids.AppendFormat(i ? " , %d" : "%d", (int)GetItemData((int)indices[i]));
}

void CNewComboBox::UncheckAll() {
    for (POSITION pos = m_States.GetHeadPosition(); pos;) m_States.GetNext(pos)->m_nChecked = 0;
    UpdateText();
}

void CNewComboBox::UpdateText() {
    bool anyCheckable = false;
    CString text;
    for (POSITION pos = m_States.GetHeadPosition(); pos;) {
        CComboState* s = m_States.GetNext(pos);
        if (!s->m_bCheckable) continue;
        anyCheckable = true;
        if (s->m_nChecked <= 0 || s->m_nIndex >= GetCount()) continue;
        CString item;
        GetLBText(s->m_nIndex, item);
        if (!text.IsEmpty()) text += " + ";
        text += item;
    }
    if (anyCheckable) SetWindowText(text);
}

void CNewComboBox::Toggle(int index) {
    CComboState* s = StateOf(index);
    if (!s || !s->m_bCheckable) return;
    s->m_nChecked = s->m_nChecked ? 0 : 1;
    if (m_List.m_hWnd) m_List.Invalidate();
}

// ---- notifications ------------------------------------------------------------------

void CNewComboBox::OnSelChange() {
    int sel = GetCurSel();
    if (sel < 0) return;
    CComboState* s = StateOf(sel);
    if (!s || !s->m_bCheckable) return;
    // a click checks or unchecks instead of choosing
    Toggle(sel);
    SetCurSel(-1);
    // the list may have closed before this notice: the text follows at once
    UpdateText();
}

void CNewComboBox::OnCloseUp() { UpdateText(); }

void CNewComboBox::OnKillFocus() { UpdateText(); }

void CNewComboBox::OnDestroy() {
    FreeStates();
    Default();
}

void CNewComboBox::CList::OnRButtonUp(UINT, CPoint) {
    CNewComboBox* combo = m_pCombo;
    if (combo && combo->m_nHotItem >= 0) {
        CComboState* s = combo->StateOf(combo->m_nHotItem);
        if (s && s->m_bCheckable) {
            combo->Toggle(combo->m_nHotItem);
            combo->SetCurSel(-1);
            combo->UpdateText();
        }
    }
    Default();
}

// ---- drawing ------------------------------------------------------------------------

void CNewComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (!lpDIS || (int)lpDIS->itemID < 0) return;
    int index = (int)lpDIS->itemID;
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    if (!dc) return;
    // The item under the mouse is the one drawn selected; it stops being so
    // when it is drawn plain again (items may be painted in any order).
    if (m_nHotItem == index) m_nHotItem = -1;
    CString text;
    GetLBText(index, text);
    CComboState* s = StateOf(index);
    CRect rc(lpDIS->rcItem);

    if (lpDIS->itemState & ODS_SELECTED) {
        dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
        dc->FillSolidRect(&rc, ::GetSysColor(COLOR_HIGHLIGHT));
        if (!(lpDIS->itemState & ODS_COMBOBOXEDIT)) m_nHotItem = index;
    } else if (s && s->m_nColor >= 1 && s->m_nColor <= 12) {
        COLORREF ground = ColorCodeToRgb(s->m_nColor);
        dc->FillSolidRect(&rc, ground);
        dc->SetBkColor(ground);
        dc->SetTextColor(DarkTextOn(s->m_nColor) ? RGB(0, 0, 0) : RGB(255, 255, 255));
    } else {
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
        dc->FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
    }
    if (s && s->m_bSeparator && index < GetCount() - 1) dc->DrawEdge(&rc, EDGE_SUNKEN, BF_BOTTOM);
    CRect textRect = rc;
    if (s && s->m_bCheckable) {
        if (!m_bImagesAsked) {
            m_bImagesAsked = true;
            m_pImages = static_cast<CImageList*>(CDllVelkor::GetMember("CheckImageList"));
        }
        if (m_pImages) m_pImages->Draw(dc, s->m_nChecked, rc.TopLeft(), ILD_TRANSPARENT);
        textRect.left += 20;
    }
    dc->DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);

    // the first item drawn in the open list: its window is subclassed
    HWND drawnInto = ::WindowFromDC(lpDIS->hDC);
    if (!m_List.m_hWnd && drawnInto && drawnInto != m_hWnd) m_List.SubclassWindow(drawnInto);
}
