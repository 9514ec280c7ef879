#pragma once
// The application object of a module, and its profile settings.
#include "platform/afx/Wnd.h"

class CDocManager;
class CDocTemplate;

class CWinApp : public CCmdTarget {
public:
    // The module is the one whose code constructs the application object.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr, HINSTANCE module = MexorThisModule());
    ~CWinApp() override;

    // A library's object starts when the library has loaded; the program's from its main.
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // Runs the event loop until the main window goes or PostQuitMessage.
    virtual int Run();

    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);

    // Document templates: the manager is made on the first template unless the
    // program installed its own; the application object deletes it.
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    CDocManager* m_pDocManager = nullptr;

    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;

private:
    CString m_appName, m_registryKey, m_profileName;
};

namespace mexor_afx {
// Starts (InitInstance, in the library's module state) the application objects
// of the libraries loaded since the last call. The module loader calls it when
// a library has loaded; exports call it too, for a library opened by dlopen alone.
void StartLibraryApps();
}

// The first line of every export of a library: the call runs in the library's
// module state (its resources, its application object and message-box
// caption), and the caller's state comes back when it returns.
#define AFX_EXPORT_STATE()                           \
    AFX_MANAGE_STATE(AfxGetStaticModuleState()); \
    mexor_afx::StartLibraryApps()

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
