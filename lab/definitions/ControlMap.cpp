/*
 * Moves and sizes the child controls of a window as it is resized, with the sides of a control
 * tied to the client area, to a neighbouring control or to its own size. A table holds the anchors
 * and ends with an entry whose id is 0. The first size event adds the size grip, measures the
 * controls' distances from their anchors and lays them out; later events place them from those
 * distances. Entries therefore have to be added before the first size event, as one added later
 * keeps offsets of zero until InitControlMap runs again.
 */
#include "ControlMap.h"
#include <cassert>

// The id must not be 0: a layout pass stops at the first entry with that id and would never reach
// the entries behind it.
void CControlMap::AddControl(int nCtrlId, int nLeft, int nTop, int nRight, int nBottom, int nFlags) {
    const __ctrlmap entry = {nCtrlId, nLeft, nTop, nRight, nBottom, nFlags, 0, 0, 0, 0, 0u, 0u};
    if (m_Map.empty()) {
        m_Map.push_back(entry);
        m_Map.push_back(__ctrlmap{});
        return;
    }
    // the terminating entry stays last; entries keep the order they came in
    assert(m_Map.back().nCtrlId == 0);
    m_Map.insert(m_Map.end() - 1, entry);
}

void CControlMap::InitControlMap() {
    // The check keeps a second call from creating another grip and adding its entry twice.
    if (!m_SizeGrip.m_hWnd) {
        CRect client;
        m_Host.GetClientRect(&client);
        // The rectangle is empty on purpose: with this alignment style the system gives the grip
        // its standard size and sets it against the lower right corner.
        m_SizeGrip.Create(WS_CHILD | WS_VISIBLE | SBS_SIZEBOX | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
                          CRect(client.right, client.bottom, client.right, client.bottom), &m_Host, AFX_IDW_SIZE_BOX);
        AddControl(AFX_IDW_SIZE_BOX, kOwnSize, kOwnSize, kEdge, kEdge, 0);
    }
    // The distances have to be measured before a pass uses them. The second pass can already move
    // a centred control, since only its size is recorded and not its place.
    LayoutControls(TRUE);
    LayoutControls(FALSE);
}

CRect CControlMap::ChildRect(CWnd& child) const {
    CRect r;
    child.GetWindowRect(&r);
    m_Host.ScreenToClient(&r);
    return r;
}

BOOL CControlMap::Neighbour(int nId, CRect& rect) const {
    CWnd* w = m_Host.GetDlgItem(nId);
    if (!w) return FALSE;
    rect = ChildRect(*w);
    return TRUE;
}

// What an offset means depends on its anchor: a distance from the client edge, a gap to a
// neighbour, or the control's own width or height. A neighbour that does not exist counts as a gap
// of 0. Axis must read the offsets by the same rules, so the two have to be changed together.
void CControlMap::Record(__ctrlmap& e, const CRect& c, const CRect& k) {
    CRect n;
    // horizontal
    if (e.nFlags & kCenterH) {
        e.nOffLeft = c.Width() / 2;
        e.nOffRight = c.Width();
    } else {
        if (e.nLeft == kEdge) e.nOffLeft = c.left - k.left;
        else if (e.nLeft == kOwnSize) e.nOffLeft = c.Width();
        else e.nOffLeft = Neighbour(e.nLeft, n) ? c.left - n.right : 0;
        if (e.nRight == kEdge) e.nOffRight = k.right - c.right;
        else if (e.nRight == kOwnSize) e.nOffRight = c.Width();
        else e.nOffRight = Neighbour(e.nRight, n) ? n.left - c.right : 0;
    }
    // vertical
    if (e.nFlags & kCenterV) {
        e.nOffTop = c.Height() / 2;
        e.nOffBottom = c.Height();
    } else {
        if (e.nTop == kEdge) e.nOffTop = c.top - k.top;
        else if (e.nTop == kOwnSize) e.nOffTop = c.Height();
        else e.nOffTop = Neighbour(e.nTop, n) ? c.top - n.bottom : 0;
        if (e.nBottom == kEdge) e.nOffBottom = k.bottom - c.bottom;
        else if (e.nBottom == kOwnSize) e.nOffBottom = c.Height();
        else e.nOffBottom = Neighbour(e.nBottom, n) ? n.top - c.bottom : 0;
    }
}

