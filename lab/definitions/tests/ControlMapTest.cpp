// The control map: a host's first size records the controls' distances,
// later sizes place them (neighbours read from before the pass), a control
// that would get no width stays, the grip keeps its corner; the dragged edge
// keeps the smallest frame; the tracking view hosts the map and fits its
// frame.
#include "LabSite.h"
#include "LabViewHost.h"
#include "lab/definitions/ControlMap.h"
#include "lab/definitions/LabOrnekTakipItemView.h"
#include "platform/afx/DialogTemplate.h"
#include <vector>

using namespace lab_site;

namespace {
// A window that hands its sizes to its map once armed.
class CMapHost : public CWnd {
public:
    CControlMap map{*this};
    bool armed = false;
    void OnSize(UINT, int, int) {
        if (armed) map.OnHostSize();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMapHost, CWnd)
ON_WM_SIZE()
END_MESSAGE_MAP()

CRect PlaceOf(CWnd& host, int id) {
    CRect r;
    CWnd* w = host.GetDlgItem(id);
    if (!w) return CRect(-1, -1, -1, -1);
    w->GetWindowRect(&r);
    host.ScreenToClient(&r);
    return r;
}

class ControlMap : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl.cx = 500;
        tmpl.cy = 330;
        tmpl.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
        tmpl.fontName = "MS Sans Serif";
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl));
        ASSERT_TRUE(host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 399, 300), &dlg, 900));
        const struct {
            int id;
            CRect at;
        } controls[] = {{1001, CRect(10, 10, 390, 250)}, {1002, CRect(310, 260, 390, 290)},
                        {1003, CRect(10, 260, 300, 280)}, {1004, CRect(150, 100, 250, 120)},
                        {1005, CRect(20, 20, 60, 40)},    {1006, CRect(70, 20, 110, 40)}};
        for (const auto& c : controls) {
            auto* s = new CStatic;
            ASSERT_TRUE(s->Create("", WS_CHILD | WS_VISIBLE | SS_LEFT, c.at, &host, c.id));
            statics.push_back(s);
        }
        host.map.AddControl(1001, 1, 1, 1, 1, 0);
        host.map.AddControl(1002, 2, 2, 1, 1, 0);
        host.map.AddControl(1003, 1, 1001, 1002, 2, 0);
        // centred between the client's edges, keeping its size
        host.map.AddControl(1004, 1, 1, 1, 2, CControlMap::kCenterH);
        // a neighbour that is not there, and the proportional code: not moved
        host.map.AddControl(1005, 1, 1, 7777, 2, 0);
        host.map.AddControl(1006, 4, 1, 1, 2, 0);
        // a control that is not there is skipped
        host.map.AddControl(4242, 1, 1, 1, 1, 0);
        host.armed = true;
        // the first size, 400 x 300
        host.MoveWindow(0, 0, 400, 300);
        TestHost::Pump();
    }
    void TearDown() override {
        dlg.DestroyWindow();
        for (CStatic* s : statics) delete s;
    }
    void Resize(int cx, int cy) {
        host.MoveWindow(0, 0, cx, cy);
        TestHost::Pump();
    }
    TestHost testHost;
    DialogTemplate tmpl;
    CDialog dlg;
    CMapHost host;
    std::vector<CStatic*> statics;
};
}  // namespace

TEST_F(ControlMap, TheFirstSizeRecordsLaterSizesPlaceFromOldNeighbours) {
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    ASSERT_FALSE(host.map.IsFirstSize());
    // the grip's entry came last, before the terminating one; a later entry follows it
    host.map.AddControl(1007, 1, 1, 2, 2, 0);
    std::vector<int> ids;
    for (const auto& e : host.map.Entries()) ids.push_back(e.nCtrlId);
    EXPECT_EQ(ids, (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1006, 4242, AFX_IDW_SIZE_BOX, 1007, 0}));
    EXPECT_EQ(PlaceOf(host, AFX_IDW_SIZE_BOX), CRect(400 - cx, 300 - cy, 400, 300));
    EXPECT_EQ(PlaceOf(host, 1001), CRect(10, 10, 390, 250)) << "recording moves nothing";

    Resize(600, 400);
    EXPECT_EQ(PlaceOf(host, 1001), CRect(10, 10, 590, 350));
    EXPECT_EQ(PlaceOf(host, 1002), CRect(510, 360, 590, 390));
    EXPECT_EQ(PlaceOf(host, 1003), CRect(10, 260, 300, 280)) << "placed from its neighbours' places before the pass";
    EXPECT_EQ(PlaceOf(host, 1004), CRect(250, 100, 350, 120));
    EXPECT_EQ(PlaceOf(host, 1005), CRect(20, 20, 60, 40));
    EXPECT_EQ(PlaceOf(host, 1006), CRect(70, 20, 110, 40));
    EXPECT_EQ(PlaceOf(host, AFX_IDW_SIZE_BOX), CRect(600 - cx, 400 - cy, 600, 400));
    if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(dlg, CString(dir) + "/control-map-600.png");

    // the next size message at the same size: the neighbours have moved
    host.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
    EXPECT_EQ(PlaceOf(host, 1003), CRect(10, 360, 500, 380));

    // so narrow that 1001 would have no width: it stays; the grip keeps its corner
    Resize(20, 400);
    EXPECT_EQ(PlaceOf(host, 1001), CRect(10, 10, 590, 350));
    EXPECT_EQ(PlaceOf(host, 1002), CRect(-70, 360, 10, 390));
    EXPECT_EQ(PlaceOf(host, AFX_IDW_SIZE_BOX), CRect(20 - cx, 400 - cy, 20, 400));
}

