// VelkorDll's FormCagir export: opens one of the library's screens by name.
#include "Forms.h"
#include "platform/afx/WinApp.h"
#include "data/LogSqlError.h"
#include <cstring>

namespace {
struct VelkorForm {
    const char* name;
    BOOL (*run)(void* arg);
    VelkorFormArgument argument;
};

#define VELKOR_FORM_ROW(name, runner, argument) {name, runner, argument},
const VelkorForm kForms[] = {VELKOR_FORMS(VELKOR_FORM_ROW)};
#undef VELKOR_FORM_ROW

const char kUnknownForm[] = "%s İsimli Form Dll de Tanımlanmamış. Velkora Haber Veriniz";
const char kNoArgument[] = "%s İsimli Forma Gerekli Bilgi Gönderilmemiş. Velkora Haber Veriniz";

const VelkorForm* FindForm(const char* name) {
    for (const VelkorForm& f : kForms)
        if (strcmp(f.name, name) == 0) return &f;
    return nullptr;
}

// The developers hear of a name the library does not know; the caller goes on.
BOOL ReportUnknownForm(const char* name) {
    CString text;
    text.Format(kUnknownForm, name);
    LogSqlError(text, "VelkorDll");
    AfxMessageBox(text);
    return TRUE;
}
}  // namespace

BOOL FormTovuCalistir(void*) { return TRUE; }

BOOL ReportMissingArgument(const char* name) {
    CString text;
    text.Format(kNoArgument, name);
    AfxMessageBox(text);
    return FALSE;
}

MEXOR_EXPORT BOOL FormCagir(const char* formName, void* arg) {
    AFX_EXPORT_STATE();
    const char* name = formName ? formName : "";
    const VelkorForm* form = FindForm(name);
    if (!form) return ReportUnknownForm(name);
    // A screen that reads its record would otherwise read through a null pointer.
    if (form->argument == kFormReadsArgument && !arg) return ReportMissingArgument(name);
    return form->run(arg);
}
