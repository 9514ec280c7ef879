#pragma once
// Profile and registry values, kept in INI files (UTF-8 on disk) under the root.
#include "platform/base/String.h"

// Private profile files: the path is a Windows path, mapped under the root.
CString GetPrivateProfileString(const char* section, const char* entry, const char* def, const char* file);
UINT GetPrivateProfileInt(const char* section, const char* entry, int def, const char* file);
BOOL WritePrivateProfileString(const char* section, const char* entry, const char* value, const char* file);

namespace mexor_profile {
// An application's own profile (the framework's GetProfileString family) lives
// in <root>/profile/<registry key>/<application>.ini.
CString AppProfileFile(const char* registryKey, const char* appName);
CString GetString(const char* file, const char* section, const char* entry, const char* def);
int GetInt(const char* file, const char* section, const char* entry, int def);
BOOL WriteString(const char* file, const char* section, const char* entry, const char* value);
BOOL WriteInt(const char* file, const char* section, const char* entry, int value);
}
