#pragma once
// The picker of a predefined comment of a test or sub-parameter: the
// comments not withdrawn, found as the user types, one added through a line
// of text, one withdrawn.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabGenelSecim : public CFDialog {
public:
    enum { IDD = IDD_LAB_GENEL_SECIM };
    explicit CLabGenelSecim(CWnd* pParent = nullptr);

    void LoadComments();
    void OnFilterChange();
    void OnNewRow();
    void OnDeleteRow();
    BOOL Choose();

    int HIZMET_ID = 0;    // set by the opener
    int ALT_GRUP_ID = 0;  // set by the opener
    CString m_strAdi;     // the chosen comment
    int m_nId = 0;
    CFListCtrl m_List;    // 1008
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override { Choose(); }
    void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
