#pragma once
// Fonts as the screens create them (CreateFont, CreatePointFont, LOGFONT).
// Windows face names map to the installed Liberation faces.
#include "platform/base/AfxBase.h"
#include "platform/gdi/GdiObject.h"

class QFont;

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define TURKISH_CHARSET 162
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

#define LF_FACESIZE 32

struct LOGFONT {
    LONG lfHeight = 0;   // negative: character height in pixels; positive: cell height
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {0};
};
typedef LOGFONT* LPLOGFONT;

struct HFONT__;
typedef HFONT__* HFONT;

class CFont : public CGdiObject {
public:
    CFont() = default;
    ~CFont() override;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    // nPointSize in tenths of a point, at 96 pixels per inch.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, void* pDC = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, void* pDC = nullptr);
    int GetLogFont(LOGFONT* pLogFont) const;
    BOOL DeleteObject();
    HFONT GetSafeHandle() const { return m_hObject; }
    operator HFONT() const { return m_hObject; }
    // The font of a handle; null once the font is deleted.
    static CFont* FromHandle(HFONT hFont);

    // The Qt font it stands for.
    QFont ToQFont() const;

    HFONT m_hObject = nullptr;

private:
    LOGFONT m_lf;
};

namespace mexor_afx {
// "Arial", "MS Sans Serif" and "eucw" → "Liberation Sans", "Courier New" → "Liberation Mono",
// "Times New Roman" and "MS Serif" → "Liberation Serif"; other faces as named.
CString MapFontFace(const char* windowsFace);
}
