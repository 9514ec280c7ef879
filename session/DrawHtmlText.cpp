// DrawHtmlText: a scanner cutting the text into blanks, tags and words, and
// a layout placing the words left to right in the font their tags ask for.
#include "DrawHtmlText.h"
#include <cstring>
#include <memory>

namespace {
enum Tag { TAG_NONE, TAG_BOLD, TAG_ITALIC, TAG_UNDERLINE, TAG_SUB, TAG_SUP, TAG_BREAK, TAG_PARAGRAPH, TAG_FONT };

struct TagEntry {
    const char* name;
    Tag tag;
};
// Tried in this order: the first entry whose letters begin the tag's name
// decides, so "big" is bold and "pre" a paragraph.
const TagEntry kTags[] = {
    {"u", TAG_UNDERLINE}, {"sup", TAG_SUP},  {"sub", TAG_SUB},    {"strong", TAG_BOLD}, {"p", TAG_PARAGRAPH},
    {"i", TAG_ITALIC},    {"font", TAG_FONT}, {"em", TAG_ITALIC}, {"br", TAG_BREAK},    {"b", TAG_BOLD},
};

// One colour stack for the library, started afresh by every call (drawing
// happens on the user-interface thread only).
const int kColorDepth = 8;
COLORREF g_colorStack[kColorDepth];
int g_colorCount = 0;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Whether the n characters at s begin with the prefix, without regard to case.
bool BeginsWith(const char* s, int n, const char* prefix) {
    int len = (int)strlen(prefix);
    if (n < len) return false;
    for (int i = 0; i < len; ++i)
        if (Lower(s[i]) != prefix[i]) return false;
    return true;
}

Tag Lookup(const char* name, int n) {
    for (const TagEntry& e : kTags)
        if (BeginsWith(name, n, e.name)) return e.tag;
    return TAG_NONE;
}

struct Token {
    enum Kind { BLANK, WORD, TAG } kind = WORD;
    int start = 0, len = 0;  // the token's characters
    Tag tag = TAG_NONE;
    bool endTag = false;
    int attrEnd = 0;  // a "<font" tag's attributes run from start to here
};

// Cuts text[0, n) into tokens; it never looks at a character at or past n.
class Scanner {
public:
    Scanner(const char* text, int n) : m_s(text), m_n(n) {}

    bool Next(Token& t) {
        if (m_pos >= m_n) return false;
        t = Token();
        t.start = m_pos;
        if (IsBlank(m_s[m_pos])) {
            while (m_pos < m_n && IsBlank(m_s[m_pos])) ++m_pos;
            t.kind = Token::BLANK;
        } else if (m_s[m_pos] == '<') {
            ScanBracket(t);
        } else {
            while (m_pos < m_n && !IsBlank(m_s[m_pos]) && m_s[m_pos] != '<') ++m_pos;
            t.kind = Token::WORD;
        }
        t.len = m_pos - t.start;
        return true;
    }

private:
    void ScanBracket(Token& t) {
        int p = m_pos + 1;
        bool endTag = p < m_n && m_s[p] == '/';
        if (endTag) ++p;
        const int nameStart = p;
        while (p < m_n && !IsBlank(m_s[p]) && m_s[p] != '<' && m_s[p] != '>') ++p;
        const Tag tag = Lookup(m_s + nameStart, p - nameStart);
        if (tag == TAG_FONT && !endTag) {
            // everything up to the next '>' is the tag's; an unclosed one runs to the end
            int q = p;
            while (q < m_n && m_s[q] != '>') ++q;
            t.kind = Token::TAG;
            t.tag = tag;
            t.attrEnd = q;
            m_pos = q < m_n ? q + 1 : q;
            return;
        }
        if (tag != TAG_NONE && p < m_n && m_s[p] == '>') {
            t.kind = Token::TAG;
            t.tag = tag;
            t.endTag = endTag;
            m_pos = p + 1;
            return;
        }
        // no tag: the bracket, the name and a '>' right after it are a word
        if (p < m_n && m_s[p] == '>') ++p;
        t.kind = Token::WORD;
        m_pos = p;
    }

