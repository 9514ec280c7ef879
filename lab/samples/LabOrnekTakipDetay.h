#pragma once
// The tests inside one sample: a test added to the sample becomes a service
// line of its visit with the sample's item and sub-parameters, and one taken
// out goes back to a line not given; the last one takes the sample with it.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabOrnekTakipDetay : public CFDialog {
public:
    enum { IDD = IDD_LAB_ORNEK_TAKIP_DETAY };
    explicit CLabOrnekTakipDetay(CWnd* pParent = nullptr);

    void AddService();
    void RemoveService();

    CFListCtrl m_List;  // 1008
    CAdoCtrl m_Ado;
    CString m_strBirimKod;  // set by the opener
    int ORNEK_ID = 0;       // set by the opener

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
