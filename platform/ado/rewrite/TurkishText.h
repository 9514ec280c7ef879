#pragma once
// Text comparison of a Turkish case-insensitive, accent-sensitive SQL Server
// database, on the UTF-8 text SQLite holds: i pairs with İ and ı with I,
// trailing blanks do not count, and letters sort in Turkish alphabetical order.
#include <string>
#include <vector>

namespace mexor_sql {
namespace turkish {
std::u32string Decode(const char* utf8, size_t n);
std::string Encode(const std::u32string& text);

// Upper and lower case the Turkish way (i -> İ, ı -> I and back).
char32_t Upper(char32_t c);
char32_t Lower(char32_t c);
// The case-free form of one character (its Turkish upper case).
inline char32_t Fold(char32_t c) { return Upper(c); }

// <0, 0, >0 as the collation orders a before b.
// The letter order is the code page collation table (platform/base/Collation.h),
// the one sorted lists use.
int Compare(const char* a, size_t na, const char* b, size_t nb);

// T-SQL LIKE: % any run, _ one character, [abc], [a-f], [^abc]; escape is
// 0 when none. Case-free; trailing blanks of the value do not count.
bool Like(const std::u32string& pattern, const std::u32string& value, char32_t escape);
// PATINDEX: 1-based position where the pattern first matches, 0 when never.
long PatIndex(const std::u32string& pattern, const std::u32string& value);
}
}
