// Views: a document's window inside a frame, drawn through OnDraw; the
// scrolling view moves its picture with the window's own scroll bars.
#include "platform/afx/DocView.h"
#include "WndImpl.h"
#include <QPalette>
#include <algorithm>

CRuntimeClass CView::classCView = {"CView", nullptr, nullptr};
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CView::CView() = default;

// Both the frame and the document know this view by a plain pointer, so the destructor takes it
// out of both; otherwise either could later reach a deleted object.
CView::~CView() {
    // the window is gone already when its end deletes the view: the frame is known from its making
    CFrameWnd* frame = m_pMadeBy ? m_pMadeBy : GetParentFrame();
    // Another view may have become the active one since, so the frame's pointer is cleared only
    // when it still names this view.
    if (frame && frame->m_pViewActive == this) frame->m_pViewActive = nullptr;
    if (m_pDocument) m_pDocument->RemoveView(this);
}

// The search starts at the parent, not at the view, and climbs through GetParent until a window
// proves to be a frame. It gives null when the view has no window any more.
CFrameWnd* CView::GetParentFrame() const {
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* f = dynamic_cast<CFrameWnd*>(w)) return f;
    return nullptr;
}

BOOL CView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                   UINT nID, void* pContext) {
    if (!CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext)) return FALSE;
    // a view's ground is the window colour, as its class's background is
    if (QWidget* w = GetWidget()) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, Qt::white);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
        // a click in a view gives it the keys, as its activation does
        w->setFocusPolicy(Qt::ClickFocus);
    }
    return TRUE;
}

// The first update goes through OnUpdate with no sender and no hint, so a derived view that
// overrides only OnUpdate is also filled the first time.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnPrepareDC(CDC*) {}

// A command is offered to the view's own message map first and goes to the document only when no
// handler there took it. The same order answers queries made with pHandlerInfo.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The view deletes itself when its window has gone, so it must be made with new, and nobody may
// touch it after its window is destroyed.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
    CPaintDC dc(this);
    // OnPrepareDC has to come before OnDraw: the scrolling view sets the map mode and the shifted
    // origin there, and a picture drawn earlier would ignore the scroll position.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// --- the scrolling view

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

BOOL CScrollView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, void* pContext) {
    return CView::Create(lpszClassName, lpszWindowName, dwStyle | WS_HSCROLL | WS_VSCROLL, rect, pParentWnd, nID,
                         pContext);
}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    int oldMode = m_nMapMode;
    m_nMapMode = nMapMode;
    m_totalLog = CSize(std::max<LONG>(sizeTotal.cx, 0), std::max<LONG>(sizeTotal.cy, 0));
    // A zero page or line size is replaced by a tenth or a hundredth of the total. A picture 2000
    // wide with no sizes given gets pages of 200 and lines of 20.
    m_pageDev = CSize(sizePage.cx ? sizePage.cx : m_totalLog.cx / 10, sizePage.cy ? sizePage.cy : m_totalLog.cy / 10);
    m_lineDev = CSize(sizeLine.cx ? sizeLine.cx : m_totalLog.cx / 100, sizeLine.cy ? sizeLine.cy : m_totalLog.cy / 100);
    // Sizes may be set before the window exists; they are kept, and UpdateBars uses them at the
    // first WM_SIZE.
    if (!m_hWnd) return;
    UpdateBars();
    if (oldMode != m_nMapMode) Invalidate(TRUE);
}

CPoint CScrollView::GetScrollPosition() const { return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)); }

