#include "SAHAApp.h"

namespace {
// The one application object of the library, made while the library loads.
CSAHAApp theApp;
CSAHAApp* g_app = nullptr;
}  // namespace

CSAHAApp* TheSahaApp() { return g_app; }

BOOL CSAHAApp::InitInstance() {
    g_app = this;
    return CWinApp::InitInstance();
}
