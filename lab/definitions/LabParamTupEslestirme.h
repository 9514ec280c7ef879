#pragma once
// A laboratory department's settings of its tests: limits by sex, unit,
// tube, order, short name and the chemistry analyser's code, with the test's
// panic limits; a page for the laboratory parameters' tab control, on its
// dialog's connection.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "controls/FTabPageDlg.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabParamTupEslestirme : public CFTabPageDlg {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_PARAM_TUP_ESLESTIRME };
    CLabParamTupEslestirme();

    // Shown: the list reloads.
    void OnTabActivate() override;

    CFComboBox m_cmbServis;
    CFComboBox m_cmbTup;
    CFListCtrl m_List;
    // The analyser's code of the selected row; no field shows it.
    CString m_strBeckmanKod;
    CAdoCtrl* m_pAdo = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnServis();
    void OnKaydet();
    void OnAltGrup();
    void OnReferans();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    CAdoCtrl m_OwnAdo;  // outside the dialog
    // Set while "Kaydet" reads a row back: the selection is not followed.
    bool m_bReReading = false;
    void Load();
    void ShowRow(int row);
    void ClearFields();
};
