#include "PrinterDC.h"
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {
// The font kinds: face, height (0: the size in points of the context,
// otherwise a fixed negative height in device units), character set, output
// precision, pitch and family.
struct FontKind {
    int kind;
    const char* face;
    int fixedHeight;
    BYTE charSet;
    BYTE outPrecision;
    BYTE pitchAndFamily;
};
const FontKind kKinds[] = {
    {1, "eucw", 48, ANSI_CHARSET, OUT_STROKE_PRECIS, VARIABLE_PITCH},
    {2, "eucw", 96, ANSI_CHARSET, OUT_STROKE_PRECIS, VARIABLE_PITCH},
    {3, "eucw", 132, ANSI_CHARSET, OUT_STROKE_PRECIS, VARIABLE_PITCH},
    {4, "Code 39", 0, ANSI_CHARSET, OUT_STROKE_PRECIS, VARIABLE_PITCH},
    {5, "Code 39", 96, ANSI_CHARSET, OUT_STROKE_PRECIS, VARIABLE_PITCH},
    {7, "", 0, TURKISH_CHARSET, OUT_STROKE_PRECIS, FF_SWISS | VARIABLE_PITCH},
    {8, "Courier New", 0, TURKISH_CHARSET, OUT_STROKE_PRECIS, FF_MODERN | FIXED_PITCH},
    {9, "Courier New", 0, TURKISH_CHARSET, OUT_STRING_PRECIS, FF_ROMAN | FIXED_PITCH},
    {11, "MS Serif", 0, TURKISH_CHARSET, OUT_STRING_PRECIS, FF_ROMAN | VARIABLE_PITCH},
    {12, "MS Serif", 0, TURKISH_CHARSET, OUT_STRING_PRECIS, FF_SWISS | VARIABLE_PITCH},
    {13, "Times New Roman", 0, TURKISH_CHARSET, OUT_STROKE_PRECIS, FF_ROMAN | VARIABLE_PITCH},
};
// Every other kind (callers use 6).
const FontKind kOther = {6, "Arial", 0, TURKISH_CHARSET, OUT_STROKE_PRECIS, FF_SWISS | VARIABLE_PITCH};

int g_lastFontSize = 0;

// The fonts SetFontBold and SetFontNormal select, one per description.
std::mutex g_styledLock;
std::map<std::string, std::unique_ptr<CFont>>& StyledFonts() {
    static std::map<std::string, std::unique_ptr<CFont>> fonts;
    return fonts;
}
std::string Key(const LOGFONT& lf) {
    char b[96];
    snprintf(b, sizeof b, "%ld/%ld/%ld/%ld/%ld/%d/%d/%d/%d/%d/%d/%d/%d/", lf.lfHeight, lf.lfWidth, lf.lfEscapement,
             lf.lfOrientation, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet,
             lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily);
    return std::string(b) + lf.lfFaceName;
}

void SelectWithWeight(CDC* dc, LONG weight) {
    if (!dc || !dc->GetSafeHdc()) return;
    CFont* current = dc->GetCurrentFont();
    LOGFONT lf;
    if (!current || !current->GetLogFont(&lf)) return;
    lf.lfWeight = weight;
    CFont* font = nullptr;
    {
        std::lock_guard<std::mutex> g(g_styledLock);
        std::unique_ptr<CFont>& slot = StyledFonts()[Key(lf)];
        if (!slot) {
            slot = std::make_unique<CFont>();
            slot->CreateFontIndirect(&lf);
        }
        font = slot.get();
    }
    dc->SelectObject(font);
}

int Extent(CDC* dc, const CString& s) { return dc->GetTextExtent(s).cx; }

// One piece of text without line breaks.
void WrapPiece(CDC* dc, const CString& piece, int width, CStringArray* lines, int maxLines) {
    auto full = [&] { return maxLines >= 1 && lines->GetSize() >= maxLines; };
    if (full()) return;
    if (Extent(dc, piece) <= width) {
        lines->Add(piece);
        return;
    }
    // words from the blanks; a line runs from its first word to its last, as written
    int n = piece.GetLength();
    int lineStart = -1, lineEnd = -1;
    for (int i = 0; i < n;) {
        while (i < n && piece[i] == ' ') ++i;
        if (i >= n) break;
        int wordStart = i;
        while (i < n && piece[i] != ' ') ++i;
        int wordEnd = i;
        if (lineStart < 0) {
            lineStart = wordStart;
            lineEnd = wordEnd;
            continue;
        }
        if (Extent(dc, piece.Mid(lineStart, wordEnd - lineStart)) <= width) {
            lineEnd = wordEnd;
            continue;
        }
        lines->Add(piece.Mid(lineStart, lineEnd - lineStart));
        if (full()) return;
        lineStart = wordStart;
        lineEnd = wordEnd;
    }
    if (lineStart >= 0) lines->Add(piece.Mid(lineStart, lineEnd - lineStart));
}
}  // namespace

CFont* CreateKindFont(CDC* dc, int size, int kind) {
    const FontKind* k = &kOther;
    for (const FontKind& candidate : kKinds)
        if (candidate.kind == kind) k = &candidate;
    int height = k->fixedHeight ? -k->fixedHeight : -(size * (dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96) / 72);
    auto* font = new CFont;
    font->CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, k->charSet, k->outPrecision, CLIP_STROKE_PRECIS,
                     DRAFT_QUALITY, k->pitchAndFamily, k->face);
    g_lastFontSize = size;
    return font;
}

int GetLastFontSize() { return g_lastFontSize; }
void SetLastFontSize(int points) { g_lastFontSize = points; }

void SetFontBold(CDC* dc) { SelectWithWeight(dc, FW_BOLD); }
void SetFontNormal(CDC* dc) { SelectWithWeight(dc, FW_NORMAL); }

void WrapTextDC(CDC* dc, int left, int right, CString text, CStringArray* lines, int maxLines) {
    if (!dc || !lines) return;
    int width = right - left;
    int start = 0;
    for (;;) {
        int cut = text.Find("\r\n", start);
        if (cut < 0) break;
        WrapPiece(dc, text.Mid(start, cut - start), width, lines, maxLines);
        start = cut + 2;
    }
    CString rest = text.Mid(start);
    if (!rest.IsEmpty()) WrapPiece(dc, rest, width, lines, maxLines);
}
