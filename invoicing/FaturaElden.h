#pragma once
// The over-the-counter invoice ("Elden Fatura Girişi"): an invoice for a
// contracted institution written person by person, for people outside the
// patient register (HASTA_DIGER), each with service lines in FATURA_ITEM
// (unit "000"). The header is saved first; every person, line and removal
// changes the stored totals with it, in one transaction. Printing and the
// invoice's own cancel are the invoice dialog's.
#include "controls/DateTimeEdit.h"
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "invoicing/resource.h"

class CSessionContext;

class CFaturaElden : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_FATURA_ELDEN };
    // session: the logged-in user's (the user name, the examination,
    // referral and dental services); not owned.
    CFaturaElden(CWnd* pParent, const CSessionContext* session);
    ~CFaturaElden() override;

    // The invoice: preset by the caller to open a saved one (0 a new one).
    int m_nFaturaId = 0;
    // The current person (HASTA_DIGER.FORM_ID); 0 for a new one.
    int m_nFormId = 0;

    // One line of the service for the current person at the quantity, with
    // the invoice's totals; FALSE when it was refused or failed. Joins a
    // transaction the caller holds open, else runs in one of its own.
    BOOL AddService(int hizmetId, int miktar);
    // The invoice's totals from its lines, stored with the header's office,
    // rate and date (withKind: its withholding kind too); FALSE when the rate
    // is no number or a statement failed.
    BOOL RecalcInvoice(BOOL withKind = FALSE);

    CAdoCtrl m_Ado;
    CFComboBox m_Mudurluk;
    CFComboBox m_Tevkifat;
    CDateTimeEdit m_Tarih;
    CDateTimeEdit m_VizitTarihi;
    CComboBox m_Islem;
    CFListCtrl m_List;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enter is handled as the keyboard rule says; there is no OK button.
    void OnOK() override {}
    void OnChangeKurum();
    void OnFaturaKaydet();
    void OnYeniFatura();
    void OnFaturaIptal();
    void OnKaydet();
    void OnYeniHasta();
    void OnHizmetDetay();
    void OnTaniGir();
    void OnKisiSil();
    void OnKillfocusSicilNo();
    void OnKillfocusIslem();
    void OnPersonChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    // Texts shown without the controls' notices reaching the handlers.
    void SetText(int id, const CString& text);
    CString Text(int id) const;
    void ShowInvoiceNumber();
    BOOL LoadInvoice();
    // The list pointed at the invoice's persons (none without an invoice).
    void ListPersons();
    void RenumberAndCount();
    void ClearPerson();
    void ShowPerson(int row);
    BOOL ChooseDiagnosis();
    // The rate typed in "KDV"; FALSE, after a message, when it is no whole number.
    BOOL ReadRate(int& rate);
    // The row of the list whose person is formId; -1 when none.
    int RowOfPerson(int formId);
    // The persons of the invoice among its lines.
    int PersonCount();

    const CSessionContext* m_pSession;
    int m_nKurumId = 0;
    int m_nTeshisId = 0;
    // The screen writes a control: its notices are not the user's.
    int m_nFilling = 0;
    // A chooser runs from a focus notice: no second one from it.
    BOOL m_bChoosing = FALSE;
};
