// Image lists: pictures by index for list views, and icons by handle.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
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
    m_d->cx = cx;
    m_d->cy = cy;
    m_created = true;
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
