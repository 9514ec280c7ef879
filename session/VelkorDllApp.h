#pragma once
// The application object of VelkorDll: the session store of the whole system.
#include "platform/afx/WinApp.h"
#include "platform/afx/Controls.h"
#include "data/Table.h"
#include <memory>

class CAdoCtrl;
class CPrinterDC;
class CGrafik;
class CChart;

// A registered screen table: the rows are loaded on the first request.
class CGenelEkran : public CObject {
public:
    CGenelEkran(LPCTSTR name, LPCTSTR sql) : m_strName(name), m_strSql(sql) {}
    virtual ~CGenelEkran() {}
    CString m_strName;
    CTable m_Table;
    CString m_strSql;
};

class CVelkorDllApp : public CWinApp {
public:
    CVelkorDllApp();
    ~CVelkorDllApp() override;
    CVelkorDllApp(const CVelkorDllApp&) = delete;
    CVelkorDllApp& operator=(const CVelkorDllApp&) = delete;

    // Finds server and database for the data source and proves the connection.
    BOOL SetUserInfo(const char* user, const char* password, const char* dsnName);
    // The database server's time; date 0 with status null when it cannot be read.
    void GetServerDateTime(COleDateTime& out);

    int SecimEkraniEkle(const char* name, const char* sql);
    // The first table registered under the name, loaded once; null when none.
    CTable* GetEkranTable(const char* name);
    // The first screen table registered under the name, not loaded; null when none.
    CGenelEkran* FindEkran(const char* name);

    // The description text of an XML-described dialog by its name; empty for
    // every name, as the system holds none. Tests hand theirs through
    // m_DialogResourceNames and m_DialogResources, which nothing else fills.
    CString GetDialogResource(const char* name) const;
    CStringArray m_DialogResourceNames;
    CStringArray m_DialogResources;

    void SetGlobalValue(const char* name, const char* value);
    void GetGlobalValue(const char* name, CString& value);

    // The one database login of the installation, never the user's own.
    void GetConnectionString(CString& out) const;
    // VelkorDll's profile: <root>/profile/VELKOR/<product caption>.ini.
    CString ProfileFile() const;
    CString GetProfileString(const char* section, const char* entry, const char* def = "") const;

    // Start-up of the library, when it has loaded: also VelkorDll's document templates.
    BOOL InitInstance() override;

    // Opens a new document of the first template with that document name, in
    // VelkorDll's own frame (made on the first call); an unknown name, or a
    // frame that cannot be made, opens nothing.
    void OpenTemplate(const char* docName);

    // A member by its exact name: the two check-box image lists, or for
    // "TarihSec" a new date the user chose (01.01.1900 when he cancelled),
    // which the caller deletes; for any other name the message
    // "GetMember(%s) Bulunamadı" and null.
    void* GetMember(const char* name);

    // The product caption (a setting of the library's resources) replaces the
    // application name and names the profile.
    CString m_strAppName;
    CString m_strRegistryKey;

    // Check-box pictures from bitmap 131, made at start-up: "CheckImageList"
    // and "CheckImageListOnay".
    CImageList m_CheckImageList;
    CImageList m_CheckImageListOnay;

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

    // Registered screen tables, in order of registration; owned.
    CTypedPtrList<CPtrList, CGenelEkran*> m_EkranTables;

    // The choice table of the "Secim" screen whose SQL text is exactly sql,
    // made and loaded on query on the first request; kept for the process.
    CTable* GetSecimTable(const CString& sql, CAdoCtrl* query);
    // Loaded choice tables, one per distinct SQL text; owned.
    CTypedPtrList<CPtrList, CTable*> m_SecimTables;

    // At the end of the process, while the database layer is still there.
    void ReleaseTimeQuery();

private:
    BOOL FindInSettingsFile(const CString& settingsPath);
    BOOL FindOdbcDataSource();
    // The server-time query; made for each new session so it never keeps the
    // connection string of an earlier one.
    std::unique_ptr<CAdoCtrl> m_pTimeQuery;
};

CVelkorDllApp& theVelkorApp();

// Where the installation keeps the database login in VelkorDll's profile.
#define VELKOR_DB_SECTION "Database"
#define VELKOR_DB_LOGIN_ENTRY "LoginName"
#define VELKOR_DB_PASSWORD_ENTRY "LoginPassword"
#define VELKOR_DB_DEFAULT_LOGIN "VELKOR_USER"
