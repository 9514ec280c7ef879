#pragma once
// The doctor screen's page of earlier visits: every given line of the
// patient of the selected examination, in every health centre, newest first,
// with complaint, treatment and referral; the chosen visit's drugs and
// diagnoses below.
#include "controls/FListCtrl.h"
#include "controls/FTabPageDlg.h"
#include "resource.h"

class CDoktorForm;

class CDoktorHastaHistory : public CFTabPageDlg {
public:
    enum { IDD = IDD_DOKTOR_HASTA_HISTORY };
    CDoktorHastaHistory();

    void OnTabActivate() override;
    void LoadVisits();

    CFListCtrl m_lstZiyaretler;  // 1008
    CFListCtrl m_lstIlaclar;     // 1009
    CFListCtrl m_lstTanilar;     // 1010
    int ITEM_ID = 0;             // the examination line last loaded
    CDoktorForm* m_pDoktorForm = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnVisitChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    // The drugs and diagnoses of the visit of that row.
    void LoadVisitDetails(int row);
    void ClearVisitDetails();
};
