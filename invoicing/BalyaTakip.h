#pragma once
// Bundle tracking: the bundles of institutions and doctors by number, fill
// state, invoice, period, user and main institution; the chosen bundles
// invoiced in one go with one date and office, their invoices or summaries
// printed one after another, an invoice opened, bundles without invoice
// deleted with their files set free.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "invoicing/resource.h"
#include "platform/afx/Dialog.h"

class CBalyaTakip : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_BALYA_TAKIP };
    explicit CBalyaTakip(CWnd* pParent = nullptr);

    CFComboBox m_AnaKurum;
    CFComboBox m_Kullanici;
    int m_nBalyaNo = 0;
    int m_bFaturali = 0, m_bFaturasiz = 0, m_bEksik = 0, m_bBitmis = 0;
    int m_bTarihKontrol = 1;
    COleDateTime m_Tarih1, m_Tarih2;
    CFListCtrl m_List;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter: "Göster"; the dialog stays.
    void OnOK() override;
    void OnGoster();
    void OnFaturaOlustur();
    void OnFaturaYazdir();
    void OnIcmalYazdir();
    void OnFaturaDetay();
    void OnBalyaSil();
    void OnTarihKontrol();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    // The invoices of the selected rows printed by the action, first to last;
    // a row without invoice ends the run.
    void PrintSelected(const char* action);
    // The customer kind of the row's bundle: 'P' for a doctor's.
    char CustomerKind(int row);
    // Sets the bundle's files free and deletes it, all or nothing; TRUE also
    // when it is gone already, FALSE when it is not done (a refusal or a
    // failed statement, already shown).
    BOOL DeleteBundle(int bundle);

    CAdoCtrl m_Ado;
};
