#pragma once
// The leave types (PERSONEL_IZIN_TIPI), in the order of their ids.
#include "PersonelTanim.h"

class CPersonelIzinTipleri : public CPersonelTanim {
public:
    enum { IDD = IDD_PERSONEL_IZIN_TIPLERI };
    explicit CPersonelIzinTipleri(CWnd* pParent = nullptr);
};

// MexorDLL's FormCagir under "PersonelIzinTipleri": 1 on OK, which the screen never gives.
BOOL FormPersonelIzinTipleri(void* arg);
