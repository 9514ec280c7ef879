#pragma once
// The haemoglobin-variant result form, for tubes of result-form kind 1002.
#include "PendingResultForm.h"

class CLabOrnekTakipTosoh : public CPendingResultForm {
public:
    explicit CLabOrnekTakipTosoh(CWnd* pParent = nullptr) : CPendingResultForm("Örnek Takip Detay", "CLabOrnekTakipTosoh", pParent) {}
};
