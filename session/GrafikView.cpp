/*
 * Takes the pending graph at construction and draws it into the client rectangle; a double click
 * swaps it for a summary computed from it.
 */
#include "GrafikView.h"
#include "controls/Grafik.h"

IMPLEMENT_DYNCREATE(CGrafikView, CScrollView)

BEGIN_MESSAGE_MAP(CGrafikView, CScrollView)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CGrafikView::CGrafikView() : m_pGrafik(PendingGrafikData()) { PendingGrafikData() = nullptr; }

CGrafikView::~CGrafikView() { delete m_pGrafik; }

void CGrafikView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(100, 100));
}

void CGrafikView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    DrawGrafik(pDC, m_pGrafik, client);
}

void CGrafikView::OnLButtonDblClk(UINT, CPoint) {
    if (!m_pGrafik) return;
    // The summary is computed from the old graph, so it must come before the delete.
    CGrafik* summary = SummarizeGrafik(*m_pGrafik);
    delete m_pGrafik;
    m_pGrafik = summary;
    Invalidate();
}
