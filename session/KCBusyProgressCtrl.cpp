/*
 * Keeps the arithmetic of a block indicator in plain functions and puts a window control around
 * them. Setters and BPM_ messages change the members, and Recalc has Layout turn the client size
 * into a block size. StepIt, called by the animation thread or through BPM_STEPIT, moves position
 * and direction with Step and asks for a redraw. OnPaint then has DrawControl copy the members
 * into a Look and draw the blocks Plan returns. Start and End own the thread.
 */
#include "session/KCBusyProgressCtrl.h"
#include <algorithm>
#include <chrono>
#include <cmath>

namespace busy_progress {
void Step(int mode, int type, int limit, int& pos, int& dir) {
    if (mode != kBusy) {
        pos += dir;
        return;
    }
    switch (type) {
    case kBackAndForth:
        if (pos >= limit - 1) dir = -1;
        // Tested second so that position 0 turns forwards. A limit of 3 runs 0, 1, 2, 1, 0; with a
        // limit of 1 both tests hold at 0 and this one wins.
        if (pos <= 0) dir = 1;
        pos += dir;
        break;
    case kForwards:
        if (pos + 1 == limit) {
            // Relies on a direction of 1: 1 - 1 gives 0, so a limit of 3 runs 0, 1, 2, 0.
            // Backwards mirrors this with -1.
            pos = dir - 1;
            break;
        }
        pos += dir;
        break;
    case kBackwards:
        if (pos == 0) {
            pos = limit + dir;
            break;
        }
        pos += dir;
        break;
    default:
        break;
    }
}

void Reset(int mode, int type, int style, int blocks, int barSteps, int& pos, int& dir) {
    pos = 0;
    dir = 1;
    if (mode == kBusy && type == kBackwards) {
        // One past the last position, so the first step lands on limit - 1. Until then the
        // one-block style highlights nothing.
        pos = Limit(style, blocks, barSteps);
        dir = -1;
    }
}

// Every block is counted with one gap, the last too. The width stays fractional so that rounding
// does not pile up: 105 pixels, 10 blocks and a gap of 1 give 9.5, and blocks start at 0, 10, 21
// and 31.
Geometry Layout(const CRect& client, int blocks, int gap) {
    Geometry g;
    g.blockHeight = client.Height();
    // no blocks: nothing to lay out (and nothing to divide by)
    if (blocks > 0) g.blockWidth = (double)(client.Width() - blocks * gap) / blocks;
    return g;
}

std::vector<BlockLook> Plan(const CRect& client, const Geometry& g, const Look& look) {
    // A negative count gives an empty list; as the vector's unsigned size it would be huge.
    std::vector<BlockLook> out(std::max(0, look.blocks));
    for (int i = 0; i < (int)out.size(); ++i) {
        double x = client.left + i * (g.blockWidth + look.gap);
        out[i].rect = CRect((int)x, client.top, (int)(x + g.blockWidth), client.top + (int)g.blockHeight);
    }
    if (out.empty()) return out;
    if (look.mode == kBusy && look.style == kOneBlock) {
        if (look.pos >= 0 && look.pos < (int)out.size()) out[look.pos].highlighted = true;
        return out;
    }
    double whole = look.mode == kBusy ? look.barSteps : (double)look.high - look.low;
    // An empty range or a bar of no steps fills nothing (instead of dividing by zero).
    if (whole == 0) return out;
    // The filled length in blocks. With 10 blocks, 50 bar steps and position 23 it is 4.6: blocks
    // 0 to 3 are highlighted and block 4 is partly filled.
    double e = look.blocks * (double)look.pos / whole;
    // Clamped before the conversion, as a double outside the range of int has no defined int
    // value. The limits still draw as empty and full.
    e = std::max(-1.0, std::min(e, look.blocks + 1.0));
    int filled = (int)e;
    double fraction = e - filled;
    for (int i = 0; i < (int)out.size() && i <= filled - 1; ++i) out[i].highlighted = true;
    if (filled >= 0 && filled < (int)out.size() && fraction > 0) {
        const CRect& r = out[filled].rect;
        // The part stays one pixel inside the block, so the edge drawn by DrawBlock remains
        // visible around it.
        int right = std::min<int>(r.left + 1 + (int)(fraction * g.blockWidth), r.right - 1);
        CRect part(r.left + 1, r.top + 1, right, r.bottom - 1);
        if (!part.IsRectEmpty()) out[filled].part = part;
    }
    return out;
}
}  // namespace busy_progress

using namespace busy_progress;

