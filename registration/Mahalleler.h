#pragma once
// The neighbourhoods (MAHALLE) of the districts of the parameters' province,
// one district at a time.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CMahalleler : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_MAHALLELER };
    explicit CMahalleler(CWnd* pParent = nullptr);

    CFComboBox m_Ilce;
    CFListCtrl m_List;
    CString m_strAdi;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet": the screen stays open.
    void OnOK() override;
    void OnSelchangeIlce();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
};
