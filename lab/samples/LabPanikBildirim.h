#pragma once
// The panic values of a visit's tests reported to the doctor: a notice per
// test with a note, the time and workstation stamped by the database.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CLabPanikBildirim : public CDialogEx {
public:
    enum { IDD = IDD_LAB_PANIK_BILDIRIM };
    explicit CLabPanikBildirim(CWnd* pParent = nullptr);

    void SaveNotice();
    void DeleteNotice();

    int FORM_ID = 0;    // set by the opener
    CString BIRIM_KOD;  // set by the opener
    CFComboBox m_cmbTest;  // 1154
    CString m_strAciklama;  // 1003
    CFListCtrl m_List;     // 1008
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override { SaveNotice(); }
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
