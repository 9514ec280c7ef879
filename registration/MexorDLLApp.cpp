#include "MexorDLLApp.h"

namespace {
// The one application object of the library, made while the library loads.
CMexorDLLApp theApp;
}  // namespace

BOOL CMexorDLLApp::InitInstance() { return CWinApp::InitInstance(); }
