#pragma once
// The tubes ("Örnek") a sample is taken in: names, sample type, material,
// label text, order on the result screens and the longest time to a result;
// a tube nothing uses any more is cancelled, and a double click opens its
// tests.
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabParamOrnekTanimlama : public CDialogEx {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_PARAM_ORNEK_TANIMLAMA };
    explicit CLabParamOrnekTanimlama(CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CAdoCtrl m_Ado;
    // The selected row's working group; no field shows it.
    int m_nCalismaGrubuId = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnKaydet();
    void OnIptalEt();
    void OnCalismaGrubu();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    // The selected row's TUP_ID; 0 for the new-record row or none.
    int SelectedTube(int* row = nullptr);
    // The first value of a one-column query; false when it has no row.
    bool FirstValue(const CString& sql, CString& value);
};
