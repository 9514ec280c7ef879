#pragma once
// A block indicator drawn in a static control. In busy mode a thread of its
// own moves a highlighted block (or a growing bar) along the row at a fixed
// interval, so that a dialog shows activity while it waits; in progress mode
// the bar follows a position within a range.
//
// The animation thread changes only the position and the direction and asks
// the user-interface thread to redraw (a window call from a worker is carried
// there); it never touches the widget itself. Stopping waits for the thread,
// and the control never goes before its thread has ended.
#include "platform/afx/Controls.h"
#include "platform/gdi/Gdi.h"
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The control's messages; each returns 0.
#define BPM_SETNUMSTEPS (WM_USER + 1)      // wParam: blocks
#define BPM_SETCURRPOS (WM_USER + 2)       // wParam: position
#define BPM_SETGAP (WM_USER + 3)           // wParam: pixels between blocks
#define BPM_SETSPEED (WM_USER + 4)         // wParam: milliseconds per step
#define BPM_SETRANGE (WM_USER + 5)         // wParam: low, lParam: high
#define BPM_SETMODE (WM_USER + 6)          // wParam: 1 busy, 2 progress
#define BPM_STARTBUSY (WM_USER + 7)
#define BPM_ENDBUSY (WM_USER + 8)
#define BPM_STEPIT (WM_USER + 9)
#define BPM_SETBUSYTYPE (WM_USER + 10)     // wParam: 1, 2 or 4
#define BPM_SETBUSYFILL (WM_USER + 11)     // wParam: 1 one block, 2 a bar
#define BPM_SETGRANULARITY (WM_USER + 12)  // wParam: bar length in blocks
#define BPM_SETCOLBKG (WM_USER + 13)       // wParam: COLORREF
#define BPM_SETCOLBLOCKFACE (WM_USER + 14)
#define BPM_SETCOLBLOCKEDGE (WM_USER + 15)
#define BPM_SETCOLBLOCKFACEHI (WM_USER + 16)
#define BPM_SETCOLBLOCKEDGEHI (WM_USER + 17)
#define BPM_RECALC (WM_USER + 18)
#define BPM_RESET (WM_USER + 19)
#define BPM_USESYSCOL (WM_USER + 20)       // wParam: BOOL

// The control's rules, apart from any window.
namespace busy_progress {
enum Mode { kBusy = 1, kProgress = 2 };
enum BusyType { kBackAndForth = 1, kForwards = 2, kBackwards = 4 };
enum BusyStyle { kOneBlock = 1, kBar = 2 };

// The position the busy highlight runs up to: the blocks, or for a bar its steps.
inline int Limit(int style, int blocks, int barSteps) { return style == kBar ? barSteps : blocks; }
// One step of the position.
void Step(int mode, int type, int limit, int& pos, int& dir);
// The position and direction a (re)start begins with.
void Reset(int mode, int type, int style, int blocks, int barSteps, int& pos, int& dir);

struct Geometry {
    double blockWidth = 0, blockHeight = 0;
};
Geometry Layout(const CRect& client, int blocks, int gap);

// How each block looks at one moment.
struct BlockLook {
    CRect rect;
    bool highlighted = false;
    CRect part;  // the partly filled amount inside a plain block; empty when none
};
struct Look {
    int mode = kBusy, style = kOneBlock;
    int blocks = 0, gap = 1, pos = 0, barSteps = 0, low = 0, high = 100;
};
std::vector<BlockLook> Plan(const CRect& client, const Geometry& g, const Look& look);
}  // namespace busy_progress

class CKCBusyProgressCtrl : public CStatic {
    DECLARE_MESSAGE_MAP()
public:
    explicit CKCBusyProgressCtrl(int nNumSteps = 10, int nCurPos = 0);
    ~CKCBusyProgressCtrl() override;

    // A child static control with the text "BusyProgressCtrl", laid out.
    virtual BOOL Create(CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE);

