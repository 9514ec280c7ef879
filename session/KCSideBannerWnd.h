#pragma once
// A decorative strip along one edge of a dialog: the dialog grows by the
// strip's size, its controls move out of the way, and the strip shows a
// colour gradient (or a solid colour or a bitmap pattern), a separating line,
// a title in a large font and a wrapped text in a small one, both turned to
// run along the strip.
#include "session/WndUtil.h"
#include "platform/afx/Controls.h"
#include "platform/gdi/Gdi.h"
#include <vector>

// The strip's rules, apart from any window.
namespace side_banner {
enum Edge { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };
enum FillStyle { kSolid = 1, kGradient = 2, kPattern = 4 };

// The edge the banner goes along: the first flag set in the order left,
// right, top, bottom; 0 when none is.
int PlacementEdge(int edgeFlags);
// The parent's rectangle (where the parent is placed) grown by the banner;
// it is moved back right or down when it would start before 0.
CRect GrownParent(CRect parent, int edge, int size);
// How far the parent's children move.
CSize ChildShift(int edge, int size);
// The banner's strip of the parent's client rectangle.
CRect Strip(CRect client, int edge, int size);

// The gradient's colours at its two ends and its direction.
struct GradientEnds {
    COLORREF first, last;
    bool vertical;
};
GradientEnds Gradient(int edge, COLORREF start, COLORREF end);
// The colour of one line of the gradient drawn line by line.
COLORREF LineColour(COLORREF first, COLORREF last, int step, int steps);

// Where the title and the text start, and how the fonts are turned.
struct TextPlaces {
    CPoint title, text;
    int escapement;  // tenths of a degree
};
TextPlaces Places(const CRect& strip, int edge, int titleHeight);

// The text laid out a character at a time: "\r" skipped, "\n" a new line, a
// new line also where the next character would pass the strip's end.
struct Glyph {
    char ch;
    CPoint at;
};
std::vector<Glyph> LayoutText(const CString& text, const CRect& strip, int edge, CPoint start,
                              const int widths[256], int lineHeight);
}  // namespace side_banner

class CKCSideBannerWnd : public CWnd, public CWndUtil {
    DECLARE_MESSAGE_MAP()
public:
    CKCSideBannerWnd();
    ~CKCSideBannerWnd() override;

    // Grows the parent by the banner on the edge, moves its controls and
    // makes the banner a child over the freed strip.
    BOOL Attach(CWnd* pWnd, UINT nEdge, UINT nID);

    void SetSize(int nSize) { m_nSize = nSize; }
    int GetSize() const { return m_nSize; }
    void SetFillFlag(UINT nFlags) { m_nFillFlags = nFlags; }
    UINT GetFillFlag() const { return m_nFillFlags; }
    UINT GetEdge() const { return m_nEdge; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }
    void SetCaption(LPCTSTR lpszText) { m_strCaption = lpszText; }
    CString GetCaption() const { return m_strCaption; }
    void SetColBkg(COLORREF crStart, COLORREF crEnd) {
        m_colBkg = crStart;
        m_colBkg2 = crEnd;
    }
    void SetColEdge(COLORREF c) { m_colEdge = c; }
    void SetColTxtTitle(COLORREF c) { m_colTxtTitle = c; }
    void SetColTxtCaption(COLORREF c) { m_colTxtCaption = c; }
    // The pattern of fill style 4; with bAutoDelete the banner deletes the bitmap.
    void SetTexture(HBITMAP hBitmap, BOOL bAutoDelete = FALSE);

    // The whole banner into a context over a rectangle of the banner's size.
    void DrawBanner(CDC* pDC, const CRect& rect);

protected:
    virtual BOOL CreateBanner(CWnd* pParent, const CRect& rect, UINT nID);
    virtual void DrawBackground(CDC* pDC, CRect rect);
    virtual void DrawTextFields(CDC* pDC, CRect rect);
    virtual void DrawEdge(CDC* pDC, CRect rect);
    // Without the system's gradient function: one line per pixel step.
    void FillGradient(CDC* pDC, CRect rect, COLORREF first, COLORREF last, bool vertical);

    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();

    typedef BOOL (*GradientFillFn)(HDC, PTRIVERTEX, ULONG, void*, ULONG, ULONG);

    CWnd* m_pWndParent = nullptr;
    int m_nSize = 40;
    UINT m_nEdge = 0;
    UINT m_nFillFlags = side_banner::kGradient;
    CString m_strTitle = "  Tanımlanmamış";
    CString m_strCaption;
    HBITMAP m_hBitmap = nullptr;
    BOOL m_bAutoDeleteBitmap = FALSE;
    HMODULE m_hMsimg32 = nullptr;
    GradientFillFn m_pfnGradientFill = nullptr;
    int m_nTitleEdgeOffset = 5;
    int m_nTitleBaseOffset = 8;
    int m_nCaptionGap = 4;
    int m_nCaptionOffset = 16;
    COLORREF m_colBkg = RGB(0, 120, 124);
    COLORREF m_colBkg2 = RGB(128, 128, 192);
    COLORREF m_colEdge = RGB(0, 0, 0);
    COLORREF m_colTxtTitle = RGB(255, 255, 255);
    COLORREF m_colTxtCaption = RGB(0, 0, 0);
    LOGFONT m_lfTitle;
    LOGFONT m_lfCaption;
};
