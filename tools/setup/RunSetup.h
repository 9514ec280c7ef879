#pragma once
// For tests and benches: the setup tool of the program folder, run on the
// installation root that MEXOR_ROOT names, its secrets on standard input (one
// line each), never on its command line.
#include "platform/base/CodePage.h"
#include "platform/system/Paths.h"
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace mexor_setup_tool {
// args and secrets in cp1254, handed over in UTF-8 as a terminal does; the
// input and output files go into folder. The tool's exit code, -1 when it did
// not end by itself; output receives what it printed.
inline int Run(const std::string& folder, const std::string& args, const std::string& secrets,
               std::string* output = nullptr) {
    const std::string in = folder + "/setup.in", out = folder + "/setup.out";
    std::ofstream(in, std::ios::binary) << cp1254::ToUtf8(secrets);
    const std::string cmd =
        std::string(mexor_paths::ProgramFolder()) + "/mexor-setup " + args + " <" + in + " >" + out + " 2>&1";
    const int rc = system(cp1254::ToUtf8(cmd).c_str());
    if (output) {
        std::ifstream printed(out, std::ios::binary);
        std::ostringstream all;
        all << printed.rdbuf();
        *output = all.str();
    }
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace mexor_setup_tool
