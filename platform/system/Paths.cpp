#include "Paths.h"
#include "platform/base/CodePage.h"
#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace mexor_paths {
CString Root() {
    const char* r = getenv("MEXOR_ROOT");
    // A relative root would follow the current directory: refused.
    if (r && *r) return r[0] == '/' ? CString(r) : CString();
    const char* home = getenv("HOME");
    if (!home || !*home) {
        struct passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "/tmp";
    }
    return CString(home) + "/.mexor";
}

namespace {
// Resolves "." and ".." of a path relative to the root; FALSE when a ".." would
// climb above it.
BOOL ResolveInside(const CString& rest, CString& out) {
    std::vector<std::string> parts;
    std::string all = rest.str();
    size_t start = 0;
    while (start <= all.size()) {
        size_t slash = all.find('/', start);
        if (slash == std::string::npos) slash = all.size();
        std::string part = all.substr(start, slash - start);
        if (part == "..") {
            if (parts.empty()) return FALSE;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
    // a folder path keeps its closing slash
    if (!joined.empty() && !all.empty() && all.back() == '/') joined += "/";
    out = CString(joined);
    return TRUE;
}
}  // namespace

CString Map(const char* windowsPath) {
    CString p(windowsPath);
    if (p.IsEmpty()) return p;
    if (p[0] == '/') return p;
    CString root = Root();
    if (root.IsEmpty()) return CString();
    CString rest;
    if (p.Left(2) == "\\\\") {
        rest = "unc/" + p.Mid(2);
    } else if (p.GetLength() >= 2 && p[1] == ':' && cp1254::IsAsciiLetter(p[0])) {
        CString drive(p[0]);
        drive.MakeLower();
        rest = drive + "/" + p.Mid(2);
    } else {
        if (p.Left(2) == ".\\" || p.Left(2) == "./") p = p.Mid(2);
        else if (p == ".") p.Empty();
        rest = "work/" + p;
    }
    rest.Replace('\\', '/');
    CString inside;
    if (!ResolveInside(rest, inside)) return CString();
    return root + "/" + inside;
}

CString ProgramFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return CString(".");
    CString exe(buf, (int)n);
    int slash = exe.ReverseFind('/');
    return slash > 0 ? exe.Left(slash) : CString("/");
}

BOOL EnsureFolder(const char* posixPath) {
    CString p(posixPath);
    if (p.IsEmpty()) return FALSE;
    for (int i = 1; i <= p.GetLength(); ++i) {
        if (i == p.GetLength() || p[i] == '/') {
            CString part = p.Left(i);
            if (mkdir(part, 0700) != 0 && errno != EEXIST) return FALSE;
        }
    }
    struct stat st;
    return stat(p, &st) == 0 && S_ISDIR(st.st_mode);
}

BOOL EnsureParent(const char* posixPath) {
    CString p(posixPath);
    int slash = p.ReverseFind('/');
    return slash <= 0 ? TRUE : EnsureFolder(p.Left(slash));
}

BOOL FileExists(const char* posixPath) {
    struct stat st;
    return stat(posixPath, &st) == 0;
}
}  // namespace mexor_paths

namespace mexor_paths {
BOOL WriteOwnerOnly(const char* posixPath, const void* data, size_t size) {
    if (!posixPath || !*posixPath) return FALSE;
    int fd = open(posixPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return FALSE;
    bool ok = fchmod(fd, 0600) == 0;
    const char* at = static_cast<const char*>(data);
    size_t left = size;
    while (ok && left > 0) {
        ssize_t n = write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else {
            at += n;
            left -= (size_t)n;
        }
    }
    if (close(fd) != 0) ok = false;
    return ok ? TRUE : FALSE;
}
}  // namespace mexor_paths
