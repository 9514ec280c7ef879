#include "controls/PrinterDC.h"
#include "controls/PrinterDCGrid.h"
#include "data/DllVelkor.h"
#include "data/Email.h"
#include "data/GlobalHelpers.h"
#include "data/LogSqlError.h"
#include "data/WindowHelpers.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Paths.h"
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// --- the printing context

namespace {
const char* const kDefaultDocName = "VelkorToPrinter";

// Where the footer text of printouts is set for an installation.
const char* const kFooterSection = "Printing";
const char* const kFooterEntry = "Footer";

// A private copy of a settings block: dmSize + dmDriverExtra bytes, zero-filled, then copied.
DEVMODE* CopySettings(const DEVMODE* dm) {
    if (!dm) return nullptr;
    size_t size = std::max<size_t>(sizeof(DEVMODE), (size_t)dm->dmSize + dm->dmDriverExtra);
    auto* copy = static_cast<DEVMODE*>(calloc(1, size));
    if (copy) memcpy(copy, dm, std::min<size_t>(size, (size_t)dm->dmSize + dm->dmDriverExtra));
    return copy;
}

int Truncate(float v) { return (int)v; }
}  // namespace

CPrinterDC::KeptPrinter& CPrinterDC::Kept() {
    static KeptPrinter kept;
    return kept;
}

CPrinterDC::CPrinterDC() : m_pEmail(new CEmail) {}

CPrinterDC::~CPrinterDC() {
    for (INT_PTR i = 0; i < m_Pages.GetSize(); ++i) DeleteEnhMetaFile(m_Pages[i]);
    m_Pages.RemoveAll();
    if (m_pPageDC) {
        DeleteEnhMetaFile(m_pPageDC->CloseEnhanced());
        delete m_pPageDC;
    }
    delete m_pPrinterDC;
    for (INT_PTR i = 0; i < m_Fonts.GetSize(); ++i) delete m_Fonts[i];
    delete m_pEmail;
    free(m_pDevMode);
}

BOOL CPrinterDC::CreatePrinterDC(BOOL bChooseAgain) {
    KeptPrinter& kept = Kept();
    bool choose;
    if (m_bEmail || m_bNoDialog) {
        m_bDefaultPrinter = 1;
        m_bPreview = 1;
        choose = kept.device.IsEmpty();
    } else {
        choose = bChooseAgain || kept.device.IsEmpty();
    }
    if (choose && !ChoosePrinter()) return FALSE;

    auto* dc = new CDC;
    if (!dc->CreateDC(kept.driver, kept.device, kept.port, kept.devMode)) {
        delete dc;
        AfxMessageBox("pDC->CreateDC");
        return FALSE;
    }
    delete m_pPrinterDC;
    m_pPrinterDC = dc;
    m_pDC = dc;
    return TRUE;
}

BOOL CPrinterDC::ChoosePrinter() {
    KeptPrinter& kept = Kept();
    free(kept.devMode);
    kept.devMode = nullptr;
    if (m_bDefaultPrinter) {
        void* settings = nullptr;
        if (!GetDefaultPrinter(kept.device, kept.port, kept.driver, settings)) return FALSE;
        if (!settings) {
            AfxMessageBox("Default Printer Alınamadı");
            return FALSE;
        }
        kept.devMode = CopySettings(static_cast<DEVMODE*>(settings));
        free(settings);
        if (kept.devMode) kept.devMode->dmCopies = 1;
        return TRUE;
    }
    free(m_pDevMode);
    m_pDevMode = nullptr;
    if (!CDllVelkor::FormCagir("PrintDialog", this)) return FALSE;
    kept.device = m_strDevice;
    kept.driver = m_strDriver;
    kept.port = m_strPort;
    if (DEVMODE* dm = m_pDevMode) {
        dm->dmCopies = (SHORT)m_nCopies;
        dm->dmFields |= DM_COPIES;
        if (m_nPaperWidth > 0) {
            dm->dmPaperWidth = (SHORT)m_nPaperWidth;
            dm->dmFields |= DM_PAPERWIDTH;
        } else {
            dm->dmFields &= ~DM_PAPERWIDTH;
        }
        if (m_nPaperLength > 0) {
            dm->dmPaperLength = (SHORT)m_nPaperLength;
            dm->dmFields |= DM_PAPERLENGTH;
        } else {
            dm->dmFields &= ~DM_PAPERLENGTH;
        }
        dm->dmPaperSize = (SHORT)(m_nPaperSize > 0 ? m_nPaperSize : DMPAPER_A4);
        dm->dmFields |= DM_PAPERSIZE;
        dm->dmOrientation = m_bLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        dm->dmFields |= DM_ORIENTATION;
        kept.devMode = CopySettings(dm);
    }
    return TRUE;
}

