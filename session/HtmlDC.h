#pragma once
// A double-buffering device context: drawing goes into a white memory bitmap
// of the paint area, which is copied to the target when the context goes, so
// a painted list never flickers.
#include "platform/gdi/Gdi.h"

class CHtmlDC : public CDC {
public:
    // The paint area is the rectangle, or the target's clip box.
    explicit CHtmlDC(CDC* pDC, const CRect* pRect = nullptr);
    ~CHtmlDC() override;
    CHtmlDC(const CHtmlDC&) = delete;
    CHtmlDC& operator=(const CHtmlDC&) = delete;

    CHtmlDC* operator->() { return this; }
    operator CHtmlDC*() { return this; }
    const CRect& PaintArea() const { return m_rect; }

private:
    CDC* m_pDC;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CRect m_rect;
};
