#pragma once
// The laboratory's sample tracking view: one row per patient file that has
// samples, found by sample, barcode, file, patient, name, period, tube,
// health centre, tests, age, sex and result state, and coloured by the
// file's state (or the chosen tube's). From a row the file's results open for
// viewing or printing; samples are received at the central laboratory by
// number, and the bulk-message list opens from here. The controls keep their
// places through a control map that holds the size grip alone.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "lab/definitions/ControlMap.h"
#include "platform/afx/FormView.h"
#include "resource.h"

class CLabOrnekTakipView : public CFormView {
    DECLARE_DYNCREATE(CLabOrnekTakipView)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_ORNEK_TAKIP_VIEW };
    typedef CControlMap::__ctrlmap __ctrlmap;
    // The thalassaemia tubes.
    enum { kTalesemiTup1 = 175, kTalesemiTup2 = 173 };

    CLabOrnekTakipView();

    // The search's statement from the criteria on the screen; FALSE (after
    // the message) when the search must not run.
    BOOL BuildSearch(CString& sql);
    void Search();
    void OpenDetail();
    void PrintResult();
    void RefreshRow(int row, int formId, const CString& birimKod);
    void ReceiveByNumber();

    // The control map's operations.
    void AddControl(int nCtrlId, int nLeft, int nTop, int nRight, int nBottom, int nFlags) {
        m_ControlMap.AddControl(nCtrlId, nLeft, nTop, nRight, nBottom, nFlags);
    }
    void InitLayout() { m_ControlMap.InitControlMap(); }
    void ApplyLayout(BOOL bRecord) { m_ControlMap.LayoutControls(bRecord); }

    // The criteria, as the controls hold them.
    CString m_strOrnekNo, m_strManuelBarkod, m_strHastaNo, m_strFormNo;
    CString m_strAdi, m_strSoyadi, m_strTcNo, m_strTest;
    COleDateTime m_BasTarih, m_BasSaat, m_BitTarih, m_BitSaat;
    int m_nYasBas = 0, m_nYasBit = 0;
    int m_bSadeceTalesemi = 0;
    // The "Numune" selection's tube, 0 for "Tümü".
    int m_nTupId = 0;
    // The last search's select without its conditions, for refreshing a row.
    CString m_strBaseSql;
    // A user outside the central laboratory only views results.
    BOOL m_bReadOnly = FALSE;

    CFListCtrl m_List;
    CFComboBox m_cmbNumune, m_cmbAsm, m_cmbCinsiyet;
    CAdoCtrl m_Ado;
    CControlMap m_ControlMap;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnSizing(UINT nSide, LPRECT pRect);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnAra();
    void OnTemizle();
    void OnDetay();
    void OnYazdir();
    void OnKapat();
    void OnOrnekTeslimAlma();
    void OnTopluMesaj();
    void OnTestSec();
    void OnFormNoFocus();
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);

private:
    void SetColumns();
    // The selected row's file and state; FALSE for none (or the totals row).
    BOOL SelectedFile(int& row, int& formId, CString& birimKod, int& renk);
    // The result dialog on the file, in its mode; the row is read again after it.
    void OpenResults(int row, int formId, const CString& birimKod, const char* mode);

    // The last search named its sample by "Örnek No".
    BOOL m_bByOrnekNo = FALSE;
};
