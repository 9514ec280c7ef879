#pragma once
// The duties of the staff (PERSONEL_GOREV), in the order of their names; a
// saved duty can also be chosen and handed back to the caller.
#include "PersonelTanim.h"

class CPersonelGorev : public CPersonelTanim {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_PERSONEL_GOREV };
    explicit CPersonelGorev(CWnd* pParent = nullptr);

    int m_nGorevId = 0;  // out on OK

protected:
    // "Seç" and a double click: a saved duty ends the screen with OK.
    void OnSec();
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
};

// MexorDLL's FormCagir under "PersonelGorev": the caller's int gets the chosen
// GOREV_ID on OK. TRUE on OK.
BOOL FormPersonelGorev(void* arg);
