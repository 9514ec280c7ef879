#pragma once
// The diagnosis picker of the examination page: the whole ICD code tree, the
// doctor's favourites, a search by name and the codes of a disease. One
// window for the whole run, kept by the application object: made hidden on
// first use, then shown and hidden. A choice goes to the page that showed it.
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Controls.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CDoktorHastaIlkIslem;
class CMEXORApp;

class CDoktorTaniKodlari : public CDialog {
public:
    enum { IDD = IDD_DOKTOR_TANI_KODLARI };
    enum { TAB_TUM = 0, TAB_SIK = 1, TAB_ARAMA = 2, TAB_HASTALIK = 3 };
    CDoktorTaniKodlari();

    // The favourites tree of m_nDoktorId; a doctor without favourites gets
    // the starting set of his kind first.
    void LoadFavourites();
    // The whole code tree from TESHISLER; run once, as the window is made.
    void BuildFullTree();
    // The tab's views and buttons.
    void ShowTab(int tab);

    // The code an item's text begins with: up to its last digit before the
    // eighth character.
    static CString CodeOfText(const CString& text);
    // Whether a tree item of code itemCode holds the code: a range X00-Y99
    // holds the codes between its ends, a category the codes it begins.
    static bool Contains(const CString& itemCode, const CString& code);

    CFListCtrl m_lstHastalikTani;  // 1010: the codes of the chosen disease
    CFListCtrl m_lstHastalik;      // 1009: the diseases
    CFListCtrl m_lstArama;         // 1008: the search's codes
    CTreeCtrl m_treeSik;           // 1004: the favourites
    CTreeCtrl m_treeTum;           // 1002: every code
    CTabCtrl m_Tab;                // 1012
    CAdoCtrl m_Ado;
    CString m_strArama;            // 1005
    CMEXORApp* m_pApp;
    CDoktorHastaIlkIslem* m_pPage = nullptr;  // where choices go; null once it is gone
    int m_nDoktorId = 0;           // whose favourites are loaded

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSearch();
    void OnAddFavourite();
    void OnRemoveFavourite();
    void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDiseaseChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDiseaseCodeDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    // The deepest item of the full tree that holds the code; TVI_ROOT for none.
    HTREEITEM Place(const CString& code);
    // Steps 1 and 2 of the favourites: the codes, then the groups with their sub-trees.
    void FillFavourites();
    // The favourites' root after which a root of that name stands in order.
    HTREEITEM RootAfter(const CString& name);
    HTREEITEM FindInFullTree(HTREEITEM from, int teshisId);
    HTREEITEM CopySubTree(HTREEITEM source, HTREEITEM parent, HTREEITEM after);
    // The chosen diagnosis of the current tab, 0 for none.
    int ChosenId(BOOL anyLevel, BOOL& hasChildren);
};
