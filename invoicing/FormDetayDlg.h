#pragma once
// The service lines of one patient file with their amounts, doctors,
// payment and invoice marks, read only; MexorDLL's form "HastaFormDetay".
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "invoicing/resource.h"
#include "platform/afx/Dialog.h"

class CFormDetayDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_FORM_DETAY };
    explicit CFormDetayDlg(CWnd* pParent = nullptr);

    // The file, set before the dialog runs.
    int FORM_ID = 0;
    CString BIRIM_KOD;

    CFListCtrl m_List;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    CAdoCtrl m_Ado;
};
