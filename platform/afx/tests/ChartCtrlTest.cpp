// The business chart control: the table as its data grid fills it, and the
// chart Qt draws from it (series, categories, kinds), the picture on the
// clipboard.
#include "platform/afx/ChartCtrl.h"
#include "platform/afx/Clipboard.h"
#include "platform/afx/TestHost.h"
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <gtest/gtest.h>

namespace {
using mexor_test::TestHost;

class ChartCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.CreateEx(0, "#32770", "Grafik", WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 400), nullptr, 0));
        ASSERT_TRUE(chart.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 400), &window, 9074));
    }
    void TearDown() override { window.DestroyWindow(); }
    QChart* Drawn() { return static_cast<QChartView*>(chart.GetWidget())->chart(); }
    // Bar sets (the series) and categories of the bar chart drawn now.
    std::pair<int, int> Bars() {
        for (QAbstractSeries* s : Drawn()->series())
            if (auto* bars = dynamic_cast<QAbstractBarSeries*>(s)) {
                auto* axis = dynamic_cast<QBarCategoryAxis*>(Drawn()->axes(Qt::Horizontal).value(0));
                return {(int)bars->count(), axis ? (int)axis->count() : -1};
            }
        return {-1, -1};
    }
    // As the chart view fills it: the sample table out, 12 months by 3 series.
    void FillMonths() {
        CVcDataGrid grid = chart.GetDataGrid();
        grid.DeleteColumns(1, 4);
        grid.DeleteRows(1, 5);
        grid.InsertColumns(1, 3);
        grid.InsertRows(1, 12);
        for (short r = 1; r <= 12; ++r) {
            CString label;
            label.Format("Ay %d", r);
            grid.SetRowLabel(r, 1, label);
            for (short c = 1; c <= 3; ++c) grid.SetData(r, c, r * 10 + c, 0);
        }
        const char* series[] = {"Kadın", "Erkek", "Çocuk"};
        for (short c = 1; c <= 3; ++c) grid.SetColumnLabel(c, 1, series[c - 1]);
        chart.SetTitleText("Aylık Başvuru");
        chart.GetTitle().GetVtFont().SetSize(13);
    }
    TestHost host;
    CWnd window;
    CMSChart chart;
};

TEST_F(ChartCtrlTest, ANewControlHoldsItsSampleTableUntilTheGridIsRefilled) {
    EXPECT_EQ(chart.GetDataGrid().GetRowCount(), 5);
    EXPECT_EQ(chart.GetDataGrid().GetColumnCount(), 4);
    EXPECT_EQ(chart.GetChartType(), VtChChartType2dBar);
    FillMonths();
    CVcDataGrid grid = chart.GetDataGrid();
    EXPECT_EQ(grid.GetRowCount(), 12);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetRowLabel(12, 1), "Ay 12");
    EXPECT_EQ(grid.GetColumnLabel(2, 1), "Erkek");
    double v = 0;
    short null = 1;
    grid.GetData(4, 3, &v, &null);
    EXPECT_EQ(v, 43);
    EXPECT_EQ(null, 0);
    EXPECT_EQ(Drawn()->title(), QString::fromUtf8(u8"Aylık Başvuru"));
    EXPECT_EQ(chart.GetTitleText(), "Aylık Başvuru");
    EXPECT_EQ(Drawn()->titleFont().pointSizeF(), 13);
    // out of the table: nothing happens
    grid.SetData(13, 1, 5, 0);
    grid.DeleteRows(20, 3);
    EXPECT_EQ(grid.GetRowCount(), 12);
}

// The columns are the series; with the series in the rows the chart turns.
TEST_F(ChartCtrlTest, SeriesAndCategoriesSwapWithTheSeriesInTheRows) {
    FillMonths();
    EXPECT_EQ(Bars(), std::make_pair(3, 12));
    chart.GetPlot().SetDataSeriesInRow(TRUE);
    EXPECT_EQ(Bars(), std::make_pair(12, 3));
    chart.GetPlot().SetDataSeriesInRow(FALSE);
    EXPECT_EQ(Bars(), std::make_pair(3, 12));
    chart.SetStacking(TRUE);
    EXPECT_TRUE(dynamic_cast<QStackedBarSeries*>(Drawn()->series().value(0)));
    if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(window, CString(dir) + "/chart-stacked.png");
    // a pie after stacking keeps the stacking; bars come back stacked
    chart.SetChartType(VtChChartType2dPie);
    EXPECT_TRUE(chart.GetStacking());
    int pies = 0;
    for (QAbstractSeries* s : Drawn()->series()) pies += dynamic_cast<QPieSeries*>(s) != nullptr;
    EXPECT_EQ(pies, 12);
    chart.SetChartType(VtChChartType2dLine);
    int lines = 0;
    for (QAbstractSeries* s : Drawn()->series()) lines += dynamic_cast<QLineSeries*>(s) != nullptr;
    EXPECT_EQ(lines, 3);
    if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(window, CString(dir) + "/chart-lines.png");
    chart.SetChartType(VtChChartType2dBar);
    EXPECT_EQ(Bars(), std::make_pair(3, 12));
}

TEST_F(ChartCtrlTest, EditCopyPutsThePictureOnTheClipboard) {
    FillMonths();
    chart.EditCopy();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr) << "not while the clipboard is closed";
    ASSERT_TRUE(OpenClipboard(window.m_hWnd));
    EXPECT_FALSE(OpenClipboard(window.m_hWnd)) << "one opener at a time";
    auto* bitmap = CBitmap::FromHandle((HBITMAP)GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    bitmap->GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 700);
    EXPECT_EQ(info.bmHeight, 400);
    EXPECT_TRUE(CloseClipboard());
}
}  // namespace
