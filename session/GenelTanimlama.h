#pragma once
// The names of any code table, renamed in place or added as new rows.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CGenelTanimlama : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_GENEL_TANIMLAMA };
    explicit CGenelTanimlama(CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CAdoCtrl m_Ado;
    CString m_strAdi;
    CString m_strTable;
    CString m_strNameColumn;
    CString m_strIdColumn;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet": the screen stays open.
    void OnOK() override;
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
};
