#pragma once
// The manual invoice ("Manuel Fatura"): a hand-written invoice (ELDEN_FATURA
// 'E') for a contracted institution or for a name typed by hand, written line
// by line with freely chosen services and prices, each line optionally for a
// person outside the patient register (HASTA_DIGER). Every change of the
// lines stores the invoice's totals with it, in one transaction. Printed
// through the invoice dialog; always a new invoice.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "invoicing/EditParaReadOnly.h"
#include "invoicing/resource.h"

class CSessionContext;

class CEldenFaturaManuel : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_ELDEN_FATURA_MANUEL };
    // session: the logged-in user's; not owned.
    CEldenFaturaManuel(CWnd* pParent, const CSessionContext* session);
    ~CEldenFaturaManuel() override;

    // The invoice's totals from its lines, stored on its header; FALSE when a
    // statement failed. Joins a transaction the caller holds open.
    BOOL RecalcInvoice();
    // The VAT rate as typed: the value of its leading digits (none: 0).
    static int RateOfText(const CString& text);

    int m_nFaturaId = 0;  // 0 until the header is saved
    int m_nKurumId = 0;
    int m_nHizmetId = 0;
    int m_nFormId = 0;  // the current person; 0 none
    COleDateTime m_Tarih;

    CFComboBox m_Mudurluk;
    CFComboBox m_Tevkifat;
    CEditPara m_BirimFiyat;
    CEditParaReadOnly m_ToplamFiyat;
    CEditParaReadOnly m_GenelToplam;
    CFListCtrl m_List;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnKurumSec();
    void OnFaturaKaydet();
    void OnHizmetSec();
    void OnChangeAmount();
    void OnHizmetKaydet();
    void OnIslemSil();
    void OnFaturaIptal();
    void OnFaturaYazdir();
    void OnIcmalYazdir();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    CString Text(int id) const;
    int Quantity() const;
    void ShowInvoice();
    void FillList();
    // The person of the next line, inside the caller's transaction; FALSE
    // when its insert failed.
    BOOL TakePerson();
    void Print(const char* action);

    const CSessionContext* m_pSession;
};
