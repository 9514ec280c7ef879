// A stand-in for MexorDLL's diagnosis choice "TaniSec": each call takes the
// next answer the test queued (a diagnosis chosen, or a cancel) and keeps the
// form names it was asked for; no answer left is a cancel.
#include "data/TaniSec.h"
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {
struct Answer {
    BOOL ok;
    int id;
    std::string kod, adi;
};
std::deque<Answer> g_answers;
std::vector<std::string> g_forms;
}  // namespace

MEXOR_EXPORT BOOL FormCagir(const char* name, void* arg) {
    g_forms.push_back(name ? name : "");
    if (!name || strcmp(name, "TaniSec") != 0 || !arg || g_answers.empty()) return FALSE;
    const Answer a = g_answers.front();
    g_answers.pop_front();
    if (!a.ok) return FALSE;
    auto* tani = static_cast<CTaniSec*>(arg);
    tani->TESHIS_ID = a.id;
    tani->KOD = a.kod.c_str();
    tani->ADI = a.adi.c_str();
    return TRUE;
}

MEXOR_EXPORT void ProbeAnswer(BOOL ok, int id, const char* kod, const char* adi) {
    g_answers.push_back({ok, id, kod ? kod : "", adi ? adi : ""});
}
MEXOR_EXPORT int ProbeCalls() { return (int)g_forms.size(); }
MEXOR_EXPORT const char* ProbeForm(int i) { return g_forms.at((size_t)i).c_str(); }
MEXOR_EXPORT void ProbeClear() {
    g_answers.clear();
    g_forms.clear();
}
