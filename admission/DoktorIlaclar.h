#pragma once
// The drug picker of the examination page: all drugs, the doctor's favourites
// and the patient's last drugs. Each pick is written to the page's line at
// once and the window stays for the next. One window for the whole run, kept
// by the application object: made on first use, then shown and hidden.
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Controls.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CDoktorHastaIlkIslem;

class CDoktorIlaclar : public CDialog {
public:
    enum { IDD = IDD_DOKTOR_ILACLAR };
    enum { TAB_TUM = 0, TAB_SIK = 1, TAB_SON = 2 };
    CDoktorIlaclar();

    // The favourites of m_nDoktorId into list 1009.
    void LoadFavourites();
    // The five latest drugs of the selected examined patient's other lines.
    void LoadLastUsed();
    void ShowTab(int tab);
    CFListCtrl& CurrentList();

    // The catalogue of every drug, loaded once per run.
    static const char* const kCatalogueSql;

    CFListCtrl m_lstTum;   // 1008
    CFListCtrl m_lstSik;   // 1009
    CFListCtrl m_lstSon;   // 1010
    CTabCtrl m_Tab;        // 1012
    CString m_strArama;    // 1077
    // Where picks go; set before the window is made, null once the page is gone.
    CDoktorHastaIlkIslem* m_pPage = nullptr;
    int m_nDoktorId = 0;        // whose favourites are loaded
    int m_nLastUsedItemId = 0;  // the line the last drugs were read for
    // The lists' own reads: the picker outlives the screens that show it.
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    void OnOK() override;
    void OnCancel() override;
    void OnAddFavourite();
    void OnRemoveFavourite();
    void OnSearchChange();
    void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
