#pragma once
// The quick-entry text of a test or of one of its sub-parameters: written,
// changed or deleted, linked to its owner, and the program's quick-entry
// editors given the new texts at once.
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabHizliTextGirisTanimlama : public CFDialog {
public:
    enum { IDD = IDD_LAB_HIZLI_TEXT_GIRIS_TANIMLAMA };
    explicit CLabHizliTextGirisTanimlama(CWnd* pParent = nullptr);

    int HIZMET_ID = 0;    // set by the opener
    int ALT_GRUP_ID = 0;  // set by the opener
    int m_nTextId = 0;    // read back after IDOK
    CString m_strText;    // 1070
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The owner's link: the sub-parameter's when one is given, else the test's.
    CString LinkUpdate(int id) const;
};
