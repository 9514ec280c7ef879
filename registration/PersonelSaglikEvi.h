#pragma once
// The health houses (PERSONEL_SAGLIKEVI), in the order of their names.
#include "PersonelTanim.h"

class CPersonelSaglikEvi : public CPersonelTanim {
public:
    enum { IDD = IDD_PERSONEL_SAGLIK_EVI };
    explicit CPersonelSaglikEvi(CWnd* pParent = nullptr);
};

// MexorDLL's FormCagir under "PersonelSaglikEvi": 1 however it ends.
BOOL FormPersonelSaglikEvi(void* arg);
