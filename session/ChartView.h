#pragma once
// The business chart window: the chart the Chart export left, loaded into
// the chart control once; bars, lines or pies, stacked or not, series in the
// columns or the rows, printed on one page.
//
// The same source is built into MexorDLL with MEXOR_VIEWS_MEXORDLL: "Çık"
// closes only the document.
#include "platform/afx/ChartCtrl.h"
#include "platform/afx/FormView.h"
#include "resource.h"

class CChart;

// The chart the deliverable's Chart export left for the next view (defined
// beside the application object); the view takes it and leaves null behind.
CChart*& PendingChartData();

class CChartView : public CFormView {
    DECLARE_DYNCREATE(CChartView)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_CHART_FORM };
    CChartView();
    ~CChartView() override;

    void OnInitialUpdate() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnKutu();
    void OnCizgi();
    void OnPasta();
    void OnEklemeli();
    void OnYerDegistir();
    void OnYazdir();
    void OnCik();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    BOOL OnEraseBkgnd(CDC* pDC);

    CMSChart m_Chart;
    int m_bStacked = 0;
    int m_bSwapped = 0;
    // The copy the caller handed over; freed with the view.
    CChart* m_pChart;
    CBrush m_Brush;
};
