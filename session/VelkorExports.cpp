// VelkorDll's exports: plain C names looked up by the binders of every
// deliverable. Texts go in as C strings and come back through the caller's
// string object. Each runs in VelkorDll's module state.
#include "VelkorDllApp.h"
#include "data/FnkDll.h"
#include "controls/PrinterDC.h"
#include "controls/Chart.h"
#include "controls/Grafik.h"

// VelkorDll's copy of the MexorDLL binder tells the user when MexorDLL is missing.
BOOL FnkDllReportsMexorLoadFailure() { return TRUE; }

MEXOR_EXPORT void SetGlobalValue(const char* name, const char* value) {
    AFX_EXPORT_STATE();
    theVelkorApp().SetGlobalValue(name, value);
}
MEXOR_EXPORT void GetGlobalValue(const char* name, CString& value) {
    AFX_EXPORT_STATE();
    theVelkorApp().GetGlobalValue(name, value);
}

MEXOR_EXPORT void GetConnectionString(CString& out) {
    AFX_EXPORT_STATE();
    theVelkorApp().GetConnectionString(out);
}
MEXOR_EXPORT void GetUsername(CString& out) {
    AFX_EXPORT_STATE();
    out = theVelkorApp().m_strUserName;
}
MEXOR_EXPORT void GetPassWord(CString& out) {
    AFX_EXPORT_STATE();
    out = theVelkorApp().m_strPassword;
}
MEXOR_EXPORT void GetServerName(CString& out) {
    AFX_EXPORT_STATE();
    out = theVelkorApp().m_strServerName;
}
MEXOR_EXPORT void GetDatabaseName(CString& out) {
    AFX_EXPORT_STATE();
    out = theVelkorApp().m_strDatabaseName;
}
MEXOR_EXPORT void GetDsnName(CString& out) {
    AFX_EXPORT_STATE();
    out = theVelkorApp().m_strDsnName;
}

MEXOR_EXPORT BOOL SetUserInfo(const char* user, const char* password, const char* dsnName) {
    AFX_EXPORT_STATE();
    return theVelkorApp().SetUserInfo(user, password, dsnName);
}
MEXOR_EXPORT void GetCurrentDateTime(COleDateTime& out) {
    AFX_EXPORT_STATE();
    theVelkorApp().GetServerDateTime(out);
}

MEXOR_EXPORT int SecimEkraniEkle(const char* name, const char* sql) {
    AFX_EXPORT_STATE();
    return theVelkorApp().SecimEkraniEkle(name, sql);
}
MEXOR_EXPORT CTable* GetEkranTable(const char* name) {
    AFX_EXPORT_STATE();
    return theVelkorApp().GetEkranTable(name);
}

MEXOR_EXPORT void* GetMember(const char* name) {
    AFX_EXPORT_STATE();
    return theVelkorApp().GetMember(name);
}

MEXOR_EXPORT void GetRegister(const char* section, const char* entry, CString& out) {
    AFX_EXPORT_STATE();
    out = theVelkorApp().GetProfileString(section, entry, "");
}

namespace {
// The data waits for the view the template's new document makes, which takes
// it over; data no view took (no frame could be made) is freed here.
template <class Data>
void OpenWithData(Data* data, Data*& pending, const char* docName) {
    pending = data;
    theVelkorApp().OpenTemplate(docName);
    if (data && pending == data) {
        pending = nullptr;
        delete data;
    }
}
}  // namespace

// A printing context's recorded pages, in the print preview.
MEXOR_EXPORT void Onizleme(CPrinterDC* data) {
    AFX_EXPORT_STATE();
    OpenWithData(data, theVelkorApp().m_pPreviewData, "Önizleme");
}

// A graph, which its view owns from then on.
MEXOR_EXPORT void Grafik(CGrafik* data) {
    AFX_EXPORT_STATE();
    OpenWithData(data, theVelkorApp().m_pGrafikData, "Grafik");
}

// A chart, the copy its caller made for the view, which frees it when it closes.
MEXOR_EXPORT void Chart(CChart* data) {
    AFX_EXPORT_STATE();
    OpenWithData(data, theVelkorApp().m_pChartData, "Grafik Ekranı");
}

// Exports kept for their callers; they do nothing.
MEXOR_EXPORT void ConvertUTF8(int) { AFX_EXPORT_STATE(); }
MEXOR_EXPORT void TovuCalistir() { AFX_EXPORT_STATE(); }
MEXOR_EXPORT int WebServiceDotNet(int) {
    AFX_EXPORT_STATE();
    return 0;
}
MEXOR_EXPORT void PdfToText(int, int) { AFX_EXPORT_STATE(); }
MEXOR_EXPORT void XmlImzala(int, int, int) { AFX_EXPORT_STATE(); }
MEXOR_EXPORT int MVCFunction(int) {
    AFX_EXPORT_STATE();
    return 1;
}
