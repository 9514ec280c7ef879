// A stand-in for the outside DATABASE library: it remembers the forms it is
// asked for and their arguments, for the main window's test to read.
#include <string>

namespace {
std::string g_lastForm;
int g_calls = 0;
bool g_lastArgNull = false;
}  // namespace

extern "C" {
__attribute__((visibility("default"))) int FormCagir(const char* form, void* arg) {
    g_lastForm = form ? form : "";
    g_lastArgNull = arg == nullptr;
    ++g_calls;
    return 1;
}
__attribute__((visibility("default"))) const char* ProbeLastForm() { return g_lastForm.c_str(); }
__attribute__((visibility("default"))) int ProbeCalls() { return g_calls; }
__attribute__((visibility("default"))) int ProbeLastArgNull() { return g_lastArgNull ? 1 : 0; }
}