void CPrinterDC::ReleasePrinter() {
    delete m_pPrinterDC;
    m_pPrinterDC = nullptr;
    m_pDC = nullptr;
}

BOOL CPrinterDC::StartDoc() {
    m_DocInfo = DOCINFO();
    m_DocInfo.cbSize = sizeof(DOCINFO);
    if (m_strDocName.IsEmpty()) m_strDocName = kDefaultDocName;
    m_DocInfo.lpszDocName = m_strDocName;
    m_nPageCount = 0;
    m_pPageDC = nullptr;
    if (!m_pPrinterDC) return FALSE;
    if (!m_bPreview && m_pDC->StartDoc(&m_DocInfo) <= 0) {
        ReleasePrinter();
        return FALSE;
    }
    CRect clip;
    m_pPrinterDC->GetClipBox(&clip);
    m_nPageWidth = clip.right;
    m_nPageHeight = clip.bottom;
    m_nOffsetX = m_pPrinterDC->GetDeviceCaps(PHYSICALOFFSETX);
    m_nOffsetY = m_pPrinterDC->GetDeviceCaps(PHYSICALOFFSETY);
    m_nLogPixelsX = m_pPrinterDC->GetDeviceCaps(LOGPIXELSX);
    m_nLogPixelsY = m_pPrinterDC->GetDeviceCaps(LOGPIXELSY);
    return TRUE;
}

// A page context recording on the printer's pixels, with the font the last page had.
void CPrinterDC::NewPageDC() {
    auto* page = new CMetaFileDC;
    CRect frame(0, 0, m_pPrinterDC->GetDeviceCaps(HORZSIZE) * 100, m_pPrinterDC->GetDeviceCaps(VERTSIZE) * 100);
    CFont* font = m_pDC ? m_pDC->GetCurrentFont() : m_pPrinterDC->GetCurrentFont();
    page->CreateEnhanced(m_pPrinterDC, nullptr, &frame, nullptr);
    page->SetAttribDC(m_pPrinterDC->GetSafeHdc());
    if (font) page->SelectObject(font);
    m_pPageDC = page;
    m_pDC = page;
}

void CPrinterDC::StartPage() {
    ++m_nPageCount;
    m_nLine = m_nFirstLine;
    if (!m_pPrinterDC) return;
    if (!m_bPreview) {
        m_pDC->StartPage();
        return;
    }
    if (!m_pPageDC) NewPageDC();
}

void CPrinterDC::Footer() {
    CString text = CDllVelkor::GetRegister(kFooterSection, kFooterEntry);
    if (text.IsEmpty()) return;
    CFont* font = CreateKindFont(m_pDC, 7, 6);
    CFont* previous = m_pDC->SelectObject(font);
    CSize size = m_pDC->GetTextExtent(text);
    m_pDC->TextOut(0, m_nPageHeight - size.cy, text);
    if (previous) m_pDC->SelectObject(previous);
    delete font;
}

void CPrinterDC::EndPage() {
    m_arrTextX.RemoveAll();
    m_arrTextY.RemoveAll();
    m_arrTexts.RemoveAll();
    if (!m_pDC) return;
    if (m_bFooter) Footer();
    if (!m_bPreview) {
        m_pDC->EndPage();
        return;
    }
    CMetaFileDC* old = m_pPageDC;
    if (!old) return;
    NewPageDC();
    m_Pages.Add(old->CloseEnhanced());
    delete old;
}

