#pragma once
// The health centres whose samples of one tube a group's users may work
// with ("Sağlık Ocakları"): a click in SEC grants or takes back a centre at
// once; the buttons only close.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CSaglikOcaklariSec : public CFDialog {
public:
    enum { IDD = IDD_SAGLIK_OCAKLARI_SEC };
    CSaglikOcaklariSec(int grupId, int tupId, CWnd* pParent = nullptr);

    int m_nGrupId;
    int m_nTupId;
    CFListCtrl m_List;  // 1008
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
