#pragma once
// Every approved result of one patient (or of one test and sub-parameter),
// grouped by tube and test, with values above or below their range marked,
// a culture result opened in the microbiology form and the trend of one
// test's values drawn in VelkorDll's chart window.
#include "controls/Chart.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"
#include <memory>

class CLabHastaninSonuclari : public CFDialog {
public:
    enum { IDD = IDD_LAB_HASTANIN_SONUCLARI };
    explicit CLabHastaninSonuclari(CWnd* pParent = nullptr);
    ~CLabHastaninSonuclari() override;

    void LoadResults();
    void MarkHighLow(int row);
    void ShowTrendChart();
    static BOOL GetCellImage(int row, int column, CImageList** list, int* image, int* align, CWnd* parent);
    // The leading numeric part of a text, a decimal comma read as a point;
    // *found false (and 0) when it has none.
    static double LeadingNumber(CString text, bool* found = nullptr);

    int HASTA_ID = 0;     // set by the opener
    int KOD_ID = 0;       // the test to show, 0 all
    int ALT_GRUP_ID = 0;  // the sub-parameter to show, 0 all
    CFListCtrl m_List;    // 1008
    CImageList m_ImageList;
    std::unique_ptr<CChart> m_pChart;  // the last trend chart built
    CAdoCtrl m_Ado;

    // The one open dialog, for the list's picture callback.
    static CLabHastaninSonuclari* s_pOpen;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Grafik" carries the cancel command's id: Esc and the close box chart too.
    void OnCancel() override { ShowTrendChart(); }
    // Enter closes, as "Kapat", wherever the focus is.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDestroy();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
