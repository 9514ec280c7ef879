// The small charts: the line chart's points and picture, and the business
// chart record's copy.
#include "controls/Chart.h"
#include "controls/FChartStatic.h"
#include "data/GlobalHelpers.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>
#include <memory>

namespace {
using mexor_test::TestHost;

TEST(FChartStatic, PointsFallOnTheAxesOfTheBandAndTheHours) {
    CFChartStatic chart;
    EXPECT_EQ(chart.m_dHours, 24);
    EXPECT_EQ(chart.m_nWidthUnits, 1800);
    chart.AddValue(12, 36.5, "orta");
    chart.AddValue(0, 31.5, "alt");
    chart.AddValue(24, 43.5, "üst");
    ASSERT_EQ(chart.m_Values.GetCount(), 3);
    const int expected[][2] = {{900, 1000}, {0, 0}, {1800, 2400}};
    int i = 0;
    for (POSITION p = chart.m_Values.GetHeadPosition(); p; ++i) {
        CFChartStatic::CValue* v = chart.m_Values.GetNext(p);
        EXPECT_EQ(v->x, expected[i][0]);
        EXPECT_EQ(v->y, expected[i][1]);
    }
    chart.RemoveAllValues();
    EXPECT_EQ(chart.m_Values.GetCount(), 0);
}

// The strip, the band's lines in their pens, and the series in black.
TEST(FChartStatic, PaintsTheStripTheBandLinesAndTheSeries) {
    TestHost host;
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, "#32770", "Grafik", WS_POPUP | WS_VISIBLE, CRect(0, 0, 430, 307), nullptr, 0));
    CFChartStatic chart;
    chart.m_strTitle = "Ateş";
    chart.m_Start = COleDateTime(2024, 1, 1, 0, 0, 0);
    chart.m_End = COleDateTime(2024, 1, 1, 12, 0, 0);
    ASSERT_TRUE(chart.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 430, 307), &window, 1));
    TestHost::Pump();
    CRect client;
    chart.GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    // logical (x, y) to the window's pixels, as the chart maps them
    auto X = [&](int lx) { return 30 + lx * (w - 30) / chart.m_nWidthUnits; };
    auto Y = [&](int ly) { return h - ly * (h - 7) / 2400; };
    EXPECT_EQ(chart.m_nWidthUnits, 12 * 75);
    EXPECT_EQ(TestHost::PixelAt(chart, 10, h / 2), RGB(0, 100, 255));
    EXPECT_EQ(TestHost::PixelAt(chart, X(450), Y(1000)), ColorCodeToRgb(5)) << "the band's middle line";
    EXPECT_EQ(TestHost::PixelAt(chart, X(450), Y(600)), ColorCodeToRgb(3)) << "two rows below the middle";
    EXPECT_EQ(TestHost::PixelAt(chart, X(450), Y(200)), ColorCodeToRgb(1));
    EXPECT_EQ(TestHost::PixelAt(chart, X(450), Y(1100)), RGB(255, 255, 255)) << "no series yet";
    for (int hour = 0; hour <= 12; hour += 6) chart.AddValue(hour, 37.0, "");
    chart.Invalidate();
    TestHost::Pump();
    EXPECT_EQ(TestHost::PixelAt(chart, X(450), Y(1100)), RGB(0, 0, 0));
    if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(chart, CString(dir) + "/FChartStatic.png");
    window.DestroyWindow();
}

TEST(Chart, CloneCopiesTheUsedValuesAndBothLabelArrays) {
    auto chart = std::make_unique<CChart>();
    chart->m_strTitle = "Aylık";
    chart->m_nRowCount = 2;
    chart->m_nColumnCount = 3;
    for (int r = 0; r < 2; ++r) {
        chart->m_RowLabels.Add(r ? "Erkek" : "Kadın");
        for (int c = 0; c < 3; ++c) chart->m_Values[r][c] = r * 10 + c + 0.5;
    }
    for (const char* c : {"Ocak", "Şubat", "Mart"}) chart->m_ColumnLabels.Add(c);
    std::unique_ptr<CChart> copy(chart->Clone());
    EXPECT_EQ(copy->m_strTitle, "Aylık");
    EXPECT_EQ(copy->m_nRowCount, 2);
    EXPECT_EQ(copy->m_nColumnCount, 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(copy->m_Values[r][c], r * 10 + c + 0.5);
    ASSERT_EQ(copy->m_ColumnLabels.GetSize(), 3);
    EXPECT_EQ(copy->m_ColumnLabels[1], "Şubat");
    EXPECT_EQ(copy->m_RowLabels[0], "Kadın");
}
}  // namespace
