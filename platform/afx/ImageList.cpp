// Image lists: pictures by index for list views, and icons by handle.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include "platform/gdi/GdiImpl.h"
#include <map>

// --- CImageList

struct CImageList::Data {
    int cx = 16, cy = 16;
    std::vector<QPixmap> images;
};

namespace {
std::mutex g_iconLock;
std::map<HICON, QPixmap>& Icons() {
    static std::map<HICON, QPixmap> icons;
    return icons;
}
}  // namespace

CImageList::CImageList() : m_d(new Data) {}
CImageList::~CImageList() { delete m_d; }
BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    if (m_created) return FALSE;
    // the pictures are screen pictures, which need an application
    if (!QCoreApplication::instance()) mexor_afx::EnsureApp();
    m_d->cx = cx;
    m_d->cy = cy;
    m_created = true;
    return TRUE;
}
BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    CBitmap strip;
    if (m_created || cx <= 0 || !strip.LoadBitmap(nBitmapID)) return FALSE;
    CSize size = strip.GetBitmapDimension();
    if (!Create(cx, size.cy, ILC_COLOR24 | (crMask != CLR_NONE ? ILC_MASK : 0), size.cx / cx, nGrow)) return FALSE;
    if (Add(&strip, crMask) < 0) {
        DeleteImageList();
        return FALSE;
    }
    return TRUE;
}
BOOL CImageList::DeleteImageList() {
    if (!m_created) return FALSE;
    m_d->images.clear();
    m_created = false;
    return TRUE;
}
int CImageList::GetImageCount() const { return (int)m_d->images.size(); }
int CImageList::Add(const QPixmap& image) {
    if (!m_created) return -1;
    m_d->images.push_back(image.scaled(m_d->cx, m_d->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return (int)m_d->images.size() - 1;
}
int CImageList::Add(HICON icon) {
    std::lock_guard<std::mutex> g(g_iconLock);
    auto it = Icons().find(icon);
    return it == Icons().end() ? -1 : Add(it->second);
}
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
    if (!m_created || !pbmImage || !pbmImage->GetSafeHandle()) return -1;
    QImage strip = pbmImage->Impl()->image.convertToFormat(QImage::Format_ARGB32);
    if (crMask != CLR_NONE) {
        QRgb key = mexor_gdi::QC(crMask).rgb() & 0xFFFFFF;
        for (int y = 0; y < strip.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
            for (int x = 0; x < strip.width(); ++x)
                if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
        }
    }
    int first = GetImageCount();
    int count = std::max(1, strip.width() / m_d->cx);
    for (int i = 0; i < count; ++i) {
        QImage one(m_d->cx, m_d->cy, QImage::Format_ARGB32);
        one.fill(Qt::transparent);
        QPainter p(&one);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), strip, QRect(i * m_d->cx, 0, m_d->cx, m_d->cy));
        p.end();
        m_d->images.push_back(QPixmap::fromImage(one));
    }
    return first;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    return DrawEx(pDC, nImage, pt, SIZE{0, 0}, CLR_DEFAULT, CLR_DEFAULT, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) {
    const QPixmap* pm = GetImage(nImage);
    QPainter* p = pDC ? pDC->Impl()->P() : nullptr;
    if (!pm || !p) return FALSE;
    QImage img = pm->toImage().convertToFormat(QImage::Format_ARGB32);
    if (sz.cx > 0 && sz.cy > 0 && (sz.cx < img.width() || sz.cy < img.height()))
        img = img.copy(0, 0, std::min<int>(sz.cx, img.width()), std::min<int>(sz.cy, img.height()));
    if (nStyle & (ILD_BLEND50 | ILD_BLEND25)) {
        COLORREF fg = (clrFg == CLR_DEFAULT || clrFg == CLR_NONE) ? GetSysColor(COLOR_HIGHLIGHT) : clrFg;
        int share = (nStyle & ILD_BLEND50) ? 50 : 25;  // of the blend colour
        int fr = GetRValue(fg), fgc = GetGValue(fg), fb = GetBValue(fg);
        for (int y = 0; y < img.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if (!qAlpha(row[x])) continue;
                row[x] = qRgba((qRed(row[x]) * (100 - share) + fr * share) / 100,
                               (qGreen(row[x]) * (100 - share) + fgc * share) / 100,
                               (qBlue(row[x]) * (100 - share) + fb * share) / 100, qAlpha(row[x]));
            }
        }
    }
    // a background colour given to DrawEx fills the cell unless drawing transparent
    if (!(nStyle & ILD_TRANSPARENT) && clrBk != CLR_NONE && clrBk != CLR_DEFAULT)
        p->fillRect(QRect(pt.x, pt.y, img.width(), img.height()), mexor_gdi::QC(clrBk));
    p->drawImage(QPoint(pt.x, pt.y), img);
    return TRUE;
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* info) const {
    if (!info || nImage < 0 || nImage >= GetImageCount()) return FALSE;
    *info = IMAGEINFO();
    info->rcImage = CRect(nImage * m_d->cx, 0, (nImage + 1) * m_d->cx, m_d->cy);
    return TRUE;
}

BOOL CImageList::Remove(int n) {
    if (n == -1) {
        m_d->images.clear();
        return TRUE;
    }
    if (n < 0 || n >= GetImageCount()) return FALSE;
    m_d->images.erase(m_d->images.begin() + n);
    return TRUE;
}
BOOL CImageList::SetImageCount(UINT n) {
    m_d->images.resize(n, QPixmap(m_d->cx, m_d->cy));
    return TRUE;
}
BOOL CImageList::GetImageSize(int& cx, int& cy) const {
    if (!m_created) return FALSE;
    cx = m_d->cx;
    cy = m_d->cy;
    return TRUE;
}
const QPixmap* CImageList::GetImage(int n) const {
    return n >= 0 && n < GetImageCount() ? &m_d->images[(size_t)n] : nullptr;
}
HICON CImageList::IconFromPixmap(const QPixmap& image) {
    static uintptr_t next = 0x2000;
    std::lock_guard<std::mutex> g(g_iconLock);
    HICON h = reinterpret_cast<HICON>(next += 4);
    Icons()[h] = image;
    return h;
}
