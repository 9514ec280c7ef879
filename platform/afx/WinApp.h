#pragma once
// The application object of a module, and its profile settings.
#include "platform/afx/Wnd.h"
#include <vector>

class CDocManager;
class CDocTemplate;

// The framework's command that ends the application ("Çıkış").
#define ID_APP_EXIT 0xE141

// What the program's arguments ask of the framework. Qt takes its own options
// (-platform, -display, ...) before; every other argument names a document
// to open, which no document kind of this system reads from a file.
class CCommandLineInfo : public CObject {
public:
    enum { FileNew = 0, FileOpen = 1, FileNothing = -1 };
    virtual ~CCommandLineInfo() = default;
    // One argument (cp1254); the first one names the file.
    virtual void ParseParam(LPCTSTR pszParam, BOOL bLast);
    int m_nShellCommand = FileNew;
    CString m_strFileName;
};

class CWinApp : public CCmdTarget {
    DECLARE_MESSAGE_MAP()
public:
    // The module is the one whose code constructs the application object.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr, HINSTANCE module = MexorThisModule());
    ~CWinApp() override;

    // A library's object starts when the library has loaded; the program's from its main.
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // Runs the event loop until the main window goes or PostQuitMessage.
    virtual int Run();
    // The arguments left after Qt took its own, one ParseParam each.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // FileNew opens a new document of the only template, if there is one,
    // and holds when a main window exists; FileOpen fails.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // ID_APP_EXIT: the main window is asked to close.
    void OnAppExit();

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
    // How the program's main window is first shown.
    int m_nCmdShow = SW_SHOWNORMAL;

private:
    CString m_appName, m_registryKey, m_profileName;
};

namespace mexor_afx {
// The program's arguments, for the Qt application made afterwards (which
// takes its own options) and then for the framework. Called by main before
// anything makes a window.
void SetProgramArguments(int argc, char** argv);
// The arguments Qt left, cp1254, without the program's name.
std::vector<CString> ProgramArguments();
// Whether the program's application object is in its Run loop; its main
// window's going then ends the loop.
bool IsRunning(const CWinApp* app);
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

// The framework's start of a program on its application object: the
// arguments, InitInstance, then Run. A start-up that fails destroys the main
// window, runs ExitInstance and ends the program with a status other than 0.
int AfxWinMain(int argc, char** argv);

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
