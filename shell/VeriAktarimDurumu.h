#pragma once
// The health centres whose data go to the directorate, with their last
// communication, receipt and sending: dark red when the last communication is
// more than 2 minutes old by the database server's clock, or never was.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CVeriAktarimDurumu : public CFDialog {
public:
    enum { IDD = IDD_VERI_AKTARIM_DURUMU };
    explicit CVeriAktarimDurumu(CWnd* pParent = nullptr);

    static const char kListSql[];

    CFListCtrl m_List;  // 1008
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Yenile": the dialog stays open.
    void OnOK() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
