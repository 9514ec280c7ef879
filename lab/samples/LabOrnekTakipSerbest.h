#pragma once
// The free-form result form, for tubes of result-form kind 0: the sample's
// tests, each test with sub-parameters as a heading over them, values in
// words or numbers, in pages of 22 lines. A sample an analyser resulted is
// changed only by the central laboratory.
#include "LabResultForm.h"
#include "resource.h"

class CLabOrnekTakipSerbest : public CLabResultForm {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_ORNEK_TAKIP_SERBEST };
    explicit CLabOrnekTakipSerbest(CWnd* pParent = nullptr);

    enum { kTest = 0, kHeading = 1, kSubParameter = -1 };
    class COrnItem : public CLabResultRow {
    public:
        ~COrnItem() override {}
        void Evaluate() override;
        void ShowValues();
        int m_nKind = kTest;
    };

    void LoadSample() override;
    void OnFirstPage();
    void OnSecondPage();

    int m_nPageNow = 1;

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL SaveRows(CExecSql& exec) override;
    BOOL MaySave() override;
    BOOL MayApprove() override { return MaySave(); }
    BOOL MayRemoveApproval() override { return MaySave(); }
    UINT& ControlIdCounter() override;
    std::vector<int> BandEdges() const override;
    void PrintRows(CPrinterDC& dc, int& y) override;

private:
    // Places a test's or sub-parameter's reference lines (or its range) from
    // its line on; FALSE when the query failed.
    BOOL PlaceReferences(COrnItem& row, int& line, int& page, const std::function<void()>& nextLine);
    void ShowPage();
    void PrintRow(CPrinterDC& dc, int& y, COrnItem& row);
};
