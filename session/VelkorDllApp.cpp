#include "VelkorDllApp.h"

CVelkorDllApp& theVelkorApp() {
    static CVelkorDllApp app;
    return app;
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

MEXOR_EXPORT void SetGlobalValue(const char* name, const char* value) { theVelkorApp().SetGlobalValue(name, value); }
MEXOR_EXPORT void GetGlobalValue(const char* name, CString& value) { theVelkorApp().GetGlobalValue(name, value); }
