#include "HtmlDC.h"
#include <algorithm>

CHtmlDC::CHtmlDC(CDC* pDC, const CRect* pRect) : m_pDC(pDC) {
    if (pRect) m_rect = *pRect;
    else if (pDC) pDC->GetClipBox(&m_rect);
    m_rect.NormalizeRect();
    m_rect.left = std::max<LONG>(0, m_rect.left);
    m_rect.top = std::max<LONG>(0, m_rect.top);
    CreateCompatibleDC(pDC);
    // The contexts here have no window origin, so the bitmap reaches from the
    // target's origin and the drawing keeps the target's coordinates; only
    // the paint area is filled and copied.
    m_bitmap.CreateCompatibleBitmap(pDC, std::max<LONG>(1, m_rect.right), std::max<LONG>(1, m_rect.bottom));
    m_pOldBitmap = SelectObject(&m_bitmap);
    FillSolidRect(&m_rect, RGB(255, 255, 255));
}

CHtmlDC::~CHtmlDC() {
    if (m_pDC && !m_rect.IsRectEmpty())
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                      SRCCOPY);
    SelectObject(m_pOldBitmap);
    DeleteDC();
}
