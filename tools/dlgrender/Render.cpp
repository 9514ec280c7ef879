// A template is rendered the way a screen shows it: the window layer builds
// the dialog from it (modeless, never shown), through its class when one is
// given so that OnInitDialog runs, and its picture is saved.
#include "Render.h"
#include "platform/afx/Resources.h"
#include "platform/afx/TestHost.h"
#include <memory>

bool RenderDialogTemplate(const DialogTemplate& d, HINSTANCE module, const AfxDialogClass* cls,
                          const std::string& pngPath, std::string& error) {
    // the dialog's pictures and menus come from its own module
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    std::unique_ptr<CDialog> dialog(cls ? cls->make() : new CDialog);
    // a child template (a bar, a form view's controls) is built on a window of its own
    std::unique_ptr<CWnd> host;
    if (d.style & WS_CHILD) {
        host = std::make_unique<CWnd>();
        host->CreateEx(0, "#32770", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    }
    bool ok = dialog && dialog->CreateIndirect(&d, host.get());
    if (!ok) error = cls ? std::string("the window layer could not build it through ") + cls->className
                         : "the window layer could not build it";
    else if (!(ok = mexor_test::TestHost::SavePng(*dialog, pngPath.c_str()))) error = "cannot write " + pngPath;
    if (dialog && dialog->GetSafeHwnd()) dialog->DestroyWindow();
    if (host && host->GetSafeHwnd()) host->DestroyWindow();
    AfxSetResourceHandle(previous);
    return ok;
}
