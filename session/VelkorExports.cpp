// VelkorDll's exports: plain C names looked up by the binders of every
// deliverable. Texts go in as C strings and come back through the caller's
// string object.
#include "VelkorDllApp.h"
#include "data/FnkDll.h"

// VelkorDll's copy of the MexorDLL binder tells the user when MexorDLL is missing.
BOOL FnkDllReportsMexorLoadFailure() { return TRUE; }

MEXOR_EXPORT void SetGlobalValue(const char* name, const char* value) { theVelkorApp().SetGlobalValue(name, value); }
MEXOR_EXPORT void GetGlobalValue(const char* name, CString& value) { theVelkorApp().GetGlobalValue(name, value); }

MEXOR_EXPORT void GetConnectionString(CString& out) { theVelkorApp().GetConnectionString(out); }
MEXOR_EXPORT void GetUsername(CString& out) { out = theVelkorApp().m_strUserName; }
MEXOR_EXPORT void GetPassWord(CString& out) { out = theVelkorApp().m_strPassword; }
MEXOR_EXPORT void GetServerName(CString& out) { out = theVelkorApp().m_strServerName; }
MEXOR_EXPORT void GetDatabaseName(CString& out) { out = theVelkorApp().m_strDatabaseName; }
MEXOR_EXPORT void GetDsnName(CString& out) { out = theVelkorApp().m_strDsnName; }

MEXOR_EXPORT BOOL SetUserInfo(const char* user, const char* password, const char* dsnName) {
    return theVelkorApp().SetUserInfo(user, password, dsnName);
}
MEXOR_EXPORT void GetCurrentDateTime(COleDateTime& out) { theVelkorApp().GetServerDateTime(out); }

MEXOR_EXPORT int SecimEkraniEkle(const char* name, const char* sql) { return theVelkorApp().SecimEkraniEkle(name, sql); }
MEXOR_EXPORT CTable* GetEkranTable(const char* name) { return theVelkorApp().GetEkranTable(name); }

MEXOR_EXPORT void GetRegister(const char* section, const char* entry, CString& out) {
    out = theVelkorApp().GetProfileString(section, entry, "");
}

// Exports kept for their callers; they do nothing.
MEXOR_EXPORT void ConvertUTF8(int) {}
MEXOR_EXPORT void TovuCalistir() {}
MEXOR_EXPORT int WebServiceDotNet(int) { return 0; }
MEXOR_EXPORT void PdfToText(int, int) {}
MEXOR_EXPORT void XmlImzala(int, int, int) {}
MEXOR_EXPORT int MVCFunction(int) { return 1; }
