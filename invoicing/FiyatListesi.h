#pragma once
// The price list ("Fiyat Listesi"): per main institution, the amount it pays
// for each service. Rows are added for the chosen main institution and a
// service chosen through the service choice, and deleted per pair of main
// institution and service; nothing keeps a pair to one row.
#include "controls/EditPara.h"
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "invoicing/resource.h"

class CFiyatListesi : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_FIYAT_LISTESI };
    explicit CFiyatListesi(CWnd* pParent = nullptr);

    CFComboBox m_AnaKurum;  // every main institution, cancelled ones too
    CFListCtrl m_List;
    CEditPara m_Tutar;
    CString m_strHizmet;   // the service's name, or what was typed
    int m_nHizmetId = 0;   // the chosen service; 0 when none
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Ekle", also Enter: the screen stays open.
    void OnOK() override;
    void OnSil();
    void OnSelchangeAnaKurum();
    void OnChangeHizmet();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    // Notices of the controls while the screen writes them are not the user's.
    BOOL m_bFilling = FALSE;
};
