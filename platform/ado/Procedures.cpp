// The procedure and function registries of the embedded engine. They depend
// on nothing but the base types, so the rewrite's fuzz target runs the same
// registries.
#include "Procedures.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

namespace mexor_sql {
namespace {
std::mutex& RegistryMutex() { static std::mutex m; return m; }
// Per name, its registrations in order; the last answers.
std::map<std::string, std::vector<Procedure>>& Registry() {
    static std::map<std::string, std::vector<Procedure>> r;
    return r;
}

std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
}  // namespace

std::string NormalizeProcedureName(const std::string& name) {
    // dbo.[X], [dbo].[X], "X" -> X: the part after the last dot outside brackets.
    std::string s = Trimmed(name);
    size_t dot = std::string::npos;
    bool bracket = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '[') bracket = true;
        else if (s[i] == ']') bracket = false;
        else if (s[i] == '.' && !bracket) dot = i;
    }
    if (dot != std::string::npos) s = Trimmed(s.substr(dot + 1));
    if (s.size() >= 2 && ((s.front() == '[' && s.back() == ']') || (s.front() == '"' && s.back() == '"')))
        s = s.substr(1, s.size() - 2);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return s;
}

void RegisterProcedure(const std::string& name, Procedure procedure) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry()[NormalizeProcedureName(name)].push_back(std::move(procedure));
}

void UnregisterProcedure(const std::string& name, ProcedureFunction function) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(NormalizeProcedureName(name));
    if (it == Registry().end()) return;
    std::vector<Procedure>& all = it->second;
    for (size_t i = all.size(); i-- > 0;) {
        ProcedureFunction* held = all[i].target<ProcedureFunction>();
        if (held && *held == function) all.erase(all.begin() + (long)i);
    }
    if (all.empty()) Registry().erase(it);
}

bool FindProcedure(const std::string& name, Procedure* procedure) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(NormalizeProcedureName(name));
    if (it == Registry().end() || it->second.empty()) return false;
    if (procedure) *procedure = it->second.back();
    return true;
}

namespace {
std::map<std::string, std::vector<ScalarFunction>>& FunctionRegistry() {
    static std::map<std::string, std::vector<ScalarFunction>> r;
    return r;
}

std::string RegistryUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return s;
}
}  // namespace

void RegisterScalarFunction(const std::string& name, const std::string& resultType, ScalarFunctionBody body) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    FunctionRegistry()[NormalizeProcedureName(name)].push_back(ScalarFunction{RegistryUpper(resultType), body});
}

void UnregisterScalarFunction(const std::string& name, ScalarFunctionBody body) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = FunctionRegistry().find(NormalizeProcedureName(name));
    if (it == FunctionRegistry().end()) return;
    std::vector<ScalarFunction>& all = it->second;
    for (size_t i = all.size(); i-- > 0;)
        if (all[i].body == body) all.erase(all.begin() + (long)i);
    if (all.empty()) FunctionRegistry().erase(it);
}

bool FindScalarFunction(const std::string& bareName, ScalarFunction* function) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = FunctionRegistry().find(RegistryUpper(Trimmed(bareName)));
    if (it == FunctionRegistry().end() || it->second.empty()) return false;
    if (function) *function = it->second.back();
    return true;
}

COleVariant ArgumentValue(const CallArgument& a) {
    switch (a.kind) {
    case CallArgument::Null: return COleVariant::Null();
    case CallArgument::Default: return COleVariant();
    case CallArgument::Text: return COleVariant(CString(a.value));
    case CallArgument::Integer: {
        errno = 0;
        long long ll = strtoll(a.value.c_str(), nullptr, 10);
        if (errno == ERANGE) break;  // wider than bigint: a number as the server reads it
        if (ll >= INT32_MIN && ll <= INT32_MAX) return COleVariant((int)ll);
        return COleVariant((LONGLONG)ll, (VARTYPE)VT_I8);
    }
    case CallArgument::Decimal: break;
    }
    return COleVariant(strtod(a.value.c_str(), nullptr));
}
}  // namespace mexor_sql
