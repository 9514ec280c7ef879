#pragma once
// The target mean and SD of a control material (analyser, batch, level), per
// test and per sub-group, typed in the lists' cells. A target is replaced as
// a whole; one whose mean and SD are both emptied is removed.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CLabKaliteKontrolReferans : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_KALITE_KONTROL_REFERANS };
    explicit CLabKaliteKontrolReferans(CWnd* pParent = nullptr);

    CFComboBox m_cmbCihaz, m_cmbLotNo, m_cmbSeviye;
    CFListCtrl m_Testler;
    CFListCtrl m_AltGruplar;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Göster", and Enter
    void OnOK() override;
    void OnCihazChanged();
    void OnTestChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTestKaydet();
    void OnAltGrupKaydet();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    // The changed rows of the list, each replaced in a transaction of its own;
    // stops at the first that fails, whose mark and those after it stay.
    void SaveTargets(CFListCtrl& list, bool bySubGroup);
};
