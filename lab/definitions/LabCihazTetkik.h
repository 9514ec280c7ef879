#pragma once
// The tests one analyser runs: its code for each, limits by sex, panic
// limits, unit, multiplier, formula and whether orders for the test go to
// the analyser, edited in the list's cells; tests come from the quick test
// groups, and each leads on to its sub-groups and detailed references.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabCihazTetkik : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_CIHAZ_TETKIK };
    explicit CLabCihazTetkik(CWnd* pParent = nullptr);

    // The list's statement for an analyser; conditions on CT. and H. follow.
    static CString ListSql(int cihazId);

    int m_nCihazId = 0;  // set by the caller
    CFListCtrl m_List;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet", and Enter
    void OnOK() override;
    void OnTetkikEkle();
    void OnTetkikSil();
    void OnAltParametreler();
    void OnAyrintiliReferans();
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
};
