/*
 * Compares, case-maps and pattern-matches UTF-8 text by Turkish rules, taking letter cases and
 * sort weights from code page 1254. Bytes are first decoded to code points, so later steps index
 * characters rather than bytes. Comparison folds both sides and reads their weights in passes.
 * Pattern searches first compile the pattern into folded elements, then run one matcher that folds
 * the value as it goes, so both sides must go through the same folding.
 */
#include "TurkishText.h"
#include "platform/base/CodePage.h"
#include "platform/base/Collation.h"
#include <cstdint>

namespace mexor_sql {
namespace turkish {

// Malformed input never fails: a stray lead or continuation byte, or a sequence cut off by the
// end, becomes one character with the byte's own value, and decoding resumes at the next byte. For
// example C3 BC gives (3 << 6) | 0x3C = 0xFC.
std::u32string Decode(const char* s, size_t n) {
    std::u32string out;
    out.reserve(n);
    const unsigned char* p = (const unsigned char*)s;
    size_t i = 0;
    while (i < n) {
        unsigned char b = p[i];
        char32_t c;
        int len;
        if (b < 0x80) { c = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
        else { out.push_back(b); ++i; continue; }
        if (i + len > n) { out.push_back(b); ++i; continue; }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        if (!ok) { out.push_back(b); ++i; continue; }
        out.push_back(c);
        i += len;
    }
    return out;
}

// Not an exact inverse of Decode for malformed input: a lone byte FF was decoded as 0xFF and is
// written here as C3 BF.
std::string Encode(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) out += (char)c;
        else if (c < 0x800) { out += (char)(0xC0 | (c >> 6)); out += (char)(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) {
            out += (char)(0xE0 | (c >> 12)); out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xF0 | (c >> 18)); out += (char)(0x80 | ((c >> 12) & 0x3F));
            out += (char)(0x80 | ((c >> 6) & 0x3F)); out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {
const char32_t kDottedI = 0x130, kDotlessI = 0x131;

// Characters the code page lacks come back unchanged, so they have no case mapping.
char32_t MapThroughCodePage(char32_t c, unsigned char (*map)(unsigned char)) {
    int b = cp1254::FromUnicode(c);
    if (b < 0) return c;
    return cp1254::ToUnicode(map((unsigned char)b));
}

size_t TrimmedLength(const std::u32string& s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}
}  // namespace

char32_t Upper(char32_t c) {
    if (c == 'i') return kDottedI;
    if (c == kDotlessI) return 'I';
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c == kDottedI) return c;
    return MapThroughCodePage(c, cp1254::ToUpper);
}

char32_t Lower(char32_t c) {
    if (c == 'I') return kDotlessI;
    if (c == kDottedI) return 'i';
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c == kDotlessI) return c;
    return MapThroughCodePage(c, cp1254::ToLower);
}

namespace {
// The code page's collation weights of a folded character; one the code page
// lacks sorts after all of them, by its code point.
struct Key {
    uint32_t primary;
    uint32_t accent;
};
Key KeyOf(char32_t folded) {
    int b = cp1254::FromUnicode(folded);
    if (b < 0) return {0x10000u + (uint32_t)folded, 0};
    const cp1254::CollationWeight& w = cp1254::Weight((unsigned char)b);
    return {w.primary, w.accent};
}
}  // namespace

// Differences are ranked: base letters first, then length without trailing blanks, then accents.
// So "â" sorts before "ab", because length decides before the accent is looked at, and "ab  "
// equals "ab".
int Compare(const char* a, size_t na, const char* b, size_t nb) {
    std::u32string x = Decode(a, na), y = Decode(b, nb);
    size_t lx = TrimmedLength(x), ly = TrimmedLength(y);
    size_t n = lx < ly ? lx : ly;
    for (size_t i = 0; i < n; ++i) x[i] = Fold(x[i]), y[i] = Fold(y[i]);
    for (size_t i = 0; i < n; ++i) {
        uint32_t px = KeyOf(x[i]).primary, py = KeyOf(y[i]).primary;
        if (px != py) return px < py ? -1 : 1;
    }
    if (lx != ly) return lx < ly ? -1 : 1;
    // Same letters: accents still count (â after a), case does not.
    for (size_t i = 0; i < n; ++i) {
        uint32_t ax = KeyOf(x[i]).accent, ay = KeyOf(y[i]).accent;
        if (ax != ay) return ax < ay ? -1 : 1;
    }
    // Characters outside the code page that fold alike only to themselves.
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

namespace {
struct PatternElement {
    enum Kind { Literal, AnyOne, Set, AnyRun } kind;
    char32_t c = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;  // folded bounds
};

std::vector<PatternElement> CompilePattern(const std::u32string& p, char32_t escape) {
    std::vector<PatternElement> out;
    for (size_t i = 0; i < p.size(); ++i) {
        char32_t c = p[i];
        PatternElement e{PatternElement::Literal};
        // An escape of 0 turns escaping off. An escape character at the very end has nothing to
        // protect and is compiled like any other character.
        if (escape && c == escape && i + 1 < p.size()) {
            e.c = Fold(p[++i]);
        } else if (c == '%') {
            // Adjacent runs match the same as one, so "%%" is stored as a single element.
            if (!out.empty() && out.back().kind == PatternElement::AnyRun) continue;
            e.kind = PatternElement::AnyRun;
        } else if (c == '_') {
            e.kind = PatternElement::AnyOne;
        } else if (c == '[') {
            size_t close = p.find(']', i + 1);
            // "[]..." keeps the first ']' as a member, as the server does.
            if (close == i + 1 || (close == i + 2 && p[i + 1] == '^')) close = p.find(']', close + 1);
            if (close == std::u32string::npos) {
                // Without a closing bracket the '[' stands for itself, and i stays put so that the
                // characters after it are compiled normally.
                e.c = '[';
            } else {
                e.kind = PatternElement::Set;
                size_t k = i + 1;
                if (p[k] == '^' && k + 1 < close) { e.negated = true; ++k; }
                for (; k < close; ++k) {
                    char32_t lo = Fold(p[k]), hi = lo;
                    // A dash forms a range only with a member after it: "[a-c]" is one range,
                    // while "[a-]" holds a and the dash.
                    if (k + 2 < close && p[k + 1] == '-') { hi = Fold(p[k + 2]); k += 2; }
                    e.ranges.push_back({lo, hi});
                }
                i = close;
            }
        } else {
            e.c = Fold(c);
        }
        out.push_back(e);
    }
    return out;
}

bool MatchesOne(const PatternElement& e, char32_t folded) {
    switch (e.kind) {
    case PatternElement::Literal: return e.c == folded;
    case PatternElement::AnyOne: return true;
    case PatternElement::Set: {
        bool in = false;
        uint32_t w = KeyOf(folded).primary;
        // A single member must equal the folded character exactly, accent included. A range
        // compares primary weights only, so accents play no part at its bounds.
        for (auto& r : e.ranges) {
            if (r.first == r.second ? r.first == folded
                                    : (KeyOf(r.first).primary <= w && w <= KeyOf(r.second).primary)) {
                in = true;
                break;
            }
        }
        return in != e.negated;
    }
    default: return false;
    }
}

// Matches the first n characters in full, without recursion. On a mismatch it returns to the
// latest run and lets it swallow one more character; earlier runs need no retry. With "%ab" on
// "aab", b fails at the second a, so starJ moves to 1 and "ab" then matches.
bool MatchCompiled(const std::vector<PatternElement>& pat, const std::u32string& value, size_t n) {
    size_t i = 0, j = 0, starI = (size_t)-1, starJ = 0;
    while (j < n) {
        if (i < pat.size() && pat[i].kind != PatternElement::AnyRun && MatchesOne(pat[i], Fold(value[j]))) {
            ++i; ++j;
        } else if (i < pat.size() && pat[i].kind == PatternElement::AnyRun) {
            starI = i++;
            starJ = j;
        } else if (starI != (size_t)-1) {
            i = starI + 1;
            j = ++starJ;
        } else {
            return false;
        }
    }
    while (i < pat.size() && pat[i].kind == PatternElement::AnyRun) ++i;
    return i == pat.size();
}
}  // namespace

bool Like(const std::u32string& pattern, const std::u32string& value, char32_t escape) {
    std::vector<PatternElement> pat = CompilePattern(pattern, escape);
    // The full value goes first so that a pattern can match trailing blanks, as "abc_" does with
    // "abc ". Only then is it tried without them, which lets "abc" match "abc  ".
    if (MatchCompiled(pat, value, value.size())) return true;
    size_t trimmed = TrimmedLength(value);
    return trimmed != value.size() && MatchCompiled(pat, value, trimmed);
}

// Returns a 1-based position in characters, or 0 for no match. The leading run is dropped and the
// rest is tried from each start, so the first hit is the leftmost: "%b%" in "abc" fails at 0,
// matches at 1 and returns 2. Without a trailing run the rest must reach the end of the value.
long PatIndex(const std::u32string& pattern, const std::u32string& value) {
    std::vector<PatternElement> pat = CompilePattern(pattern, 0);
    if (pat.empty() || pat.front().kind != PatternElement::AnyRun)
        return MatchCompiled(pat, value, value.size()) ? 1 : 0;
    std::vector<PatternElement> rest(pat.begin() + 1, pat.end());
    // The start equal to the size tries an empty tail, so "%" finds position 1 even in an empty
    // value.
    for (size_t start = 0; start <= value.size(); ++start) {
        std::u32string tail = value.substr(start);
        if (MatchCompiled(rest, tail, tail.size())) return rest.empty() ? 1 : (long)start + 1;
    }
    return 0;
}
}
}
