// MexorDLL's graph and chart windows: the session library's views, built here
// with MexorDLL's difference ("Çık" closes only the document) and MexorDLL's
// resources, under MexorDLL's own templates.
#define MEXOR_VIEWS_MEXORDLL
#include "session/BalyaDocument.cpp"
#include "session/ChartView.cpp"
#include "session/GrafikView.cpp"

void AddChartTemplates(CWinApp& app, UINT grafikTemplate, UINT chartTemplate) {
    app.AddDocTemplate(new CMultiDocTemplate(grafikTemplate, RUNTIME_CLASS(CBalyaDocument), RUNTIME_CLASS(CBalyaChildWnd),
                                             RUNTIME_CLASS(CGrafikView)));
    app.AddDocTemplate(new CMultiDocTemplate(chartTemplate, RUNTIME_CLASS(CBalyaDocument), RUNTIME_CLASS(CBalyaChildWnd),
                                             RUNTIME_CLASS(CChartView)));
}
