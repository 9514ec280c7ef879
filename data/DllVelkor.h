#pragma once
// Binder of the VelkorDll library (session, settings, generic screens) and of
// the outside rich-text library Mornal. Every call loads the library on first
// use, looks the export up by name and calls it; a missing library or export
// gives FALSE, 0, an empty text or a null pointer.
#include "platform/base/AfxBase.h"
#include <atomic>

class CTable;
class CPrinterDC;
class CGrafik;
class CChart;
class CWnd;

// One handle per library in each deliverable (data/ is linked into every one);
// null until the first successful load, never reset by the binder.
extern std::atomic<HMODULE> g_hVelkorDll;
extern std::atomic<HMODULE> g_hMornalDll;

class CDllVelkor : public CObject {
public:
    CDllVelkor() {}
    virtual ~CDllVelkor() {}

    // TRUE when the library is loaded; on failure shows its message.
    static BOOL LoadVelkorDll();
    static BOOL LoadMornalDll();

    // VelkorDll
    static BOOL FormCagir(LPCTSTR formName, void* arg);
    static CString GetConnectionString();
    // The database server's time; a 01.01.1900 answer is asked again.
    static COleDateTime GetCurrentDateTime();
    static CString GetUsername();
    static CString GetPassWord();
    static CString GetServerName();
    static CString GetDatabaseName();
    static CString GetDsnName();
    static BOOL SetUserInfo(LPCTSTR user, LPCTSTR password, LPCTSTR dsnName);
    static CString GetGlobalValue(LPCTSTR name);
    static void SetGlobalValue(LPCTSTR name, LPCTSTR value);
    static CString GetRegister(LPCTSTR section, LPCTSTR entry);
    static int SecimEkraniEkle(LPCTSTR screenName, LPCTSTR sql);
    static CTable* GetEkranTable(LPCTSTR screenName);
    static void* GetMember(LPCTSTR name);
    static int HataGoster(LPCTSTR message, LPCTSTR detail);
    // TRUE when VelkorDll took the printing context (it owns it from then on).
    static BOOL Onizleme(CPrinterDC* preview);
    static void Chart(CChart* chart);
    static int Grafik(CGrafik* graph);
    static int ConvertUTF8(int arg);
    static int MVCFunction(int arg);
    static int PdfToText(int arg1, int arg2);
    static int WebServiceDotNet(int arg);
    static int XmlImzala(int arg1, int arg2, int arg3);

    // Mornal
    static void GetRichEditWnd(CWnd** wnd);
    static int MornalFormCagir(LPCTSTR formName, void* arg);

    // How many further times a 01.01.1900 server date is asked again.
    static const int kServerDateRetries = 3;
};
