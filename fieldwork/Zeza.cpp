// The ZEZA library: field health work and the monthly forms. Every export
// runs in ZEZA's module state.
#include "SAHAApp.h"

// ZEZA's application object, as its start-up recorded it.
MEXOR_EXPORT CWinApp* AfxGetAppDll() {
    AFX_EXPORT_STATE();
    return TheSahaApp();
}
