#pragma once
// Runtime-library functions the system's code calls that glibc lacks or shapes differently.

// The Windows runtime's _gcvt: %g with the given significant digits, where a
// number without a fraction keeps its decimal point ("12." for 12, "1.e+25").
char* _gcvt(double value, int digits, char* buffer);