    const char* m_s;
    const int m_n;
    int m_pos = 0;
};

// The colour a "<font" tag sets: "color=" right after "<font" and one
// separating character, then an optional quote and '#', then RRGGBB. A
// character that is no hex digit, and one past the tag's end, counts as 0.
bool FontColor(const char* s, const Token& t, COLORREF& color) {
    int v = t.start + 6;
    if (v > t.attrEnd || !BeginsWith(s + v, t.attrEnd - v, "color=")) return false;
    v += 6;
    if (v < t.attrEnd && (s[v] == '"' || s[v] == '\'')) ++v;
    if (v < t.attrEnd && s[v] == '#') ++v;
    int d[6];
    for (int i = 0; i < 6; ++i) d[i] = v + i < t.attrEnd ? HexDigit(s[v + i]) : 0;
    color = RGB(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
    return true;
}

// The fonts of the style combinations, made from the base font on first use.
class StyleFonts {
public:
    explicit StyleFonts(const LOGFONT& base) : m_base(base) {}
    // script: 0 normal, 1 subscript, 2 superscript
    CFont* Get(bool bold, bool italic, bool underline, int script) {
        std::unique_ptr<CFont>& f = m_fonts[(bold ? 1 : 0) + (italic ? 2 : 0) + (underline ? 4 : 0) + script * 8];
        if (!f) {
            LOGFONT lf = m_base;
            lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
            lf.lfItalic = italic ? 1 : 0;
            lf.lfUnderline = underline ? 1 : 0;
            if (script) lf.lfHeight = lf.lfHeight * 7 / 10;
            f = std::make_unique<CFont>();
            f->CreateFontIndirect(&lf);
        }
        return f.get();
    }

private:
    LOGFONT m_base;
    std::unique_ptr<CFont> m_fonts[24];
};
}  // namespace

int DrawHtmlText(CDC* pDC, LPCTSTR lpszText, int nCount, LPRECT lpRect, UINT uFormat) {
    if (!pDC || !pDC->GetSafeHdc() || !lpszText) return 0;
    uFormat = (uFormat & ~(UINT)(DT_CENTER | DT_RIGHT | DT_TABSTOP)) | DT_NOPREFIX;
    const bool calcOnly = (uFormat & DT_CALCRECT) != 0;
    const bool singleLine = (uFormat & DT_SINGLELINE) != 0;
    const bool wordBreak = (uFormat & DT_WORDBREAK) != 0 && !singleLine;
    const int n = nCount < 0 ? (int)strlen(lpszText) : (int)strnlen(lpszText, (size_t)nCount);

    CFont* baseFont = pDC->GetCurrentFont();
    LOGFONT baseLf;
    if (!baseFont || !baseFont->GetLogFont(&baseLf)) baseLf = LOGFONT();
    const int lineHeight = pDC->GetTextExtent("Åy", 2).cy;

    int left, top, right;
    if (lpRect) {
        left = lpRect->left;
        top = lpRect->top;
        right = lpRect->right;
    } else {
        CPoint at = pDC->GetCurrentPosition();
        left = at.x;
        top = at.y;
        right = pDC->GetDeviceCaps(HORZRES);
    }

    const COLORREF startColor = pDC->GetTextColor();
    COLORREF color = startColor;
    g_colorCount = 0;
    for (COLORREF& c : g_colorStack) c = startColor;

    StyleFonts fonts(baseLf);
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP | TA_NOUPDATECP);
    bool bold = false, italic = false, underline = false, sub = false, sup = false;
    // afterBreak: the next word counts as not preceded by a space, blanks or not
    bool spaceBefore = false, afterBreak = false, prevUnderlined = false, atStart = true;
    int x = left, y = top, widest = 0;
    auto newLine = [&](int advance) {
        x = left;
        y += advance;
        atStart = false;
    };

    Scanner scanner(lpszText, n);
    Token t;
    while (scanner.Next(t)) {
        if (t.kind == Token::BLANK) {
            spaceBefore = true;
            continue;
        }
        if (t.kind == Token::TAG) {
            const bool on = !t.endTag;
            switch (t.tag) {
            case TAG_BOLD: bold = on; break;
            case TAG_ITALIC: italic = on; break;
            case TAG_UNDERLINE: underline = on; break;
            case TAG_SUB: sub = on; break;
            case TAG_SUP: sup = on; break;
            case TAG_BREAK:
                if (on) {
                    if (!singleLine) newLine(lineHeight);
                    afterBreak = true;
                }
                break;
            case TAG_PARAGRAPH:
                if (on) {
                    if (!singleLine && !atStart) newLine(lineHeight * 3 / 2);
                    afterBreak = true;
                }
                break;
            case TAG_FONT:
                if (on) {
                    COLORREF c;
                    if (FontColor(lpszText, t, c)) {
                        if (g_colorCount < kColorDepth) g_colorStack[g_colorCount++] = color;
                        color = c;
                    }
                } else {
                    color = g_colorCount > 0 ? g_colorStack[--g_colorCount] : g_colorStack[0];
                }
                break;
            case TAG_NONE: break;
            }
            continue;
        }

        // a word
        pDC->SelectObject(fonts.Get(bold, italic, underline, sub ? 1 : sup ? 2 : 0));
        const CSize size = pDC->GetTextExtent(lpszText + t.start, t.len);
        if (afterBreak) spaceBefore = afterBreak = false;
        int space = spaceBefore ? pDC->GetTextExtent(" ", 1).cx : 0;
        if (space && wordBreak && x > left && x + space + size.cx > right) {
            newLine(lineHeight);
            space = 0;
        }
        const int wordY = sub ? y + lineHeight - size.cy : y;
        if (!calcOnly) {
            pDC->SetTextColor(color);
            if (space && underline && prevUnderlined) {
                // the space between two underlined words is underlined too
                CString spaced = CString(" ") + CString(lpszText + t.start, t.len);
                pDC->TextOut(x, wordY, spaced);
            } else {
                pDC->TextOut(x + space, wordY, lpszText + t.start, t.len);
            }
        }
        x += space + size.cx;
        if (x - left > widest) widest = x - left;
        prevUnderlined = underline;
        spaceBefore = false;
        atStart = false;
    }

    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(startColor);
    // the style fonts go with this call: the context gets its own font back
    pDC->SelectObject(baseFont ? baseFont : (CFont*)GetStockObject(SYSTEM_FONT));
    if (calcOnly && lpRect) {
        lpRect->right = lpRect->left + widest;
        lpRect->bottom = lpRect->top + (y - top) + lineHeight;
    }
    return y - top;
}
