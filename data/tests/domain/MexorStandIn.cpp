#include "MexorStandIn.h"
#include <map>
#include <string>

namespace {
std::map<std::string, mexor_standin::Form> g_forms;
std::vector<mexor_standin::Opened> g_opened;
CString g_serverUnit;
bool g_hasUnit = false;
}  // namespace

MEXOR_EXPORT BOOL FormCagir(const char* name, void* record) {
    g_opened.push_back({name, record});
    auto it = g_forms.find(name);
    return it == g_forms.end() ? FALSE : it->second(record);
}

MEXOR_EXPORT void* GetMember(const char* name) {
    if (g_hasUnit && CString(name) == "ServerBirimKod") return &g_serverUnit;
    return nullptr;
}

namespace mexor_standin {
void OnForm(const char* name, Form form) { g_forms[name] = std::move(form); }
const std::vector<Opened>& OpenedForms() { return g_opened; }
int TimesOpened(const char* name) {
    int n = 0;
    for (const Opened& o : g_opened) n += o.name == name;
    return n;
}
void SetServerUnit(const char* unitCode) {
    g_serverUnit = unitCode;
    g_hasUnit = true;
}
void Reset() {
    g_forms.clear();
    g_opened.clear();
    g_hasUnit = false;
    g_serverUnit.Empty();
}
}  // namespace mexor_standin