// The dragged edge stops where the frame would get narrower than 280 or
// lower than 250; the other edge stays.
TEST(ControlMapSizing, TheDraggedEdgeKeepsTheSmallestFrame) {
    const struct {
        UINT side;
        CRect proposed, kept;
    } cases[] = {
        {WMSZ_LEFT, CRect(150, 100, 400, 400), CRect(120, 100, 400, 400)},
        {WMSZ_TOPLEFT, CRect(150, 100, 400, 400), CRect(120, 100, 400, 400)},
        {WMSZ_BOTTOMLEFT, CRect(150, 100, 400, 400), CRect(120, 100, 400, 400)},
        {WMSZ_RIGHT, CRect(100, 100, 350, 400), CRect(100, 100, 380, 400)},
        {WMSZ_BOTTOMRIGHT, CRect(100, 100, 350, 320), CRect(100, 100, 380, 350)},
        {WMSZ_TOP, CRect(100, 200, 400, 400), CRect(100, 150, 400, 400)},
        {WMSZ_TOPRIGHT, CRect(100, 200, 300, 400), CRect(100, 150, 380, 400)},
        {WMSZ_BOTTOM, CRect(100, 100, 400, 300), CRect(100, 100, 400, 350)},
        {WMSZ_LEFT, CRect(120, 100, 400, 350), CRect(120, 100, 400, 350)},  // exactly the smallest
    };
    for (const auto& c : cases) {
        CRect r = c.proposed;
        CControlMap::KeepMinimumSize(c.side, &r);
        EXPECT_EQ(r, c.kept) << "side " << c.side;
    }
}

// The view's first size makes its map (the grip alone) and fits its frame to
// it; a resized frame moves the grip with the corner; a dragged edge keeps
// the smallest frame.
class TrackingViewLayout : public LabSite {};

TEST_F(TrackingViewLayout, TheViewKeepsItsGripInTheCornerAndItsFrameAroundIt) {
    TestHost testHost;
    ViewHost<CLabOrnekTakipItemView> views;
    CLabOrnekTakipItemView* view = views.Open(CLabOrnekTakipItemView::IDD, RUNTIME_CLASS(CLabOrnekTakipItemView));
    ASSERT_NE(view, nullptr);
    CMDIChildWnd* frame = views.Child();
    ASSERT_NE(frame, nullptr);
    // the view centres itself a moment after it opens: settled first, however
    // long the opening took
    if (TestHost::TimerInterval(*view, CLabOrnekTakipItemView::kCenterTimer) > 0)
        EXPECT_TRUE(TestHost::FireTimer(*view, CLabOrnekTakipItemView::kCenterTimer));
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    std::vector<int> ids;
    for (const auto& e : view->m_ControlMap.Entries()) ids.push_back(e.nCtrlId);
    EXPECT_EQ(ids, (std::vector<int>{AFX_IDW_SIZE_BOX, 0}));
    CRect client, viewRect, frameClient;
    view->GetClientRect(&client);
    EXPECT_EQ(PlaceOf(*view, AFX_IDW_SIZE_BOX), CRect(client.right - cx, client.bottom - cy, client.right, client.bottom));
    view->GetWindowRect(&viewRect);
    frame->GetClientRect(&frameClient);
    frame->ClientToScreen(&frameClient);
    EXPECT_EQ(viewRect, frameClient) << "the frame holds the view";
    if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(*frame, CString(dir) + "/tracking-view-before.png");

    // the frame made smaller: the grip follows the corner, the list stays
    CRect before, listBefore = PlaceOf(*view, IDC_LOTI_LISTE);
    frame->GetWindowRect(&before);
    CRect inArea = before;
    frame->GetParent()->ScreenToClient(&inArea);
    frame->MoveWindow(inArea.left, inArea.top, 700, 520);
    TestHost::Pump();
    view->GetClientRect(&client);
    EXPECT_LT(client.Width(), 700);
    EXPECT_EQ(PlaceOf(*view, AFX_IDW_SIZE_BOX), CRect(client.right - cx, client.bottom - cy, client.right, client.bottom));
    EXPECT_EQ(PlaceOf(*view, IDC_LOTI_LISTE), listBefore);
    if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(*frame, CString(dir) + "/tracking-view-after.png");

    // the view's own edge dragged to 250 pixels of width stops at 280
    CRect own;
    view->GetWindowRect(&own);
    const CRect kept = TestHost::DragEdge(*view, WMSZ_LEFT, own.Width() - 250, 0);
    EXPECT_EQ(kept, CRect(own.right - 280, own.top, own.right, own.bottom));
}
