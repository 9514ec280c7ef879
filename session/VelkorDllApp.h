#pragma once
// The application object of VelkorDll: the session store of the whole system.
#include "platform/base/AfxBase.h"

class CPrinterDC;
class CGrafik;
class CChart;

class CVelkorDllApp {
public:
    CVelkorDllApp();

    void SetGlobalValue(const char* name, const char* value);
    void GetGlobalValue(const char* name, CString& value);

    // The one database login of the installation, never the user's own.
    void GetConnectionString(CString& out) const;
    // VelkorDll's profile: <root>/profile/VELKOR/<product caption>.ini.
    CString ProfileFile() const;
    CString GetProfileString(const char* section, const char* entry, const char* def = "") const;

    // The product caption replaces the application name and names the profile.
    CString m_strAppName;
    CString m_strRegistryKey;

    // Pending data of the last preview, graph and chart request.
    CPrinterDC* m_pPreviewData = nullptr;
    CGrafik* m_pGrafikData = nullptr;
    CChart* m_pChartData = nullptr;

    // Names and values at the same index; names compare exactly; only grow.
    CStringArray m_GlobalNames;
    CStringArray m_GlobalValues;

    // The session as the login opened it. The password stays in memory only.
    CString m_strUserName;
    CString m_strPassword;
    CString m_strServerName;
    CString m_strDatabaseName;
    CString m_strDsnName;
};

CVelkorDllApp& theVelkorApp();

// Where the installation keeps the database login in VelkorDll's profile.
#define VELKOR_DB_SECTION "Database"
#define VELKOR_DB_LOGIN_ENTRY "LoginName"
#define VELKOR_DB_PASSWORD_ENTRY "LoginPassword"
#define VELKOR_DB_DEFAULT_LOGIN "VELKOR_USER"
