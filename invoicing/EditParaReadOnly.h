#pragma once
// A money edit for shown totals: grey (colour code 12) with white text; the
// field itself is made read-only by its edit style.
#include "controls/EditPara.h"

class CEditParaReadOnly : public CEditPara {
public:
    CEditParaReadOnly();
};
