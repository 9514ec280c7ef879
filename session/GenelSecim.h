#pragma once
// The choice of one row of a query: the rows' ACIKLAMA texts, searched by
// their beginning as the user types; the chosen row's ID and text go back
// into the caller's record. Unless asked to query directly, the rows come
// from VelkorDll's choice-table cache, loaded once per SQL text.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "GenelSecimParam.h"
#include "resource.h"

class CGenelSecim : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_GENEL_SECIM };
    explicit CGenelSecim(CGenelSecimParam* pParam, CWnd* pParent = nullptr);

    CGenelSecimParam* m_pParam;  // the caller's
    CFListCtrl m_List;
    CAdoCtrl m_Ado;
    CString m_strAra;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnChangeAra();
    void OnYenile();
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void SelectRow(int row);
};
