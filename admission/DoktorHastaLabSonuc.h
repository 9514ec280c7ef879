#pragma once
// The doctor screen's laboratory page: the samples of the patient of the
// selected examination that were delivered today or are approved, the
// chosen sample's results with their high and low flags, and its result page
// printed through the result form of its tube's kind.
#include "controls/FListCtrl.h"
#include "controls/FTabPageDlg.h"
#include "resource.h"

class CDoktorForm;

class CDoktorHastaLabSonuc : public CFTabPageDlg {
public:
    enum { IDD = IDD_DOKTOR_HASTA_LAB_SONUC };
    CDoktorHastaLabSonuc();

    void OnTabActivate() override;
    void LoadSamples();
    // The results of the selected sample; a sample not approved shows a notice.
    void ShowResults();

    // One result as the list shows it: its flag and row colour (0 the list's own).
    struct Shown {
        CString result;  // in upper case
        CString flag;    // "H", "L" or empty
        int colour = 0;
    };
    // The flag of a result text between its limits (texts that are no number
    // read as 0; an empty limit is none).
    static Shown Evaluate(CString result, const CString& minimum, const CString& maximum);

    CFListCtrl m_lstOrnekler;  // 1000
    CFListCtrl m_lstSonuclar;  // 1001
    int ITEM_ID = 0;           // the examination line last loaded
    CDoktorForm* m_pDoktorForm = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSampleChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnYazdir();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
