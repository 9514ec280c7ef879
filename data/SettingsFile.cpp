#include "SettingsFile.h"
#include "GlobalHelpers.h"
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

const char CSettingsFile::kPath[] = "C:\\Windows\\Velkor.xml";

CSettingsFile::Status CSettingsFile::Read(const CString& path, CString& text, CString& why) {
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "Dosya değil";
        return kUnreadable;
    }
    if ((size_t)st.st_size > kMaxSize) {
        why = "Dosya çok büyük";
        return kUnreadable;
    }
    std::ifstream in(path.GetString(), std::ios::binary);
    if (!in) {
        why = strerror(errno);
        return kUnreadable;
    }
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) {
        why = "Okuma hatası";
        return kUnreadable;
    }
    std::string bytes = all.str();
    if (bytes.find('\0') != std::string::npos) {
        why = "Dosyada ikili veri var";
        return kBinary;
    }
    text = CString(std::move(bytes));
    return kRead;
}

CString CSettingsFile::DnsList(const CString& text) {
    const std::string& in = text.str();
    std::string out;
    out.reserve(in.size());
    size_t pos = 0;
    for (;;) {
        size_t open = in.find("<!--", pos);
        if (open == std::string::npos) break;
        out.append(in, pos, open - pos);
        size_t close = in.find("-->", open + 4);
        if (close == std::string::npos) return GetXmlElementText(CString(out), "SystemDns");  // unclosed: runs to the end
        pos = close + 3;
    }
    out.append(in, pos, std::string::npos);
    return GetXmlElementText(CString(out), "SystemDns");
}
