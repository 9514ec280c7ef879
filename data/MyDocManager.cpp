#include "MyDocManager.h"

IMPLEMENT_DYNAMIC(CMyDocManager, CDocManager)

BOOL CMyDocManager::OpenNewDocument(int nPosition) {
    if (nPosition > GetDocTemplateCount()) return FALSE;
    POSITION pos = m_templateList.FindIndex(nPosition > 0 ? nPosition - 1 : 0);
    if (!pos) return FALSE;
    static_cast<CDocTemplate*>(m_templateList.GetAt(pos))->OpenDocumentFile(nullptr, TRUE);
    return TRUE;
}

void OpenTemplateInOwnFrame(CWinApp& app, const char* docName, UINT frameResource) {
    // 1.
    CDocTemplate* found = nullptr;
    for (POSITION pos = app.GetFirstDocTemplatePosition(); pos && !found;) {
        CDocTemplate* t = app.GetNextDocTemplate(pos);
        CString name;
        if (t->GetDocString(name, CDocTemplate::docName) && name == (docName ? docName : "")) found = t;
    }
    if (!found) return;
    // 2.
    if (app.m_pMainWnd) {
        app.m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
        app.m_pMainWnd->UpdateWindow();
        app.m_pMainWnd->SetActiveWindow();
    } else {
        auto* frame = new CMDIFrameWnd;
        if (!frame->LoadFrame(frameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
            delete frame;
            return;
        }
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        frame->UpdateWindow();
    }
    // 3.
    found->OpenDocumentFile(nullptr, TRUE);
}
