#pragma once
// The chemistry analyser's codes of the services of its tubes: the code, the
// send flag and the limits of each, kept in the analyser's test rows.
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CLabCihazBeckmanCoulter : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_CIHAZ_BECKMAN_COULTER };
    explicit CLabCihazBeckmanCoulter(CWnd* pParent = nullptr);

    int m_nCihazId = 0;  // set by the caller
    CFListCtrl m_List;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet", and Enter
    void OnOK() override;
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void LoadList();
};
