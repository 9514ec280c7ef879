// Answers as MexorDLL for the tests run from their own folder: the selection
// screens MexorDLL keeps answer TRUE and change nothing, as MexorDLL's do;
// the staff choice chooses one person. Every call is kept for the test.
#include "data/Personel.h"
#include "platform/base/AfxBase.h"
#include <cstring>
#include <string>
#include <vector>

namespace {
struct Call {
    std::string name;
    void* arg;
};
std::vector<Call> g_calls;
}  // namespace

MEXOR_EXPORT BOOL FormCagir(const char* name, void* arg) {
    g_calls.push_back({name ? name : "", arg});
    if (name && strcmp(name, "PersonelSec") == 0) {
        auto* personel = static_cast<CPersonel*>(arg);
        personel->PERSONEL_ID = 7;
        personel->m_strName = "AYŞE YILMAZ";
        return TRUE;
    }
    return name && strstr(name, "_EDITSECIM") != nullptr;
}

MEXOR_EXPORT int StandInCallCount() { return (int)g_calls.size(); }
MEXOR_EXPORT const char* StandInCallName(int i) { return g_calls.at((size_t)i).name.c_str(); }
MEXOR_EXPORT void* StandInCallArg(int i) { return g_calls.at((size_t)i).arg; }
