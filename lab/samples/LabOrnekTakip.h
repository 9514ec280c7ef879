#pragma once
// The sample tracking list: the samples handed over in a period or found by a
// filter, kept current one sample at a time by the laboratory events the
// relay forwards; from it samples are received at the central laboratory,
// opened on the result form of their tube's kind, printed, labelled again,
// numbered, deleted and shown with their tests.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CSessionContext;

class CLabOrnekTakip : public CFDialog {
public:
    enum { IDD = IDD_LAB_ORNEK_TAKIP };
    explicit CLabOrnekTakip(CWnd* pParent = nullptr);

    // -1: the stored period; 0: the filter dialog's criteria; above 0: that
    // one sample of the unit, added on top.
    void LoadSamples(int sampleId, CString unitCode);
    void SearchByNewBarcode();
    void OpenResultForm();
    void PrintSelected();
    void ReprintLabel();
    void DeleteSample();
    void NumberSamplesWithoutId();
    void ShowSampleTests();
    void ReceiveAtCentre();

    // The key of a sample as the list's current sample key is written.
    static CString SampleKey(int ornekId, const CString& birimKod);

    CFListCtrl m_List;            // 1008
    CAdoCtrl m_Ado;
    CString m_strYeniBarkod;      // 1269
    COleDateTime m_RangeStart, m_RangeEnd;
    CString m_strCurrentKey;      // the sample whose form is open, or last received
    BOOL m_bYazdir = FALSE;       // the print-on-open flag handed to the result form
    CSessionContext* m_pSession = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;
    BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    void OnFiltre();
    void OnYenile();
    void OnKapat();
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    // The row query's select list and tables; with the primary key's hint.
    static CString RowQuery(bool primaryKeyHint, const char* extraJoin = "");
    CString RightsCondition() const;
    BOOL Approved(int ornekId, const CString& birimKod, BOOL& approved);
};