void CPrinterDC::EndDoc() {
    if (m_bEmail) {
        COleDateTime now = CDllVelkor::GetCurrentDateTime();
        CString stamp = now.Format("%d.%m%Y %H%M%S");
        CString folder = "C:\\HASTANE\\MEXOR\\TEMP\\";
        mexor_paths::EnsureFolder(mexor_paths::Map(folder));
        for (INT_PTR i = 0; i < m_Pages.GetSize(); ++i) {
            CString name;
            name.Format("Sayfa_%d(%s).pdf", (int)i + 1, (LPCTSTR)stamp);
            CString path = folder + name;
            CString mapped = mexor_paths::Map(path);
            if (mapped.IsEmpty() || !WriteEnhMetaFilePdf(m_Pages[i], mapped)) continue;
            m_pEmail->m_Dosyalar.AddTail(path);
        }
        m_pEmail->m_nFlag = 1;
        m_pEmail->Show();
        delete this;
        return;
    }
    if (m_bPreview) {
        Kept().device.Empty();
        // a preview that cannot be shown (no library, no export) does not keep the pages alive
        if (!CDllVelkor::LoadVelkorDll() || !CDllVelkor::Onizleme(this)) delete this;
        return;
    }
    if (m_pDC && m_pDC->EndDoc() <= 0) {
        CString text;
        text.Format("[%s] Yazıcısına Erişilemedi", (LPCTSTR)Kept().device);
        AfxMessageBox(text);
    }
    ReleasePrinter();
    delete this;
}

// --- fonts

CFont* CPrinterDC::CreateFont(int size, int kind) {
    CFont* font = CreateKindFont(m_pDC, size, kind);
    m_Fonts.Add(font);
    return font;
}

CFont* CPrinterDC::SelectFont(CFont* font) {
    if (!m_pDC) return nullptr;
    CFont* old = m_pDC->SelectObject(font);
    MeasureCell();
    return old;
}

void CPrinterDC::MeasureCell() {
    TEXTMETRIC tm;
    if (!m_pDC || !m_pDC->GetTextMetrics(&tm)) return;
    m_nCharWidth = tm.tmAveCharWidth;
    m_nCharHeight = tm.tmHeight;
}

void CPrinterDC::SetBold() { SetFontBold(m_pDC); }
void CPrinterDC::SetNormal() { SetFontNormal(m_pDC); }

void CPrinterDC::Recreate(const LOGFONT& lf, bool measure) {
    auto* font = new CFont;
    font->CreateFontIndirect(&lf);
    m_Fonts.Add(font);
    if (measure) SelectFont(font);
    else m_pDC->SelectObject(font);
}

void CPrinterDC::SetFontSize(int points) {
    LOGFONT lf;
    if (!m_pDC || !m_pDC->GetCurrentFont() || !m_pDC->GetCurrentFont()->GetLogFont(&lf)) return;
    lf.lfHeight = -(points * m_pDC->GetDeviceCaps(LOGPIXELSY) / 72);
    Recreate(lf, false);
    SetLastFontSize(points);
}

void CPrinterDC::SetFontSizeMeasured(int points) {
    LOGFONT lf;
    if (!m_pDC || !m_pDC->GetCurrentFont() || !m_pDC->GetCurrentFont()->GetLogFont(&lf)) return;
    lf.lfHeight = -(points * m_pDC->GetDeviceCaps(LOGPIXELSY) / 72);
    Recreate(lf, true);
    SetLastFontSize(points);
}

namespace {
bool TurnedFont(CDC* dc, LOGFONT& lf, LONG angle) {
    if (!dc || !dc->GetCurrentFont() || !dc->GetCurrentFont()->GetLogFont(&lf)) return false;
    lf.lfEscapement = angle;
    lf.lfOrientation = angle;
    return true;
}
}  // namespace

void CPrinterDC::RotateTextUp() {
    LOGFONT lf;
    if (!TurnedFont(m_pDC, lf, 4500)) return;
    Recreate(lf, false);
    m_bRotated = 1;
}
void CPrinterDC::RotateTextDown() {
    LOGFONT lf;
    if (!TurnedFont(m_pDC, lf, -4500)) return;
    Recreate(lf, false);
    m_bRotated = 1;
}
void CPrinterDC::ResetTextRotation() {
    LOGFONT lf;
    if (!TurnedFont(m_pDC, lf, 0)) return;
    Recreate(lf, false);
    m_bRotated = 0;
}

// --- text

void CPrinterDC::TextOutAt(int x, int y, CString text) {
    if (!m_pDC) return;
    if (m_bRecordText) {
        m_arrTextX.Add((DWORD)x);
        m_arrTextY.Add((DWORD)y);
        m_arrTexts.Add(text);
    }
    m_pDC->TextOut(x, y, text);
}

