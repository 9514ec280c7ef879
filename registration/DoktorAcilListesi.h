#pragma once
// The doctors' emergency duty roster: no longer kept by hand, since the
// emergency work is assigned automatically; the screen only says so.
#include "controls/FDialog.h"
#include "resource.h"

class CDoktorAcilListesi : public CFDialog {
public:
    enum { IDD = IDD_DOKTOR_ACIL_LISTESI };
    explicit CDoktorAcilListesi(CWnd* pParent = nullptr);

protected:
    // Tells the user and ends with Cancel.
    BOOL OnInitDialog() override;
};

// MexorDLL's FormCagir under "DoktorAcilNobetCizelgesi": the dialog's result (2).
BOOL FormDoktorAcilListesi(void* arg);
