/*
 * Erases to white, then plays a metafile over it, sized by the device context's current font.
 */
#include "ClientWnd.h"

const char CClientWnd::kLogoFile[] = "C:\\MEXOR\\TEMP\\LOGO.EMF";

BEGIN_MESSAGE_MAP(CClientWnd, CWnd)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CClientWnd::~CClientWnd() {
    // The window owns the metafile handle and frees it here.
    if (m_hLogo) DeleteEnhMetaFile(m_hLogo);
}

// With w = 8 and bounds of right 200, bottom 100, the result is (320, 120, 960, 440): 640 wide and
// 320 high, keeping the picture's proportions.
CRect CClientWnd::LogoRect(int w, const RECTL& bounds) {
    if (bounds.right <= 0 || w <= 0) return CRect(0, 0, 0, 0);
    const int bottom = 15 * w + (int)(80.0 * w * ((double)bounds.bottom / (double)bounds.right));
    return CRect(40 * w, 15 * w, 120 * w, bottom);
}

BOOL CClientWnd::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    // a missing or broken file leaves the area white; a later erase tries again
    if (!m_hLogo) m_hLogo = GetEnhMetaFile(kLogoFile);
    if (!m_hLogo) return TRUE;
    ENHMETAHEADER header{};
    if (GetEnhMetaFileHeader(m_hLogo, sizeof header, &header) != sizeof header) return TRUE;
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    CRect into = LogoRect(tm.tmAveCharWidth, header.rclBounds);
    if (into.IsRectEmpty()) return TRUE;
    PlayEnhMetaFile(pDC->GetSafeHdc(), m_hLogo, &into);
    return TRUE;
}
