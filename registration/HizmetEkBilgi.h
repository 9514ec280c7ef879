#pragma once
// The quantity of a service priced per piece; only a quantity above 0 is taken.
#include "controls/FDialog.h"
#include "controls/FStatic.h"
#include "resource.h"

class CHizmetEkBilgi : public CFDialog {
public:
    enum { IDD = IDD_HIZMET_EK_BILGI };
    explicit CHizmetEkBilgi(CWnd* pParent = nullptr);

    CFStatic m_Baslik;
    CString m_strBaslik;  // the service's name
    int m_nMiktar = 1;    // in and out

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// MexorDLL's FormCagir under "HizmetDetay": the caption and the quantity in;
// on OK the quantity out. TRUE on OK.
BOOL FormHizmetDetay(void* arg);
