#pragma once
// The host's views: the empty main view, and the view of a screen whose own
// view is not built yet, which names the screen.
#include "platform/afx/DocView.h"

class CMEXORView : public CView {
    DECLARE_DYNCREATE(CMEXORView)
public:
    void OnDraw(CDC* pDC) override {}
};

// Shows the document name of its template (the screen's name) in its middle.
class CPlaceholderView : public CView {
    DECLARE_DYNCREATE(CPlaceholderView)
public:
    void OnDraw(CDC* pDC) override;
    // The name it shows.
    CString ScreenName() const;
};