    void SetNumSteps(int nNumSteps);
    int GetNumSteps() const { return m_nNumSteps; }
    void SetCurPos(int nCurPos);
    int GetCurPos() const { return m_nCurPos; }
    int GetDirection() const { return m_nDirection; }
    void SetGap(int nGap);
    void SetSpeed(int nMilliseconds) { m_nSpeed = nMilliseconds; }
    int GetSpeed() const { return m_nSpeed; }
    void SetRange(int nLower, int nUpper);
    void SetMode(int nMode);
    int GetMode() const { return m_nMode; }
    void SetBusyType(int nType);
    int GetBusyType() const { return m_nBusyType; }
    void SetBusyFill(int nStyle);
    int GetBusyFill() const { return m_nBusyFill; }
    void SetGranularity(int nBlocks);
    int GetBarSteps() const { return m_nBarSteps; }
    void SetColBkg(COLORREF c);
    void SetColBlockFace(COLORREF c);
    void SetColBlockEdge(COLORREF c);
    void SetColBlockFaceHi(COLORREF c);
    void SetColBlockEdgeHi(COLORREF c);
    COLORREF GetColBkg() const { return m_colBkg; }
    void UseSysCol(BOOL bUse);

    void Start();
    void End();
    BOOL IsRunning() const { return m_thread != nullptr; }
    void StepIt();
    void Recalc();
    void Reset();

    // Draws the whole control into a context over its client area.
    void DrawControl(CDC* pDC);

protected:
    virtual void DrawBackground(CDC* pDC, const CRect& rect);
    virtual void DrawBlock(CDC* pDC, const CRect& rect);
    virtual void DrawHiliteBlock(CDC* pDC, const CRect& rect);
    virtual void DrawPartialBlock(CDC* pDC, const CRect& rect);

    void PreSubclassWindow() override;

    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    LRESULT OnSysColorChange(WPARAM, LPARAM);
    LRESULT OnSetNumSteps(WPARAM wParam, LPARAM);
    LRESULT OnSetCurrPos(WPARAM wParam, LPARAM);
    LRESULT OnSetGap(WPARAM wParam, LPARAM);
    LRESULT OnSetSpeed(WPARAM wParam, LPARAM);
    LRESULT OnSetRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMode(WPARAM wParam, LPARAM);
    LRESULT OnStartBusy(WPARAM, LPARAM);
    LRESULT OnEndBusy(WPARAM, LPARAM);
    LRESULT OnStepIt(WPARAM, LPARAM);
    LRESULT OnSetBusyType(WPARAM wParam, LPARAM);
    LRESULT OnSetBusyFill(WPARAM wParam, LPARAM);
    LRESULT OnSetGranularity(WPARAM wParam, LPARAM);
    LRESULT OnSetColBkg(WPARAM wParam, LPARAM);
    LRESULT OnSetColBlockFace(WPARAM wParam, LPARAM);
    LRESULT OnSetColBlockEdge(WPARAM wParam, LPARAM);
    LRESULT OnSetColBlockFaceHi(WPARAM wParam, LPARAM);
    LRESULT OnSetColBlockEdgeHi(WPARAM wParam, LPARAM);
    LRESULT OnRecalc(WPARAM, LPARAM);
    LRESULT OnReset(WPARAM, LPARAM);
    LRESULT OnUseSysCol(WPARAM wParam, LPARAM);

private:
    void ThreadProc();
    void Redraw();

    // Read by the animation thread while the user-interface thread may write
    // them: each one whole, no lock.
    std::atomic<int> m_nNumSteps;
    std::atomic<int> m_nDirection{1};
    std::atomic<int> m_nCurPos;
    std::atomic<int> m_nSpeed{100};
    std::atomic<int> m_nMode{busy_progress::kBusy};
    std::atomic<int> m_nBusyType{busy_progress::kBackAndForth};
    std::atomic<int> m_nBusyFill{busy_progress::kOneBlock};
    std::atomic<int> m_nBarSteps;
    std::atomic<bool> m_bRunning{false};

    CRect m_rcClient;
    int m_nGap = 1;
    busy_progress::Geometry m_geometry;
    std::unique_ptr<std::thread> m_thread;
    std::atomic<bool> m_bThreadDone{true};
    std::mutex m_sleepLock;
    std::condition_variable m_wake;
    int m_nLower = 0, m_nUpper = 100;
    BOOL m_bUseSysCol = TRUE;
    int m_nGranularity = 5;
    COLORREF m_colBkg;
    COLORREF m_colBlockFace = RGB(160, 190, 220);
    COLORREF m_colBlockEdge = RGB(50, 90, 135);
    COLORREF m_colBlockFaceHi = RGB(190, 220, 255);
    COLORREF m_colBlockEdgeHi = RGB(50, 90, 135);
    CBitmap m_memBmp;  // selected into the context: the context goes first
    CDC m_memDC;
};
