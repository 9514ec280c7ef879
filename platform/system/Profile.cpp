#include "Profile.h"
#include "Paths.h"
#include "platform/base/CodePage.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {
std::mutex g_lock;


std::vector<std::string> ReadLines(const char* path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    // profile names compare without case, as on Windows
    return CString(a.c_str()).CompareNoCase(b.c_str()) == 0;
}

// Finds entry in section; returns line index or -1; sectionEnd gets the index
// after the section's last line (-1 when the section is missing).
int Locate(const std::vector<std::string>& lines, const std::string& section, const std::string& entry,
           int& sectionEnd) {
    bool in = false;
    sectionEnd = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string t = Trimmed(lines[i]);
        if (!t.empty() && t[0] == '[') {
            if (in) return -1;
            size_t close = t.find(']');
            in = SameName(t.substr(1, close == std::string::npos ? std::string::npos : close - 1), section);
            if (in) sectionEnd = (int)i + 1;
            continue;
        }
        if (!in) continue;
        if (!t.empty()) sectionEnd = (int)i + 1;
        size_t eq = t.find('=');
        if (eq != std::string::npos && SameName(Trimmed(t.substr(0, eq)), entry)) return (int)i;
    }
    return -1;
}
}  // namespace

namespace mexor_profile {
CString AppProfileFile(const char* registryKey, const char* appName) {
    CString p = mexor_paths::Root() + "/profile/";
    if (registryKey && *registryKey) p += CString(registryKey) + "/";
    p += CString(appName && *appName ? appName : "default") + ".ini";
    return p;
}

CString GetString(const char* file, const char* section, const char* entry, const char* def) {
    std::lock_guard<std::mutex> g(g_lock);
    std::vector<std::string> lines = ReadLines(file);
    int end;
    int at = Locate(lines, cp1254::ToUtf8(section ? section : ""), cp1254::ToUtf8(entry ? entry : ""), end);
    if (at < 0) return CString(def ? def : "");
    std::string t = Trimmed(lines[(size_t)at]);
    return CString(cp1254::FromUtf8(Trimmed(t.substr(t.find('=') + 1))));
}

int GetInt(const char* file, const char* section, const char* entry, int def) {
    CString s = GetString(file, section, entry, "");
    if (s.IsEmpty()) return def;
    return (int)strtol(s, nullptr, 10);
}

BOOL WriteString(const char* file, const char* section, const char* entry, const char* value) {
    std::lock_guard<std::mutex> g(g_lock);
    std::vector<std::string> lines = ReadLines(file);
    std::string sec = cp1254::ToUtf8(section ? section : "");
    std::string ent = cp1254::ToUtf8(entry ? entry : "");
    int end;
    int at = Locate(lines, sec, ent, end);
    if (!value) {  // a null value removes the entry
        if (at >= 0) lines.erase(lines.begin() + at);
    } else {
        std::string line = ent + "=" + cp1254::ToUtf8(value);
        if (at >= 0) lines[(size_t)at] = line;
        else if (end >= 0) lines.insert(lines.begin() + end, line);
        else {
            if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.push_back("");
            lines.push_back("[" + sec + "]");
            lines.push_back(line);
        }
    }
    if (!mexor_paths::EnsureParent(file)) return FALSE;
    std::string tmp = std::string(file) + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) out << l << "\n";
        if (!out) return FALSE;
    }
    return std::rename(tmp.c_str(), file) == 0;
}

BOOL WriteInt(const char* file, const char* section, const char* entry, int value) {
    CString v;
    v.Format("%d", value);
    return WriteString(file, section, entry, v);
}
}  // namespace mexor_profile

CString GetPrivateProfileString(const char* section, const char* entry, const char* def, const char* file) {
    return mexor_profile::GetString(mexor_paths::Map(file), section, entry, def);
}

UINT GetPrivateProfileInt(const char* section, const char* entry, int def, const char* file) {
    return (UINT)mexor_profile::GetInt(mexor_paths::Map(file), section, entry, def);
}

BOOL WritePrivateProfileString(const char* section, const char* entry, const char* value, const char* file) {
    return mexor_profile::WriteString(mexor_paths::Map(file), section, entry, value);
}
