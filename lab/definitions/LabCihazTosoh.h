#pragma once
// The services of the analysers' tubes with the chemistry analyser's code of
// each (SERVIS_HIZMET.BECKMAN_KOD), to look at: the codes are kept where the
// chemistry driver reads them, by the service-test matching, not here.
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CLabCihazTosoh : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_CIHAZ_TOSOH };
    explicit CLabCihazTosoh(CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnKaydet();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void LoadList();
};
