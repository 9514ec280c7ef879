#include "Module.h"
#include "Paths.h"
#include <atomic>
#include <dlfcn.h>

namespace {
thread_local CString t_lastError;
std::atomic<void (*)()> g_loadedHook{nullptr};
}

namespace mexor_module {
void SetLoadedHook(void (*hook)()) { g_loadedHook = hook; }
}

CString MapModuleName(const char* name) {
    CString n(name);
    n.Replace('/', '\\');
    int slash = n.ReverseFind('\\');
    // Only ".\X.dll" and a bare "X.dll": a library from any other folder could be
    // one somebody planted there.
    if (slash >= 0 && n.Left(slash) != ".") return CString();
    CString file = n.Mid(slash + 1);
    if (file.Right(4).CompareNoCase(".dll") == 0) file = file.Left(file.GetLength() - 4);
    if (file.IsEmpty() || file == "." || file == "..") return CString();
    return mexor_paths::ProgramFolder() + "/lib" + file + ".so";
}

HMODULE LoadLibrary(const char* name) {
    CString path = MapModuleName(name);
    if (path.IsEmpty()) {
        t_lastError.Format("%s: libraries are loaded only from the program's folder", name ? name : "");
        return nullptr;
    }
    // A deliverable already in the process is that one, wherever it was loaded
    // from: a second copy would have globals (session, application object) of
    // its own. VelkorDll binds its own file too, and must find itself.
    CString file = path.Mid(path.ReverseFind('/') + 1);
    void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!h) h = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* e = dlerror();
        t_lastError = e ? e : "dlopen";
        return nullptr;
    }
    if (auto hook = g_loadedHook.load()) hook();
    return (HMODULE)h;
}

FARPROC GetProcAddress(HMODULE module, const char* exportName) {
    if (!module || !exportName) return nullptr;
    dlerror();
    void* p = dlsym((void*)module, exportName);
    if (!p) {
        const char* e = dlerror();
        t_lastError = e ? e : "dlsym";
    }
    return (FARPROC)p;
}

BOOL FreeLibrary(HMODULE module) { return module && dlclose((void*)module) == 0; }

CString GetModuleLoadError() { return t_lastError; }