// Works out one axis, horizontal or vertical. FALSE means the control stays where it is: a
// proportional anchor, both sides set to own size, or a missing neighbour. The low value may
// already be written by then, so the caller must not use the result.
BOOL CControlMap::Axis(int nLow, int nHigh, int nOffLow, int nOffHigh, BOOL bCenter, int kLow, int kHigh,
                       bool horizontal, LONG& low, LONG& high) const {
    if (nLow == kProportional || nHigh == kProportional) return FALSE;
    CRect n;
    // a neighbour's far edge towards the control: its right (bottom) for the
    // low anchor, its left (top) for the high one
    auto lowEdge = [&](int anchor, LONG& at) {
        if (anchor == kEdge || anchor == kOwnSize) {
            at = kLow;
            return TRUE;
        }
        if (!Neighbour(anchor, n)) return FALSE;
        at = horizontal ? n.right : n.bottom;
        return TRUE;
    };
    auto highEdge = [&](int anchor, LONG& at) {
        if (anchor == kEdge || anchor == kOwnSize) {
            at = kHigh;
            return TRUE;
        }
        if (!Neighbour(anchor, n)) return FALSE;
        at = horizontal ? n.left : n.top;
        return TRUE;
    };
    if (bCenter) {
        LONG a = 0, b = 0;
        if (!lowEdge(nLow, a) || !highEdge(nHigh, b)) return FALSE;
        // A control 80 wide has offsets 40 and 80; between 0 and 400 it goes from 200 - 40 = 160
        // to 240.
        low = (a + b) / 2 - nOffLow;
        high = low + nOffHigh;
        return TRUE;
    }
    // The high side comes first because the low one is derived from it. A control 80 wide and 20
    // from the right edge of a client area 500 wide gets high 480 and low 400.
    if (nLow == kOwnSize) {
        if (nHigh == kOwnSize || !highEdge(nHigh, high)) return FALSE;
        high -= nOffHigh;
        low = high - nOffLow;
        return TRUE;
    }
    if (!lowEdge(nLow, low)) return FALSE;
    low += nOffLow;
    if (nHigh == kOwnSize) {
        high = low + nOffHigh;
        return TRUE;
    }
    if (!highEdge(nHigh, high)) return FALSE;
    high -= nOffHigh;
    return TRUE;
}

BOOL CControlMap::Place(const __ctrlmap& e, const CRect& k, CRect& placed) const {
    return Axis(e.nLeft, e.nRight, e.nOffLeft, e.nOffRight, (e.nFlags & kCenterH) != 0, k.left, k.right, true,
                placed.left, placed.right) &&
           Axis(e.nTop, e.nBottom, e.nOffTop, e.nOffBottom, (e.nFlags & kCenterV) != 0, k.top, k.bottom, false,
                placed.top, placed.bottom);
}

void CControlMap::LayoutControls(BOOL bRecord) {
    CRect k;
    m_Host.GetClientRect(&k);
    HDWP batch = nullptr;
    bool opened = false;
    for (__ctrlmap& e : m_Map) {
        if (e.nCtrlId == 0) {
            // all the pass's moves at once, then one repaint of the whole area
            if (batch) EndDeferWindowPos(batch);
            m_Host.Invalidate(TRUE);
            m_Host.UpdateWindow();
            return;
        }
        CWnd* control = m_Host.GetDlgItem(e.nCtrlId);
        // A control that does not exist is passed over, but its entry stays and works again once
        // the control is there.
        if (!control) continue;
        const CRect c = ChildRect(*control);
        if (bRecord) {
            Record(e, c, k);
            continue;
        }
        // The flag is separate from the handle, so that a failed BeginDeferWindowPos is not tried
        // again for each control; the moves then go through MoveWindow.
        if (!opened) {
            batch = BeginDeferWindowPos((int)m_Map.size());
            opened = true;
        }
        // neighbours are read while the batch is open: their places before the pass
        CRect placed;
        if (!Place(e, k, placed) || placed.right == placed.left || placed.bottom == placed.top) continue;
        if (batch)
            batch = DeferWindowPos(batch, control->m_hWnd, nullptr, placed.left, placed.top, placed.Width(),
                                   placed.Height(), SWP_NOZORDER);
        else
            control->MoveWindow(placed.left, placed.top, placed.Width(), placed.Height(), FALSE);
    }
}

// Returns TRUE only for the size event that set up the map.
BOOL CControlMap::OnHostSize() {
    if (m_bFirstSize) {
        InitControlMap();
        m_bFirstSize = FALSE;
        return TRUE;
    }
    if (m_Host.GetWindow(GW_CHILD)) LayoutControls(FALSE);
    return FALSE;
}

// The side being dragged is the one corrected, so the opposite side stays still: when the left
// border is dragged too far, left becomes right - kMinWidth.
void CControlMap::KeepMinimumSize(UINT nSide, LPRECT pRect) {
    if (pRect->right - pRect->left < kMinWidth) {
        if (nSide == WMSZ_LEFT || nSide == WMSZ_TOPLEFT || nSide == WMSZ_BOTTOMLEFT) pRect->left = pRect->right - kMinWidth;
        else pRect->right = pRect->left + kMinWidth;
    }
    if (pRect->bottom - pRect->top < kMinHeight) {
        if (nSide == WMSZ_TOP || nSide == WMSZ_TOPLEFT || nSide == WMSZ_TOPRIGHT) pRect->top = pRect->bottom - kMinHeight;
        else pRect->bottom = pRect->top + kMinHeight;
    }
}

void CControlMap::FitFrameToView(CView& view) {
    CFrameWnd* frame = view.GetParentFrame();
    if (!frame) return;
    CRect viewRect, frameRect, client;
    view.GetWindowRect(&viewRect);
    frame->GetWindowRect(&frameRect);
    frame->GetClientRect(&client);
    // All three rectangles must be in screen coordinates before the border widths are taken. If
    // the client area begins 8 to the right of the frame, a view at 100 needs a frame at 92.
    frame->ClientToScreen(&client);
    CRect fitted(viewRect.left - (client.left - frameRect.left), viewRect.top - (client.top - frameRect.top),
                 viewRect.right + (frameRect.right - client.right), viewRect.bottom + (frameRect.bottom - client.bottom));
    // a child frame is placed in its parent's client area, a top-level one on the screen
    if (frame->GetStyle() & WS_CHILD)
        if (CWnd* parent = frame->GetParent()) parent->ScreenToClient(&fitted);
    frame->MoveWindow(&fitted, TRUE);
}
