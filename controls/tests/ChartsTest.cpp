// The small charts: the line chart's points and picture, and the business
// chart record's copy.
#include "controls/Chart.h"
#include "controls/FChartStatic.h"
#include "controls/Grafik.h"
#include "data/GlobalHelpers.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>
#include <memory>

namespace {
using mexor_test::TestHost;

// Every hour is 75 units wide (1800 / 24) and a degree is 200 units high, counted from 31.5. So
// hour 12 with 36.5 falls on x 12 * 75 = 900 and y (36.5 - 31.5) * 200 = 1000, and 43.5 reaches
// the top at 2400. The values stay in the order they were added, not in the order of their hours.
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
    // Twelve hours between start and end make the chart 12 * 75 = 900 units wide instead of the
    // 1800 of the default 24 hours.
    chart.m_End = COleDateTime(2024, 1, 1, 12, 0, 0);
    ASSERT_TRUE(chart.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 430, 307), &window, 1));
    TestHost::Pump();
    CRect client;
    chart.GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    // logical (x, y) to the window's pixels, as the chart maps them
    auto X = [&](int lx) { return 30 + lx * (w - 30) / chart.m_nWidthUnits; };
    // The 30 pixels on the left belong to the strip, and y grows upwards, with 7 pixels left free
    // at the top. In a client area of 430 by 307, X(450) is 30 + 450 * 400 / 900 = 230 and Y(1000)
    // is 307 - 1000 * 300 / 2400 = 182.
    auto Y = [&](int ly) { return h - ly * (h - 7) / 2400; };
    EXPECT_EQ(chart.m_nWidthUnits, 12 * 75);
    EXPECT_EQ(TestHost::PixelAt(chart, 10, h / 2), RGB(0, 100, 255));
    EXPECT_EQ(TestHost::PixelAt(chart, X(450), Y(1000)), ColorCodeToRgb(5)) << "the band's middle line";
    EXPECT_EQ(TestHost::PixelAt(chart, X(450), Y(600)), ColorCodeToRgb(3)) << "two rows below the middle";
    EXPECT_EQ(TestHost::PixelAt(chart, X(450), Y(200)), ColorCodeToRgb(1));
    // Height 1100 is where 37.0 will be drawn, (37.0 - 31.5) * 200, and it lies clear of the band
    // line at 1000. The pixel must be white now, or the black found after adding the series would
    // prove nothing.
    EXPECT_EQ(TestHost::PixelAt(chart, X(450), Y(1100)), RGB(255, 255, 255)) << "no series yet";
    // Three equal values at hours 0, 6 and 12 give a level line, and hour 6 lies on the probed x
    // of 6 * 75 = 450.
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
        // Each cell gets a number of its own, for example 12.5 in row 1, column 2, so a copy that
        // swaps rows and columns or skips a cell shows up.
        for (int c = 0; c < 3; ++c) chart->m_Values[r][c] = r * 10 + c + 0.5;
    }
    for (const char* c : {"Ocak", "Şubat", "Mart"}) chart->m_ColumnLabels.Add(c);
    // Clone returns a new chart that the caller owns, hence the unique_ptr.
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

namespace {
// A window that draws its graph as the graph views do.
class CGraphWindow : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        // The tests assign the graph once the window exists, then invalidate and pump, so the
        // pixels they read come from that graph.
        DrawGrafik(&dc, graph.get(), client);
    }
    std::unique_ptr<CGrafik> graph;
};
BEGIN_MESSAGE_MAP(CGraphWindow, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSeri* Series(const char* name, std::vector<int> values, std::vector<const char*> labels = {}) {
    // The series is made with new because a graph's m_Series holds pointers. Values are stored as
    // DWORD, so a negative number would turn into a huge one.
    auto* s = new CSeri;
    s->m_strName = name;
    for (int v : values) s->m_Values.Add((DWORD)v);
    for (const char* l : labels) s->m_PointLabels.Add(l);
    return s;
}

TEST(Grafik, TheAxisStepIsTheLastOfTheTableNotAboveASixthOfTheMaximum) {
    // Each case is maximum, step, axis top. A sixth of 23 is 3.8, which gives step 2 and top (23 /
    // 2 + 1) * 2 = 24. A sixth of 60 is exactly 10, which is still allowed, and the top goes one
    // step beyond the maximum to 70. A maximum of 0 still gets step 1, so the division by the step
    // holds.
    const int cases[][3] = {{23, 2, 24}, {5, 1, 6}, {400000, 50000, 450000}, {0, 1, 1}, {60, 10, 70}};
    for (const auto& c : cases) {
        EXPECT_EQ(GrafikStep(c[0]), c[1]) << c[0];
        EXPECT_EQ((c[0] / GrafikStep(c[0]) + 1) * GrafikStep(c[0]), c[2]) << c[0];
    }
}

// Three series of four points: groups 175 wide, bars 41 side by side after a
// margin of 25, a zero bar 3 high, legend rows 30 apart.
TEST(Grafik, BarsStandInTheirGroupsInTheirSeriesColours) {
    TestHost host;
    CGraphWindow window;
    ASSERT_TRUE(window.CreateEx(0, "AfxWnd", "Grafik", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1150, 470), nullptr, 0));
    window.graph = std::make_unique<CGrafik>();
    window.graph->m_strTitle = "Aylık Muayene";
    window.graph->m_GroupLabels.Add("Ocak");
    // The largest value of all series, 23, sets the one axis they share: step 2, top 24.
    window.graph->m_Series.AddTail(Series("Kadın", {23, 10, 0, 5}));
    window.graph->m_Series.AddTail(Series("Erkek", {12, 20, 3, 4}));
    window.graph->m_Series.AddTail(Series("Çocuk", {1, 2, 3, 4}));
    window.Invalidate();
    TestHost::Pump();
    if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(window, CString(dir) + "/Grafik.png");
    const int colors[] = {1, 3, 8};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // the first group's bar of series s, just above the base line
        const int left = 100 + 25 + s * 41;
        // Adding 20 hits the middle of a bar 41 wide. Height 5 above the base line at 410 lies
        // inside even the smallest bar here, the 1 of the third series, which is 350 / 24 = 14
        // high.
        EXPECT_EQ(TestHost::PixelAt(window, left + 20, 405), ColorCodeToRgb(colors[s]));
        EXPECT_EQ(TestHost::PixelAt(window, 830, 60 + 30 * s + 12), ColorCodeToRgb(colors[s])) << "legend";
    }
    // Kadın's 23 of an axis up to 24: 335 of 350 units high
    EXPECT_EQ(TestHost::PixelAt(window, 100 + 25 + 20, 410 - 330), ColorCodeToRgb(1));
    // Height 340 is above the bar's 335 and between the grid lines at 320 (value 22) and 350
    // (value 24), so only the ground can show there.
    EXPECT_EQ(TestHost::PixelAt(window, 100 + 25 + 20, 410 - 340), RGB(196, 196, 128));
    // the zero bar of the third group: 3 units
    EXPECT_EQ(TestHost::PixelAt(window, 100 + 2 * 175 + 25 + 20, 408), ColorCodeToRgb(1));
    // Five units above the base line is already over the 3 of the zero bar.
    EXPECT_EQ(TestHost::PixelAt(window, 100 + 2 * 175 + 25 + 20, 405), RGB(196, 196, 128));
    window.DestroyWindow();
}

