#pragma once
// A laboratory view opened as the program opens its views, through a
// document template, in a child frame of a main frame of the test's own (no
// menu command of the program opens these views). The frame is an ordinary
// child frame, so it can be resized.
#include "platform/afx/DocView.h"
#include "platform/afx/TestHost.h"
#include "shell/MEXORApp.h"
#include "shell/MEXORDoc.h"
#include <gtest/gtest.h>

namespace lab_site {
class CLabTestChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CLabTestChildFrame)
};

template <class View>
class ViewHost {
public:
    // The view's first update has run and its frame shows.
    View* Open(UINT resourceId, CRuntimeClass* viewClass) {
        m_pPrevious = TheMexorApp().m_pMainWnd;
        m_pMain = new CMDIFrameWnd;
        if (!m_pMain->LoadFrame(resourceId)) return nullptr;
        // as the program's main window shows: the whole screen
        m_pMain->ShowWindow(SW_SHOWMAXIMIZED);
        m_pMain->SetActiveWindow();
        TheMexorApp().m_pMainWnd = m_pMain;
        m_pTemplate = new CMultiDocTemplate(resourceId, RUNTIME_CLASS(CMEXORDoc), RUNTIME_CLASS(CLabTestChildFrame),
                                            viewClass);
        m_pTemplate->LoadTemplate();
        CDocument* doc = m_pTemplate->OpenDocumentFile(nullptr, TRUE);
        mexor_test::TestHost::Pump();
        if (!doc) return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        return pos ? dynamic_cast<View*>(doc->GetNextView(pos)) : nullptr;
    }
    CMDIChildWnd* Child() const { return m_pMain ? m_pMain->MDIGetActive() : nullptr; }
    size_t Children() const { return m_pMain ? m_pMain->MDIChildren().size() : 0; }
    ~ViewHost() {
        if (m_pMain) m_pMain->DestroyWindow();
        mexor_test::TestHost::Pump();
        delete m_pTemplate;
        TheMexorApp().m_pMainWnd = m_pPrevious;
    }

private:
    CWnd* m_pPrevious = nullptr;
    CMDIFrameWnd* m_pMain = nullptr;
    CMultiDocTemplate* m_pTemplate = nullptr;
};
}  // namespace lab_site