BEGIN_MESSAGE_MAP(CKCBusyProgressCtrl, CStatic)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChange)
    ON_MESSAGE(BPM_SETNUMSTEPS, OnSetNumSteps)
    ON_MESSAGE(BPM_SETCURRPOS, OnSetCurrPos)
    ON_MESSAGE(BPM_SETGAP, OnSetGap)
    ON_MESSAGE(BPM_SETSPEED, OnSetSpeed)
    ON_MESSAGE(BPM_SETRANGE, OnSetRange)
    ON_MESSAGE(BPM_SETMODE, OnSetMode)
    ON_MESSAGE(BPM_STARTBUSY, OnStartBusy)
    ON_MESSAGE(BPM_ENDBUSY, OnEndBusy)
    ON_MESSAGE(BPM_STEPIT, OnStepIt)
    ON_MESSAGE(BPM_SETBUSYTYPE, OnSetBusyType)
    ON_MESSAGE(BPM_SETBUSYFILL, OnSetBusyFill)
    ON_MESSAGE(BPM_SETGRANULARITY, OnSetGranularity)
    ON_MESSAGE(BPM_SETCOLBKG, OnSetColBkg)
    ON_MESSAGE(BPM_SETCOLBLOCKFACE, OnSetColBlockFace)
    ON_MESSAGE(BPM_SETCOLBLOCKEDGE, OnSetColBlockEdge)
    ON_MESSAGE(BPM_SETCOLBLOCKFACEHI, OnSetColBlockFaceHi)
    ON_MESSAGE(BPM_SETCOLBLOCKEDGEHI, OnSetColBlockEdgeHi)
    ON_MESSAGE(BPM_RECALC, OnRecalc)
    ON_MESSAGE(BPM_RESET, OnReset)
    ON_MESSAGE(BPM_USESYSCOL, OnUseSysCol)
END_MESSAGE_MAP()

CKCBusyProgressCtrl::CKCBusyProgressCtrl(int nNumSteps, int nCurPos)
    : m_nNumSteps(nNumSteps), m_nCurPos(nCurPos), m_nBarSteps(5 * nNumSteps), m_colBkg(::GetSysColor(COLOR_BTNFACE)) {}

CKCBusyProgressCtrl::~CKCBusyProgressCtrl() {
    // the thread steps this object: it ends before the object goes
    End();
    m_memDC.DeleteDC();
    m_memBmp.DeleteObject();
}

BOOL CKCBusyProgressCtrl::Create(CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle) {
    if (!CStatic::Create("BusyProgressCtrl", dwStyle, rect, pParentWnd, nID)) return FALSE;
    Recalc();
    return TRUE;
}

void CKCBusyProgressCtrl::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    Recalc();
}

// --- operations

void CKCBusyProgressCtrl::SetNumSteps(int nNumSteps) {
    m_nNumSteps = nNumSteps;
    Recalc();
    Redraw();
}

void CKCBusyProgressCtrl::SetCurPos(int nCurPos) {
    m_nCurPos = nCurPos;
    Redraw();
}

void CKCBusyProgressCtrl::SetGap(int nGap) {
    m_nGap = nGap;
    Recalc();
    Redraw();
}