// The grid lines stand at every step up to the axis top: maxima 23, 5 and
// 400000 give steps 2, 1 and 50000 and tops 24, 6 and 450000.
TEST(Grafik, GridLinesStandAtTheStepsOfTheMaximum) {
    TestHost host;
    const struct {
        int max, step, top;
    } cases[] = {{23, 2, 24}, {5, 1, 6}, {400000, 50000, 450000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        CGraphWindow window;
        ASSERT_TRUE(window.CreateEx(0, "AfxWnd", "Grafik", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1150, 470), nullptr, 0));
        window.graph = std::make_unique<CGrafik>();
        window.graph->m_Series.AddTail(Series("A", {c.max}, {"x"}));
        window.Invalidate();
        TestHost::Pump();
        const COLORREF ground = RGB(196, 196, 128);
        // left of the value axis (x 95 to 100) only the grid lines are drawn
        for (int g = 1; g * c.step <= c.top; ++g)
            EXPECT_NE(TestHost::PixelAt(window, 97, 410 - g * c.step * 350 / c.top), ground) << g;
        // The product is taken before the division so that little is lost to rounding; the
        // largest, 450000 * 350, still fits an int. For maximum 23 the first line is 2 * 350 / 24
        // = 29 above the base, and this probe sits at half of that, 14.
        EXPECT_EQ(TestHost::PixelAt(window, 97, 410 - c.step * 350 / c.top / 2), ground) << "between two lines";
        EXPECT_EQ(TestHost::PixelAt(window, 97, 50), ground) << "nothing above the top";
        window.DestroyWindow();
    }
}

TEST(Grafik, TheSummaryHasOneBarPerSeriesWithItsTotal) {
    CGrafik graph;
    graph.m_strSummaryTitle = "Toplam";
    graph.m_strSummarySeriesName = "Hepsi";
    graph.m_Series.AddTail(Series("A", {1, 2}, {"x", "y"}));
    graph.m_Series.AddTail(Series("B", {5}, {"z"}));
    // Each series becomes one point of a single new series: its total is the value and its name
    // the label, so A gives 1 + 2 = 3 and B gives 5. The summary title moves up to be the title
    // and leaves the new graph's own summary title empty.
    std::unique_ptr<CGrafik> summary(SummarizeGrafik(graph));
    EXPECT_EQ(summary->m_strTitle, "Toplam");
    EXPECT_EQ(summary->m_strSummaryTitle, "");
    ASSERT_EQ(summary->m_Series.GetCount(), 1);
    CSeri* totals = summary->m_Series.GetHead();
    EXPECT_EQ(totals->m_strName, "Hepsi");
    ASSERT_EQ(totals->m_Values.GetSize(), 2);
    EXPECT_EQ(totals->m_Values[0], 3u);
    EXPECT_EQ(totals->m_Values[1], 5u);
    EXPECT_EQ(totals->m_PointLabels[1], "B");
    // the summary of the summary: the grand total, untitled
    std::unique_ptr<CGrafik> again(SummarizeGrafik(*summary));
    // The only series holds 3 and 5, which add up to 8.
    EXPECT_EQ(again->m_Series.GetHead()->m_Values[0], 8u);
    EXPECT_EQ(again->m_strTitle, "");
}
}  // namespace
