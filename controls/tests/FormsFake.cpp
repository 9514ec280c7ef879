#include "FormsFake.h"
#include <map>
#include <string>

namespace {
std::map<std::string, forms_fake::Form> g_forms;
std::vector<CString> g_opened;
std::vector<CPrinterDC*> g_previews;
std::map<std::string, CTable*> g_screenTables;
}

MEXOR_EXPORT BOOL FormCagir(const char* name, void* arg) {
    g_opened.push_back(name);
    auto it = g_forms.find(name);
    return it == g_forms.end() ? FALSE : it->second(arg);
}

MEXOR_EXPORT CTable* GetEkranTable(const char* key) {
    auto it = g_screenTables.find(key ? key : "");
    return it == g_screenTables.end() ? nullptr : it->second;
}

MEXOR_EXPORT void Onizleme(CPrinterDC* preview) { g_previews.push_back(preview); }

namespace forms_fake {
void On(const char* name, Form form) { g_forms[name] = std::move(form); }
void Reset() {
    g_forms.clear();
    g_opened.clear();
    g_previews.clear();
    g_screenTables.clear();
}
const std::vector<CString>& Opened() { return g_opened; }
std::vector<CPrinterDC*>& Previews() { return g_previews; }
void SetScreenTable(const char* key, CTable* table) {
    if (table) g_screenTables[key] = table;
    else g_screenTables.erase(key);
}
}
