#pragma once
// The tests taken in one tube, in order: added from the quick test groups
// (a test is in one tube at most), removed, moved up and down, their limits,
// unit, normal text and short name edited in the cells, and two flags of the
// test itself; each leads on to its sub-parameters and detailed references.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabTupHizmet : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_TUP_HIZMET };
    explicit CLabTupHizmet(CWnd* pParent = nullptr);

    int m_nTupId = 0;  // set by the caller
    CFListCtrl m_List;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet", and Enter: the screen stays open.
    void OnOK() override;
    void OnTestEkle();
    void OnTuptenCikart();
    void OnYukari();
    void OnAsagi();
    void OnAltParametre();
    void OnAyrintiliReferans();
    void OnElisa();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    int TestAt(int row);
    // SIRANO = order for this tube and the test.
    bool SetOrder(int test, int order);
    void SortBySiraNo();
    // The changed row's three updates, all or none.
    bool SaveRow(int row);
};
