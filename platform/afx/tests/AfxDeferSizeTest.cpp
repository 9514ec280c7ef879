// Moves collected in a batch take effect together at its end; a size box
// takes the system's scroll-bar size in its corner; a dragged edge tells the
// window WM_SIZING with the rectangle the drag proposes, and the window takes
// the one its handler leaves; a child frame's rectangle is its whole window
// in the area.
#include "AfxFixture.h"
#include "ResourceFixture.h"
#include "platform/afx/DocView.h"
#include <gtest/gtest.h>
#include <vector>

using mexor_test::TestHost;

namespace {
CRect ChildRect(CWnd& parent, int id) {
    CRect r;
    parent.GetDlgItem(id)->GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

// A dialog that keeps at least 200 pixels of width on the edge dragged.
class CEnDarDlg : public CDialog {
public:
    std::vector<UINT> edges;
    CRect proposed;
    void OnSizing(UINT side, LPRECT rect) {
        CDialog::OnSizing(side, rect);
        edges.push_back(side);
        proposed = *rect;
        if (rect->right - rect->left >= 200) return;
        if (side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT) rect->left = rect->right - 200;
        else rect->right = rect->left + 200;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CEnDarDlg, CDialog)
    ON_WM_SIZING()
END_MESSAGE_MAP()
}  // namespace

TEST(AfxDeferSize, BatchedMovesWaitForTheEndAndThenAllTakeEffect) {
    TestHost host;
    DialogTemplate t = DenemeTemplate(WS_VISIBLE);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    TestHost::Pump();
    const CRect ok = ChildRect(dlg, IDOK), calc = ChildRect(dlg, IDC_HESAPLA);
    HDWP batch = BeginDeferWindowPos(2);
    ASSERT_NE(batch, nullptr);
    batch = DeferWindowPos(batch, dlg.GetDlgItem(IDOK)->m_hWnd, nullptr, 5, 6, 70, 20, SWP_NOZORDER);
    batch = DeferWindowPos(batch, dlg.GetDlgItem(IDC_HESAPLA)->m_hWnd, nullptr, 80, 6, 40, 22, SWP_NOZORDER);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(ChildRect(dlg, IDOK), ok);
    EXPECT_EQ(ChildRect(dlg, IDC_HESAPLA), calc);
    EXPECT_TRUE(EndDeferWindowPos(batch));
    EXPECT_EQ(ChildRect(dlg, IDOK), CRect(5, 6, 75, 26));
    EXPECT_EQ(ChildRect(dlg, IDC_HESAPLA), CRect(80, 6, 120, 28));
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->GetWidget()->parentWidget()->updatesEnabled());
    // no batch
    EXPECT_EQ(BeginDeferWindowPos(-1), nullptr);
    EXPECT_EQ(DeferWindowPos(nullptr, dlg.GetDlgItem(IDOK)->m_hWnd, nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(nullptr));
    // a window gone before the end is left out
    CButton gone;
    ASSERT_TRUE(gone.Create("x", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &dlg, 77));
    batch = DeferWindowPos(BeginDeferWindowPos(1), gone.m_hWnd, nullptr, 1, 1, 5, 5, SWP_NOZORDER);
    batch = DeferWindowPos(batch, dlg.GetDlgItem(IDOK)->m_hWnd, nullptr, 9, 9, 70, 20, SWP_NOZORDER);
    gone.DestroyWindow();
    EXPECT_TRUE(EndDeferWindowPos(batch));
    EXPECT_EQ(ChildRect(dlg, IDOK), CRect(9, 9, 79, 29));
    dlg.DestroyWindow();
}

TEST(AfxDeferSize, ASizeBoxTakesTheScrollBarSizeInTheCornerItsStyleNames) {
    TestHost host;
    DialogTemplate t = DenemeTemplate(WS_VISIBLE);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    ASSERT_GT(cx, 0);
    ASSERT_GT(cy, 0);
    CRect client;
    dlg.GetClientRect(&client);
    CScrollBar grip, topLeft, bar;
    ASSERT_TRUE(grip.Create(WS_CHILD | WS_VISIBLE | SBS_SIZEBOX | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
                            CRect(client.right, client.bottom, client.right, client.bottom), &dlg, AFX_IDW_SIZE_BOX));
    ASSERT_TRUE(topLeft.Create(WS_CHILD | WS_VISIBLE | SBS_SIZEBOX | SBS_SIZEBOXTOPLEFTALIGN, CRect(10, 12, 50, 50),
                               &dlg, 78));
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(60, 0, 76, 40), &dlg, 79));
    EXPECT_EQ(ChildRect(dlg, AFX_IDW_SIZE_BOX), CRect(client.right - cx, client.bottom - cy, client.right, client.bottom));
    EXPECT_EQ(ChildRect(dlg, 78), CRect(10, 12, 10 + cx, 12 + cy));
    EXPECT_EQ(ChildRect(dlg, 79), CRect(60, 0, 76, 40)) << "a plain bar keeps its rectangle";
    EXPECT_EQ(grip.GetClassName(), "ScrollBar");
    EXPECT_TRUE(grip.IsWindowVisible());
    dlg.DestroyWindow();
}

