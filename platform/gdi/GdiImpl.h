#pragma once
// Inside the platform layer only: the Qt side of device contexts and bitmaps.
#include "platform/gdi/Gdi.h"
#include <QImage>
#include <QTransform>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <QFont>
#include <QFontMetrics>
#include <memory>
#include <vector>

namespace mexor_gdi {
// A page printer's sheet in its own pixels.
struct PageGeometry {
    int dpi = 600;
    QSize paper;      // the whole sheet
    QRect printable;  // the printable area on the sheet
};
struct PrintJob;       // Printer.cpp
struct PageRecording;  // Printer.cpp
}  // namespace mexor_gdi

struct CBitmap::Data {
    QImage image;  // RGB32; a monochrome bitmap holds only black and white
    bool monochrome = false;
    CDC* selectedIn = nullptr;
};

struct CDC::Core {
    struct State {
        CPen* pen = nullptr;
        CBrush* brush = nullptr;
        CFont* font = nullptr;
        COLORREF text = RGB(0, 0, 0);
        COLORREF bk = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        UINT align = TA_LEFT | TA_TOP;
        int polyFill = ALTERNATE;
        CPoint pos;
        bool clipped = false;
        QRegion clip;  // device pixels, when clipped
        // logical to device: (l - windowOrg) * viewportExt / windowExt + viewportOrg
        int mapMode = MM_TEXT;
        QPoint windowOrg, viewportOrg;
        QSize windowExt{1, 1}, viewportExt{1, 1};
    };
    CDC* owner = nullptr;
    bool memory = false;
    CBitmap* bitmap = nullptr;       // selected into a memory context
    std::unique_ptr<CBitmap> stockBitmap;
    QPainter* painter = nullptr;     // the memory bitmap's or a borrowed one
    std::unique_ptr<QPainter> own;
    bool borrowed = false;
    QRegion baseClip;                // a borrowed painter's own clip
    bool baseClipped = false;
    QSize size;
    QTransform base;                 // the painter's own transform; the mapping goes over it
    // A printer's or a page recording's: capabilities and font metrics are the printer's.
    std::shared_ptr<const mexor_gdi::PageGeometry> page;
    std::shared_ptr<mexor_gdi::PrintJob> job;
    std::shared_ptr<mexor_gdi::PageRecording> recording;
    State st;
    std::vector<State> saved;
    // the Qt font of the selected font, made again when another is selected or it is re-created
    mutable const CFont* fontFor = nullptr;
    mutable HFONT fontHandle = nullptr;
    mutable QFont font;
    mutable std::unique_ptr<QFontMetrics> metrics;
    mutable std::unique_ptr<QFontMetricsF> metricsF;  // on a page: the unhinted advances
    mutable int widths[256];         // advances of the code page's characters, -1 until measured
    mutable float pageWidths[256];   // on a page, -1 until measured
    mutable int barModule = 0;       // the "Code 39" face: narrow bar width in pixels, 0 for other faces

    QPainter* P();                   // the painter, begun on the bitmap when needed
    void EndPainter();
    void ApplyClip();
    // The mapping of logical units to device pixels, and its setting on the painter.
    QTransform Mapping() const;
    void ApplyMapping();
    QImage* Image() const { return bitmap ? &bitmap->Impl()->image : nullptr; }
};

namespace mexor_gdi {
inline QColor QC(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF CR(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }
QString Text(const char* cp1254Text, int n);
// A context drawing through an existing painter (a widget's, a page's); the
// painter's state is saved at the start and restored when the context goes.
void BeginOnPainter(CDC* dc, QPainter* painter);
void EndOnPainter(CDC* dc);
// Ends what a printer or a page recording holds, when the context is deleted (Printer.cpp).
void EndPrinter(CDC* dc);
void EndRecording(CDC* dc);
// The brush as Qt paints it, for this context's text and background colours.
QBrush BrushOf(const CBrush* b, const CDC::Core* core);
QFont FontOf(const CDC::Core* core);
const QFontMetrics& MetricsOf(const CDC::Core* core);
// The advance of a text in the selected font: the sum of its characters' advances,
// as text is laid out here (no kerning). On a page the unhinted advances are
// summed and rounded up, so what is drawn never passes what was measured.
int Width(const CDC::Core* core, const QString& text);
// On a page: whether the ink of a line written from x on the baseline lies inside
// the rectangle, each glyph's box taken whole.
bool InkInside(const CDC::Core* core, const QString& text, int x, int baseline, const QRectF& inside);

// The "Code 39" face draws each character's bars, wide three narrow; a
// character is 16 narrow widths with its gap. Characters without a code are blank.
bool IsBarcodeFont(const CDC::Core* core);
int BarcodeWidth(const CDC::Core* core, const QString& text);
void DrawBarcode(QPainter* p, const CDC::Core* core, const QString& text, int x, int y);
// The bars' height: the font's pixel height.
int BarcodeHeight(const CDC::Core* core);
}  // namespace mexor_gdi
