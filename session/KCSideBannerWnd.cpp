/*
 * Adds a coloured strip with turned text along a window's edge, with the geometry in plain
 * functions and the drawing in the control. Attach is the entry: it enlarges the parent, moves the
 * children already there, and then creates the banner over the freed strip, so the size has to be
 * set before it. OnPaint later calls DrawBanner, which lays down the background and edge line and
 * puts title and caption on top. The flags kept in m_nEdge steer all these steps.
 */
#include "session/KCSideBannerWnd.h"
#include "platform/system/Module.h"
#include <algorithm>

namespace side_banner {
int PlacementEdge(int edgeFlags) {
    // The order decides when several flags are set: 6, top and right together, gives right.
    for (int e : {kLeft, kRight, kTop, kBottom})
        if (edgeFlags & e) return e;
    return 0;
}

CRect GrownParent(CRect r, int edge, int size) {
    switch (PlacementEdge(edge)) {
    case kLeft:
        r.left -= size;
        // With a size of 40, a left side at 20 goes to -20, and the whole rectangle then moves
        // right by 20. The width gained is kept.
        if (r.left < 0) r.OffsetRect(-r.left, 0);
        break;
    case kRight: r.right += size; break;
    case kTop:
        r.top -= size;
        if (r.top < 0) r.OffsetRect(0, -r.top);
        break;
    case kBottom: r.bottom += size; break;
    }
    return r;
}

// Only a strip at the left or top takes the place where client coordinates begin; at the right or
// bottom the new space lies beyond the children.
CSize ChildShift(int edge, int size) {
    switch (PlacementEdge(edge)) {
    case kLeft: return CSize(size, 0);
    case kTop: return CSize(0, size);
    default: return CSize(0, 0);
    }
}

CRect Strip(CRect r, int edge, int size) {
    switch (PlacementEdge(edge)) {
    case kLeft: r.right = r.left + size; break;
    case kRight: r.left = r.right - size; break;
    case kTop: r.bottom = r.top + size; break;
    case kBottom: r.top = r.bottom - size; break;
    }
    return r;
}

// The start colour goes where the title begins. On the left edge the text runs upwards, so that is
// the bottom and the two colours are swapped.
GradientEnds Gradient(int edge, COLORREF start, COLORREF end) {
    switch (PlacementEdge(edge)) {
    case kLeft: return {end, start, true};
    case kRight: return {start, end, true};
    default: return {start, end, false};
    }
}

// Dividing by steps - 1 lets the last line reach the last colour exactly: from 0 to 200 in 5 lines
// a channel takes 0, 50, 100, 150, 200.
COLORREF LineColour(COLORREF first, COLORREF last, int step, int steps) {
    // a single line takes the first colour (no division by zero)
    double t = steps > 1 ? (double)step / (steps - 1) : 0.0;
    auto mix = [t](int a, int b) { return (int)(a * (1 - t) + b * t); };
    return RGB(mix(GetRValue(first), GetRValue(last)), mix(GetGValue(first), GetGValue(last)),
               mix(GetBValue(first), GetBValue(last)));
}

// The caption starts beyond the title's height and a little further along. For a left strip of 40
// by 300 and a title height of 19, the title is at (5, 292) and the caption at (28, 276), both
// turned 90 degrees to run upwards.
TextPlaces Places(const CRect& s, int edge, int h) {
    const int across = 5, along = 8, gap = 4, textAlong = 16;
    if (edge & kLeft) return {CPoint(s.left + across, s.bottom - along),
                              CPoint(s.left + across + gap + h, s.bottom - along - textAlong), 900};
    if (edge & kRight) return {CPoint(s.right - across, s.top + along),
                               CPoint(s.right - across - gap - h, s.top + along + textAlong), -900};
    return {CPoint(s.left + across, s.top + along), CPoint(s.left + across + gap, s.top + along + textAlong + h), 0};
}

std::vector<Glyph> LayoutText(const CString& text, const CRect& strip, int edge, CPoint start, const int widths[256],
                              int lineHeight) {
    std::vector<Glyph> out;
    CPoint at = start;
    int line = 0;
    // Goes back to the start along the strip and moves across it by whole lines, counted from the
    // start point.
    auto newLine = [&] {
        ++line;
        if (edge & kLeft)
            at = CPoint(start.x + line * lineHeight, start.y);
        else if (edge & kRight)
            at = CPoint(start.x - line * lineHeight, start.y);
        else
            at = CPoint(start.x, start.y + line * lineHeight);
    };
    for (int i = 0; i < text.GetLength(); ++i) {
        char ch = text[i];
        if (ch == '\r') continue;
        if (ch == '\n') {
            newLine();
            continue;
        }
        // widths by the character's code 0-255: ş is 0xFE, not a negative index
        int w = widths[(unsigned char)ch];
        if (edge & kLeft) {
            // Tested before placing, so a character that just touches the end still fits. There is
            // one new line at most: a character longer than the strip is placed anyway.
            if (at.y - w < strip.top) newLine();
            out.push_back({ch, at});
            at.y -= w;
        } else if (edge & kRight) {
            if (at.y + w > strip.bottom) newLine();
            out.push_back({ch, at});
            at.y += w;
        } else {
            if (at.x + w > strip.right) newLine();
            out.push_back({ch, at});
            at.x += w;
        }
    }
    return out;
}
}  // namespace side_banner

