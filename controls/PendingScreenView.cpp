#include "PendingScreenView.h"
#include "PendingScreenDlg.h"

IMPLEMENT_DYNCREATE(CPendingScreenView, CView)

CString CPendingScreenView::ScreenName() const {
    CString name;
    CDocument* doc = GetDocument();
    if (doc && doc->GetDocTemplate()) doc->GetDocTemplate()->GetDocString(name, CDocTemplate::docName);
    return name;
}

void CPendingScreenView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    CString text = CPendingScreenDlg::TextFor(ScreenName());
    pDC->DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
