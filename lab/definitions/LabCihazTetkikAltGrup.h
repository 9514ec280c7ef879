#pragma once
// Which sub-groups of one test one analyser reports, in which order and with
// which codes and limits: the active ones edited in their cells and moved up
// and down, the passive ones beside them to be made active.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabCihazTetkikAltGrup : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_CIHAZ_TETKIK_ALT_GRUP };
    explicit CLabCihazTetkikAltGrup(CWnd* pParent = nullptr);

    int m_nHizmetId = 0;  // set by the caller
    int m_nCihazId = 0;
    CFListCtrl m_Aktif;
    CFListCtrl m_Pasif;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet" and Enter save the active list; the screen stays open.
    void OnOK() override;
    void OnYukari();
    void OnAsagi();
    void OnSiralamaDuzelt();
    void OnClickAktif(NMHDR* pNMHDR, LRESULT* pResult);
    void OnClickPasif(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void LoadActive();
    void LoadPassive();
    // The changed active rows written, each in a transaction of its own;
    // false at the first that fails.
    bool SaveActive();
    // SIRA = <expression> for the sub-group.
    bool SetOrder(int altGrupId, const char* expression);
    void SortBySira();
};
