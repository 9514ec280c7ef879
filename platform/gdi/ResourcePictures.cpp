// Pictures from the resources a module's build embedded.
#include "platform/gdi/GdiImpl.h"
#include "platform/afx/Resources.h"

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
