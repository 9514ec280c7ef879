#pragma once
// The detailed reference of a test: lines of text with optional limits, for
// women and for men, for any analyser or one (CIHAZ_ID), for the whole test
// or one sub-group (ALT_GRUP_ID).
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CExecSql;

class CLabAyrintiliReferans : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_AYRINTILI_REFERANS };
    explicit CLabAyrintiliReferans(CWnd* pParent = nullptr);

    // Set by the caller; 0 where not given.
    int m_nKodId = 0;
    int m_nCihazId = 0;
    int m_nAltGrupId = 0;
    CFComboBox m_cmbCinsiyet;
    CFListCtrl m_List;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Ekle", and Enter: the screen stays open.
    void OnOK() override;
    void OnDegistir();
    void OnSil();
    void OnCinsiyet();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void LoadLines();
    // The edits' values into the statement; false (with the message) for an empty description.
    bool TakeValues(CExecSql& exec);
};