void CPrinterDC::TextOut(int column, int row, CString text) {
    if (column < 0 || row < 0) return;
    TextOutAt(column * m_nCharWidth, row * m_nCharHeight, text);
}

void CPrinterDC::TextOutDevice(int x, int y, CString text) {
    if (x < 0 || y < 0) return;
    TextOutAt(x, y, text);
}

void CPrinterDC::TextRight(int column, int row, CString text) {
    if (column < 0 || row < 0 || !m_pDC) return;
    TextOutAt(column * m_nCharWidth - m_pDC->GetTextExtent(text).cx, row * m_nCharHeight, text);
}

void CPrinterDC::TextRightMiddle(int column, int topRow, int bottomRow, CString text) {
    if (column < 0 || !m_pDC) return;
    CSize e = m_pDC->GetTextExtent(text);
    int top = topRow * m_nCharHeight, bottom = bottomRow * m_nCharHeight;
    TextOutAt(column * m_nCharWidth - e.cx, top + (bottom - top - e.cy) / 2, text);
}

void CPrinterDC::TextLeftMiddle(int column, int topRow, int bottomRow, CString text) {
    if (!m_pDC) return;
    CSize e = m_pDC->GetTextExtent(text);
    int top = topRow * m_nCharHeight, bottom = bottomRow * m_nCharHeight;
    TextOutAt(column * m_nCharWidth, top + (bottom - top - e.cy) / 2, text);
}

void CPrinterDC::TextLeftMiddle(float column, float topRow, float bottomRow, CString text) {
    if (!m_pDC) return;
    CSize e = m_pDC->GetTextExtent(text);
    float top = topRow * m_nCharHeight, bottom = bottomRow * m_nCharHeight;
    TextOutAt(Truncate(column * m_nCharWidth), Truncate(top + (bottom - top - e.cy) / 2), text);
}

void CPrinterDC::TextLeftMiddleDevice(int x, int topY, int bottomY, CString text) {
    if (!m_pDC) return;
    TextOutAt(x, topY + (bottomY - topY - m_pDC->GetTextExtent(text).cy) / 2, text);
}

void CPrinterDC::TextCenterDevice(int leftX, int rightX, int y, CString text) {
    if (!m_pDC) return;
    TextOutAt(leftX + (rightX - leftX - m_pDC->GetTextExtent(text).cx) / 2, y, text);
}

void CPrinterDC::TextCenter(int leftColumn, int rightColumn, int row, CString text) {
    if (!m_pDC) return;
    int left = leftColumn * m_nCharWidth, right = rightColumn * m_nCharWidth;
    TextOutAt(left + (right - left - m_pDC->GetTextExtent(text).cx) / 2, row * m_nCharHeight, text);
}

void CPrinterDC::TextCenter(float leftColumn, float rightColumn, float row, CString text) {
    if (!m_pDC) return;
    float left = leftColumn * m_nCharWidth, right = rightColumn * m_nCharWidth;
    TextOutAt(Truncate(left + (right - left - m_pDC->GetTextExtent(text).cx) / 2), Truncate(row * m_nCharHeight),
              text);
}

void CPrinterDC::TextCenterInBox(int left, int right, int top, int bottom, CString text) {
    if (!m_pDC) return;
    CSize e = m_pDC->GetTextExtent(text);
    int l = left * m_nCharWidth, r = right * m_nCharWidth, t = top * m_nCharHeight, b = bottom * m_nCharHeight;
    TextOutAt(l + (r - l - e.cx) / 2, t + (b - t - e.cy) / 2, text);
}

void CPrinterDC::TextCenterInBox(float left, float right, float top, float bottom, CString text) {
    if (!m_pDC) return;
    CSize e = m_pDC->GetTextExtent(text);
    float l = left * m_nCharWidth, r = right * m_nCharWidth, t = top * m_nCharHeight, b = bottom * m_nCharHeight;
    TextOutAt(Truncate(l + (r - l - e.cx) / 2), Truncate(t + (b - t - e.cy) / 2), text);
}

void CPrinterDC::TextCenterInBox(int left, int right, int top, int bottom, int number) {
    CString text;
    text.Format("%d", number);
    TextCenterInBox(left, right, top, bottom, text);
}

