#include "platform/base/Collation.h"
#include "platform/base/CodePage.h"

namespace cp1254 {
namespace {
enum : uint16_t { kControl = 0x100, kSymbol = 0x200, kDigit = 0x400, kLetter = 0x500 };

// Each letter of the alphabet in order, its capital first, then the capitals
// sorting with it as accented forms.
const char* const kLetters[] = {
    "A\xC1\xC0\xC2\xC4\xC3\xC5\xC6\xAA", "B", "C", "\xC7", "D", "E\xC9\xC8\xCA\xCB", "F\x83", "G", "\xD0", "H", "I",
    "\xDD\xCD\xCC\xCE\xCF", "J", "K", "L", "M", "N\xD1", "O\xD3\xD2\xD4\xD5\xD8\x8C\xBA", "\xD6", "P", "Q", "R",
    "S\x8A\xDF", "\xDE", "T", "U\xDA\xD9\xDB", "\xDC", "V", "W", "X", "Y\x9F", "Z",
};

struct Table {
    CollationWeight w[256];
    Table() {
        CollationWeight base[256];
        for (int b = 0; b < 256; ++b) {
            bool control = b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8E || b == 0x8F ||
                           b == 0x90 || b == 0x9D || b == 0x9E;
            base[b] = {(uint16_t)((control ? kControl : kSymbol) + b), 0, 0};
        }
        base[0] = {0, 0, 0};
        for (int d = 0; d < 10; ++d) base['0' + d] = {(uint16_t)(kDigit + d), 0, 0};
        base[0xB9] = {kDigit + 1, 1, 0};  // superscripts with their digits
        base[0xB2] = {kDigit + 2, 1, 0};
        base[0xB3] = {kDigit + 3, 1, 0};
        for (unsigned i = 0; i < sizeof(kLetters) / sizeof(kLetters[0]); ++i)
            for (unsigned k = 0; kLetters[i][k]; ++k)
                base[(unsigned char)kLetters[i][k]] = {(uint16_t)(kLetter + i), (uint8_t)k, 0};
        for (int b = 0; b < 256; ++b) {
            unsigned char u = TurkishUpper((unsigned char)b);
            w[b] = base[u];
            bool hasLower = false;
            for (int l = 0; l < 256 && !hasLower; ++l) hasLower = l != u && TurkishUpper((unsigned char)l) == u;
            w[b].upper = (b == u && hasLower) ? 1 : 0;
        }
    }
};

const Table& TheTable() {
    static const Table t;
    return t;
}

size_t Trimmed(const unsigned char* s, size_t n) {
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}
}  // namespace

unsigned char TurkishUpper(unsigned char b) {
    if (b == 'i') return 0xDD;
    if (b == 0xFD) return 'I';
    return ToUpper(b);
}

const CollationWeight& Weight(unsigned char b) { return TheTable().w[b]; }

int Collate(const char* a, size_t na, const char* b, size_t nb, unsigned flags) {
    const CollationWeight* w = TheTable().w;
    const unsigned char* x = (const unsigned char*)(a ? a : "");
    const unsigned char* y = (const unsigned char*)(b ? b : "");
    if (!a) na = 0;
    if (!b) nb = 0;
    if (flags & kCollateIgnoreTrailingBlanks) {
        na = Trimmed(x, na);
        nb = Trimmed(y, nb);
    }
    size_t n = na < nb ? na : nb;
    // Letters decide first over the whole text, then accents, then case.
    for (size_t i = 0; i < n; ++i)
        if (w[x[i]].primary != w[y[i]].primary) return w[x[i]].primary < w[y[i]].primary ? -1 : 1;
    if (na != nb) return na < nb ? -1 : 1;
    for (size_t i = 0; i < n; ++i)
        if (w[x[i]].accent != w[y[i]].accent) return w[x[i]].accent < w[y[i]].accent ? -1 : 1;
    if (flags & kCollateIgnoreCase) return 0;
    for (size_t i = 0; i < n; ++i)
        if (w[x[i]].upper != w[y[i]].upper) return w[x[i]].upper < w[y[i]].upper ? -1 : 1;
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}
}
