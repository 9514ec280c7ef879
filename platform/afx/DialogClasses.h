#pragma once
// Dialog classes registered for their templates, for tools that show a
// module's dialogs: dlgrender builds a registered template through its class,
// so the picture has the texts and colours the class's OnInitDialog sets. A
// registration lives as long as its object (a static one: while the module
// is loaded) and names what the class is made with for the picture.
#include "platform/afx/ModuleState.h"
#include "platform/base/String.h"
#include <vector>

class CDialog;

using AfxDialogMaker = CDialog* (*)();

struct AfxDialogClass {
    HINSTANCE module;
    UINT templateId;
    const char* className;
    AfxDialogMaker make;
};

class AfxDialogClassRegistration {
public:
    AfxDialogClassRegistration(HINSTANCE module, UINT templateId, const char* className, AfxDialogMaker make);
    ~AfxDialogClassRegistration();
    AfxDialogClassRegistration(const AfxDialogClassRegistration&) = delete;
    AfxDialogClassRegistration& operator=(const AfxDialogClassRegistration&) = delete;

private:
    HINSTANCE m_module;
    UINT m_templateId;
};

// The class registered for a module's template; false when there is none.
// The module is its own handle or the one LoadLibrary returned for it.
bool AfxFindDialogClass(UINT templateId, HINSTANCE module, AfxDialogClass& out);