void CPrinterDC::Borders(int l, int r, int t, int b, BOOL topBorder, BOOL rightBorder, BOOL bottomBorder,
                         BOOL leftBorder) {
    if (topBorder) {
        m_pDC->MoveTo(l, t);
        m_pDC->LineTo(r, t);
    }
    if (rightBorder) {
        m_pDC->MoveTo(r, t);
        m_pDC->LineTo(r, b);
    }
    if (bottomBorder) {
        m_pDC->MoveTo(l, b);
        m_pDC->LineTo(r, b);
    }
    if (leftBorder) {
        m_pDC->MoveTo(l, t);
        m_pDC->LineTo(l, b);
    }
}

void CPrinterDC::TextCenterInBox(float left, float right, float top, float bottom, CString text, BOOL topBorder,
                                 BOOL rightBorder, BOOL bottomBorder, BOOL leftBorder) {
    if (!m_pDC) return;
    TextCenterInBox(left, right, top, bottom, text);
    Borders(Truncate(left * m_nCharWidth), Truncate(right * m_nCharWidth), Truncate(top * m_nCharHeight),
            Truncate(bottom * m_nCharHeight), topBorder, rightBorder, bottomBorder, leftBorder);
}

void CPrinterDC::TextLeftInBox(float left, float right, float top, float bottom, CString text, BOOL topBorder,
                               BOOL rightBorder, BOOL bottomBorder, BOOL leftBorder) {
    if (!m_pDC) return;
    float l = left * m_nCharWidth, t = top * m_nCharHeight, b = bottom * m_nCharHeight;
    CSize e = m_pDC->GetTextExtent(text);
    TextOutAt(Truncate(l + 5), Truncate(t + (b - t - e.cy) / 2), text);
    Borders(Truncate(l), Truncate(right * m_nCharWidth), Truncate(t), Truncate(b), topBorder, rightBorder,
            bottomBorder, leftBorder);
}

void CPrinterDC::TextLeftInBoxDevice(int left, int right, int top, int bottom, CString text, BOOL topBorder,
                                     BOOL rightBorder, BOOL bottomBorder, BOOL leftBorder) {
    if (!m_pDC) return;
    CSize e = m_pDC->GetTextExtent(text);
    TextOutAt(left + 5, top + (bottom - top - e.cy) / 2, text);
    Borders(left, right, top, bottom, topBorder, rightBorder, bottomBorder, leftBorder);
}

void CPrinterDC::TextRightInBox(float left, float right, float top, float bottom, CString text, BOOL topBorder,
                                BOOL rightBorder, BOOL bottomBorder, BOOL leftBorder) {
    if (!m_pDC) return;
    float r = right * m_nCharWidth, t = top * m_nCharHeight, b = bottom * m_nCharHeight;
    CSize e = m_pDC->GetTextExtent(text);
    TextOutAt(Truncate(r - e.cx - 5), Truncate(t + (b - t - e.cy) / 2), text);
    Borders(Truncate(left * m_nCharWidth), Truncate(r), Truncate(t), Truncate(b), topBorder, rightBorder,
            bottomBorder, leftBorder);
}

void CPrinterDC::TextRotatedCenter(int column, int topRow, int bottomRow, CString text) {
    if (!m_pDC) return;
    CSize e = m_pDC->GetTextExtent(text);
    int top = topRow * m_nCharHeight, bottom = bottomRow * m_nCharHeight;
    RotateTextDown();
    TextOutAt(column * m_nCharWidth - e.cy / 2, top + (bottom - top - e.cx) / 2, text);
    ResetTextRotation();
}

void CPrinterDC::TextLinesCenterDevice(int left, int right, int top, int bottom, CStringArray* lines) {
    if (!m_pDC || !lines || lines->GetSize() == 0) return;
    int n = (int)lines->GetSize();
    int lineHeight = m_pDC->GetTextExtent((*lines)[0]).cy;
    int y = top + (bottom - top - n * lineHeight) / 2;
    for (int i = 0; i < n; ++i) {
        int w = m_pDC->GetTextExtent((*lines)[i]).cx;
        TextOutAt(left + (right - left - w) / 2, y + i * lineHeight, (*lines)[i]);
    }
    lines->RemoveAll();
}

