#pragma once
// Module identity and the module-state switch. Each deliverable (the program
// and every library) has its own resources; the current module state decides
// whose resources a dialog, string or menu is loaded from.
#include "platform/base/Types.h"

// A hidden inline variable is merged within one module and kept apart between
// modules, so its address names the module the calling code was linked into.
inline char g_mexorModuleTag __attribute__((visibility("hidden"))) = 0;

// Internal linkage on purpose: an inline function with default visibility
// could be bound to one module's copy for the whole process.
static inline HINSTANCE MexorThisModule() { return reinterpret_cast<HINSTANCE>(&g_mexorModuleTag); }

class CWinApp;

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    CWinApp* m_pCurrentWinApp = nullptr;
    const char* m_lpszCurrentAppName = nullptr;
};

namespace mexor_afx {
// One state per module for the life of the process, made on first use.
AFX_MODULE_STATE* ModuleStateOf(HINSTANCE module);
// The state a thread starts with: the program's (set by the application
// object, or by SetProgramModule in tests and tools).
AFX_MODULE_STATE* ProgramModuleState();
void SetProgramModule(HINSTANCE module);
}

// The state of the module whose code calls this.
static inline AFX_MODULE_STATE* AfxGetStaticModuleState() { return mexor_afx::ModuleStateOf(MexorThisModule()); }
// The state current on this thread.
AFX_MODULE_STATE* AfxGetModuleState();
AFX_MODULE_STATE* AfxGetAppModuleState();

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);

// Makes a module's state current for a scope and restores the previous one.
class AFX_MAINTAIN_STATE {
public:
    explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE();
    AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
    AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

private:
    AFX_MODULE_STATE* m_prev;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE _afxManageState(p)
