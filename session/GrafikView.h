#pragma once
// The bar graph window: the graph the Grafik export left, drawn on its fixed
// layout; a double click replaces it by its summary. The view owns the graph.
#include "platform/afx/DocView.h"

class CGrafik;

// The graph the deliverable's Grafik export left for the next view (defined
// beside the application object); the view takes it and leaves null behind.
CGrafik*& PendingGrafikData();

class CGrafikView : public CScrollView {
    DECLARE_DYNCREATE(CGrafikView)
    DECLARE_MESSAGE_MAP()
public:
    CGrafikView();
    ~CGrafikView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point);

    CGrafik* m_pGrafik;  // owned
};
