#include "VelkorDllApp.h"

namespace {
const char kProductCaption[] = "Velkor";
const char kRegistryKey[] = "VELKOR";
}

CVelkorDllApp& theVelkorApp() {
    static CVelkorDllApp app;
    return app;
}

CVelkorDllApp::CVelkorDllApp() : m_strAppName(kProductCaption), m_strRegistryKey(kRegistryKey) {}

CString CVelkorDllApp::ProfileFile() const { return mexor_profile::AppProfileFile(m_strRegistryKey, m_strAppName); }

CString CVelkorDllApp::GetProfileString(const char* section, const char* entry, const char* def) const {
    return mexor_profile::GetString(ProfileFile(), section, entry, def);
}

void CVelkorDllApp::GetConnectionString(CString& out) const {
    // Read on every call so a changed setting takes effect with the next connection.
    CString login = GetProfileString(VELKOR_DB_SECTION, VELKOR_DB_LOGIN_ENTRY, VELKOR_DB_DEFAULT_LOGIN);
    CString password = GetProfileString(VELKOR_DB_SECTION, VELKOR_DB_PASSWORD_ENTRY, "");
    out.Format("Provider=SQLOLEDB;Server=%s;Database=%s;User Id=%s;Password=%s;",
               m_strServerName, m_strDatabaseName, login, password);
}

void CVelkorDllApp::SetGlobalValue(const char* name, const char* value) {
    for (INT_PTR i = 0; i < m_GlobalNames.GetSize(); ++i) {
        if (m_GlobalNames[i] == name) {
            m_GlobalValues[i] = value;
            return;
        }
    }
    m_GlobalNames.Add(name);
    m_GlobalValues.Add(value);
}

void CVelkorDllApp::GetGlobalValue(const char* name, CString& value) {
    for (INT_PTR i = 0; i < m_GlobalNames.GetSize(); ++i) {
        if (m_GlobalNames[i] == name) {
            value = m_GlobalValues[i];
            return;
        }
    }
    CString msg;
    msg.Format("%s Field Bilgisine Ulaşılamadı.Velkora Haber Veriniz", name);
    AfxMessageBox(msg);
    value.Empty();
}
