#pragma once
// The older rejection of one tube of a sample: who reported it to which
// staff member of the requesting unit, the reasons and the unit's errors. One
// record per sample and tube; opening on a recorded pair edits that record.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "data/GlobalHelpers.h"
#include "resource.h"

class CLabNumuneRed : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_NUMUNE_RED };
    explicit CLabNumuneRed(CWnd* pParent = nullptr);

    // Set by the caller.
    int m_nOrnekId = 0;
    int m_nTupId = 0;
    // The record (0 until it is saved) and the requesting unit.
    int m_nKayitId = 0;
    int m_nServisId = 0;
    COleDateTime m_Tarih;
    CString m_strAciklama;
    CFComboBox m_cmbPersonel;
    CFListCtrl m_Nedenler, m_Hatalar;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet", and Enter: the dialog stays open.
    void OnOK() override;
    void OnIptalEt();
    void OnPersonelSec();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void SetUpList(CFListCtrl& list, const char* heading);
    // The active choices, those of the record checked.
    void FillChoices(CFListCtrl& list, const char* table, const char* itemTable, const char* itemColumn);
    void FillStaff();
    BOOL LoadRecord();
    // A checked row's ids of the list.
    static CIntArray Checked(CFListCtrl& list);
    BOOL SaveAll(int& recordId);
};
