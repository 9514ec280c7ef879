#pragma once
// The invoice query: the invoiced services of one directorate in a period,
// per main institution, with quantity, unit price and total; read only.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CFaturaSorgulama : public CDialog {
public:
    enum { IDD = IDD_FATURA_SORGULAMA };
    explicit CFaturaSorgulama(CWnd* pParent = nullptr);

    CFComboBox m_cmbMudurluk;  // 1017: MUDURLUK.ID
    CFComboBox m_cmbKurum;     // 1032: ANA_KURUM_ID
    CFListCtrl m_List;         // 1008
    CAdoCtrl m_Ado;
    CFComboBox m_cmbIlce;      // 1016: ILCE_ID of the site's province
    COleDateTime m_Tarih1;     // 1110
    COleDateTime m_Tarih2;     // 1111

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Göster"
    void OnOK() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
