#include "MexorDLLApp.h"
#include "platform/afx/DocView.h"
#include "session/PrintPreview.h"
#include "session/PrintPreviewFrm.h"
#include "resource.h"

namespace {
// The one application object of the library, made while the library loads.
CMexorDLLApp theApp;
}  // namespace

CMexorDLLApp& theMexorApp() { return theApp; }

CPrinterDC*& PendingPreviewData() { return theApp.m_pPreviewData; }

BOOL CMexorDLLApp::InitInstance() {
    AddDocTemplate(new CMultiDocTemplate(IDR_ONIZLEME, RUNTIME_CLASS(CPrintPreviewDoc), RUNTIME_CLASS(CPrintPreviewFrm),
                                         RUNTIME_CLASS(CPrintPreview)));
    return CWinApp::InitInstance();
}

void CMexorDLLApp::OpenViewByName(const char* name) {
    CDocTemplate* found = nullptr;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos && !found;) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        CString docName;
        if (t->GetDocString(docName, CDocTemplate::docName) && docName == (name ? name : "")) found = t;
    }
    if (!found) return;
    if (m_pMainWnd) {
        m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
        m_pMainWnd->UpdateWindow();
        m_pMainWnd->SetActiveWindow();
    } else {
        auto* frame = new CMDIFrameWnd;
        if (!frame->LoadFrame(IDR_MEXORDLL_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
            delete frame;
            return;
        }
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWMAXIMIZED);
    }
    found->OpenDocumentFile(nullptr, TRUE);
}