void CPrinterDC::TextLinesCenter(int left, int right, int top, int bottom, CStringArray* lines) {
    TextLinesCenterDevice(left * m_nCharWidth, right * m_nCharWidth, top * m_nCharHeight, bottom * m_nCharHeight,
                          lines);
}

void CPrinterDC::TextLinesCenter(float left, float right, float top, float bottom, CStringArray* lines) {
    if (!m_pDC || !lines || lines->GetSize() == 0) return;
    int n = (int)lines->GetSize();
    float l = left * m_nCharWidth, r = right * m_nCharWidth, t = top * m_nCharHeight, b = bottom * m_nCharHeight;
    int lineHeight = m_pDC->GetTextExtent((*lines)[0]).cy;
    float y = t + (b - t - (float)n * lineHeight) / 2;
    for (int i = 0; i < n; ++i) {
        int w = m_pDC->GetTextExtent((*lines)[i]).cx;
        TextOutAt(Truncate(l + (r - l - w) / 2), Truncate(y) + i * lineHeight, (*lines)[i]);
    }
    lines->RemoveAll();
}

void CPrinterDC::TextLinesCenterInBox(float left, float right, float top, float bottom, CStringArray* lines,
                                      BOOL topBorder, BOOL rightBorder, BOOL bottomBorder, BOOL leftBorder) {
    if (!m_pDC || !lines || lines->GetSize() == 0) return;
    TextLinesCenter(left, right, top, bottom, lines);
    Borders(Truncate(left * m_nCharWidth), Truncate(right * m_nCharWidth), Truncate(top * m_nCharHeight),
            Truncate(bottom * m_nCharHeight), topBorder, rightBorder, bottomBorder, leftBorder);
}

void CPrinterDC::TextLinesCenterFramed(float left, float right, float top, float bottom, CStringArray* lines) {
    if (!m_pDC || !lines || lines->GetSize() == 0) return;
    TextLinesCenter(left, right, top, bottom, lines);
    DrawBox(left, right, top, bottom);
}

int CPrinterDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
    return m_pDC ? m_pDC->DrawText(text, count, rect, format) : 0;
}
int CPrinterDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return m_pDC ? m_pDC->DrawText(text, rect, format) : 0;
}

// --- filled cells

int CPrinterDC::HeaderCell(int row, int leftColumn, int rightColumn, CString text, BOOL center) {
    if (!m_pDC) return 0;
    m_pDC->SetBkMode(TRANSPARENT);
    CRect r(leftColumn * m_nCharWidth, row * m_nCharHeight, rightColumn * m_nCharWidth,
            row * m_nCharHeight + (int)(1.3 * m_nCharHeight));
    m_pDC->FillSolidRect(&r, ColorCodeToRgb(11));
    Borders(r.left, r.right, r.top, r.bottom, TRUE, TRUE, TRUE, TRUE);
    CSize e = m_pDC->GetTextExtent(text);
    int y = r.top + (r.Height() - e.cy) / 2;
    if (center) TextCenterDevice(r.left + 5, r.right, y, text);
    else TextOutAt(r.left + 7, y, text);
    return r.bottom;
}

void CPrinterDC::TextInFilledCell(int row, int leftColumn, int rightColumn, CString text, int colorCode) {
    if (!m_pDC) return;
    m_pDC->SetBkMode(TRANSPARENT);
    CRect r(leftColumn * m_nCharWidth, row * m_nCharHeight, rightColumn * m_nCharWidth, (row + 1) * m_nCharHeight);
    m_pDC->FillSolidRect(&r, ColorCodeToRgb(colorCode ? colorCode : 11));
    TextLeftMiddleDevice(r.left + 5, r.top, r.bottom, text);
}

void CPrinterDC::SectionBand(int row, int leftColumn, CString text, int colorCode) {
    if (!m_pDC) return;
    m_pDC->SetBkMode(TRANSPARENT);
    CRect r(leftColumn * m_nCharWidth, row * m_nCharHeight, 115 * m_nCharWidth,
            row * m_nCharHeight + (int)(1.3 * m_nCharHeight));
    m_pDC->FillSolidRect(&r, ColorCodeToRgb(colorCode ? colorCode : 11));
    Borders(r.left, r.right, r.top, r.bottom, TRUE, TRUE, TRUE, TRUE);
    TextLeftMiddleDevice(r.left + 5, r.top, r.bottom, text);
}

