#pragma once
// The branches of the staff (PERSONEL_BRANS), in the order of their names.
#include "PersonelTanim.h"

class CPersonelBrans : public CPersonelTanim {
public:
    enum { IDD = IDD_PERSONEL_BRANS };
    explicit CPersonelBrans(CWnd* pParent = nullptr);
};

// MexorDLL's FormCagir under "PersonelBrans": 1 however it ends.
BOOL FormPersonelBrans(void* arg);
