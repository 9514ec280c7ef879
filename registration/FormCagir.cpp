// MexorDLL's FormCagir export: opens one of the library's screens by name.
#include "Forms.h"
#include "MexorDLLApp.h"
#include "controls/PendingScreenDlg.h"
#include "platform/afx/WinApp.h"
#include "data/GlobalHelpers.h"
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
struct MexorForm {
    const char* name;
    BOOL (*run)(void* arg);
    MexorFormArgument argument;
    MexorFormResult result;
    UINT command;
};

#define MEXOR_FORM_ROW(name, runner, argument, result, command) {name, runner, argument, result, command},
const MexorForm kForms[] = {MEXOR_FORMS(MEXOR_FORM_ROW)};
#undef MEXOR_FORM_ROW

const MexorForm* FindForm(const char* name) {
    for (const MexorForm& f : kForms)
        if (strcmp(f.name, name) == 0) return &f;
    return nullptr;
}

const char kNoArgument[] = "%s İsimli Forma Gerekli Bilgi Gönderilmemiş. Velkora Haber Veriniz";

// A file number followed by the unit code, "15012" for file 15 of unit "012".
bool IsFileNumberText(const CString& text) {
    if (text.GetLength() < 4) return false;
    CString number = text.Left(text.GetLength() - 3);
    if (!IsDigits(number)) return false;
    number.TrimLeft('0');
    return number.GetLength() <= 10 && atoll(number) <= INT_MAX;
}

bool ArgumentGiven(const MexorForm& form, void* arg) {
    switch (form.argument) {
    case kReadsNone: return true;
    case kReadsArgument: return arg != nullptr;
    case kReadsFileNumber: return arg && IsFileNumberText(static_cast<const char*>(arg));
    }
    return false;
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
    // The screen would read through a missing record (or a file number that is
    // none): the caller hears of it and gets FALSE, as VelkorDll answers.
    if (!ArgumentGiven(*form, arg)) {
        CString text;
        text.Format(kNoArgument, form->name);
        AfxMessageBox(text);
        return FALSE;
    }
    // The menu offers these only with the right; a caller naming them directly
    // is held to the same right.
    if (form->command && !theMexorApp().MayUseCommand(form->command)) {
        AfxMessageBox("Bu Ekranı Kullanma Yetkiniz Yok");
        return Answer(form->result, IDCANCEL);
    }
    if (!form->run) {
        CPendingScreenDlg pending(form->name);
        return Answer(form->result, pending.DoModal());
    }
    return form->run(arg);
}
