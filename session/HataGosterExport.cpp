// VelkorDll's export of the error dialog.
#include "HataGoster.h"
#include "platform/afx/WinApp.h"

// Runs the dialog with VelkorDll's resources and no parent; 0 however it closed.
MEXOR_EXPORT int HataGoster(const char* message, const char* detail) {
    AFX_EXPORT_STATE();
    CHataGoster dlg(message ? message : "", detail ? detail : "", nullptr);
    dlg.DoModal();
    return 0;
}
