#include "MEXORApp.h"

namespace {
// The one application object of the program; its module is the one threads start in.
CMEXORApp theApp;
}  // namespace

CMEXORApp& TheMexorApp() { return theApp; }

BOOL CMEXORApp::InitInstance() { return CWinApp::InitInstance(); }
