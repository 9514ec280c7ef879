#pragma once
// The laboratory's analysers: name, device type (which driver the analyser
// console starts), sample-number start and the active flag, with the way to
// an analyser's tests and to its connection settings.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabCihazTanimlama : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_CIHAZ_TANIMLAMA };
    explicit CLabCihazTanimlama(CWnd* pParent = nullptr);

    // The rows of "Cihaz Tipi" in order; code 0 is a heading.
    struct DeviceType {
        const char* text;
        int code;
    };
    static const DeviceType kDeviceTypes[17];

    CFListCtrl m_List;
    CEdit m_edCihazAdi;
    CFComboBox m_cmbCihazTipi;
    CEdit m_edBaslamaNo;
    CButton m_chkPasif;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet"
    void OnOK() override;
    void OnFilter();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCihazTetkikleri();
    void OnHostAyarlari();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void LoadList();
    // The selected stored analyser's CIHAZ_ID; 0 for none or the new-record row.
    int SelectedId();
};
