// The MexorDLL library: registration and invoicing. Every export runs in
// MexorDLL's module state.
#include "MexorDLLApp.h"
#include "data/FnkDll.h"

// MexorDLL's copy of its own binder tells the user when MexorDLL is missing.
BOOL FnkDllReportsMexorLoadFailure() { return TRUE; }

// The application object of MexorDLL's module state.
MEXOR_EXPORT CWinApp* AfxGetAppDll() {
    AFX_EXPORT_STATE();
    return AfxGetApp();
}
