#pragma once
// The service lines of one person of an over-the-counter invoice ("Elden
// Fatura Hizmet Girişi"): a service found by its code and added at the typed
// quantity, the site's routine services added at once, lines deleted. It
// works on its owner's connection, invoice and person, and every change
// stores the invoice's totals with it.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "invoicing/resource.h"

class CFaturaElden;

class CEldenFaturaDetay : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_ELDEN_FATURA_DETAY };
    explicit CEldenFaturaDetay(CFaturaElden* owner);

    CFListCtrl m_List;
    int m_nHizmetId = 0;  // the service the code found; 0 when none

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // "Kaydet" and Enter: the found service at the typed quantity, then close.
    void OnOK() override;
    void OnChangeHizmetKodu();
    void OnRutinEkle();
    void OnSatirSil();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void ListLines();
    CFaturaElden* m_pOwner;
};
