#include "MEXORView.h"

IMPLEMENT_DYNCREATE(CMEXORView, CView)
IMPLEMENT_DYNCREATE(CPlaceholderView, CView)

CString CPlaceholderView::ScreenName() const {
    CString name;
    CDocument* doc = GetDocument();
    if (doc && doc->GetDocTemplate()) doc->GetDocTemplate()->GetDocString(name, CDocTemplate::docName);
    return name;
}

void CPlaceholderView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(80, 80, 80));
    CString name = ScreenName();
    pDC->DrawText(name, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
