#pragma once
// The define-and-choose screen of a code table: the rows of the screen table
// registered under the selection edit's key, searched as the user types; one
// row is chosen, or several are ticked. Some keys add or open rows.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CTable;
class CVelkorDllApp;

class CGenelSecimTnm : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_GENEL_SECIM_TNM };
    CGenelSecimTnm(CString key, int multi, CString text, CWnd* pParent = nullptr);

    CString m_strKey;
    int m_bMulti;
    CDWordArray m_SelectedIds;
    int m_nSelectedId = 0;
    CString m_strText;  // the edit's text on entry; the chosen text on OK
    CAdoCtrl m_Ado;
    CTable* m_pTable = nullptr;  // the registered screen table
    CVelkorDllApp* m_pApp;
    CFListCtrl m_List;
    CString m_strAra;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnChangeAra();
    void OnYeniKayit();
    void OnDetay();
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    // The screen table loaded on this screen's query object; false when the
    // key has none.
    bool LoadTable();
    void SetUpColumns();
    void Search();
    void SelectRow(int row);
    // The column the search sorts and finds by.
    int NameColumn();
};
