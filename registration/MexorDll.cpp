// The MexorDLL library: registration and invoicing. Every export runs in
// MexorDLL's module state.
#include "MexorDLLApp.h"
#include "data/FnkDll.h"
#include "controls/Chart.h"
#include "controls/Grafik.h"
#include "controls/PrinterDC.h"

// MexorDLL's copy of its own binder tells the user when MexorDLL is missing.
BOOL FnkDllReportsMexorLoadFailure() { return TRUE; }

// The application object of MexorDLL's module state.
MEXOR_EXPORT CWinApp* AfxGetAppDll() {
    AFX_EXPORT_STATE();
    return AfxGetApp();
}

namespace {
// The data waits for the view the template's new document makes, which takes
// it over; data no view took (no frame could be made) is freed here.
template <class Data>
void OpenWithData(Data* data, Data*& pending, const char* docName) {
    pending = data;
    theMexorApp().OpenViewByName(docName);
    if (data && pending == data) {
        pending = nullptr;
        delete data;
    }
}
}  // namespace

// MexorDLL's own preview of a printing context's recorded pages.
MEXOR_EXPORT void Onizleme(void* data) {
    AFX_EXPORT_STATE();
    OpenWithData(static_cast<CPrinterDC*>(data), theMexorApp().m_pPreviewData, "Önizleme");
}

// MexorDLL's own graph window; the view owns the graph.
MEXOR_EXPORT void Grafik(CGrafik* data) {
    AFX_EXPORT_STATE();
    OpenWithData(data, theMexorApp().m_pGrafikData, "Grafik");
}

// MexorDLL's own chart window, on the copy its caller made.
MEXOR_EXPORT void Chart(CChart* data) {
    AFX_EXPORT_STATE();
    OpenWithData(data, theMexorApp().m_pChartData, "Grafik Ekranı");
}