void CScrollView::UpdateBars() {
    // The position is read once, before either pass changes it. With a total of 1000, a window 315
    // high and a client area 300 high, position 700 is cut to 685 in the first pass, and the
    // second pass restores it to 700 from this copy.
    CPoint before = GetScrollPosition();
    int total[2] = {(int)m_totalLog.cx, (int)m_totalLog.cy};
    // first against the whole window, then against what the bars leave of it
    for (int pass = 0; pass < 2; ++pass) {
        CRect client;
        if (pass == 0) {
            if (QWidget* w = GetWidget()) client = CRect(0, 0, w->width(), w->height());
        } else {
            GetClientRect(&client);
        }
        int extent[2] = {client.Width(), client.Height()};
        for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
            SCROLLINFO si;
            si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            si.nMin = 0;
            // For a total of 1000 and an extent of 300 the range is 0 to 999, the page 300 and the
            // last position 700. An extent as large as the total makes the last position 0.
            si.nMax = std::max(total[bar] - 1, 0);
            si.nPage = (UINT)std::max(std::min(extent[bar], total[bar]), 1);
            int last = std::max(total[bar] - extent[bar], 0);
            si.nPos = std::clamp(bar == SB_HORZ ? (int)before.x : (int)before.y, 0, last);
            SetScrollInfo(bar, &si, TRUE);
        }
    }
    if (GetScrollPosition() != before) Invalidate(TRUE);
}

void CScrollView::ScrollToPosition(POINT pt) {
    CRect client;
    GetClientRect(&client);
    // The upper limit is kept at 0 or more, because clamp needs ordered limits and a client area
    // wider than the picture would make it negative.
    int x = std::clamp((int)pt.x, 0, std::max((int)m_totalLog.cx - client.Width(), 0));
    int y = std::clamp((int)pt.y, 0, std::max((int)m_totalLog.cy - client.Height(), 0));
    CPoint before = GetScrollPosition();
    SetScrollPos(SB_HORZ, x);
    SetScrollPos(SB_VERT, y);
    if (GetScrollPosition() != before) Invalidate(TRUE);
}

void CScrollView::OnPrepareDC(CDC* pDC) {
    CView::OnPrepareDC(pDC);
    pDC->SetMapMode(m_nMapMode ? m_nMapMode : MM_TEXT);
    CPoint pos = GetScrollPosition();
    // The origin moves against the scroll: at position (0, 50) the picture's row 50 lands on the
    // first row of the window.
    pDC->SetViewportOrg(-pos.x, -pos.y);
}

void CScrollView::OnSize(UINT, int, int) { UpdateBars(); }

void CScrollView::ScrollBy(int bar, UINT code, UINT pos) {
    CRect client;
    GetClientRect(&client);
    int page = bar == SB_HORZ ? (int)m_pageDev.cx : (int)m_pageDev.cy;
    int line = bar == SB_HORZ ? (int)m_lineDev.cx : (int)m_lineDev.cy;
    int total = bar == SB_HORZ ? (int)m_totalLog.cx : (int)m_totalLog.cy;
    int at = GetScrollPos(bar);
    switch (code) {
    // A step of at least one keeps the arrows working when the line size came out as 0, as it does
    // for totals under 100.
    case SB_LINEUP: at -= std::max(line, 1); break;
    case SB_LINEDOWN: at += std::max(line, 1); break;
    case SB_PAGEUP: at -= std::max(page, 1); break;
    case SB_PAGEDOWN: at += std::max(page, 1); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: at = (int)pos; break;
    case SB_TOP: at = 0; break;
    // The total lies past the last position; ScrollToPosition cuts it back to total minus client
    // size.
    case SB_BOTTOM: at = total; break;
    default: return;
    }
    CPoint now = GetScrollPosition();
    if (bar == SB_HORZ) now.x = at;
    else now.y = at;
    ScrollToPosition(now);
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { ScrollBy(SB_HORZ, nSBCode, nPos); }
void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { ScrollBy(SB_VERT, nSBCode, nPos); }

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // three lines a notch, as the system's default
    int notches = zDelta / WHEEL_DELTA;
    CPoint now = GetScrollPosition();
    // A positive delta moves towards the top: one notch with a line of 10 takes 30 off the
    // position.
    now.y -= notches * 3 * std::max((int)m_lineDev.cy, 1);
    ScrollToPosition(now);
    return TRUE;
}
