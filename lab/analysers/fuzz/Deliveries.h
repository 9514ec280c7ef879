#pragma once
// The fuzz targets' input as a serial line delivers it: the first byte
// chooses how the rest is cut into reads, as the reader hands them over.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace analyser_fuzz {
inline void ForEachDelivery(const uint8_t* data, size_t size, const std::function<void(const std::string&)>& deliver) {
    if (size == 0) return;
    const unsigned cut = data[0];
    const size_t longest = 1 + cut % 64;
    size_t at = 1;
    for (unsigned i = 0; at < size; ++i) {
        size_t n = 1 + (size_t)((cut + 1u) * (i + 1u) * 31u) % longest;
        if (n > size - at) n = size - at;
        deliver(std::string(reinterpret_cast<const char*>(data) + at, n));
        at += n;
    }
}

// A broken invariant: reported and fatal, so libFuzzer keeps the input.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}
inline void Check(bool holds, const char* what) {
    if (!holds) Broken(what);
}
}  // namespace analyser_fuzz
