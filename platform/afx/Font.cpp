/*
 * Turns Windows font requests into Qt fonts with the installed faces. The create calls of CFont
 * all end in CreateFontIndirect, which stores the LOGFONT and enters the object under a made-up
 * handle in a table guarded by a lock. Messages carry just that handle, and FromHandle leads from
 * it back to the object until DeleteObject or the destructor takes it out. The Qt font is built
 * only when ToQFont is called; MapFont builds one directly from a face and a point size.
 */
#include "platform/afx/Font.h"
#include "WndImpl.h"
#include <QFont>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace mexor_afx {
CString MapFontFace(const char* face) {
    static const struct {
        const char* windows;
        const char* here;
    } kFaces[] = {
        {"Arial", "Liberation Sans"},           {"MS Sans Serif", "Liberation Sans"},
        {"Microsoft Sans Serif", "Liberation Sans"}, {"MS Shell Dlg", "Liberation Sans"},
        {"MS Shell Dlg 2", "Liberation Sans"},  {"Tahoma", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},     {"Courier", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"}, {"MS Serif", "Liberation Serif"},
        {"eucw", "Liberation Sans"},  // the label face printouts name; no such face here
    };
    CString f = face ? face : "";
    f.Trim();
    // A null or blank face gets the default; a face not in the table is returned trimmed.
    if (f.IsEmpty()) return "Liberation Sans";
    for (const auto& m : kFaces)
        if (f.CompareNoCase(m.windows) == 0) return m.here;
    return f;
}
QString MapFontFamily(const char* face) { return Q(MapFontFace(face)); }

// The 36 rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11. Weight 0 means no
// preference and becomes 400.
QFont MapFont(const char* face, int pointSize, int weight, bool italic) {
    QFont f(MapFontFamily(face));
    // Pixel sizes from points at 96 per inch, as the screens were laid out.
    f.setPixelSize(std::max(1, (pointSize * 96 + 36) / 72));
    f.setWeight(QFont::Weight(std::clamp(weight == 0 ? 400 : weight, 100, 900)));
    f.setItalic(italic);
    return f;
}
}  // namespace mexor_afx

namespace {
// Raised by 4 before use, so the first handle is 0x1004 and none is null. Handles are not used
// again, so an old one finds nothing rather than another font. Guarded by the lock below.
uintptr_t g_nextFont = 0x1000;
// the fonts alive, by handle (windows keep handles, as WM_SETFONT gives them)
std::mutex g_fontsLock;
std::unordered_map<HFONT, CFont*> g_fonts;
}

// The lock covers only the lookup; the pointer returned is good only while its owner keeps the
// font.
CFont* CFont::FromHandle(HFONT hFont) {
    std::lock_guard<std::mutex> g(g_fontsLock);
    auto it = g_fonts.find(hFont);
    return it == g_fonts.end() ? nullptr : it->second;
}
CFont* mexor_msg::FontFromParam(WPARAM handle) { return CFont::FromHandle((HFONT)handle); }

CFont::~CFont() { DeleteObject(); }

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
    LOGFONT lf;
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    // Copies at most 31 characters; the structure starts zeroed, so the name stays terminated.
    if (lpszFacename) strncpy(lf.lfFaceName, lpszFacename, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    // A font already created must be deleted before it is created again.
    if (!lpLogFont || m_hObject) return FALSE;
    m_lf = *lpLogFont;
    // The caller may have filled all 32 bytes of the name.
    m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    std::lock_guard<std::mutex> g(g_fontsLock);
    m_hObject = reinterpret_cast<HFONT>(g_nextFont += 4);
    g_fonts[m_hObject] = this;
    return TRUE;
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, void* pDC) {
    LOGFONT lf;
    // Still in tenths of a point here; CreatePointFontIndirect converts it.
    lf.lfHeight = nPointSize;
    if (lpszFaceName) strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, void*) {
    if (!lpLogFont) return FALSE;
    LOGFONT lf = *lpLogFont;
    // tenths of a point to a character height in pixels at 96 per inch
    lf.lfHeight = -(LONG)((std::abs(lpLogFont->lfHeight) * 96 + 360) / 720);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const {
    if (!pLogFont || !m_hObject) return 0;
    *pLogFont = m_lf;
    return (int)sizeof(LOGFONT);
}

BOOL CFont::DeleteObject() {
    if (!m_hObject) return FALSE;
    {
        std::lock_guard<std::mutex> g(g_fontsLock);
        g_fonts.erase(m_hObject);
    }
    m_hObject = nullptr;
    m_lf = LOGFONT();
    return TRUE;
}

QFont CFont::ToQFont() const {
    QFont f(mexor_afx::MapFontFamily(m_lf.lfFaceName));
    // -11 gives 11 pixels, a cell height of 20 gives 16, and 0 falls back to 11.
    int h = std::abs((int)m_lf.lfHeight);
    // a positive height is the cell: the character is about its ascent part
    if (m_lf.lfHeight > 0) h = std::max(1, h * 8 / 10);
    f.setPixelSize(h > 0 ? h : 11);
    f.setWeight(QFont::Weight(std::clamp(m_lf.lfWeight == 0 ? 400 : (int)m_lf.lfWeight, 100, 900)));
    f.setItalic(m_lf.lfItalic != 0);
    f.setUnderline(m_lf.lfUnderline != 0);
    f.setStrikeOut(m_lf.lfStrikeOut != 0);
    return f;
}
