#include "Crt.h"
#include <cmath>
#include <cstdio>
#include <cstring>

char* _gcvt(double value, int digits, char* buffer) {
    char tmp[64];
    std::snprintf(tmp, sizeof tmp, "%.*g", digits, value);
    if (std::isfinite(value) && !std::strchr(tmp, '.')) {
        // The Windows runtime keeps the point before any exponent.
        const char* e = std::strchr(tmp, 'e');
        size_t at = e ? (size_t)(e - tmp) : std::strlen(tmp);
        char out[64];
        std::memcpy(out, tmp, at);
        out[at] = '.';
        std::strcpy(out + at + 1, tmp + at);
        std::strcpy(buffer, out);
    } else {
        std::strcpy(buffer, tmp);
    }
    return buffer;
}
