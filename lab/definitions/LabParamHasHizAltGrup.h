#pragma once
// The sub-parameters of one test (a blood count's WBC, RBC, ...): name,
// order, unit, limits by sex, panic limits, normal text, default value and
// the name analysers report it under; cancelled, never deleted. Each leads
// on to its detailed and age-banded references.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabParamHasHizAltGrup : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_PARAM_HASHIZ_ALTGRUP };
    explicit CLabParamHasHizAltGrup(CWnd* pParent = nullptr);

    // Set by the caller; the department is the test's first active one once open.
    int m_nHizmetId = 0;
    int m_nServisId = 0;
    CFListCtrl m_List;
    CComboBox m_cmbSistemAdi;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnKaydet();
    void OnIptalEt();
    void OnAyrintiliReferans();
    void OnYasaGoreReferans();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    // The fields a selection clears: all but "Sistemdeki Adı" and "Default Değer".
    void ClearFields();
    void ProposeOrder(int order);
    // The selected row's ALT_GRUP_ID through *id; false without a selected row.
    bool Selected(int& row, int& id);
};
