#include "platform/afx/WinApp.h"
#include "platform/system/System.h"
#include <QApplication>

CWinApp::CWinApp(LPCTSTR lpszAppName, HINSTANCE module) : m_hInstance(module) {
    if (lpszAppName) m_appName = lpszAppName;
    m_pszAppName = m_appName.IsEmpty() ? nullptr : m_appName.GetString();
    AFX_MODULE_STATE* state = mexor_afx::ModuleStateOf(module);
    state->m_pCurrentWinApp = this;
    state->m_lpszCurrentAppName = m_pszAppName;
    // The program's own application object makes its module the one threads start in.
    if (!AfxGetAppModuleState()->m_pCurrentWinApp) mexor_afx::SetProgramModule(module);
}

CWinApp::~CWinApp() {
    AFX_MODULE_STATE* state = mexor_afx::ModuleStateOf(m_hInstance);
    if (state->m_pCurrentWinApp == this) {
        state->m_pCurrentWinApp = nullptr;
        state->m_lpszCurrentAppName = nullptr;
    }
}

int CWinApp::Run() {
    mexor_afx::EnsureApp();
    if (m_pMainWnd && m_pMainWnd->m_hWnd) QApplication::exec();
    return ExitInstance();
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
    m_registryKey = key ? key : "";
    m_pszRegistryKey = m_registryKey;
    // the profile is named after the application, under the key
    m_profileName = m_appName;
    m_pszProfileName = m_profileName;
}

namespace {
CString ProfileFile(const CWinApp* app) {
    const char* name = app->m_pszProfileName ? app->m_pszProfileName : app->m_pszAppName;
    return mexor_profile::AppProfileFile(app->m_pszRegistryKey ? app->m_pszRegistryKey : "", name ? name : "mexor");
}
}  // namespace

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR def) {
    return mexor_profile::GetString(ProfileFile(this), section, entry, def ? def : "");
}
BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
    return mexor_profile::WriteString(ProfileFile(this), section, entry, value);
}
UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int def) {
    return (UINT)mexor_profile::GetInt(ProfileFile(this), section, entry, def);
}
BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
    return mexor_profile::WriteInt(ProfileFile(this), section, entry, value);
}

CWinApp* AfxGetApp() {
    CWinApp* app = AfxGetModuleState()->m_pCurrentWinApp;
    return app ? app : AfxGetAppModuleState()->m_pCurrentWinApp;
}
CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd) return app->m_pMainWnd;
    CWinApp* program = AfxGetAppModuleState()->m_pCurrentWinApp;
    return program ? program->m_pMainWnd : nullptr;
}
LPCTSTR AfxGetAppName() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : "";
}
