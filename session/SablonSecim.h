#pragma once
// The logged-in user's stored templates of one type, to choose one's text or
// delete it.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CSablonSecim : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_SABLON_SECIM };
    explicit CSablonSecim(CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CAdoCtrl m_Ado;
    CString m_strText;  // going in the template type, on OK the chosen template's text

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSil();
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
};
