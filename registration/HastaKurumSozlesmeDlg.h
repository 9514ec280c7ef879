#pragma once
// The contract choice of an institution group: the group's contracts by
// name. A group without contracts answers at once with none.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "resource.h"

class CAdoCtrl;

class CHastaKurumSozlesmeDlg : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_HASTA_KURUM_SOZLESME };
    // The contracts are read on the caller's query object, which outlives the dialog.
    CHastaKurumSozlesmeDlg(CAdoCtrl* pAdo, int anaKurumId, CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CAdoCtrl* m_pAdo;
    int ANA_KURUM_ID;
    // Out on OK: the contract (0, empty and "H" for a group without any).
    int SOZLESME_ID = 0;
    CString SOZLESME_ADI;
    CString TAHSIS_NO = "H";

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
};
