// The MexorDLL library: registration and invoicing. Every export but
// GetDllApp runs in MexorDLL's module state.
#include "MexorDLLApp.h"
#include "ClientSocketDlg.h"
#include "HataGoster.h"
#include "data/AdoCtrl.h"
#include "data/FaturaKesBilgi.h"
#include "data/FnkDll.h"
#include "data/MesajSocket.h"
#include "data/MyMultiDocTemplate.h"
#include "controls/Chart.h"
#include "controls/Grafik.h"
#include "controls/PrinterDC.h"
#include "invoicing/BalyaFormDoktorView.h"
#include "invoicing/AnlasmaliKurumView.h"
#include "invoicing/FaturaDlg.h"
#include "invoicing/FaturaTakip.h"
#include "session/BalyaDocument.h"
#include "resource.h"

// MexorDLL's copy of its own binder tells the user when MexorDLL is missing.
BOOL FnkDllReportsMexorLoadFailure() { return TRUE; }

namespace {
// The templates the host gets, in this order, with the view each one shows.
struct HostTemplate {
    UINT resource;
    CRuntimeClass* view;
};
const HostTemplate kHostTemplates[] = {
    {IDR_BALYA, RUNTIME_CLASS(CBalyaFormView)},
    {IDR_DOKTOR_BALYA, RUNTIME_CLASS(CBalyaFormDoktorView)},
    {IDR_ANLASMALIKURUM, RUNTIME_CLASS(CAnlasmaliKurumView)},
    {IDR_FATURATAKIP, RUNTIME_CLASS(CFaturaTakip)},
};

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

// The library's error window; 0 however it closed.
MEXOR_EXPORT int HataGoster(const char* text, const char* detail) {
    AFX_EXPORT_STATE();
    CHataGoster dlg(text ? text : "", detail ? detail : "", nullptr);
    dlg.DoModal();
    return 0;
}

// The database server's time. A failed read leaves 01.01.1900, the date the
// binder takes for a lost database.
MEXOR_EXPORT void GetCurrentDateTime(COleDateTime* out) {
    AFX_EXPORT_STATE();
    if (!out) return;
    *out = COleDateTime(1900, 1, 1, 0, 0, 0);
    CAdoCtrl query;
    query.SetSQL("SELECT TARIH = GETDATE()");
    if (query.Refresh()) query.GetValue("TARIH", *out);
}

// The application object as it is, in the caller's module state: the host
// reads the library's profile through it ("CSerialPort").
MEXOR_EXPORT CWinApp* GetDllApp() {
    mexor_afx::StartLibraryApps();
    return &theMexorApp();
}

MEXOR_EXPORT CBitmap* GetBitmap() {
    AFX_EXPORT_STATE();
    return &theMexorApp().m_Bitmap;
}

// MexorDLL's own preview of a printing context's recorded pages.
MEXOR_EXPORT void Onizleme(void* data) {
    AFX_EXPORT_STATE();
    OpenWithData(static_cast<CPrinterDC*>(data), theMexorApp().m_pPreviewData, "Önizleme");
}

MEXOR_EXPORT void SetMember(const char* name, void* value) {
    AFX_EXPORT_STATE();
    theMexorApp().SetMember(name, value);
}

MEXOR_EXPORT void* GetMember(const char* name) {
    AFX_EXPORT_STATE();
    return theMexorApp().GetMember(name);
}

// One request to the directorate's message server; TRUE when its wait ended with OK.
MEXOR_EXPORT BOOL SendTCPIP(CMesajSocket* message) {
    AFX_EXPORT_STATE();
    if (!message) return FALSE;
    CClientSocketDlg dlg(message);
    return dlg.DoModal() == IDOK;
}

// The host's templates of the library's views, on the library's resources.
MEXOR_EXPORT void AddDocTemplate(CWinApp* host) {
    AFX_EXPORT_STATE();
    if (!host) return;
    for (const HostTemplate& t : kHostTemplates)
        host->AddDocTemplate(new CMyMultiDocTemplate(AfxGetInstanceHandle(), t.resource,
                                                     RUNTIME_CLASS(CBalyaDocument), RUNTIME_CLASS(CBalyaChildWnd),
                                                     t.view));
}

// The invoice dialog on the request, which carries its results back; no
// request opens nothing.
MEXOR_EXPORT void FaturaKes(CFaturaKesBilgi* request) {
    AFX_EXPORT_STATE();
    if (!request) return;
    CFaturaDlg dlg(nullptr, theMexorApp().m_pSession);
    dlg.m_pBilgi = request;
    dlg.DoModal();
}

// The application object of MexorDLL's module state.
MEXOR_EXPORT CWinApp* AfxGetAppDll() {
    AFX_EXPORT_STATE();
    return AfxGetApp();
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

MEXOR_EXPORT HINSTANCE AfxGetResourceHandleDll() {
    AFX_EXPORT_STATE();
    return AfxGetResourceHandle();
}

MEXOR_EXPORT HINSTANCE AfxGetInstanceHandleDll() {
    AFX_EXPORT_STATE();
    return AfxGetInstanceHandle();
}
