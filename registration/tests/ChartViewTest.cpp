// MexorDLL's own graph and chart windows, through its exports Grafik and
// Chart: the session library's views in MexorDLL's frame, where "Çık" closes
// only the chart's document.
#include "controls/Chart.h"
#include "controls/Grafik.h"
#include "data/FnkDll.h"
#include "platform/afx/ChartCtrl.h"
#include "platform/afx/DocView.h"
#include "platform/afx/Resources.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>
#include <memory>

using mexor_test::TestHost;

namespace {
enum { kChart = 9074, kCik = 9019 };

CWinApp* MexorApp() {
    for (const AfxResourceModule& m : AfxResourceModules())
        if (m.name == "MexorDLL") return mexor_afx::ModuleStateOf(m.module)->m_pCurrentWinApp;
    return nullptr;
}

class MexorChartViews : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CFnkDll::LoadMexorDll()); }
    void TearDown() override {
        if (CWinApp* app = MexorApp())
            if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        TestHost::Pump();
    }
    std::vector<CMDIChildWnd*> Children() {
        CWinApp* app = MexorApp();
        auto* frame = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
        return frame ? frame->MDIChildren() : std::vector<CMDIChildWnd*>();
    }
    TestHost host;
};

TEST_F(MexorChartViews, TheChartAndTheGraphOpenInMexorsFrameAndCikKeepsIt) {
    auto chart = std::make_unique<CChart>();
    chart->m_strTitle = "Aylık Muayene";
    chart->m_nRowCount = 2;
    chart->m_nColumnCount = 1;
    chart->m_RowLabels.Add("Ocak");
    chart->m_RowLabels.Add("Şubat");
    chart->m_ColumnLabels.Add("Sayı");
    chart->m_Values[0][0] = 4;
    chart->m_Values[1][0] = 9;
    const HINSTANCE before = AfxGetResourceHandle();
    CFnkDll::Chart(chart->Clone());
    TestHost::Pump();
    EXPECT_EQ(AfxGetResourceHandle(), before);
    ASSERT_EQ(Children().size(), 1u);
    CView* view = Children()[0]->GetActiveView();
    auto* control = view ? dynamic_cast<CMSChart*>(view->GetDlgItem(kChart)) : nullptr;
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetDataGrid().GetRowCount(), 2);
    EXPECT_EQ(control->GetTitleText(), "Aylık Muayene");

    auto* graph = new CGrafik;
    auto* s = new CSeri;
    s->m_strName = "Aşı";
    s->m_Values.Add(3);
    s->m_PointLabels.Add("Ocak");
    graph->m_Series.AddTail(s);
    CFnkDll::Grafik(graph);
    TestHost::Pump();
    ASSERT_EQ(Children().size(), 2u);
    EXPECT_NE(dynamic_cast<CScrollView*>(Children()[1]->GetActiveView()), nullptr);

    // "Çık": the chart goes, the frame and the graph stay
    TestHost::Press(*view, kCik);
    TestHost::Pump();
    EXPECT_EQ(Children().size(), 1u);
    ASSERT_NE(MexorApp(), nullptr);
    EXPECT_NE(MexorApp()->m_pMainWnd, nullptr);
}
}  // namespace