void CPrinterDC::FillBand(int row, int leftColumn, int rightColumn) {
    if (!m_pDC) return;
    m_pDC->SetBkMode(TRANSPARENT);
    CRect r(leftColumn * m_nCharWidth, row * m_nCharHeight, rightColumn * m_nCharWidth, (row + 1) * m_nCharHeight);
    m_pDC->FillSolidRect(&r, ColorCodeToRgb(13));
}

// --- lines and boxes

void CPrinterDC::DrawBoxDevice(int x1, int x2, int y1, int y2) {
    if (!m_pDC) return;
    Borders(x1, x2, y1, y2, TRUE, TRUE, TRUE, TRUE);
}
void CPrinterDC::DrawBoxDevice(const CRect& box) { DrawBoxDevice(box.left, box.right, box.top, box.bottom); }

void CPrinterDC::DrawBox(int left, int right, int top, int bottom) {
    DrawBoxDevice(left * m_nCharWidth, right * m_nCharWidth, top * m_nCharHeight, bottom * m_nCharHeight);
}

void CPrinterDC::DrawBox(float left, float right, float top, float bottom) {
    DrawBoxDevice(Truncate(left * m_nCharWidth), Truncate(right * m_nCharWidth), Truncate(top * m_nCharHeight),
                  Truncate(bottom * m_nCharHeight));
}

void CPrinterDC::DrawCrossedBox(float left, float right, float top, float bottom) {
    if (!m_pDC) return;
    int l = Truncate(left * m_nCharWidth), r = Truncate(right * m_nCharWidth), t = Truncate(top * m_nCharHeight),
        b = Truncate(bottom * m_nCharHeight);
    DrawBoxDevice(l, r, t, b);
    m_pDC->MoveTo(l, t);
    m_pDC->LineTo(r, b);
    m_pDC->MoveTo(r, t);
    m_pDC->LineTo(l, b);
}

void CPrinterDC::DrawHLine(int leftColumn, int rightColumn, float row) {
    if (!m_pDC) return;
    int y = Truncate(row * m_nCharHeight);
    m_pDC->MoveTo(leftColumn * m_nCharWidth, y);
    m_pDC->LineTo(rightColumn * m_nCharWidth, y);
}

// --- fitting

void CPrinterDC::WrapText(int leftColumn, int rightColumn, CString text, CStringArray* lines) {
    WrapTextDC(m_pDC, leftColumn * m_nCharWidth, rightColumn * m_nCharWidth, text, lines);
}

void CPrinterDC::FitText(int leftColumn, int rightColumn, int topRow, int bottomRow, CString text) {
    if (!m_pDC) return;
    if (m_nCharWidth <= 0 || m_nCharHeight <= 0) MeasureCell();
    if (m_nCharWidth <= 0 || m_nCharHeight <= 0) return;
    const int savedWidth = m_nCharWidth, savedHeight = m_nCharHeight, savedSize = GetLastFontSize();
    bool changed = false, printed = false;
    for (;;) {
        CStringArray lines;
        // the columns in cells of the font as it is now
        WrapText(leftColumn * savedWidth / m_nCharWidth, rightColumn * savedWidth / m_nCharWidth, text, &lines);
        if ((bottomRow - topRow) * savedHeight >= m_nCharHeight * (int)lines.GetSize()) {
            for (int i = 0; i < (int)lines.GetSize(); ++i)
                TextOutAt(leftColumn * savedWidth, topRow * savedHeight + i * m_nCharHeight, lines[i]);
            printed = true;
            break;
        }
        // a size of 0 is no size to print at
        if (GetLastFontSize() <= 1) break;
        SetFontSizeMeasured(GetLastFontSize() - 1);
        changed = true;
        if (m_nCharWidth <= 0 || m_nCharHeight <= 0) break;
    }
    if (!printed) LogSqlError("PrinterDC->TextSigdir()", "Text Sığdırılamadı.Velkora Haber Veriniz");
    if (changed) SetFontSize(savedSize);
    m_nCharWidth = savedWidth;
    m_nCharHeight = savedHeight;
}

void CPrinterDC::NextLine() {
    ++m_nLine;
    if (m_nCharHeight * m_nLine >= m_nPageHeight) {
        EndPage();
        StartPage();
    }
}

CPrinterDCGrid* CPrinterDC::CreateGrid() { return new CPrinterDCGrid; }
