#pragma once
// Windows paths of the system mapped into the installation root.
#include "platform/base/String.h"

namespace mexor_paths {
// MEXOR_ROOT, or ~/.mexor; empty when MEXOR_ROOT is not an absolute path.
CString Root();
// "C:\Windows\Velkor.xml" -> <root>/c/Windows/Velkor.xml; ".\TEMP\x" and other
// relative paths -> <root>/work/TEMP/x; "\\host\share\x" -> <root>/unc/host/share/x;
// a POSIX absolute path stays as it is. "." and ".." are resolved first; a path
// that would leave the root, or any path under a refused root, maps to empty.
CString Map(const char* windowsPath);
// The folder of the running program (never the current directory).
CString ProgramFolder();
// Creates the folder and its parents; TRUE when it exists afterwards.
BOOL EnsureFolder(const char* posixPath);
// Creates the parent folder of a mapped file path.
BOOL EnsureParent(const char* posixPath);
BOOL FileExists(const char* posixPath);
// Writes the bytes as the whole file, readable by the owner only (mode 0600
// whatever the umask), never through a link; an existing file is replaced.
BOOL WriteOwnerOnly(const char* posixPath, const void* data, size_t size);
}
