// Pictures decoded from encoded bytes: the resources a module's build
// embedded, and pictures a program holds in memory (a report list's picture cells).
#include "platform/gdi/GdiImpl.h"
#include "platform/afx/Resources.h"
#include <climits>

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    if (!m_d->image.isNull()) return FALSE;
    const FileResourceTemplate* f = AfxFindFileResource("BITMAP", nIDResource);
    if (!f || !f->data || !f->size) return FALSE;
    QImage img;
    if (!img.loadFromData(f->data, (int)f->size, "BMP") || img.isNull()) return FALSE;
    m_d->image = img.convertToFormat(QImage::Format_RGB32);
    m_d->monochrome = false;
    return TRUE;
}

BOOL CBitmap::LoadFromMemory(const void* data, size_t size) {
    if (!m_d->image.isNull() || !data || size == 0 || size > (size_t)INT_MAX) return FALSE;
    QImage img;
    if (!img.loadFromData(static_cast<const uchar*>(data), (int)size) || img.isNull()) return FALSE;
    m_d->image = img.convertToFormat(QImage::Format_RGB32);
    m_d->monochrome = false;
    return TRUE;
}
