#pragma once
// The control map of a resizable laboratory screen: per control, what each of
// its four edges keeps its distance to (the client area's edge, a
// neighbouring control, or its own opposite edge). The first size of the
// screen records the distances of the form's design; every later size places
// the controls again from them, all moves of one pass applied together. A
// size grip in the bottom-right corner belongs to every map. The hosting
// screen owns one map and hands it its size and sizing messages.
#include "platform/afx/Controls.h"
#include "platform/afx/DocView.h"
#include <cstdint>
#include <vector>

class CControlMap {
public:
    // One entry: twelve 32-bit fields in this order.
    struct __ctrlmap {
        int32_t nCtrlId;     // 0 ends the map
        int32_t nLeft;       // anchors, see below
        int32_t nTop;
        int32_t nRight;
        int32_t nBottom;
        int32_t nFlags;      // kCenterH, kCenterV
        int32_t nOffLeft;    // the distances recorded
        int32_t nOffTop;
        int32_t nOffRight;
        int32_t nOffBottom;
        uint32_t nPropWidth;   // kept 0: no rule reads them
        uint32_t nPropHeight;
    };
    // Anchor codes; any other value names the neighbouring control by its id,
    // so controls with the ids 1, 2 and 4 cannot be neighbours.
    enum {
        kEdge = 1,          // the client area's edge on that side
        kOwnSize = 2,       // the control's own opposite edge: the width or height stays
        kProportional = 4,  // carried by the format; an entry using it is not moved
    };
    enum { kCenterH = 0x10, kCenterV = 0x20 };
    // The smallest frame the sizing handler lets the user drag to.
    enum { kMinWidth = 280, kMinHeight = 250 };

    explicit CControlMap(CWnd& host) : m_Host(host) {}
    CControlMap(const CControlMap&) = delete;
    CControlMap& operator=(const CControlMap&) = delete;

    // An entry with zero distances, before the terminating entry.
    void AddControl(int nCtrlId, int nLeft, int nTop, int nRight, int nBottom, int nFlags);
    // Makes the size grip (once) and adds its entry, then records and places.
    void InitControlMap();
    // bRecord: the distances from the controls as they stand; else every
    // control placed from its distances and the present client size.
    void LayoutControls(BOOL bRecord);

    // The host's size handler: the first size records the map (TRUE comes
    // back, the host finishes its first size), later ones place the controls
    // when the host has a child window.
    BOOL OnHostSize();
    // The host's sizing handler: the dragged edge stops where the frame would
    // get narrower than kMinWidth or lower than kMinHeight.
    static void KeepMinimumSize(UINT nSide, LPRECT pRect);
    // The view's frame moved so that it holds the view as it stands: its
    // rectangle is the view's with the frame's borders added outside.
    static void FitFrameToView(CView& view);

    const std::vector<__ctrlmap>& Entries() const { return m_Map; }
    BOOL IsFirstSize() const { return m_bFirstSize; }

    CScrollBar m_SizeGrip;

private:
    CRect ChildRect(CWnd& child) const;
    // The neighbour's rectangle; FALSE when no child has that id.
    BOOL Neighbour(int nId, CRect& rect) const;
    void Record(__ctrlmap& entry, const CRect& c, const CRect& k);
    // FALSE when the entry cannot be placed (a neighbour missing, its own
    // size on both edges of an axis, the proportional code).
    BOOL Place(const __ctrlmap& entry, const CRect& k, CRect& placed) const;
    BOOL Axis(int nLow, int nHigh, int nOffLow, int nOffHigh, BOOL bCenter, int kLow, int kHigh, bool horizontal,
              LONG& low, LONG& high) const;

    CWnd& m_Host;
    std::vector<__ctrlmap> m_Map;
    BOOL m_bFirstSize = TRUE;
};
