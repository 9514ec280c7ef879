#pragma once
// Several rows of a query ticked in a check-box column; the ticked rows' ids
// are appended to the caller's CCheckList record.
#include "controls/CheckList.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CCeckList : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_CECK_LIST };
    explicit CCeckList(CCheckList* pCheckList, CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CAdoCtrl m_Ado;
    CCheckList* m_pCheckList;  // the caller's

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
};
