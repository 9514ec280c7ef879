#pragma once
// The view of a document template whose screen this version does not have
// yet: it names the screen (its template's document name) in its window.
#include "platform/afx/DocView.h"

class CPendingScreenView : public CView {
    DECLARE_DYNCREATE(CPendingScreenView)
public:
    // The document name of the view's template; empty before it has a document.
    CString ScreenName() const;

    void OnDraw(CDC* pDC) override;
};
