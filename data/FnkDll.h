#pragma once
// Binder of the MexorDLL and ZEZA libraries and of the outside library
// DATABASE. Every call loads the library on first use, looks the export up by
// name and calls it; a missing library or export gives FALSE, 0 or null.
#include "platform/base/AfxBase.h"
#include <atomic>

class CWinApp;
class CBitmap;
class CMesajSocket;
class CFaturaKesBilgi;
class CPrinterDC;
class CGrafik;
class CChart;

// One handle per library in each deliverable; the main program frees the
// MexorDLL and ZEZA modules with these at shutdown.
extern std::atomic<HMODULE> g_hMexorDll;
extern std::atomic<HMODULE> g_hZezaDll;
extern std::atomic<HMODULE> g_hDatabaseDll;

// Whether this deliverable tells the user that MexorDLL could not be loaded.
// The default is silence (MEXOR, ZEZA); MexorDLL and VelkorDll define it to
// return TRUE.
BOOL FnkDllReportsMexorLoadFailure();

// Tells the program's message loop to end (MexorDLL lost the database); tests
// put a counter in its place.
extern void (*g_pfnEndApplication)();

class CFnkDll {
public:
    CFnkDll() {}
    virtual ~CFnkDll() {}

    static BOOL LoadMexorDll();
    static BOOL LoadZezaDll();
    static BOOL LoadDatabaseDll();

    // MexorDLL (AddDocTemplate also calls ZEZA's with the same object)
    static void AddDocTemplate(CWinApp* app);
    static BOOL FormCagir(LPCTSTR formName, void* arg);
    static void* GetMember(LPCTSTR name);
    static void SetMember(LPCTSTR name, void* value);
    // The server's time through MexorDLL; a 01.01.1900 answer ends the program.
    static COleDateTime GetCurrentDateTime();
    static void HataGoster(LPCTSTR message, LPCTSTR detail);
    static BOOL SendTCPIP(CMesajSocket* message);
    static void FaturaKes(CFaturaKesBilgi* request);
    static CWinApp* GetDllApp();
    static CWinApp* AfxGetAppDll();
    static HINSTANCE AfxGetInstanceHandleDll();
    static HINSTANCE AfxGetResourceHandleDll();
    static CBitmap* GetBitmap();
    static void Chart(CChart* chart);
    static void Grafik(CGrafik* graph);
    static void Onizleme(CPrinterDC* preview);

    // ZEZA
    static BOOL ZezaFormCagir(LPCTSTR formName, void* arg);
    static void ZezaSetMember(LPCTSTR name, void* value);
    static CWinApp* ZezaAfxGetAppDll();
    static HINSTANCE ZezaAfxGetResourceHandleDll();

    // DATABASE
    static int DatabaseFormCagir(LPCTSTR formName, void* arg);
};
