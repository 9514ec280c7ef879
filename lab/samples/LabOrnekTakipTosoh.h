#pragma once
// The haemoglobin-variant result form, for tubes of result-form kind 1002:
// one line per peak with its share, retention time and area, the
// chromatogram (for the administrator user) and three letters of the
// sample's thalassaemia state.
#include "LabResultForm.h"
#include "controls/FChartStatic.h"
#include "resource.h"

class CLabOrnekTakipTosoh : public CLabResultForm {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_ORNEK_TAKIP_TOSOH };
    explicit CLabOrnekTakipTosoh(CWnd* pParent = nullptr);

    class COrnItem : public CLabResultRow {
    public:
        explicit COrnItem(CLabOrnekTakipTosoh* owner) : m_pOwner(owner) {}
        ~COrnItem() override {}
        void ReadControls();
        void Evaluate() override;
        // The row's "#name%:" entry: value, time, area and three kept fields,
        // as many as the entry has; the row's own values for the rest.
        void TakeValueFromSummary(const CString& summary);
        CLabOrnekTakipTosoh* m_pOwner;
        CString AREA, TIME;
        CString m_strExtra[3];
        CEdit* m_pArea = nullptr;
        CEdit* m_pTime = nullptr;
    };

    void LoadSample() override;
    void OnRearrange();
    // The state's letters from the three boxes, with the letters the form
    // does not show kept from `kept`, in the state dialog's order.
    static CString StateLetters(BOOL hasta, BOOL tasiyici, BOOL orak, const CString& kept);
    // GRAFIK_VERI's points: cut at ";" up to the first empty piece, dots removed.
    static void ChartPoints(const CString& data, CArray<int, int>& points);

    CFChartStatic m_Chart;  // 1256
    BOOL m_bHasta = FALSE, m_bTasiyici = FALSE, m_bOrak = FALSE;
    CString m_strGrafikVeri, m_strTalesemi, m_strSummary;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL SaveRows(CExecSql& exec) override;
    BOOL MaySave() override;
    BOOL MayApproveFirst() override;
    BOOL MayRemoveApproval() override;
    CString ApprovalValues() override;
    BOOL PanicOnKillFocus() const override { return FALSE; }
    BOOL PrintChoosesAgain() const override { return TRUE; }
    UINT& ControlIdCounter() override;
    std::vector<int> BandEdges() const override;
    std::vector<CString> BandHeadings() const override;
    void PrintRows(CPrinterDC& dc, int& y) override;

private:
    BOOL CentralUnit() const;
};
