/*
 * Lets this test program answer the binders in place of the real libraries. UseThisProgram points
 * the library handles at the running program, so the exports defined here are found; they hand out
 * scripted dates or record their arguments. It also empties all of that state, so dates must be
 * set after it.
 */
#include "BinderFake.h"
#include "data/DllVelkor.h"
#include "data/FnkDll.h"
#include <dlfcn.h>

namespace {
std::vector<COleDateTime> g_dates;
int g_dateCalls = 0;
std::vector<CWinApp*> g_templateCalls;
}

MEXOR_EXPORT void GetCurrentDateTime(COleDateTime& out) {
    size_t i = (size_t)g_dateCalls++;
    // Past the end the last date repeats; with no dates the caller's value stays untouched.
    if (!g_dates.empty()) out = g_dates[i < g_dates.size() ? i : g_dates.size() - 1];
}

MEXOR_EXPORT void AddDocTemplate(CWinApp* app) { g_templateCalls.push_back(app); }

namespace {
std::vector<std::pair<CString, CString>> g_exportCalls;
}
MEXOR_EXPORT void GetRegister(const char* section, const char* entry, CString& out) {
    g_exportCalls.push_back({"GetRegister", CString(section) + "|" + entry});
    out = "DEGER";
}

namespace binder_fake {
void UseThisProgram() {
    HMODULE self = (HMODULE)dlopen(nullptr, RTLD_NOW);
    g_hVelkorDll = self;
    g_hMexorDll = self;
    g_hZezaDll = self;
    g_dates.clear();
    g_dateCalls = 0;
    g_templateCalls.clear();
    g_exportCalls.clear();
}

void Release() {
    g_hVelkorDll = nullptr;
    g_hMexorDll = nullptr;
    g_hZezaDll = nullptr;
}

void SetServerDates(std::vector<COleDateTime> dates) {
    g_dates = std::move(dates);
    g_dateCalls = 0;
}
int ServerDateCalls() { return g_dateCalls; }
std::vector<CWinApp*>& TemplateCalls() { return g_templateCalls; }
std::vector<std::pair<CString, CString>>& ExportCalls() { return g_exportCalls; }
}
