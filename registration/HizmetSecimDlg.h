#pragma once
// The service to add to a patient's file: every active service that a
// department gives, found by the beginning of its code or name and narrowed
// to one kind.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CHizmetSecimDlg : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_HIZMET_SECIM };
    explicit CHizmetSecimDlg(CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CComboBox m_Tur;  // the kinds; item data KOD_ID of HIZMET_TURU, 0 for all
    // The caller's line's institution and contract, kept but not used.
    int KURUM_ID = 0;
    int SOZLESME_ID = 0;
    int KOD_ID = 0;  // out on OK: the chosen service
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnChangeHizmetAdi();
    void OnChangeHizmetKodu();
    void OnSelchangeTur();
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
};

// MexorDLL's FormCagir under "HizmetSec": on OK the chosen KOD_ID into the
// record's third field. TRUE on OK.
BOOL FormHizmetSec(void* arg);
