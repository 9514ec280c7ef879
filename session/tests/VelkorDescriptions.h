#pragma once
// Dialog descriptions handed to VelkorDll's application object, which ships
// none: the object is found as one of VelkorDll's own screens finds it.
#include "platform/afx/TestHost.h"
#include "session/VelkorDllApp.h"
#include "data/DllVelkor.h"

namespace velkor_descriptions {
enum { IDD_ACIKLAMA = 9091 };

// The application object of the VelkorDll the binder reaches.
inline CWinApp* VelkorApp(mexor_test::TestHost& host) {
    CWinApp* app = nullptr;
    host.OnModal(IDD_ACIKLAMA, [&](CDialog& d) {
        app = AfxGetApp();
        d.EndDialog(IDCANCEL);
    });
    CString text;
    CDllVelkor::FormCagir("Aciklama", &text);
    return app;
}

// The class's type information stays inside the library (its symbols are
// hidden), so the sanitizer's type check cannot follow the object here.
__attribute__((no_sanitize("vptr"))) inline void Describe(CWinApp* app, const char* name, const CString& xml) {
    auto* velkor = static_cast<CVelkorDllApp*>(app);
    velkor->m_DialogResourceNames.Add(name);
    velkor->m_DialogResources.Add(xml);
}

__attribute__((no_sanitize("vptr"))) inline void Forget(CWinApp* app) {
    auto* velkor = static_cast<CVelkorDllApp*>(app);
    velkor->m_DialogResourceNames.RemoveAll();
    velkor->m_DialogResources.RemoveAll();
}
}  // namespace velkor_descriptions
