#pragma once
// The hemogram result form, for tubes of result-form kind 2: the
// sub-parameters of one blood count in two columns, "PLT" and what follows
// it on the right, their values read from the result summary.
#include "LabResultForm.h"
#include "resource.h"

class CLabOrnekTakipHemogram : public CLabResultForm {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_ORNEK_TAKIP_HEMOGRAM };
    explicit CLabOrnekTakipHemogram(CWnd* pParent = nullptr);

    class COrnItem : public CLabResultRow {
    public:
        ~COrnItem() override {}
        void Evaluate() override;
    };

    void LoadSample() override;

    CString m_strAciklama;  // 1021
    CString m_strSummary;   // as loaded

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL SaveRows(CExecSql& exec) override;
    BOOL MaySave() override { return ValuesKeepSummary(FALSE); }
    BOOL WritesQueueRow() const override { return TRUE; }
    CString ApproverName() const override;
    UINT& ControlIdCounter() override;
    CString LaboratoryTitle() const override { return "HEMATOLOJİ LABORATUARI"; }
    std::vector<int> BandEdges() const override;
    void PrintRows(CPrinterDC& dc, int& y) override;
};
