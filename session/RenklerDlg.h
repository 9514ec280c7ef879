#pragma once
// The colour legend of a report list: each colour beside what it means.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "resource.h"

class CRenklerDlg : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_RENKLER };
    explicit CRenklerDlg(CFListCtrl* pList, CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CFListCtrl* m_pList;  // the list whose legend is shown; the caller's

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
};
