#pragma once
// The host's empty main view.
#include "platform/afx/DocView.h"

class CMEXORView : public CView {
    DECLARE_DYNCREATE(CMEXORView)
public:
    void OnDraw(CDC* pDC) override {}
};
