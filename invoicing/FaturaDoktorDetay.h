#pragma once
// The services of one invoice summed per main institution and service, with
// a totals row and a print under the creator's title.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "invoicing/resource.h"

class CFaturaDoktorDetay : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_FATURA_DOKTOR_DETAY };
    explicit CFaturaDoktorDetay(CWnd* pParent = nullptr);

    // Set by the creator before the dialog runs.
    int m_nFaturaId = 0;
    CString m_strTitle;

    CFListCtrl m_List;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Yazdır"
    void OnOK() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    CAdoCtrl m_Ado;
};
