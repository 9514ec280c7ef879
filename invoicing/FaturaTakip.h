#pragma once
// Invoice tracking ("Fatura Takip"): the valid invoices of one directorate by
// period, customer, user, bundle and kind, or the staff in service who got no
// invoice in the period. From its rows invoices are reopened and printed
// again through FaturaKes, looked at per doctor, the over-the-counter ones
// edited; it starts the batch invoices and the manual invoice, prints the
// six revenue reports of the listed invoices and the cover letter asking a
// customer to pay them. The screen itself writes nothing.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "invoicing/resource.h"
#include "platform/afx/FormView.h"
#include <vector>

class CPrinterDC;
class CSessionContext;

class CFaturaTakip : public CFormView {
    DECLARE_DYNCREATE(CFaturaTakip)
public:
    enum { IDD = IDD_FATURA_TAKIP };
    CFaturaTakip();
    ~CFaturaTakip() override;

    // The filters.
    CFComboBox m_Mudurluk;
    CFComboBox m_AnaKurum;
    CFComboBox m_Kullanici;
    CFComboBox m_Ilce;
    CFComboBox m_Asm;
    int m_nKurumId = 0;  // the institution of "Kurum"; 0 none
    int m_nBalyaNo = 0, m_nFaturaNo = 0;
    COleDateTime m_Tarih1, m_Tarih2;
    int m_bTarihKontrol = 1;
    int m_bPersonel = 0, m_bKurum = 0, m_bElden = 0, m_bOtomasyon = 0, m_bKesilmeyen = 0;
    CFListCtrl m_List;
    CAdoCtrl m_Ado;

    // The invoice list's statement for the filters as they stand.
    CString InvoiceSql();
    // "FATURA_ID IN (...)" over the listed invoices (the totals row is none);
    // with no invoice listed a condition that holds for no row.
    CString ListedInvoicesCondition(const char* column);

    // The revenue reports and the cover letter, on the listed invoices.
    void OnKurumlaraGoreGelir();
    void OnHizmetlereGoreGelir();
    void OnHizmetlereGoreGelir2();
    void OnGelirKodlarinaGoreTetkik();
    void OnTetkikRaporu();
    void OnDoktorTetkikleri();
    void OnOnYazi();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnGoster();
    void OnFaturaDetay();
    void OnFaturaYaz();
    void OnIcmalYaz();
    void OnEldenFaturaDetay();
    void OnDoktorDetay();
    void OnCikart();
    void OnTopluFatura();
    void OnManuelFatura();
    void OnKapat();
    void OnChangeKurum();
    void OnTarihKontrol();
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

    // Each report's printing context after it is made, and each page before
    // it ends (its recorded texts are then complete).
    virtual void OnPrintStart(CPrinterDC& dc);
    virtual void OnPrintPage(CPrinterDC& dc);

private:
    // The selected directorate's id, 0 for none; with `refuse` the user is
    // told so.
    int DirectorateId(BOOL refuse);
    CString DirectorateText();
    void SetInvoiceColumns();
    // The totals row of the money columns, made again.
    void ShowTotals();
    // The invoice of the first selected row reopened with the action.
    void OpenSelected(const char* action);
    const CSessionContext* Session() const;
    void SetKurumText(const CString& text);

    // Reports: the check's rows shown in the list choice (TRUE: there were
    // some, nothing is printed); the printing context with its first page
    // begun (null: nothing to print on); the page head; a page closed.
    BOOL IntegrityCheckFails(const CString& sql, const char* message);
    CPrinterDC* StartReport();
    void ReportHead(CPrinterDC* dc, const char* title, int left, int right);
    void EndReportPage(CPrinterDC* dc, BOOL last);
    // The income-code lists: the three that print a row per code with its
    // amount, and the two with file counts.
    void PrintCodeAmounts(const CString& sql);
    void PrintCodeCounts(const CString& sql, const char* title, BOOL withReferrals);
    // The per-service rows of the two test reports; groupByCode: a page and a
    // sub-total per income code.
    void PrintServiceRows(const CString& sql, BOOL groupByCode, const std::vector<CString>& headLines);
    CString PeriodCondition(const char* column) const;

    // The screen writes "Kurum": its notice is not the user's.
    BOOL m_bWritingKurum = FALSE;
    // The list holds invoices (not the staff without invoice).
    BOOL m_bInvoiceList = FALSE;
};
