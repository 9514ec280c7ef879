#pragma once
// The choice of one active employee of a unit (the session's unless the
// caller names one), by name.
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CPersonelSecim : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_PERSONEL_SECIM };
    explicit CPersonelSecim(CWnd* pParent = nullptr);

    CComboBox m_Liste;
    CString m_strBirimKod;  // the session's BIRIM_KOD unless the caller gives one
    int m_nPersonelId = 0;  // out on OK
    CString m_strAdi;       // out on OK
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Seç", a double click too.
    void OnOK() override;
    void OnDblclkListe();
};

// MexorDLL's FormCagir under "PersonelSec": on a CPersonel, its unit code in
// when not empty; on OK the name and PERSONEL_ID out. TRUE on OK.
BOOL FormPersonelSec(void* arg);
