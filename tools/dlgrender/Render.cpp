// A template is rendered the way a screen shows it: the window layer builds
// the dialog from it (modeless, never shown) and its picture is saved.
#include "Render.h"
#include "platform/afx/Resources.h"
#include "platform/afx/TestHost.h"

bool RenderDialogTemplate(const DialogTemplate& d, HINSTANCE module, const std::string& pngPath, std::string& error) {
    // the dialog's pictures and menus come from its own module
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    CDialog dialog;
    bool ok = dialog.CreateIndirect(&d);
    if (!ok) error = "the window layer could not build it";
    else if (!(ok = mexor_test::TestHost::SavePng(dialog, pngPath.c_str()))) error = "cannot write " + pngPath;
    if (dialog.GetSafeHwnd()) dialog.DestroyWindow();
    AfxSetResourceHandle(previous);
    return ok;
}
