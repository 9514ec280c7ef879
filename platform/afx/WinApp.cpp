/*
 * Ties an application object to the module that constructs it and carries a program from its
 * arguments through InitInstance and the event loop to ExitInstance. A program's object is started
 * by AfxWinMain, while a library's object waits in a locked list until StartLibraryApps takes it
 * out and initialises it in its own module state. The free functions look first at the current
 * module's application and then fall back on the program's. Profile settings go to a file named
 * from the registry key and the application name, so SetRegistryKey belongs before their first
 * use.
 */
#include "platform/afx/WinApp.h"
#include "platform/afx/DocView.h"
#include "platform/system/System.h"
#include <QApplication>
#include <algorithm>
#include <dlfcn.h>
#include <mutex>
#include <sys/auxv.h>
#include <vector>

namespace {
std::mutex g_startLock;
const CWinApp* g_running = nullptr;  // the application in its Run loop
std::vector<CWinApp*> g_notStarted;  // libraries' objects waiting for the end of their loading

// Whether a module handle (an address inside the module) lies in the program's
// own image rather than in a loaded library.
bool IsProgramImage(HINSTANCE module) {
    Dl_info mine{}, program{};
    const void* programHeaders = reinterpret_cast<const void*>(getauxval(AT_PHDR));
    // When either address cannot be resolved the module counts as the program's, so its object is
    // left to AfxWinMain instead of joining the waiting list.
    if (!dladdr(module, &mine) || !programHeaders || !dladdr(programHeaders, &program)) return true;
    return mine.dli_fbase == program.dli_fbase;
}

// AfxMessageBox titles its box with the application name of the current module state.
const bool g_captions = (mexor_msgbox::SetCaptionProvider([] { return CString(AfxGetAppName()); }),
                         mexor_module::SetLoadedHook(&mexor_afx::StartLibraryApps), true);
}  // namespace

namespace mexor_afx {
bool IsRunning(const CWinApp* app) { return app && app == g_running; }

void StartLibraryApps() {
    for (;;) {
        CWinApp* app = nullptr;
        {
            // The lock covers only the taking of one object. InitInstance runs after it is
            // released, so it may load another library whose application object enters the same
            // list without a deadlock.
            std::lock_guard<std::mutex> g(g_startLock);
            if (g_notStarted.empty()) return;
            app = g_notStarted.front();
            // The object leaves the list before it is started, so a nested call from its own
            // InitInstance does not start it a second time.
            g_notStarted.erase(g_notStarted.begin());
        }
        AFX_MANAGE_STATE(ModuleStateOf(app->m_hInstance));
        app->InitInstance();
    }
}
}  // namespace mexor_afx

CWinApp::CWinApp(LPCTSTR lpszAppName, HINSTANCE module) : m_hInstance(module) {
    if (lpszAppName) m_appName = lpszAppName;
    // The public pointer looks into m_appName, so that string must stay unchanged while the
    // pointer is in use; the module state receives the same pointer.
    m_pszAppName = m_appName.IsEmpty() ? nullptr : m_appName.GetString();
    AFX_MODULE_STATE* state = mexor_afx::ModuleStateOf(module);
    state->m_pCurrentWinApp = this;
    state->m_lpszCurrentAppName = m_pszAppName;
    if (IsProgramImage(module)) {
        // The program's own application object makes its module the one threads start in.
        if (!AfxGetAppModuleState()->m_pCurrentWinApp) mexor_afx::SetProgramModule(module);
    } else {
        // Constructed while the library loads: it starts once the loading is done.
        std::lock_guard<std::mutex> g(g_startLock);
        g_notStarted.push_back(this);
    }
}

CWinApp::~CWinApp() {
    {
        std::lock_guard<std::mutex> g(g_startLock);
        // An object destroyed before its turn must leave the list, or StartLibraryApps would call
        // InitInstance on freed memory.
        g_notStarted.erase(std::remove(g_notStarted.begin(), g_notStarted.end(), this), g_notStarted.end());
    }
    delete m_pDocManager;
    AFX_MODULE_STATE* state = mexor_afx::ModuleStateOf(m_hInstance);
    // The module state is cleared only while it still names this object; a later application
    // object of the same module keeps its place.
    if (state->m_pCurrentWinApp == this) {
        state->m_pCurrentWinApp = nullptr;
        state->m_lpszCurrentAppName = nullptr;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (!pTemplate) return;
    if (!m_pDocManager) m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}
POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    return m_pDocManager ? m_pDocManager->GetNextDocTemplate(pos) : nullptr;
}

// Without a live main window the loop is skipped and ExitInstance follows at once. While the loop
// runs, g_running lets IsRunning tell that this object is in it.
int CWinApp::Run() {
    mexor_afx::EnsureApp();
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        g_running = this;
        QApplication::exec();
        g_running = nullptr;
    }
    return ExitInstance();
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

void CWinApp::OnAppExit() {
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL) {
    // The first argument wins: given "a.txt b.txt", the second call returns here and the file name
    // stays "a.txt".
    if (m_nShellCommand == FileOpen) return;
    m_nShellCommand = FileOpen;
    m_strFileName = pszParam;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    std::vector<CString> args = mexor_afx::ProgramArguments();
    for (size_t i = 0; i < args.size(); ++i) rCmdInfo.ParseParam(args[i], i + 1 == args.size());
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // A new document is opened only with exactly one template; with none or several nothing is
        // opened. The answer depends on the main window alone.
        if (m_pDocManager && m_pDocManager->GetDocTemplateCount() == 1) {
            POSITION pos = GetFirstDocTemplatePosition();
            if (CDocTemplate* t = GetNextDocTemplate(pos)) t->OpenDocumentFile(nullptr);
        }
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return FALSE;  // no document of this system is read from a file
    default:
        return TRUE;
    }
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
    // The string is assigned before its pointer is taken, since an assignment may move the text
    // and leave an older pointer dangling. The profile name below follows the same order.
    m_registryKey = key ? key : "";
    m_pszRegistryKey = m_registryKey;
    // the profile is named after the application (as it is named now), under the key
    m_profileName = m_pszAppName ? m_pszAppName : "";
    m_pszProfileName = m_profileName;
}

namespace {
CString ProfileFile(const CWinApp* app) {
    // The name falls back from the profile name to the application name and then to a fixed one,
    // so settings work without SetRegistryKey too.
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

int AfxWinMain(int argc, char** argv) {
    mexor_afx::SetProgramArguments(argc, argv);
    CWinApp* app = AfxGetAppModuleState()->m_pCurrentWinApp;
    if (!app) return 1;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        int code = app->ExitInstance();
        // An ExitInstance result of 0 becomes 1 here, so a start-up that failed is not reported as
        // success; another code passes unchanged.
        return code ? code : 1;
    }
    return app->Run();
}

CWinApp* AfxGetApp() {
    // Code in a library without an application object of its own gets the program's.
    CWinApp* app = AfxGetModuleState()->m_pCurrentWinApp;
    return app ? app : AfxGetAppModuleState()->m_pCurrentWinApp;
}
CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd) return app->m_pMainWnd;
    // A library's application often has no main window, so the program's main window stands in for
    // it.
    CWinApp* program = AfxGetAppModuleState()->m_pCurrentWinApp;
    return program ? program->m_pMainWnd : nullptr;
}
LPCTSTR AfxGetAppName() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : "";
}
