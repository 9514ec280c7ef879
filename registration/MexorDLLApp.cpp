#include "MexorDLLApp.h"
#include "data/MyDocManager.h"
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
CGrafik*& PendingGrafikData() { return theApp.m_pGrafikData; }
CChart*& PendingChartData() { return theApp.m_pChartData; }

BOOL CMexorDLLApp::InitInstance() {
    AddDocTemplate(new CMultiDocTemplate(IDR_ONIZLEME, RUNTIME_CLASS(CPrintPreviewDoc), RUNTIME_CLASS(CPrintPreviewFrm),
                                         RUNTIME_CLASS(CPrintPreview)));
    AddChartTemplates(*this, IDR_MEXOR_GRAFIK, IDR_MEXOR_GRAFIK_EKRANI);
    return CWinApp::InitInstance();
}

void CMexorDLLApp::OpenViewByName(const char* name) {
    OpenTemplateInOwnFrame(*this, name, IDR_MEXORDLL_MAINFRAME);
}
