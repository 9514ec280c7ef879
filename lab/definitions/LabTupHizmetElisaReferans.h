#pragma once
// The verdicts of an ELISA test: a value inside an interval (each bound in or
// out) gets the rule's result text; the first matching rule by ID wins.
#include "controls/EditFloat.h"
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabTupHizmetElisaReferans : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_TUP_HIZMET_ELISA_REFERANS };
    explicit CLabTupHizmetElisaReferans(CWnd* pParent = nullptr);

    int m_nHizmetId = 0;  // set by the caller
    CFListCtrl m_List;
    CEditFloat m_Min;
    CEditFloat m_Max;
    CFComboBox m_cmbMinDahil;
    CFComboBox m_cmbMaxDahil;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet", and Enter: the screen stays open.
    void OnOK() override;
    void OnSil();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
};
