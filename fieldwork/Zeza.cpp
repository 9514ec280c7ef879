// The ZEZA library: field health work and the monthly forms. Every export
// runs in ZEZA's module state.
#include "SAHAApp.h"
#include "ETFDocument.h"
#include "Forms.h"
#include "data/MyMultiDocTemplate.h"
#include "controls/PendingScreenDlg.h"
#include "controls/PendingScreenView.h"
#include "resource.h"
#include <cstring>

namespace {
// The templates the host gets, in this order, with the view each one shows.
struct HostTemplate {
    UINT resource;
    CRuntimeClass* view;
};
const HostTemplate kHostTemplates[] = {
    {IDR_EV_HALKI_TESPIT, RUNTIME_CLASS(CPendingScreenView)},  // the register browser comes with its screens
    {IDR_NUFUS_TESPITI, RUNTIME_CLASS(CPendingScreenView)},    // so does the population count
};

struct ZezaForm {
    const char* name;
    BOOL (*run)(int* arg);
};
#define ZEZA_FORM_ROW(name, runner) {name, runner},
const ZezaForm kForms[] = {ZEZA_FORMS(ZEZA_FORM_ROW)};
#undef ZEZA_FORM_ROW
}  // namespace

// "MEXORAPP" hands over the host's session record, its address widened to a
// pointer (an int cannot hold it on 64 bits); any other name is refused.
MEXOR_EXPORT void SetMember(const char* name, void* value) {
    AFX_EXPORT_STATE();
    if (name && strcmp(name, "MEXORAPP") == 0) {
        if (CSAHAApp* app = TheSahaApp()) app->m_pSession = static_cast<CSessionContext*>(value);
        return;
    }
    CString text;
    text.Format("%s Değişkeni Set Edilemedi", name ? name : "");
    AfxMessageBox(text);
}

// The host's templates of ZEZA's views, on ZEZA's resources.
MEXOR_EXPORT void AddDocTemplate(CWinApp* host) {
    AFX_EXPORT_STATE();
    if (!host) return;
    for (const HostTemplate& t : kHostTemplates)
        host->AddDocTemplate(new CMyMultiDocTemplate(AfxGetInstanceHandle(), t.resource, RUNTIME_CLASS(CETFDocument),
                                                     RUNTIME_CLASS(CETFChildWnd), t.view));
}

// ZEZA's application object, as its start-up recorded it.
MEXOR_EXPORT CWinApp* AfxGetAppDll() {
    AFX_EXPORT_STATE();
    return TheSahaApp();
}

MEXOR_EXPORT HINSTANCE AfxGetResourceHandleDll() {
    AFX_EXPORT_STATE();
    return AfxGetResourceHandle();
}

// TRUE only for a screen ended with OK; an unknown name opens nothing.
MEXOR_EXPORT BOOL FormCagir(const char* formName, int* arg) {
    AFX_EXPORT_STATE();
    if (!formName) return FALSE;
    for (const ZezaForm& f : kForms) {
        if (strcmp(f.name, formName) != 0) continue;
        if (f.run) return f.run(arg);
        CPendingScreenDlg pending(f.name);
        return pending.DoModal() == IDOK;
    }
    return FALSE;
}
