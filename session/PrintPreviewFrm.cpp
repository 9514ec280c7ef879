#include "PrintPreviewFrm.h"
#include "PrintPreview.h"
#ifdef MEXOR_PREVIEW_MEXORDLL
#include "registration/resource.h"
#else
#include "session/resource.h"
#endif

IMPLEMENT_DYNCREATE(CPrintPreviewDoc, COleDocument)
IMPLEMENT_DYNCREATE(CPrintPreviewFrm, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CPrintPreviewFrm, CMDIChildWnd)
ON_WM_CREATE()
ON_COMMAND(IDC_ONIZLEME_ONCEKI, OnOncekiSayfa)
ON_COMMAND(IDC_ONIZLEME_SONRAKI, OnSonrakiSayfa)
ON_COMMAND(IDC_ONIZLEME_KUCULT, OnKucult)
ON_COMMAND(IDC_ONIZLEME_BUYUT, OnBuyut)
ON_COMMAND(IDC_ONIZLEME_YAZDIR, OnYazdir)
#ifndef MEXOR_PREVIEW_MEXORDLL
ON_COMMAND(IDC_ONIZLEME_EMAIL, OnEmailGonder)
#endif
ON_COMMAND(IDC_ONIZLEME_KAPAT, OnKapat)
END_MESSAGE_MAP()

int CPrintPreviewFrm::OnCreate(LPCREATESTRUCT lpcs) {
    if (CMDIChildWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_wndDialogBar.Create(this, IDD_ONIZLEME_BAR, CBRS_TOP | CBRS_TOOLTIPS, IDD_ONIZLEME_BAR)) return -1;
    ShowWindow(SW_SHOWMAXIMIZED);
    return 0;
}

void CPrintPreviewFrm::OnOncekiSayfa() {
    if (m_pView) m_pView->OnOncekiSayfa();
}
void CPrintPreviewFrm::OnSonrakiSayfa() {
    if (m_pView) m_pView->OnSonrakiSayfa();
}
void CPrintPreviewFrm::OnKucult() {
    if (m_pView) m_pView->OnKucult();
}
void CPrintPreviewFrm::OnBuyut() {
    if (m_pView) m_pView->OnBuyut();
}
void CPrintPreviewFrm::OnYazdir() {
    if (m_pView) m_pView->OnYazdir();
}
#ifndef MEXOR_PREVIEW_MEXORDLL
void CPrintPreviewFrm::OnEmailGonder() {
    if (m_pView) m_pView->OnEmailGonder();
}
#endif

void CPrintPreviewFrm::OnKapat() {
    // Closing the document destroys this frame and its view (which deletes
    // the printing context): only locals are used after it.
    CWinApp* app = AfxGetApp();
    CDocument* doc = GetActiveDocument();
    if (doc) doc->OnCloseDocument();
    else DestroyWindow();
#ifndef MEXOR_PREVIEW_MEXORDLL
    CloseFrameWithoutPreviews(app);
#else
    (void)app;
#endif
}

#ifndef MEXOR_PREVIEW_MEXORDLL
void CloseFrameWithoutPreviews(CWinApp* app) {
    if (!app) return;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = app->GetNextDocTemplate(pos);
        CString name;
        if (!t->GetDocString(name, CDocTemplate::docName) || name != "Önizleme") continue;
        // the last preview takes the library's frame with it, charts and graphs too
        if (!t->GetFirstDocPosition() && app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        break;
    }
}
#endif
