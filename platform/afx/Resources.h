#pragma once
// Per-module resource tables. Each deliverable's build registers the scripts
// of its folders under its own module handle when it is loaded, and removes
// them when it is unloaded. Lookups go to one module: by default the current
// module state's resource handle, so the module-state switch decides whose
// dialogs, strings and menus are found.
#include "platform/afx/ResourceScript.h"
#include "platform/afx/ModuleState.h"
#include <vector>

// moduleName is the deliverable's name ("Velkor", "mexor", ...), for tools.
void AfxRegisterResources(HINSTANCE module, const char* moduleName, ResourceTable&& table);
void AfxUnregisterResources(HINSTANCE module);

struct AfxResourceModule {
    HINSTANCE module;
    CString name;   // as registered
    CString file;   // the loaded file the module is, empty when unknown
};
std::vector<AfxResourceModule> AfxResourceModules();

// Lookups take a module's own handle or the one LoadLibrary returned for it,
// and return nullptr (FALSE) when the module has no such resource. The
// pointers stay valid while the module is loaded.
const DialogTemplate* AfxFindDialogTemplate(UINT id, HINSTANCE module = AfxGetResourceHandle());
const DialogTemplate* AfxFindDialogTemplate(const char* name, HINSTANCE module = AfxGetResourceHandle());
const MenuTemplate* AfxFindMenuTemplate(UINT id, HINSTANCE module = AfxGetResourceHandle());
const FileResourceTemplate* AfxFindFileResource(const char* type, UINT id, HINSTANCE module = AfxGetResourceHandle());
BOOL AfxLoadString(UINT id, CString& text, HINSTANCE module = AfxGetResourceHandle());
// Every dialog of a module, in script order.
std::vector<const DialogTemplate*> AfxDialogTemplates(HINSTANCE module);