void CKCBusyProgressCtrl::SetRange(int nLower, int nUpper) {
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void CKCBusyProgressCtrl::SetMode(int nMode) {
    End();
    int current = m_nMode;
    if (current != kBusy && current != kProgress) return;
    m_nMode = nMode;
    // A busy run can leave -1 here, and progress steps add the direction as it is.
    if (nMode == kProgress) m_nDirection = 1;
}

void CKCBusyProgressCtrl::SetBusyType(int nType) {
    m_nBusyType = nType;
    if (m_nMode != kBusy) return;
    // Step computes its wrap from the direction, so each one-way type needs its own sign. Back and
    // forth keeps the current one, as Step turns it at the ends.
    if (nType == kForwards) m_nDirection = 1;
    if (nType == kBackwards) m_nDirection = -1;
}

void CKCBusyProgressCtrl::SetBusyFill(int nStyle) {
    if (m_nMode != kBusy) return;
    m_nBusyFill = nStyle;
    Reset();
    // The granularity is the number of steps that fill one block: 5 with 10 blocks gives 50 steps,
    // each adding a fifth of a block.
    if (nStyle == kBar) m_nBarSteps = m_nGranularity * m_nNumSteps;
}

void CKCBusyProgressCtrl::SetGranularity(int nBlocks) {
    m_nGranularity = nBlocks;
    SetBusyFill(m_nBusyFill);
}

void CKCBusyProgressCtrl::SetColBkg(COLORREF c) {
    m_colBkg = c;
    Redraw();
}
void CKCBusyProgressCtrl::SetColBlockFace(COLORREF c) {
    m_colBlockFace = c;
    Redraw();
}
void CKCBusyProgressCtrl::SetColBlockEdge(COLORREF c) {
    m_colBlockEdge = c;
    Redraw();
}
void CKCBusyProgressCtrl::SetColBlockFaceHi(COLORREF c) {
    m_colBlockFaceHi = c;
    Redraw();
}
void CKCBusyProgressCtrl::SetColBlockEdgeHi(COLORREF c) {
    m_colBlockEdgeHi = c;
    Redraw();
}

void CKCBusyProgressCtrl::UseSysCol(BOOL bUse) {
    m_bUseSysCol = bUse;
    if (bUse) m_colBkg = ::GetSysColor(COLOR_BTNFACE);
    Redraw();
}

void CKCBusyProgressCtrl::Recalc() {
    // Fetched only while empty; later sizes come from OnSize. Without a window it stays empty, and
    // Create or PreSubclassWindow lays out again.
    if (m_rcClient.IsRectEmpty() && GetSafeHwnd()) GetClientRect(&m_rcClient);
    m_geometry = Layout(m_rcClient, m_nNumSteps, m_nGap);
}

void CKCBusyProgressCtrl::Reset() {
    // Locals, because an atomic member cannot bind to an int reference. The call below names the
    // namespace, as this method hides the free function.
    int pos = 0, dir = 1;
    busy_progress::Reset(m_nMode, m_nBusyType, m_nBusyFill, m_nNumSteps, m_nBarSteps, pos, dir);
    m_nCurPos = pos;
    m_nDirection = dir;
}

void CKCBusyProgressCtrl::StepIt() {
    int pos = m_nCurPos, dir = m_nDirection;
    busy_progress::Step(m_nMode, m_nBusyType, Limit(m_nBusyFill, m_nNumSteps, m_nBarSteps), pos, dir);
    m_nCurPos = pos;
    m_nDirection = dir;
    Redraw();
}

// On the animation thread the request is carried to the user-interface thread.
void CKCBusyProgressCtrl::Redraw() {
    // No erase is asked for, since OnPaint covers the whole client area. The handle test lets
    // setters run before the window exists.
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// --- animation

void CKCBusyProgressCtrl::Start() {
    if (m_nMode != kBusy) return;
    while (m_thread || m_bRunning) End();
    // The flag is set before the thread begins, so a stop that comes at once
    // is seen by it; no earlier loop can still hold the flag, as every stop
    // waits for its thread to end.
    m_bRunning = true;
    // Cleared before the thread exists: done afterwards, it could overwrite the true of a thread
    // already finished, and End would wait for good.
    m_bThreadDone = false;
    m_thread = std::make_unique<std::thread>([this] { ThreadProc(); });
}

void CKCBusyProgressCtrl::ThreadProc() {
    while (m_bRunning) {
        // Stepped without the lock: the redraw may need the window's thread, which may itself be
        // in End waiting for that lock.
        StepIt();
        std::unique_lock<std::mutex> g(m_sleepLock);
        // The speed is read each round, so a change applies from the next wait. A stop made since
        // the loop test is seen by the predicate before any sleep.
        m_wake.wait_for(g, std::chrono::milliseconds(std::max(0, m_nSpeed.load())), [this] { return !m_bRunning; });
    }
    m_bRunning = false;
    m_bThreadDone = true;
}

void CKCBusyProgressCtrl::End() {
    {
        // Changed under the lock the sleeper tests it with; otherwise the notification could fall
        // between its test and its sleep and be lost.
        std::lock_guard<std::mutex> g(m_sleepLock);
        m_bRunning = false;
    }
    m_wake.notify_all();
    if (!m_thread) return;
    // The thread may be waiting for this thread to run its redraw: the waits
    // run such calls. It ends within one interval; the wait allows two, and
    // goes on past them rather than leave a thread running on this object.
    auto done = [this] { return m_bThreadDone.load(); };
    if (!mexor_afx::WaitServingCalls(done, (DWORD)std::max(1, 2 * m_nSpeed.load())))
        while (!mexor_afx::WaitServingCalls(done, 1000)) {
        }
    // Needed although the loop is done: destroying a std::thread that is still joinable terminates
    // the program.
    m_thread->join();
    m_thread.reset();
}

// --- drawing

void CKCBusyProgressCtrl::DrawBackground(CDC* pDC, const CRect& rect) { pDC->FillSolidRect(&rect, m_colBkg); }

// The old pen and brush go back before the new ones are destroyed, as GDI objects must not be
// deleted while selected.
void CKCBusyProgressCtrl::DrawBlock(CDC* pDC, const CRect& rect) {
    CPen pen(PS_SOLID, 1, m_colBlockEdge);
    CBrush brush(m_colBlockFace);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(&rect);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CKCBusyProgressCtrl::DrawHiliteBlock(CDC* pDC, const CRect& rect) {
    CPen pen(PS_SOLID, 1, m_colBlockEdgeHi);
    CBrush brush(m_colBlockFaceHi);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(&rect);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CKCBusyProgressCtrl::DrawPartialBlock(CDC* pDC, const CRect& rect) { pDC->FillSolidRect(&rect, m_colBlockFaceHi); }

void CKCBusyProgressCtrl::DrawControl(CDC* pDC) {
    if (m_rcClient.IsRectEmpty()) Recalc();
    DrawBackground(pDC, m_rcClient);
    Look look;
    look.mode = m_nMode;
    look.style = m_nBusyFill;
    look.blocks = m_nNumSteps;
    look.gap = m_nGap;
    look.pos = m_nCurPos;
    look.barSteps = m_nBarSteps;
    look.low = m_nLower;
    look.high = m_nUpper;
    // Plan works on the copy in look, so a step of the thread during drawing cannot mix two
    // positions in one picture.
    for (const BlockLook& b : Plan(m_rcClient, m_geometry, look)) {
        if (b.highlighted)
            DrawHiliteBlock(pDC, b.rect);
        else
            DrawBlock(pDC, b.rect);
        // Drawn after its block, which would otherwise paint over it.
        if (!b.part.IsRectEmpty()) DrawPartialBlock(pDC, b.part);
    }
}

// --- messages

void CKCBusyProgressCtrl::OnPaint() {
    CPaintDC dc(this);
    if (m_rcClient.IsRectEmpty()) Recalc();
    // the memory picture of the client size, kept until the size changes
    if (!m_memDC.GetSafeHdc()) {
        m_memDC.CreateCompatibleDC(&dc);
        m_memBmp.CreateCompatibleBitmap(&dc, m_rcClient.Width(), m_rcClient.Height());
        m_memDC.SelectObject(&m_memBmp);
    }
    DrawControl(&m_memDC);
    dc.BitBlt(m_rcClient.left, m_rcClient.top, m_rcClient.Width(), m_rcClient.Height(), &m_memDC, 0, 0, SRCCOPY);
}

void CKCBusyProgressCtrl::OnSize(UINT nType, int cx, int cy) {
    CStatic::OnSize(nType, cx, cy);
    GetClientRect(&m_rcClient);
    // Dropping the context makes the next OnPaint build a new pair at the new size.
    m_memDC.DeleteDC();
    m_memBmp.DeleteObject();
}

void CKCBusyProgressCtrl::OnDestroy() {
    // a closing dialog takes its controls with it: the animation stops first
    End();
    CStatic::OnDestroy();
}

LRESULT CKCBusyProgressCtrl::OnSysColorChange(WPARAM, LPARAM) {
    // The flag starts out TRUE, so a colour from SetColBkg outlasts a system colour change only
    // after UseSysCol(FALSE).
    if (m_bUseSysCol) UseSysCol(TRUE);
    return 0;
}

LRESULT CKCBusyProgressCtrl::OnSetNumSteps(WPARAM wParam, LPARAM) {
    SetNumSteps((int)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetCurrPos(WPARAM wParam, LPARAM) {
    SetCurPos((int)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetGap(WPARAM wParam, LPARAM) {
    SetGap((int)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetSpeed(WPARAM wParam, LPARAM) {
    SetSpeed((int)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetRange(WPARAM wParam, LPARAM lParam) {
    SetRange((int)wParam, (int)lParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetMode(WPARAM wParam, LPARAM) {
    SetMode((int)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnStartBusy(WPARAM, LPARAM) {
    Start();
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnEndBusy(WPARAM, LPARAM) {
    End();
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnStepIt(WPARAM, LPARAM) {
    StepIt();
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetBusyType(WPARAM wParam, LPARAM) {
    SetBusyType((int)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetBusyFill(WPARAM wParam, LPARAM) {
    SetBusyFill((int)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetGranularity(WPARAM wParam, LPARAM) {
    SetGranularity((int)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetColBkg(WPARAM wParam, LPARAM) {
    SetColBkg((COLORREF)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetColBlockFace(WPARAM wParam, LPARAM) {
    SetColBlockFace((COLORREF)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetColBlockEdge(WPARAM wParam, LPARAM) {
    SetColBlockEdge((COLORREF)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetColBlockFaceHi(WPARAM wParam, LPARAM) {
    SetColBlockFaceHi((COLORREF)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnSetColBlockEdgeHi(WPARAM wParam, LPARAM) {
    SetColBlockEdgeHi((COLORREF)wParam);
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnRecalc(WPARAM, LPARAM) {
    Recalc();
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnReset(WPARAM, LPARAM) {
    // Asks for no redraw; the new start shows at the next step or paint.
    Reset();
    return 0;
}
LRESULT CKCBusyProgressCtrl::OnUseSysCol(WPARAM wParam, LPARAM) {
    UseSysCol((BOOL)wParam);
    return 0;
}
