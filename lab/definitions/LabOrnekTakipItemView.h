#pragma once
// The laboratory's tests one row per test of a sample, found by sample, file,
// patient, period, requester, institution, tube, analyser, test, state and
// outside laboratory, or summarised per test with counts by state. From the
// list a file's results are opened and printed, and tests are marked as sent
// to an outside laboratory. The controls keep their places through a control
// map that holds the size grip alone.
#include "ControlMap.h"
#include "controls/EditSecim.h"
#include "controls/FEdit.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/FormView.h"
#include "resource.h"

class CLabOrnekTakipItemView : public CFormView {
    DECLARE_DYNCREATE(CLabOrnekTakipItemView)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_ORNEK_TAKIP_ITEM };
    typedef CControlMap::__ctrlmap __ctrlmap;
    // The state radio, in the form's order.
    enum { kTumu, kOnaylanmis, kCalisilmamis, kOnaylanmamis, kYazdirilmis, kYazdirilmamis };
    // The picture timer that centres the view once.
    enum { kCenterTimer = 1 };

    CLabOrnekTakipItemView();
    ~CLabOrnekTakipItemView() override;

    // The view most recently initialised; the list's picture callback reaches
    // the view through it.
    static CLabOrnekTakipItemView* s_pView;

    // The search's statement from the values taken (FALSE, after the check's
    // message, when a comma list is refused): one row per test, or the
    // grouped summary's rows per test and state.
    BOOL BuildListQuery(CString& sql);
    BOOL BuildGroupedQuery(CString& sql);
    // The active tariff price list: the first parameter row's, 0 without one.
    int ActivePriceList();

    // The control map's operations.
    void AddControl(int nCtrlId, int nLeft, int nTop, int nRight, int nBottom, int nFlags) {
        m_ControlMap.AddControl(nCtrlId, nLeft, nTop, nRight, nBottom, nFlags);
    }
    void InitControlMap() { m_ControlMap.InitControlMap(); }
    void LayoutControls(BOOL bRecord) { m_ControlMap.LayoutControls(bRecord); }

    // The criteria, as the controls hold them.
    CString m_strOrnekNo, m_strHastaNo, m_strFormNo;
    int m_nIslemNo = 0;
    CString m_strAdi, m_strSoyadi;
    COleDateTime m_BasTarih, m_BasSaat, m_BitTarih, m_BitSaat;
    CString m_strKurum, m_strServis, m_strTup, m_strCihaz, m_strTest;
    int m_nDurum = kTumu;
    int m_bPanik = 0, m_bDisGonderilmis = 0, m_bGruplu = 0;
    // The outside laboratory chosen in "Dış Kurum" (0: none).
    int m_nDisKurumId = 0;
    // The list shows the grouped summary.
    BOOL m_bGrupluListe = FALSE;
    // The list column that carries the high/low picture.
    int m_nHLColumn = 4;
    CImageList m_ImageList;

    CFListCtrl m_List;
    CEditPersonel m_Doktor;
    CFEdit m_edOrnekNo, m_edHastaNo, m_edFormNo, m_edIslemNo;
    CAdoCtrl m_Ado;
    CControlMap m_ControlMap;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnSizing(UINT nSide, LPRECT pRect);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnAra();
    void OnTemizle();
    void OnDetay();
    void OnYazdir();
    void OnKapat();
    void OnDisKurumaGonder();
    void OnKurumSec();
    void OnServisSec();
    void OnTupSec();
    void OnCihazSec();
    void OnTestSec();
    void OnDisKurumChange();
    void OnFormNoFocus();
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);

private:
    void SetProvisionalColumns();
    void SetListColumns();
    void SetGroupedColumns();
    void FillGrouped(const CString& sql);
    // The checked ids of a check list on the query written into the text.
    void PickIds(const char* sql, CString& into);
    // The comma lists checked and cleaned; FALSE after the refused one's message.
    BOOL CheckLists();
    // The conditions both searches share, after the identifier conditions.
    CString Conditions(BOOL grouped);
    void ShowDisKurum(const CString& name);
    // The selected row's file, FALSE for none (or the totals row).
    BOOL SelectedFile(int& row, int& formId, CString& birimKod);
    // The printed row read again from the sample-level query; cells of
    // columns it does not return keep their text.
    void RefreshPrintedRow(int row, int formId, const CString& birimKod);

    BOOL m_bShowingDisKurum = FALSE;  // the program, not the user, changes the field
};