using namespace side_banner;

BEGIN_MESSAGE_MAP(CKCSideBannerWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CKCSideBannerWnd::CKCSideBannerWnd() {
    m_strClassName = "KCSideBanner";
    RegisterWindowClass();
    // Loaded at run time: if the library or function is absent, the pointer stays null and
    // DrawBackground uses FillGradient.
    m_hMsimg32 = LoadLibrary("MSIMG32.DLL");
    if (m_hMsimg32) m_pfnGradientFill = (GradientFillFn)GetProcAddress(m_hMsimg32, "GradientFill");
    CFont title, caption;
    // Sizes are in tenths of a point, so 14 and 8.5. These fonts serve only to fill the LOGFONTs;
    // DrawTextFields makes the turned ones.
    title.CreatePointFont(140, "Arial");
    title.GetLogFont(&m_lfTitle);
    caption.CreatePointFont(85, "Arial");
    caption.GetLogFont(&m_lfCaption);
}

CKCSideBannerWnd::~CKCSideBannerWnd() {
    if (m_hBitmap && m_bAutoDeleteBitmap) CBitmap::FromHandle(m_hBitmap)->DeleteObject();
    if (m_hMsimg32) FreeLibrary(m_hMsimg32);
}

void CKCSideBannerWnd::SetTexture(HBITMAP hBitmap, BOOL bAutoDelete) {
    // Setting the same bitmap again must not delete it; only the ownership flag changes then.
    if (m_hBitmap && m_bAutoDeleteBitmap && m_hBitmap != hBitmap) CBitmap::FromHandle(m_hBitmap)->DeleteObject();
    m_hBitmap = hBitmap;
    m_bAutoDeleteBitmap = bAutoDelete;
}

BOOL CKCSideBannerWnd::Attach(CWnd* pWnd, UINT nEdge, UINT nID) {
    if (!pWnd || !pWnd->GetSafeHwnd()) return FALSE;
    m_pWndParent = pWnd;
    m_nEdge = nEdge;

    CRect rc;
    pWnd->GetWindowRect(&rc);
    // SetWindowPos takes a child window's place in its parent's client coordinates, but a
    // top-level window's in screen coordinates.
    CWnd* placedIn = (pWnd->GetStyle() & WS_CHILD) ? pWnd->GetParent() : nullptr;
    if (placedIn) placedIn->ScreenToClient(&rc);
    rc = GrownParent(rc, m_nEdge, m_nSize);
    pWnd->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);

    CSize shift = ChildShift(m_nEdge, m_nSize);
    for (CWnd* child = pWnd->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child->GetSafeHwnd() == m_hWnd) continue;
        if (shift.cx == 0 && shift.cy == 0) break;
        CRect cr;
        child->GetWindowRect(&cr);
        pWnd->ScreenToClient(&cr);
        child->SetWindowPos(nullptr, cr.left + shift.cx, cr.top + shift.cy, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Read after the parent has grown, so the strip lies in the new space.
    CRect client;
    pWnd->GetClientRect(&client);
    return CreateBanner(pWnd, Strip(client, m_nEdge, m_nSize), nID);
}

BOOL CKCSideBannerWnd::CreateBanner(CWnd* pParent, const CRect& rect, UINT nID) {
    return CWnd::Create(m_strClassName, "", WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

// --- drawing

void CKCSideBannerWnd::DrawBanner(CDC* pDC, const CRect& rect) {
    DrawBackground(pDC, rect);
    DrawTextFields(pDC, rect);
}

void CKCSideBannerWnd::DrawBackground(CDC* pDC, CRect rect) {
    // Solid comes before gradient and gradient before pattern; a gradient between equal colours is
    // a solid fill. When none applies, the edge line is left out too.
    if ((m_nFillFlags & kSolid) || ((m_nFillFlags & kGradient) && m_colBkg == m_colBkg2)) {
        pDC->FillSolidRect(&rect, m_colBkg);
    } else if (m_nFillFlags & kGradient) {
        GradientEnds g = Gradient(m_nEdge, m_colBkg, m_colBkg2);
        if (m_pfnGradientFill) {
            TRIVERTEX v[2];
            v[0].x = rect.left;
            v[0].y = rect.top;
            // The vertex channels have 16 bits, so 128 becomes 32768.
            v[0].Red = (COLOR16)(GetRValue(g.first) << 8);
            v[0].Green = (COLOR16)(GetGValue(g.first) << 8);
            v[0].Blue = (COLOR16)(GetBValue(g.first) << 8);
            v[1].x = rect.right;
            v[1].y = rect.bottom;
            v[1].Red = (COLOR16)(GetRValue(g.last) << 8);
            v[1].Green = (COLOR16)(GetGValue(g.last) << 8);
            v[1].Blue = (COLOR16)(GetBValue(g.last) << 8);
            GRADIENT_RECT r{0, 1};
            m_pfnGradientFill(pDC->GetSafeHdc(), v, 2, &r, 1, g.vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
        } else {
            FillGradient(pDC, rect, g.first, g.last, g.vertical);
        }
    } else if ((m_nFillFlags & kPattern) && m_hBitmap) {
        CBrush brush;
        brush.CreatePatternBrush(CBitmap::FromHandle(m_hBitmap));
        CBrush* oldBrush = pDC->SelectObject(&brush);
        CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
        // Without a pen, Rectangle stops short at the right and bottom; the extra pixel around
        // makes the pattern reach every side.
        pDC->Rectangle(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
        pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
    } else {
        return;
    }
    DrawEdge(pDC, rect);
}

void CKCSideBannerWnd::FillGradient(CDC* pDC, CRect rect, COLORREF first, COLORREF last, bool vertical) {
    if (rect.IsRectEmpty()) pDC->GetClipBox(&rect);
    // With 256 colours or fewer, one solid colour stands in for the gradient.
    if (pDC->GetDeviceCaps(BITSPIXEL) <= 8) {
        pDC->FillSolidRect(&rect, last);
        return;
    }
    int steps = vertical ? rect.Height() : rect.Width();
    for (int i = 0; i < steps; ++i) {
        COLORREF c = LineColour(first, last, i, steps);
        if (vertical)
            pDC->FillSolidRect(rect.left, rect.top + i, rect.Width(), 1, c);
        else
            pDC->FillSolidRect(rect.left + i, rect.top, 1, rect.Height(), c);
    }
}

// The line lies on the side facing the parent's contents. LineTo leaves out its end point, so
// ending at rect.bottom or rect.right still covers the last pixel.
void CKCSideBannerWnd::DrawEdge(CDC* pDC, CRect rect) {
    CPen pen(PS_SOLID, 1, m_colEdge);
    CPen* old = pDC->SelectObject(&pen);
    switch (PlacementEdge(m_nEdge)) {
    case kLeft:
        pDC->MoveTo(rect.right - 1, rect.top);
        pDC->LineTo(rect.right - 1, rect.bottom);
        break;
    case kRight:
        pDC->MoveTo(rect.left, rect.top);
        pDC->LineTo(rect.left, rect.bottom);
        break;
    case kTop:
        pDC->MoveTo(rect.left, rect.bottom - 1);
        pDC->LineTo(rect.right, rect.bottom - 1);
        break;
    case kBottom:
        pDC->MoveTo(rect.left, rect.top);
        pDC->LineTo(rect.right, rect.top);
        break;
    }
    pDC->SelectObject(old);
}

void CKCSideBannerWnd::DrawTextFields(CDC* pDC, CRect rect) {
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    int h = std::abs((int)m_lfTitle.lfHeight);
    TextPlaces at = Places(rect, m_nEdge, h);

    LOGFONT lf = m_lfTitle;
    // In GDI's default graphics mode both angles have to be the same.
    lf.lfEscapement = lf.lfOrientation = at.escapement;
    CFont title;
    title.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&title);
    COLORREF oldColour = pDC->SetTextColor(m_colTxtTitle);
    pDC->TextOut(at.title.x, at.title.y, m_strTitle);

    lf = m_lfCaption;
    lf.lfEscapement = lf.lfOrientation = at.escapement;
    CFont caption;
    caption.CreateFontIndirect(&lf);
    pDC->SelectObject(&caption);
    pDC->SetTextColor(m_colTxtCaption);
    int widths[256];
    // Measured with the caption font selected, as LayoutText wraps by these widths.
    pDC->GetCharWidth(0, 255, widths);
    for (const Glyph& g : LayoutText(m_strCaption, rect, m_nEdge, at.text, widths, std::abs((int)m_lfCaption.lfHeight)))
        pDC->TextOut(g.at.x, g.at.y, &g.ch, 1);

    pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
}

// --- messages

BOOL CKCSideBannerWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CKCSideBannerWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    // The old bitmap is kept and selected back at the end, because bmp is destroyed before mem and
    // must not be selected then.
    CBitmap* old = mem.SelectObject(&bmp);
    DrawBanner(&mem, rc);
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}
