#pragma once
// The laboratory register book: the approved samples of a period with a
// running register number each, with every result (detailed) or with their
// tubes (summary). The next number and the end of the last printed period
// are kept in the site parameters.
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CPrinterDC;

class CLabProtokolDefteri : public CFDialog {
public:
    enum { IDD = IDD_LAB_PROTOKOL_DEFTERI };
    explicit CLabProtokolDefteri(CWnd* pParent = nullptr);

    // The register of the samples accepted from the start of the first day to
    // the end of the last, numbered from firstNumber; then the site
    // parameters get the next number and the last day. FALSE, with nothing
    // stored, when there is nothing to print or no printer was chosen.
    BOOL PrintRegister(const COleDateTime& from, const COleDateTime& to, int firstNumber, BOOL detailed);

    CDateTimeCtrl m_Baslama;
    CDateTimeCtrl m_Bitis;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Yazdır", and Enter.
    void OnOK() override;
    // Called with the new context before it chooses the printer, and with
    // each page before the page ends.
    virtual void OnRegisterStart(CPrinterDC& dc);
    virtual void OnRegisterPage(CPrinterDC& dc);

    friend class CRegisterLayout;
};
