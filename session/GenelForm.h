#pragma once
// A query's rows shown read-only with a totals row, to look at and print;
// the notes of a patient's visits have a layout of their own.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CGenelForm : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_GENEL_FORM };
    explicit CGenelForm(CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CAdoCtrl m_Ado;
    CString m_strSql;
    CString m_strCaption;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnYazdir();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
};
