#pragma once
// What every frame a driver builds must be: STX, the frame number digit and
// text, ETX or ETB, the two upper-case hex digits of the byte sum after STX,
// CR LF.
#include "Deliveries.h"
#include "platform/base/String.h"
#include <vector>

namespace analyser_fuzz {
inline void CheckFrames(const std::vector<CString>& frames) {
    for (const CString& frame : frames) {
        const std::string& f = frame.str();
        Check(f.size() >= 6 && f[0] == 2 && f.compare(f.size() - 2, 2, "\r\n") == 0, "a frame's ends");
        const char end = f[f.size() - 5];
        Check(end == 3 || end == 23, "ETX or ETB");
        Check(f[1] >= '0' && f[1] <= '7', "a frame number");
        unsigned sum = 0;
        for (size_t i = 1; i < f.size() - 4; ++i) sum += (unsigned char)f[i];
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
        Check(f.compare(f.size() - 4, 2, hex) == 0, "the checksum of its bytes");
    }
}
}  // namespace analyser_fuzz
