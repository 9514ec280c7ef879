#pragma once
// The setup tool of the program folder run on an installation root: database
// SHELLDB, data source MERKEZ, operator ADMIN with a known password. Shared by
// the shell's tests and its start-up bench.
#include "platform/base/CodePage.h"
#include "platform/system/Paths.h"
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace shell_site {

const char kOperatorPassword[] = "Açılış'ta 7";
const char kSiteName[] = "Merkez Sağlık Ocağı";

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Empty when the site was made; otherwise what the tool said. The operator's
// password goes on its input, never on its command line.
inline std::string MakeSite(const std::string& root, const char* unit = "000") {
    std::string in = root + "/setup.in", out = root + "/setup.out";
    std::ofstream(in, std::ios::binary) << cp1254::ToUtf8(kOperatorPassword) << "\n\n\n";
    std::string cmd = "MEXOR_ROOT='" + root + "' " + std::string(mexor_paths::ProgramFolder()) +
                      "/mexor-setup --database SHELLDB --dsn MERKEZ --user ADMIN --unit " + unit + " --site-name '" +
                      cp1254::ToUtf8(kSiteName) + "' <" + in + " >" + out + " 2>&1";
    int rc = system(cmd.c_str());
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) {
        std::string said = ReadAll(out);
        return said.empty() ? "no output" : said;
    }
    return std::string();
}
}  // namespace shell_site
