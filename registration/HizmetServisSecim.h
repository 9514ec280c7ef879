#pragma once
// The department that gives the chosen service, on the caller's query
// object: a service given by one department needs no choice.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "resource.h"

class CAdoCtrl;

class CHizmetServisSecim : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_HIZMET_SERVIS_SECIM };
    // The departments are read on the caller's query object, which outlives the dialog.
    CHizmetServisSecim(CAdoCtrl* pAdo, int hizmetId, const CString& hizmetAdi, CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CAdoCtrl* m_pAdo;
    int HIZMET_ID;
    CString m_strHizmetAdi;  // in the caption
    int SERVIS_ID = 0;       // out on OK
    CString SERVIS_ADI;      // out on OK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
};

// MexorDLL's FormCagir under "ServisSec": the query object, HIZMET_ID and the
// name in; on OK SERVIS_ID and SERVIS_ADI out. TRUE on OK.
BOOL FormServisSec(void* arg);
