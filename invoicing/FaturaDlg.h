#pragma once
// The invoice of a set of patient files (a bundle, or files given by key) to
// a contracted institution, a doctor or a patient: the customer found, every
// service line priced, the totals, the save into FATURA and FATURA_ITEM with
// the bundle marked, the cancel, and the three prints of a saved invoice (the
// invoice on the site's form, the summary on pages or as a line printer's raw
// text, the summary list). Other screens open it through MexorDLL's FaturaKes
// with a request record, which carries the results back.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "invoicing/FaturaDizayn.h"
#include "invoicing/resource.h"
#include "platform/comm/Port.h"
#include <vector>

class CFaturaKesBilgi;
class CPrinterDC;
class CSessionContext;

class CFaturaDlg : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_FATURA };
    // session: the logged-in user's (its UserName goes on the invoice);
    // the creator sets m_pBilgi before running the dialog.
    CFaturaDlg(CWnd* pParent, const CSessionContext* session);
    ~CFaturaDlg() override;

    // The request: the creator's, read before and written during the dialog.
    CFaturaKesBilgi* m_pBilgi = nullptr;

    // Control values.
    int m_nFaturaNo = 0;
    int m_nBalyaNo = 0;
    COleDateTime m_dtTarih;
    CString m_strMusteri, m_strAdres, m_strVergiDairesi, m_strVergiNo;
    int m_nKdvOrani = 0;
    BOOL m_bHastaBilgileri = FALSE;
    COleCurrency m_Toplam, m_Kdv, m_Tevkifat, m_GenelToplam;
    CString m_strKullanici;
    CFComboBox m_Mudurluk;
    CFComboBox m_TevkifatTuru;
    CFListCtrl m_List;

    // The invoice's customer (kind as a one-letter text) and its marks.
    CString m_strMusteriTip;
    int m_nMusteriId = 0;
    CString m_strIptalFlg = "H";
    CString m_strEldenFatura = "H";

    // The form's layout and what the prints take from the office and from the
    // person of a hand-written invoice.
    CFaturaDizayn m_Dizayn;
    CString m_strTahakkukMemuru, m_strTahakkukMemuruUnvani, m_strMudurlukVergiNo, m_strMudurlukHesapNo;
    CString m_strHastaAdi, m_strHastaTcNo, m_strHastaSicilNo;

    CAdoCtrl m_Ado;

    BOOL LoadBundle();
    BOOL LoadInvoice();
    BOOL LoadInvoiceHeader();

    // The prints of a saved invoice.
    void OnPrint();
    void OnPrintSummary();
    void OnPrintSummaryList();
    BOOL ReadLayout();
    void PrintPageFrame(CPrinterDC* dc);
    void PrintSummaryFast();
    void AppendField(const CString& text, int width, BOOL rightAligned);
    void EndLine();
    void EmptyLine();
    void NextSummaryRow(CPrinterDC* dc, int& row);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet"
    void OnOK() override;
    void OnCancelInvoice();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    // Each print's context after it is made, and each page before it ends
    // (its recorded texts are then complete).
    virtual void OnPrintStart(CPrinterDC& dc);
    virtual void OnPrintPage(CPrinterDC& dc);

private:
    struct FileKey {
        int formId = 0;
        CString unit;
    };
    // The record's keys as files; FALSE when one is not a file id followed
    // by a three-character unit code.
    BOOL ParseKeys(std::vector<FileKey>& files) const;
    static CString FilesCondition(const std::vector<FileKey>& files);
    BOOL LoadCustomer(const std::vector<FileKey>& files);
    CString LinesSql(const std::vector<FileKey>& files) const;
    void ShowTotals();
    void ShowState(BOOL saved);
    BOOL SaveInvoice();
    void ReadOffice();
    BOOL IsHandWritten() const { return m_strEldenFatura == "E"; }
    CString InvoiceNumberText() const;
    CString SummarySql(BOOL fast) const;
    // The summary's rows: a new file starts at a row whose file id or unit
    // differs from the row before.
    struct SummaryRow {
        CString name, tcNo, sicilNo, unitName, unit, date, service, code, diagnosis, provision;
        int formId = 0;
        int quantity = 0;
        COleCurrency amount;
    };
    BOOL ReadSummaryRows(BOOL fast, std::vector<SummaryRow>& rows);
    CString SummaryHeading(BOOL fast) const;

    const CSessionContext* m_pSession;
    // the fast summary's printer and line
    HANDLE m_hPrinter = nullptr;
    CString m_strLine;
    int m_nLineCount = 0;
    int m_nPageNo = 0;
};
