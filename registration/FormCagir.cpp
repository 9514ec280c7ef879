// MexorDLL's FormCagir export: opens one of the library's screens by name.
#include "Forms.h"
#include "controls/PendingScreenDlg.h"
#include "platform/afx/WinApp.h"
#include <cstring>

namespace {
struct MexorForm {
    const char* name;
    BOOL (*run)(void* arg);
    MexorFormArgument argument;
    MexorFormResult result;
};

#define MEXOR_FORM_ROW(name, runner, argument, result) {name, runner, argument, result},
const MexorForm kForms[] = {MEXOR_FORMS(MEXOR_FORM_ROW)};
#undef MEXOR_FORM_ROW

const MexorForm* FindForm(const char* name) {
    for (const MexorForm& f : kForms)
        if (strcmp(f.name, name) == 0) return &f;
    return nullptr;
}

BOOL Answer(MexorFormResult kind, INT_PTR modalResult) {
    switch (kind) {
    case kOkIsTrue: return modalResult == IDOK;
    case kModalValue: return (BOOL)modalResult;
    case kAlwaysTrue: break;
    }
    return TRUE;
}
}  // namespace

MEXOR_EXPORT BOOL FormCagir(const char* formName, void* arg) {
    AFX_EXPORT_STATE();
    // an unknown name, the "..._EDITSECIM" ones VelkorDll hands on among
    // them, opens nothing: the caller takes it as done
    const MexorForm* form = formName ? FindForm(formName) : nullptr;
    if (!form) return TRUE;
    if (!form->run) {
        CPendingScreenDlg pending(form->name);
        return Answer(form->result, pending.DoModal());
    }
    // the screen would read through the missing record: cancelled instead
    if (form->argument == kReadsArgument && !arg) return Answer(form->result, IDCANCEL);
    return form->run(arg);
}
