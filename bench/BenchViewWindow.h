#pragma once
// A form view opened as the program opens its views: a document template's
// document in a child frame of a main window of its own, all closed with the
// object. For a benchmark program of one source file (the frame's class is
// implemented here).
#include "platform/afx/DocView.h"
#include "platform/afx/TestHost.h"
#include "shell/MEXORApp.h"
#include "shell/MEXORDoc.h"

class CBenchViewFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CBenchViewFrame)
};
IMPLEMENT_DYNCREATE(CBenchViewFrame, CMDIChildWnd)

template <class View>
struct BenchViewWindow {
    CMDIFrameWnd* main = nullptr;
    CMultiDocTemplate* templ = nullptr;
    View* view = nullptr;  // null when it did not open

    // viewClass: the view's RUNTIME_CLASS, which the macro cannot make of View.
    explicit BenchViewWindow(CRuntimeClass* viewClass) {
        main = new CMDIFrameWnd;
        if (!main->LoadFrame(View::IDD)) return;
        main->ShowWindow(SW_SHOWMAXIMIZED);
        TheMexorApp().m_pMainWnd = main;
        templ = new CMultiDocTemplate(View::IDD, RUNTIME_CLASS(CMEXORDoc), RUNTIME_CLASS(CBenchViewFrame), viewClass);
        templ->LoadTemplate();
        CDocument* doc = templ->OpenDocumentFile(nullptr, TRUE);
        mexor_test::TestHost::Pump();
        POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
        view = pos ? dynamic_cast<View*>(doc->GetNextView(pos)) : nullptr;
    }
    ~BenchViewWindow() {
        if (main) main->DestroyWindow();
        mexor_test::TestHost::Pump();
        delete templ;
        TheMexorApp().m_pMainWnd = nullptr;
    }
    BenchViewWindow(const BenchViewWindow&) = delete;
    BenchViewWindow& operator=(const BenchViewWindow&) = delete;
};
