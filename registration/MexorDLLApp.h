#pragma once
// The application object of the MexorDLL library. Its members (bitmap, host
// session, caches) come with the screens that use them.
#include "platform/afx/WinApp.h"

class CPrinterDC;
class CGrafik;
class CChart;

// MexorDLL's graph and chart templates (ChartViews.cpp), by their resources.
void AddChartTemplates(CWinApp& app, UINT grafikTemplate, UINT chartTemplate);

class CMexorDLLApp : public CWinApp {
public:
    CMexorDLLApp() = default;
    // Start-up of the library, when it has loaded: also the library's own templates.
    BOOL InitInstance() override;

    // Opens a new document of the first own template with that document name
    // in the library's own frame (made on the first call, then kept); no
    // match, or no frame, opens nothing.
    void OpenViewByName(const char* name);

    // The last argument of Onizleme, until its view takes it.
    CPrinterDC* m_pPreviewData = nullptr;
    // The last arguments of Grafik and Chart, until their views take them.
    CGrafik* m_pGrafikData = nullptr;
    CChart* m_pChartData = nullptr;
};

CMexorDLLApp& theMexorApp();
