#pragma once
// The common base of what a device context selects: fonts, pens, brushes, bitmaps.
#include "platform/base/AfxBase.h"

struct HGDIOBJ__;
typedef HGDIOBJ__* HGDIOBJ;

class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
};
