#pragma once
// The auto-analyser result form, for tubes of result-form kind 1: the
// sample's tests in two columns, each with its range and rerun mark or its
// reference lines in words. Only the central laboratory changes them.
#include "LabResultForm.h"
#include "resource.h"

class CLabOrnekTakipOtoAnalizor : public CLabResultForm {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_ORNEK_TAKIP_OTO_ANALIZOR };
    explicit CLabOrnekTakipOtoAnalizor(CWnd* pParent = nullptr);

    class COrnItem : public CLabResultRow {
    public:
        ~COrnItem() override {}
        void ReadControls();
        void Evaluate() override;
        CString RERUN;
        CStringArray m_ReferenceTexts;
        CEdit* m_pRerun = nullptr;
    };

    void LoadSample() override;

    CString m_strLogAcklm;  // 1135, shown only

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL SaveRows(CExecSql& exec) override;
    BOOL MaySave() override;
    BOOL MayApproveFirst() override;
    BOOL MayApprove() override;
    BOOL MayRemoveApproval() override { return MaySave(); }
    BOOL WritesQueueRow() const override { return TRUE; }
    BOOL RedFlagText() const override { return TRUE; }
    UINT& ControlIdCounter() override;
    std::vector<int> BandEdges() const override;
    void PrintRows(CPrinterDC& dc, int& y) override;
};
