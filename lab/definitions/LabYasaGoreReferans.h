#pragma once
// Reference limits of a test or one of its sub-parameters by the patient's
// age: bands from years, months and days to years, months and days, with the
// limits for men and women. Added, overwritten with the fields and deleted.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CExecSql;

class CLabYasaGoreReferans : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_YASA_GORE_REFERANS };
    explicit CLabYasaGoreReferans(CWnd* pParent = nullptr);

    // Set by the caller; the analyser is always 0 here.
    int m_nHizmetId = 0;
    int m_nAltGrupId = 0;
    int m_nCihazId = 0;
    CFListCtrl m_List;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Ekle", and Enter: the screen stays open.
    void OnOK() override;
    void OnDegistir();
    void OnSil();
    void OnKillFocusEMin();
    void OnKillFocusEMax();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    // The thirteen columns from the fields; false (after the message) for an
    // age that is not a whole number.
    bool TakeValues(CExecSql& exec);
    // A male limit's whole text into the female field of its row while that is empty.
    void PreFill(int maleId, int femaleId);
};
