#include "ChartView.h"
#include "PrintPreviewFrm.h"
#include "controls/Chart.h"
#include "controls/PrinterDC.h"
#include "platform/afx/Clipboard.h"
#include "platform/afx/WinApp.h"
#include <algorithm>

IMPLEMENT_DYNCREATE(CChartView, CFormView)

BEGIN_MESSAGE_MAP(CChartView, CFormView)
    ON_BN_CLICKED(IDC_CHART_KUTU, OnKutu)
    ON_BN_CLICKED(IDC_CHART_CIZGI, OnCizgi)
    ON_BN_CLICKED(IDC_CHART_PASTA, OnPasta)
    ON_BN_CLICKED(IDC_CHART_EKLEMELI, OnEklemeli)
    ON_BN_CLICKED(IDC_CHART_YER_DEGISTIR, OnYerDegistir)
    ON_BN_CLICKED(IDC_CHART_YAZDIR, OnYazdir)
    ON_BN_CLICKED(IDC_CHART_CIK, OnCik)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CChartView::CChartView() : CFormView(IDD), m_pChart(PendingChartData()) {
    PendingChartData() = nullptr;
    m_Brush.CreateSolidBrush(RGB(196, 196, 128));
}

CChartView::~CChartView() { delete m_pChart; }

void CChartView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHART, m_Chart);
    DDX_Check(pDX, IDC_CHART_EKLEMELI, m_bStacked);
    DDX_Check(pDX, IDC_CHART_YER_DEGISTIR, m_bSwapped);
}

void CChartView::OnInitialUpdate() {
    // 1.
    CFormView::OnInitialUpdate();
    // 2. the control's sample table goes
    CVcDataGrid grid = m_Chart.GetDataGrid();
    grid.DeleteColumns(1, 4);
    grid.DeleteRows(1, 5);
    if (!m_pChart) return;
    // 3.
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->ModifyStyle(FWS_ADDTOTITLE, 0);  // the title stays, whatever the document's
        frame->SetWindowText(m_pChart->m_strTitle);
    }
    // 4.
    const int rows = std::min<int>(m_pChart->m_nRowCount, CChart::kMaxRows);
    const int columns = std::min<int>(m_pChart->m_nColumnCount, CChart::kMaxColumns);
    if (rows <= 0 || columns <= 0) return;
    grid.InsertColumns(1, (short)columns);
    grid.InsertRows(1, (short)rows);
    // every row and column needs its label: a missing one stays empty
    for (int r = 0; r < rows; ++r)
        grid.SetRowLabel((short)(r + 1), 1, r < m_pChart->m_RowLabels.GetSize() ? m_pChart->m_RowLabels[r] : CString());
    for (int c = 0; c < columns; ++c)
        grid.SetColumnLabel((short)(c + 1), 1,
                            c < m_pChart->m_ColumnLabels.GetSize() ? m_pChart->m_ColumnLabels[c] : CString());
    m_Chart.SetTitleText(m_pChart->m_strTitle);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) grid.SetData((short)(r + 1), (short)(c + 1), m_pChart->m_Values[r][c], 0);
    m_Chart.GetTitle().GetVtFont().SetSize(13);
}

void CChartView::OnKutu() { m_Chart.SetChartType(VtChChartType2dBar); }
void CChartView::OnCizgi() { m_Chart.SetChartType(VtChChartType2dLine); }
void CChartView::OnPasta() { m_Chart.SetChartType(VtChChartType2dPie); }

void CChartView::OnEklemeli() {
    UpdateData(TRUE);
    m_Chart.SetStacking(m_bStacked);
}

void CChartView::OnYerDegistir() {
    UpdateData(TRUE);
    m_Chart.GetPlot().SetDataSeriesInRow(m_bSwapped);
}

void CChartView::OnYazdir() {
    // 1.
    auto* dc = new CPrinterDC;
    if (!dc->CreatePrinterDC(TRUE) || !dc->StartDoc()) {
        delete dc;
        return;
    }
    // 2.
    dc->StartPage();
    dc->SelectFont(dc->CreateFont(12, 6));
    // 3.
    const int h = dc->m_nCharHeight;
    int y = dc->m_nPageHeight / 48 + h + h / 4;
    dc->m_pDC->MoveTo(200, y);
    dc->m_pDC->LineTo(dc->m_nPageWidth - 200, y);
    y += h / 4;
    // 4.
    m_Chart.EditCopy();
    if (IsClipboardFormatAvailable(CF_BITMAP) && OpenClipboard(m_hWnd)) {
        CBitmap* picture = CBitmap::FromHandle((HBITMAP)GetClipboardData(CF_BITMAP));
        BITMAP info{};
        if (picture && picture->GetBitmap(&info) && info.bmWidth > 0) {
            // 5.
            const int width = (int)((dc->m_nPageWidth - 200) * 0.85);
            const int height = (int)((long long)info.bmHeight * width / info.bmWidth);
            const int left = dc->m_nPageWidth / 2 - width / 2;
            CClientDC screen(nullptr);
            CDC memory;
            memory.CreateCompatibleDC(&screen);
            CBitmap* old = memory.SelectObject(picture);
            dc->m_pDC->StretchBlt(left, y, width, height, &memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
            memory.SelectObject(old);
        }
        CloseClipboard();
    }
    // 6.
    dc->EndPage();
    dc->EndDoc();
}

void CChartView::OnCik() {
    // closing the document takes this view: only locals afterwards
    CWinApp* app = AfxGetApp();
    if (CDocument* doc = GetDocument()) doc->OnCloseDocument();
#ifndef MEXOR_VIEWS_MEXORDLL
    CloseFrameWithoutPreviews(app);
#else
    (void)app;  // MexorDLL's frame stays
#endif
}

HBRUSH CChartView::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(255, 255, 255));
        return (HBRUSH)m_Brush.GetSafeHandle();
    }
    return (HBRUSH)Default();
}

BOOL CChartView::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
}
