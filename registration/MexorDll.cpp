// The MexorDLL library: registration and invoicing. Every export runs in
// MexorDLL's module state.
#include "MexorDLLApp.h"
#include "data/FnkDll.h"
#include "controls/PrinterDC.h"

// MexorDLL's copy of its own binder tells the user when MexorDLL is missing.
BOOL FnkDllReportsMexorLoadFailure() { return TRUE; }

// The application object of MexorDLL's module state.
MEXOR_EXPORT CWinApp* AfxGetAppDll() {
    AFX_EXPORT_STATE();
    return AfxGetApp();
}

// MexorDLL's own preview of a printing context: the view that opens takes it
// over; one that no view took is freed here, pages and all.
MEXOR_EXPORT void Onizleme(void* data) {
    AFX_EXPORT_STATE();
    CMexorDLLApp& app = theMexorApp();
    auto* preview = static_cast<CPrinterDC*>(data);
    app.m_pPreviewData = preview;
    app.OpenViewByName("Önizleme");
    if (preview && app.m_pPreviewData == preview) {
        app.m_pPreviewData = nullptr;
        delete preview;
    }
}