TEST(AfxDeferSize, ADraggedEdgeProposesItsRectangleAndTheWindowTakesTheHandlersAnswer) {
    TestHost host;
    DialogTemplate t = DenemeTemplate(WS_VISIBLE | WS_THICKFRAME);
    CEnDarDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    TestHost::Pump();
    CRect start;
    dlg.GetWindowRect(&start);
    dlg.MoveWindow(start.left, start.top, 300, start.Height());
    dlg.GetWindowRect(&start);
    ASSERT_EQ(start.Width(), 300);
    // the left edge dragged 40 pixels right: as proposed
    CRect taken = TestHost::DragEdge(dlg, WMSZ_LEFT, 40, 0);
    EXPECT_EQ(dlg.edges, std::vector<UINT>{WMSZ_LEFT});
    EXPECT_EQ(dlg.proposed, CRect(start.left + 40, start.top, start.right, start.bottom));
    EXPECT_EQ(taken, dlg.proposed);
    CRect now;
    dlg.GetWindowRect(&now);
    EXPECT_EQ(now, taken);
    // the bottom-left corner dragged past the minimum: the handler's rectangle
    taken = TestHost::DragEdge(dlg, WMSZ_BOTTOMLEFT, 100, 15);
    EXPECT_EQ(dlg.edges.back(), (UINT)WMSZ_BOTTOMLEFT);
    EXPECT_EQ(dlg.proposed, CRect(now.left + 100, now.top, now.right, now.bottom + 15));
    EXPECT_EQ(taken, CRect(now.right - 200, now.top, now.right, now.bottom + 15));
    dlg.GetWindowRect(&now);
    EXPECT_EQ(now, taken);
    dlg.DestroyWindow();
}

TEST(AfxDeferSize, AChildFramesRectangleIsItsWholeWindowInTheArea) {
    TestHost host;
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MexorThisModule());
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(IDR_FIXTURE_MENU));
    main->ShowWindow(SW_SHOW);
    auto* child = new CMDIChildWnd;
    ASSERT_TRUE(child->LoadFrame(IDR_FIXTURE_MENU, WS_CHILD | WS_OVERLAPPEDWINDOW, main));
    child->ShowWindow(SW_SHOWNORMAL);
    TestHost::Pump();
    CRect frame, client;
    child->GetWindowRect(&frame);
    child->GetClientRect(&client);
    CRect inside = client;
    child->ClientToScreen(&inside);
    // the caption and borders are the frame's, around its client area
    EXPECT_LT(frame.top, inside.top);
    EXPECT_LE(frame.left, inside.left);
    EXPECT_GE(frame.right, inside.right);
    EXPECT_GE(frame.bottom, inside.bottom);
    // moved to its own rectangle in the area, it stays as it is
    CWnd* area = child->GetParent();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->m_hWnd, main->m_hWndMDIClient);
    CRect inArea = frame;
    area->ScreenToClient(&inArea);
    child->MoveWindow(&inArea);
    TestHost::Pump();
    CRect again;
    child->GetWindowRect(&again);
    EXPECT_EQ(again, frame);
    CRect clientAgain;
    child->GetClientRect(&clientAgain);
    EXPECT_EQ(clientAgain, client);
    // grown by 40 x 30: the client area grows as much
    child->MoveWindow(inArea.left + 5, inArea.top + 5, inArea.Width() + 40, inArea.Height() + 30);
    TestHost::Pump();
    child->GetWindowRect(&again);
    EXPECT_EQ(again, CRect(frame.left + 5, frame.top + 5, frame.right + 45, frame.bottom + 35));
    child->GetClientRect(&clientAgain);
    EXPECT_EQ(clientAgain.Size(), CSize(client.Width() + 40, client.Height() + 30));
    main->DestroyWindow();
    TestHost::Pump();
    AfxSetResourceHandle(previous);
}
