#pragma once
// The free-form result form, for tubes of result-form kind 0.
#include "PendingResultForm.h"

class CLabOrnekTakipSerbest : public CPendingResultForm {
public:
    explicit CLabOrnekTakipSerbest(CWnd* pParent = nullptr) : CPendingResultForm("Örnek Takip Detay", "CLabOrnekTakipSerbest", pParent) {}
};
