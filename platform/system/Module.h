#pragma once
// Loading the deliverables at run time: ".\X.dll" is libX.so in the running
// program's own folder.
#include "platform/base/String.h"

typedef void (*FARPROC)();

// The file a module name loads: ".\\X.dll" or "X.dll" is libX.so in the program's
// folder; any other folder is refused (empty). The current directory never takes part.
CString MapModuleName(const char* name);
HMODULE LoadLibrary(const char* name);
FARPROC GetProcAddress(HMODULE module, const char* exportName);
BOOL FreeLibrary(HMODULE module);
// The loader's text for the last failure of this thread.
CString GetModuleLoadError();

namespace mexor_module {
// Runs after every successful LoadLibrary, once the library's own
// initialisation is done: the window layer starts the library's application
// object there.
void SetLoadedHook(void (*hook)());
}
