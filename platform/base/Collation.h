#pragma once
// The Turkish sort order of cp1254 text, as the database's Turkish
// case-insensitive, accent-sensitive collation orders letters: symbols, then
// digits, then A B C Ç D E F G Ğ H I İ J K L M N O Ö P Q R S Ş T U Ü V W X Y Z,
// accented letters just after their base letter. i pairs with İ and ı with I.
// One table serves strings, sorted boxes and the embedded database's text
// columns, so a list sorted here agrees with an ORDER BY.
#include <cstddef>
#include <cstdint>

namespace cp1254 {
struct CollationWeight {
    uint16_t primary;  // the letter (or digit, or symbol), case and accent free
    uint8_t accent;    // 0 for the base letter, then its accented forms
    uint8_t upper;     // 1 for a capital letter: lower case sorts first
};

// The weights of one byte; case pairs (Turkish rule) share primary and accent.
const CollationWeight& Weight(unsigned char b);
// The capital of a byte the Turkish way (i -> İ, ı -> I).
unsigned char TurkishUpper(unsigned char b);

enum CollateFlags : unsigned {
    kCollateCase = 0,              // case decides last; only equal bytes are equal
    kCollateIgnoreCase = 1,        // equal when equal after Turkish upper case
    kCollateIgnoreTrailingBlanks = 2,
};
// <0, 0, >0 as a sorts before, with, or after b.
int Collate(const char* a, size_t na, const char* b, size_t nb, unsigned flags);
}
