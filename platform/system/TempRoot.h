#pragma once
// For tests: a fresh installation root of its own for the life of the object;
// the root the process had before comes back afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace mexor_test {
class TempRoot {
public:
    explicit TempRoot(const char* prefix = "mexor-root") {
        std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
        if (mkdtemp(&tmpl[0])) m_path = tmpl;
        const char* old = getenv("MEXOR_ROOT");
        m_hadOld = old != nullptr;
        if (old) m_old = old;
        if (!m_path.empty()) setenv("MEXOR_ROOT", m_path.c_str(), 1);
    }
    ~TempRoot() {
        if (m_hadOld) setenv("MEXOR_ROOT", m_old.c_str(), 1);
        else unsetenv("MEXOR_ROOT");
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path, m_old;
    bool m_hadOld = false;
};
}  // namespace mexor_test
