#pragma once
// The rejections of one visit's tubes: the list of those recorded, and a new
// one for a tube of the visit with its reason. A rejection is a record of its
// own and changes nothing in the sample rows.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/DocView.h"
#include "resource.h"

class CMEXORApp;

class CLabNumuneRedYeni : public CDialogEx {
    DECLARE_DYNAMIC(CLabNumuneRedYeni)
public:
    enum { IDD = IDD_LAB_NUMUNE_RED_YENI };
    explicit CLabNumuneRedYeni(CWnd* pParent = nullptr);

    void SaveRejection();
    void DeleteRejection();

    int FORM_ID = 0;     // set by the opener
    CString BIRIM_KOD;   // set by the opener
    CMEXORApp* m_pApp = nullptr;
    CAdoCtrl m_Ado;
    CFComboBox m_cmbTup;  // 1272
    CString m_strRedNedeni;  // 1003
    CFListCtrl m_List;    // 1008

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override { SaveRejection(); }
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
