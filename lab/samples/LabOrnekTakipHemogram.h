#pragma once
// The hemogram result form, for tubes of result-form kind 2.
#include "PendingResultForm.h"

class CLabOrnekTakipHemogram : public CPendingResultForm {
public:
    explicit CLabOrnekTakipHemogram(CWnd* pParent = nullptr) : CPendingResultForm("Örnek Takip", "CLabOrnekTakipHemogram", pParent) {}
};
