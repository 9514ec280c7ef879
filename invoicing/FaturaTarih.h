#pragma once
// The date and issuing office of a batch of invoices, asked before bundle
// tracking saves them: the workstation's date and time, no office chosen; OK
// only with an office.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "invoicing/resource.h"

class CFaturaTarih : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_FATURA_TARIH };
    explicit CFaturaTarih(CWnd* pParent = nullptr);

    // The invoice date; after OK also the chosen office (MUDURLUK.ID).
    COleDateTime m_Tarih;
    int m_nMudurlukId = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Tamam"
    void OnOK() override;

    CFComboBox m_Mudurluk;
    CAdoCtrl m_Ado;
};
