#pragma once
// The auto-analyser result form, for tubes of result-form kind 1.
#include "PendingResultForm.h"

class CLabOrnekTakipOtoAnalizor : public CPendingResultForm {
public:
    explicit CLabOrnekTakipOtoAnalizor(CWnd* pParent = nullptr) : CPendingResultForm("Örnek Takip", "CLabOrnekTakipOtoAnalizor", pParent) {}
};
