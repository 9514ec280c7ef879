// Pens, brushes, bitmaps, stock objects, and the shapes a device context draws.
#include "platform/gdi/GdiImpl.h"
#include "platform/base/CodePage.h"
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <cstring>

using mexor_gdi::CR;
using mexor_gdi::QC;

// --- colours and stock objects

COLORREF GetSysColor(int nIndex) {
    // The classic grey scheme the screens were designed against.
    static const COLORREF kColors[] = {
        RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
        RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(49, 106, 197),
        RGB(212, 208, 200)};
    if (nIndex < 0 || nIndex >= (int)(sizeof(kColors) / sizeof(kColors[0]))) return 0;
    return kColors[nIndex];
}

namespace {
struct Stock {
    CBrush brushes[6];
    CPen pens[3];
    CFont guiFont, systemFont, ansiVarFont;
    CBrush sysBrushes[31];
    Stock() {
        const COLORREF greys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                                  RGB(0, 0, 0)};
        for (int i = 0; i < 5; ++i) brushes[i].CreateSolidBrush(greys[i]);
        brushes[NULL_BRUSH].MakeNull();
        pens[0].CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        pens[1].CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        pens[2].CreatePen(PS_NULL, 1, 0);
        LOGFONT lf;
        lf.lfHeight = -11;  // 8 points at 96 per inch
        strcpy(lf.lfFaceName, "MS Shell Dlg");
        guiFont.CreateFontIndirect(&lf);
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        strcpy(lf.lfFaceName, "MS Sans Serif");
        systemFont.CreateFontIndirect(&lf);
        lf.lfHeight = 13;
        lf.lfWeight = FW_NORMAL;
        ansiVarFont.CreateFontIndirect(&lf);
        for (int i = 0; i < 31; ++i) sysBrushes[i].CreateSolidBrush(GetSysColor(i));
    }
};
Stock& TheStock() {
    static Stock s;
    return s;
}
}  // namespace

HGDIOBJ GetStockObject(int nIndex) {
    Stock& s = TheStock();
    CGdiObject* o = nullptr;
    if (nIndex >= WHITE_BRUSH && nIndex <= NULL_BRUSH) o = &s.brushes[nIndex];
    else if (nIndex >= WHITE_PEN && nIndex <= NULL_PEN) o = &s.pens[nIndex - WHITE_PEN];
    else if (nIndex == DEFAULT_GUI_FONT) o = &s.guiFont;
    else if (nIndex == SYSTEM_FONT) o = &s.systemFont;
    else if (nIndex == ANSI_VAR_FONT) o = &s.ansiVarFont;
    return reinterpret_cast<HGDIOBJ>(o);
}

HBRUSH GetSysColorBrush(int nIndex) {
    if (nIndex < 0 || nIndex >= 31) return nullptr;
    return TheStock().sysBrushes[nIndex].GetSafeHandle();
}

// --- pens, brushes, bitmaps

// out of line, so the types are the library's own in every module
CGdiObject::~CGdiObject() = default;
CPen::~CPen() = default;
CBrush::~CBrush() = default;

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    if (m_created) return FALSE;
    m_style = nPenStyle & 0x0F;
    m_width = std::max(1, nWidth);
    m_color = crColor & 0xFFFFFF;
    m_created = true;
    return TRUE;
}
BOOL CPen::DeleteObject() {
    if (!m_created) return FALSE;
    m_created = false;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    if (m_style >= 0) return FALSE;
    m_style = BS_SOLID;
    m_color = crColor & 0xFFFFFF;
    return TRUE;
}
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) {
    if (m_style >= 0 || nIndex < HS_HORIZONTAL || nIndex > HS_DIAGCROSS) return FALSE;
    m_style = BS_HATCHED;
    m_hatch = nIndex;
    m_color = crColor & 0xFFFFFF;
    return TRUE;
}
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    if (m_style >= 0 || !pBitmap || !pBitmap->GetSafeHandle()) return FALSE;
    m_pattern.DeleteObject();
    // a deep copy: the bitmap may still be drawn on
    m_pattern.Impl()->image = pBitmap->Impl()->image.copy();
    m_pattern.Impl()->monochrome = pBitmap->Impl()->monochrome;
    m_style = BS_PATTERN;
    return TRUE;
}
BOOL CBrush::DeleteObject() {
    if (m_style < 0) return FALSE;
    m_style = -1;
    m_pattern.DeleteObject();
    return TRUE;
}
int CBrush::GetLogBrush(LOGBRUSH* p) const {
    if (!p || m_style < 0) return 0;
    p->lbStyle = (UINT)m_style;
    p->lbColor = m_color;
    p->lbHatch = (ULONG_PTR)m_hatch;
    return (int)sizeof(LOGBRUSH);
}

CBitmap::CBitmap() : m_d(new Data) {}
CBitmap::~CBitmap() {
    DeleteObject();
    delete m_d;
}
HBITMAP CBitmap::GetSafeHandle() const { return m_d->image.isNull() ? nullptr : (HBITMAP)this; }

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight) {
    if (!m_d->image.isNull() || nWidth < 0 || nHeight < 0) return FALSE;
    m_d->image = QImage(std::max(1, nWidth), std::max(1, nHeight), QImage::Format_RGB32);
    m_d->image.fill(Qt::black);
    m_d->monochrome = false;
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int w, int h, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    if (!m_d->image.isNull() || w <= 0 || h <= 0 || nPlanes != 1) return FALSE;
    if (nBitcount != 1 && nBitcount != 24 && nBitcount != 32) return FALSE;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    const BYTE* bits = static_cast<const BYTE*>(lpBits);
    if (bits) {
        // rows are padded to 16 bits
        int stride = nBitcount == 1 ? ((w + 15) / 16) * 2 : ((w * (int)nBitcount / 8 + 1) / 2) * 2;
        for (int y = 0; y < h; ++y) {
            const BYTE* row = bits + (size_t)y * (size_t)stride;
            for (int x = 0; x < w; ++x) {
                QRgb c;
                if (nBitcount == 1) c = (row[x / 8] & (0x80 >> (x % 8))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                else {
                    const BYTE* px = row + x * (int)(nBitcount / 8);
                    c = qRgb(px[2], px[1], px[0]);
                }
                img.setPixel(x, y, c);
            }
        }
    }
    m_d->image = img;
    m_d->monochrome = nBitcount == 1;
    return TRUE;
}

BOOL CBitmap::DeleteObject() {
    if (m_d->image.isNull()) return FALSE;
    if (m_d->selectedIn) m_d->selectedIn->SelectObject(static_cast<CBitmap*>(nullptr));
    m_d->image = QImage();
    m_d->monochrome = false;
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* p) const {
    if (!p || m_d->image.isNull()) return 0;
    p->bmType = 0;
    p->bmWidth = m_d->image.width();
    p->bmHeight = m_d->image.height();
    p->bmBitsPixel = m_d->monochrome ? 1 : 32;
    p->bmPlanes = 1;
    p->bmWidthBytes = m_d->monochrome ? ((p->bmWidth + 15) / 16) * 2 : p->bmWidth * 4;
    p->bmBits = nullptr;
    return (int)sizeof(BITMAP);
}
CSize CBitmap::GetBitmapDimension() const { return CSize(m_d->image.width(), m_d->image.height()); }

namespace mexor_gdi {
QString Text(const char* s, int n) {
    QString out;
    if (!s) return out;
    if (n < 0) n = (int)strlen(s);
    out.reserve(n);
    for (int i = 0; i < n; ++i) out.append(QChar((char32_t)cp1254::ToUnicode((unsigned char)s[i])));
    return out;
}

QBrush BrushOf(const CBrush* b, const CDC::Core* core) {
    if (!b || b->Style() < 0 || b->Style() == BS_NULL) return QBrush(Qt::NoBrush);
    if (b->Style() == BS_SOLID) return QBrush(QC(b->Color()));
    if (b->Style() == BS_HATCHED) {
        QImage t(8, 8, QImage::Format_ARGB32);
        t.fill(core->st.bkMode == OPAQUE ? QC(core->st.bk) : QColor(0, 0, 0, 0));
        QRgb c = QC(b->Color()).rgb();
        int h = b->Hatch();
        for (int i = 0; i < 8; ++i) {
            if (h == HS_HORIZONTAL || h == HS_CROSS) t.setPixel(i, 7, c);
            if (h == HS_VERTICAL || h == HS_CROSS) t.setPixel(7, i, c);
            if (h == HS_FDIAGONAL || h == HS_DIAGCROSS) t.setPixel(i, i, c);
            if (h == HS_BDIAGONAL || h == HS_DIAGCROSS) t.setPixel(7 - i, i, c);
        }
        return QBrush(t);
    }
    const CBitmap::Data* d = b->Pattern().Impl();
    if (d->image.isNull()) return QBrush(Qt::NoBrush);
    if (!d->monochrome) return QBrush(d->image);
    // a monochrome pattern takes the context's colours: black bits text, white bits background
    QImage t = d->image.copy();
    QRgb fg = QC(core->st.text).rgb(), bg = QC(core->st.bk).rgb();
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) t.setPixel(x, y, qRed(t.pixel(x, y)) ? bg : fg);
    return QBrush(t);
}

QFont FontOf(const CDC::Core* core) {
    const CFont* f = core->st.font ? core->st.font : (const CFont*)GetStockObject(SYSTEM_FONT);
    if (f != core->fontFor || f->GetSafeHandle() != core->fontHandle || !f->GetSafeHandle()) {
        core->font = f->ToQFont();
        // characters advance by their own widths, so measuring adds them up
        core->font.setKerning(false);
        // a page is drawn at other scales than it is measured: its advances are the design's
        core->font.setHintingPreference(core->page ? QFont::PreferNoHinting : QFont::PreferFullHinting);
        core->fontFor = f;
        std::fill(std::begin(core->widths), std::end(core->widths), -1);
        std::fill(std::begin(core->pageWidths), std::end(core->pageWidths), -1.0f);
        core->fontHandle = f->GetSafeHandle();
        core->metrics = std::make_unique<QFontMetrics>(core->font);
        core->metricsF.reset(core->page ? new QFontMetricsF(core->font) : nullptr);
        LOGFONT lf;
        bool bars = f->GetLogFont(&lf) && strcmp(lf.lfFaceName, "Code 39") == 0;
        core->barModule = bars ? std::max(1, (core->font.pixelSize() + 8) / 16) : 0;
    }
    return core->font;
}

const QFontMetrics& MetricsOf(const CDC::Core* core) {
    FontOf(core);
    return *core->metrics;
}

int Width(const CDC::Core* core, const QString& text) {
    const QFontMetrics& fm = MetricsOf(core);
    if (core->barModule) return BarcodeWidth(core, text);
    if (core->metricsF) {
        double sum = 0;
        for (QChar ch : text) {
            int b = ch.unicode() < 0x80 ? ch.unicode() : cp1254::FromUnicode(ch.unicode());
            if (b < 0) {
                sum += core->metricsF->horizontalAdvance(ch);
                continue;
            }
            float& cached = core->pageWidths[b];
            if (cached < 0) cached = (float)core->metricsF->horizontalAdvance(ch);
            sum += cached;
        }
        return (int)std::ceil(sum - 1e-4);
    }
    int w = 0;
    for (QChar ch : text) {
        int b = ch.unicode() < 0x80 ? ch.unicode() : cp1254::FromUnicode(ch.unicode());
        if (b < 0) {
            w += fm.horizontalAdvance(ch);
            continue;
        }
        int& cached = core->widths[b];
        if (cached < 0) cached = fm.horizontalAdvance(ch);
        w += cached;
    }
    return w;
}

bool InkInside(const CDC::Core* core, const QString& text, int x, int baseline, const QRectF& inside) {
    MetricsOf(core);
    if (!core->metricsF || core->barModule) return false;
    // the text shaped as drawText shapes it (a ligature is not its letters): its
    // glyphs' boxes across, the line from ascent to descent down
    const QRectF ink = core->metricsF->boundingRect(text);
    return ink.isEmpty() || inside.contains(ink.translated(x, baseline));
}
}  // namespace mexor_gdi

// --- the device context

QPainter* CDC::Core::P() {
    if (painter) return painter;
    if (!memory || !bitmap) return nullptr;
    own = std::make_unique<QPainter>(Image());
    painter = own.get();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    base = QTransform();
    ApplyClip();
    return painter;
}

void CDC::Core::EndPainter() {
    if (own) {
        own->end();
        own.reset();
        painter = nullptr;
    }
}

void CDC::Core::ApplyClip() {
    if (!painter) return;
    // the clip is kept in device pixels: it is set with the mapping off
    painter->setWorldTransform(base);
    QRegion r;
    bool any = false;
    if (baseClipped) {
        r = baseClip;
        any = true;
    }
    if (st.clipped) {
        r = any ? r.intersected(st.clip) : st.clip;
        any = true;
    }
    if (any) painter->setClipRegion(r);
    else painter->setClipping(false);
    ApplyMapping();
}

QTransform CDC::Core::Mapping() const {
    const State& s = st;
    double sx = s.windowExt.width() ? (double)s.viewportExt.width() / s.windowExt.width() : 1.0;
    double sy = s.windowExt.height() ? (double)s.viewportExt.height() / s.windowExt.height() : 1.0;
    return QTransform::fromTranslate(-s.windowOrg.x(), -s.windowOrg.y()) * QTransform::fromScale(sx, sy) *
           QTransform::fromTranslate(s.viewportOrg.x(), s.viewportOrg.y());
}

void CDC::Core::ApplyMapping() {
    if (painter) painter->setWorldTransform(Mapping() * base);
}

CDC::CDC() : m_core(new Core) { m_core->owner = this; }

CDC::~CDC() {
    DeleteDC();
    delete m_core;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    if (m_hDC) return FALSE;
    Core* c = m_core;
    c->memory = true;
    c->stockBitmap = std::make_unique<CBitmap>();
    c->stockBitmap->CreateBitmap(1, 1, 1, 1, nullptr);
    c->bitmap = c->stockBitmap.get();
    c->bitmap->Impl()->selectedIn = this;
    c->size = QSize(1, 1);
    c->st = Core::State();
    c->st.pen = (CPen*)GetStockObject(BLACK_PEN);
    c->st.brush = (CBrush*)GetStockObject(WHITE_BRUSH);
    c->st.font = (CFont*)GetStockObject(SYSTEM_FONT);
    m_hDC = reinterpret_cast<HDC>(this);
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    Core* c = m_core;
    if (c->borrowed) mexor_gdi::EndOnPainter(this);
    c->EndPainter();
    if (c->job) mexor_gdi::EndPrinter(this);
    if (c->recording) mexor_gdi::EndRecording(this);
    if (c->bitmap) c->bitmap->Impl()->selectedIn = nullptr;
    c->bitmap = nullptr;
    c->stockBitmap.reset();
    c->memory = false;
    c->saved.clear();
    c->page.reset();
    c->fontFor = nullptr;
    m_hDC = nullptr;
    return TRUE;
}

namespace mexor_gdi {
void BeginOnPainter(CDC* dc, QPainter* painter) {
    CDC::Core* c = dc->Impl();
    c->painter = painter;
    c->borrowed = true;
    painter->save();
    c->baseClipped = painter->hasClipping();
    c->baseClip = painter->clipRegion();
    c->base = painter->worldTransform();
    QPaintDevice* dev = painter->device();
    c->size = dev ? QSize(dev->width(), dev->height()) : QSize();
    c->st = CDC::Core::State();
    c->st.pen = (CPen*)GetStockObject(BLACK_PEN);
    c->st.brush = (CBrush*)GetStockObject(WHITE_BRUSH);
    c->st.font = (CFont*)GetStockObject(SYSTEM_FONT);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    dc->m_hDC = reinterpret_cast<HDC>(dc);
}
void EndOnPainter(CDC* dc) {
    CDC::Core* c = dc->Impl();
    if (!c->borrowed) return;
    c->painter->restore();
    c->painter = nullptr;
    c->borrowed = false;
    c->baseClipped = false;
    dc->m_hDC = nullptr;
}
}  // namespace mexor_gdi

CPen* CDC::SelectObject(CPen* pPen) {
    if (!m_hDC || !pPen) return nullptr;
    CPen* old = m_core->st.pen;
    m_core->st.pen = pPen;
    return old;
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
    if (!m_hDC || !pBrush) return nullptr;
    CBrush* old = m_core->st.brush;
    m_core->st.brush = pBrush;
    return old;
}
CFont* CDC::SelectObject(CFont* pFont) {
    if (!m_hDC || !pFont) return nullptr;
    CFont* old = m_core->st.font;
    m_core->st.font = pFont;
    return old;
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    Core* c = m_core;
    if (!m_hDC || !c->memory) return nullptr;
    // null puts the context's own 1-by-1 bitmap back (a bitmap being deleted)
    CBitmap* next = pBitmap ? pBitmap : c->stockBitmap.get();
    if (!next->GetSafeHandle()) return nullptr;
    if (next->Impl()->selectedIn && next->Impl()->selectedIn != this) return nullptr;
    CBitmap* old = c->bitmap;
    c->EndPainter();
    if (old) old->Impl()->selectedIn = nullptr;
    c->bitmap = next;
    next->Impl()->selectedIn = this;
    c->size = next->Impl()->image.size();
    return old;
}
CGdiObject* CDC::SelectObject(CGdiObject* o) {
    if (auto* p = dynamic_cast<CPen*>(o)) return SelectObject(p);
    if (auto* b = dynamic_cast<CBrush*>(o)) return SelectObject(b);
    if (auto* f = dynamic_cast<CFont*>(o)) return SelectObject(f);
    if (auto* m = dynamic_cast<CBitmap*>(o)) return SelectObject(m);
    return nullptr;
}
CGdiObject* CDC::SelectStockObject(int nIndex) {
    return SelectObject(reinterpret_cast<CGdiObject*>(GetStockObject(nIndex)));
}
CPen* CDC::GetCurrentPen() const { return m_core->st.pen; }
CBrush* CDC::GetCurrentBrush() const { return m_core->st.brush; }
CFont* CDC::GetCurrentFont() const { return m_core->st.font; }
CBitmap* CDC::GetCurrentBitmap() const { return m_core->bitmap; }

COLORREF CDC::SetTextColor(COLORREF c) {
    COLORREF old = m_core->st.text;
    m_core->st.text = c & 0xFFFFFF;
    return old;
}
COLORREF CDC::GetTextColor() const { return m_core->st.text; }
COLORREF CDC::SetBkColor(COLORREF c) {
    COLORREF old = m_core->st.bk;
    m_core->st.bk = c & 0xFFFFFF;
    return old;
}
COLORREF CDC::GetBkColor() const { return m_core->st.bk; }
int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    int old = m_core->st.bkMode;
    m_core->st.bkMode = mode;
    return old;
}
int CDC::GetBkMode() const { return m_core->st.bkMode; }
UINT CDC::SetTextAlign(UINT n) {
    UINT old = m_core->st.align;
    m_core->st.align = n;
    return old;
}
UINT CDC::GetTextAlign() const { return m_core->st.align; }
int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    int old = m_core->st.polyFill;
    m_core->st.polyFill = mode;
    return old;
}

int CDC::SaveDC() {
    if (!m_hDC) return 0;
    m_core->saved.push_back(m_core->st);
    return (int)m_core->saved.size();
}
BOOL CDC::RestoreDC(int n) {
    Core* c = m_core;
    int count = (int)c->saved.size();
    int idx = n < 0 ? count + n : n - 1;
    if (!m_hDC || idx < 0 || idx >= count) return FALSE;
    c->st = c->saved[(size_t)idx];
    c->saved.resize((size_t)idx);
    c->ApplyClip();
    return TRUE;
}

namespace {
int RegionKind(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
QRect Surface(const CDC::Core* c) { return QRect(QPoint(0, 0), c->size); }
}  // namespace

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
    Core* c = m_core;
    if (!m_hDC) return 0;
    CRect logical(x1, y1, x2, y2);
    LPtoDP(&logical);
    x1 = logical.left, y1 = logical.top, x2 = logical.right, y2 = logical.bottom;
    QRect r(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    if (x1 == x2 || y1 == y2) r = QRect();
    c->st.clip = (c->st.clipped ? c->st.clip : QRegion(Surface(c))).intersected(r);
    c->st.clipped = true;
    c->ApplyClip();
    return RegionKind(c->st.clip);
}
int CDC::SelectClipRgn(void* pRgn) {
    if (!m_hDC || pRgn) return 0;
    m_core->st.clipped = false;
    m_core->st.clip = QRegion();
    m_core->ApplyClip();
    return SIMPLEREGION;
}
int CDC::GetClipBox(LPRECT lpRect) const {
    const Core* c = m_core;
    if (!m_hDC || !lpRect) return 0;
    QRegion r = c->baseClipped ? c->baseClip : QRegion(Surface(c));
    if (c->st.clipped) r = r.intersected(c->st.clip);
    QRect b = r.boundingRect();
    *lpRect = r.isEmpty() ? CRect() : CRect(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
    if (!r.isEmpty()) DPtoLP(lpRect);
    return RegionKind(r);
}
int CDC::SetMapMode(int nMapMode) {
    auto& s = m_core->st;
    if (nMapMode != MM_TEXT && nMapMode != MM_ANISOTROPIC) return 0;
    int old = s.mapMode;
    s.mapMode = nMapMode;
    if (nMapMode == MM_TEXT) s.windowExt = s.viewportExt = QSize(1, 1);
    m_core->ApplyMapping();
    return old;
}
int CDC::GetMapMode() const { return m_core->st.mapMode; }
CPoint CDC::SetViewportOrg(int x, int y) {
    CPoint old = GetViewportOrg();
    m_core->st.viewportOrg = QPoint(x, y);
    m_core->ApplyMapping();
    return old;
}
CPoint CDC::GetViewportOrg() const { return CPoint(m_core->st.viewportOrg.x(), m_core->st.viewportOrg.y()); }
CPoint CDC::SetWindowOrg(int x, int y) {
    CPoint old = GetWindowOrg();
    m_core->st.windowOrg = QPoint(x, y);
    m_core->ApplyMapping();
    return old;
}
CPoint CDC::GetWindowOrg() const { return CPoint(m_core->st.windowOrg.x(), m_core->st.windowOrg.y()); }
CSize CDC::SetViewportExt(int cx, int cy) {
    CSize old = GetViewportExt();
    // an extent of 0 has no meaning; MM_TEXT keeps its own
    if (m_core->st.mapMode != MM_ANISOTROPIC || !cx || !cy) return old;
    m_core->st.viewportExt = QSize(cx, cy);
    m_core->ApplyMapping();
    return old;
}
CSize CDC::GetViewportExt() const { return CSize(m_core->st.viewportExt.width(), m_core->st.viewportExt.height()); }
CSize CDC::SetWindowExt(int cx, int cy) {
    CSize old = GetWindowExt();
    if (m_core->st.mapMode != MM_ANISOTROPIC || !cx || !cy) return old;
    m_core->st.windowExt = QSize(cx, cy);
    m_core->ApplyMapping();
    return old;
}
CSize CDC::GetWindowExt() const { return CSize(m_core->st.windowExt.width(), m_core->st.windowExt.height()); }

void CDC::LPtoDP(POINT* pts, int n) const {
    QTransform t = m_core->Mapping();
    for (int i = 0; pts && i < n; ++i) {
        QPointF d = t.map(QPointF(pts[i].x, pts[i].y));
        pts[i].x = (LONG)std::lround(d.x());
        pts[i].y = (LONG)std::lround(d.y());
    }
}
void CDC::DPtoLP(POINT* pts, int n) const {
    QTransform t = m_core->Mapping().inverted();
    for (int i = 0; pts && i < n; ++i) {
        QPointF d = t.map(QPointF(pts[i].x, pts[i].y));
        pts[i].x = (LONG)std::lround(d.x());
        pts[i].y = (LONG)std::lround(d.y());
    }
}
void CDC::LPtoDP(LPRECT r) const {
    if (r) LPtoDP(reinterpret_cast<POINT*>(r), 2);
}
void CDC::DPtoLP(LPRECT r) const {
    if (r) DPtoLP(reinterpret_cast<POINT*>(r), 2);
}

int CDC::GetDeviceCaps(int nIndex) const {
    if (const mexor_gdi::PageGeometry* g = m_core->page.get()) {
        switch (nIndex) {
        case LOGPIXELSX:
        case LOGPIXELSY: return g->dpi;
        case BITSPIXEL: return 24;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case HORZRES: return g->printable.width();
        case VERTRES: return g->printable.height();
        case PHYSICALWIDTH: return g->paper.width();
        case PHYSICALHEIGHT: return g->paper.height();
        case PHYSICALOFFSETX: return g->printable.left();
        case PHYSICALOFFSETY: return g->printable.top();
        case HORZSIZE: return (int)((g->printable.width() * 254LL + g->dpi * 5) / (g->dpi * 10LL));
        case VERTSIZE: return (int)((g->printable.height() * 254LL + g->dpi * 5) / (g->dpi * 10LL));
        default: return 0;
        }
    }
    const QSize s = m_core->size;
    // the screen and bitmaps are 96 per inch; a page device has its own resolution
    const QPaintDevice* dev = m_core->borrowed ? m_core->painter->device() : nullptr;
    bool page = dev && dev->devType() != QInternal::Widget && dev->devType() != QInternal::Image &&
                dev->devType() != QInternal::Pixmap;
    switch (nIndex) {
    case LOGPIXELSX: return page ? dev->logicalDpiX() : 96;
    case LOGPIXELSY: return page ? dev->logicalDpiY() : 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case HORZRES:
    case PHYSICALWIDTH: return s.width();
    case VERTRES:
    case PHYSICALHEIGHT: return s.height();
    case HORZSIZE: return page ? dev->widthMM() : s.width() * 254 / 960;
    case VERTSIZE: return page ? dev->heightMM() : s.height() * 254 / 960;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return 0;
    default: return 0;
    }
}

// --- lines and shapes

namespace {
bool NullPen(const CPen* p) { return !p || !p->GetSafeHandle() || p->Style() == PS_NULL; }

// The pen as Qt strokes it: one-pixel lines leave out their last point.
QPen QtPen(const CPen* p) {
    if (NullPen(p)) return QPen(Qt::NoPen);
    int w = p->Width();
    QPen pen(QC(p->Color()));
    pen.setWidth(w <= 1 ? 0 : w);
    pen.setCapStyle(w <= 1 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(w <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
    if (w <= 1) {
        switch (p->Style()) {
        case PS_DASH: pen.setDashPattern({18, 6}); break;
        case PS_DOT: pen.setDashPattern({3, 3}); break;
        case PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
        case PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        default: break;
        }
    }
    return pen;
}
bool Styled(const CPen* p) {
    return !NullPen(p) && p->Width() <= 1 && p->Style() >= PS_DASH && p->Style() <= PS_DASHDOTDOT;
}

// Strokes with the selected pen; a styled pen's gaps take the background colour when opaque.
template <class F>
void Stroke(CDC::Core* c, F draw) {
    QPainter* p = c->P();
    if (!p || NullPen(c->st.pen)) return;
    p->setBrush(Qt::NoBrush);
    if (Styled(c->st.pen) && c->st.bkMode == OPAQUE) {
        QPen under = QtPen(c->st.pen);
        under.setStyle(Qt::SolidLine);
        under.setColor(QC(c->st.bk));
        p->setPen(under);
        draw(p);
    }
    p->setPen(QtPen(c->st.pen));
    draw(p);
}

QRect Pixels(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

void Band(QPainter* p, const QRect& outer, int w, const QBrush& brush) {
    if (outer.isEmpty()) return;
    w = std::min({w, (outer.width() + 1) / 2, (outer.height() + 1) / 2});
    p->fillRect(QRect(outer.left(), outer.top(), outer.width(), w), brush);
    p->fillRect(QRect(outer.left(), outer.bottom() + 1 - w, outer.width(), w), brush);
    p->fillRect(QRect(outer.left(), outer.top(), w, outer.height()), brush);
    p->fillRect(QRect(outer.right() + 1 - w, outer.top(), w, outer.height()), brush);
}
}  // namespace

CPoint CDC::MoveTo(int x, int y) {
    CPoint old = m_core->st.pos;
    m_core->st.pos = CPoint(x, y);
    return old;
}
CPoint CDC::GetCurrentPosition() const { return m_core->st.pos; }

BOOL CDC::LineTo(int x, int y) {
    Core* c = m_core;
    if (!m_hDC) return FALSE;
    QPoint a(c->st.pos.x, c->st.pos.y), b(x, y);
    Stroke(c, [&](QPainter* p) { p->drawLine(a, b); });
    c->st.pos = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* pts, int n) {
    if (!m_hDC || !pts || n < 2) return FALSE;
    QPolygon poly;
    for (int i = 0; i < n; ++i) poly << QPoint(pts[i].x, pts[i].y);
    Stroke(m_core, [&](QPainter* p) { p->drawPolyline(poly); });
    return TRUE;
}

BOOL CDC::Polygon(const POINT* pts, int n) {
    Core* c = m_core;
    QPainter* p = c->P();
    if (!p || !pts || n < 2) return FALSE;
    QPolygon poly;
    for (int i = 0; i < n; ++i) poly << QPoint(pts[i].x, pts[i].y);
    Qt::FillRule rule = c->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    QBrush brush = mexor_gdi::BrushOf(c->st.brush, c);
    if (brush.style() != Qt::NoBrush) {
        QPainterPath path;
        path.addPolygon(poly);
        path.setFillRule(rule);
        p->fillPath(path, brush);
    }
    poly << poly.first();
    Stroke(c, [&](QPainter* q) { q->drawPolyline(poly); });
    return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
    Core* c = m_core;
    QPainter* p = c->P();
    if (!p) return FALSE;
    QRect r = Pixels(x1, y1, x2, y2);
    QBrush brush = mexor_gdi::BrushOf(c->st.brush, c);
    if (NullPen(c->st.pen)) {
        // without a pen the shape is one pixel smaller to the right and below
        r.adjust(0, 0, -1, -1);
        if (brush.style() != Qt::NoBrush && !r.isEmpty()) p->fillRect(r, brush);
        return TRUE;
    }
    const CPen* pen = c->st.pen;
    int w = pen->Width();
    if (Styled(pen)) {
        if (brush.style() != Qt::NoBrush) p->fillRect(r.adjusted(1, 1, -1, -1), brush);
        QRect line = r.adjusted(0, 0, -1, -1);
        Stroke(c, [&](QPainter* q) { q->drawRect(line); });
        return TRUE;
    }
    // a wide pen sits on the outline's middle, an inside-frame pen within the rectangle
    QRect outer = r;
    if (w > 1 && pen->Style() != PS_INSIDEFRAME) outer.adjust(-(w - 1) / 2, -(w - 1) / 2, w / 2, w / 2);
    if (brush.style() != Qt::NoBrush) {
        QRect inner = outer.adjusted(w, w, -w, -w);
        if (!inner.isEmpty()) p->fillRect(inner, brush);
    }
    Band(p, outer, w, QBrush(QC(pen->Color())));
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
    Core* c = m_core;
    QPainter* p = c->P();
    if (!p) return FALSE;
    QRect r = Pixels(x1, y1, x2, y2);
    if (r.width() < 2 || r.height() < 2) return TRUE;
    QBrush brush = mexor_gdi::BrushOf(c->st.brush, c);
    QPen pen = QtPen(c->st.pen);
    if (c->st.pen && c->st.pen->Style() == PS_INSIDEFRAME && c->st.pen->Width() > 1) {
        int w = c->st.pen->Width();
        r.adjust(w / 2, w / 2, -(w - 1) / 2, -(w - 1) / 2);
    }
    p->setPen(pen);
    p->setBrush(brush);
    p->drawEllipse(r.adjusted(0, 0, -1, -1));
    return TRUE;
}

// --- fills

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    if (lpRect) FillSolidRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    Core* c = m_core;
    c->st.bk = clr & 0xFFFFFF;
    QPainter* p = c->P();
    if (!p) return;
    QRect r = Pixels(x, y, x + cx, y + cy);
    if (!r.isEmpty()) p->fillRect(r, QC(clr));
}
void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    QPainter* p = m_core->P();
    if (!p || !lpRect) return;
    QRect r = Pixels(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    QBrush b = mexor_gdi::BrushOf(pBrush, m_core);
    if (!r.isEmpty() && b.style() != Qt::NoBrush) p->fillRect(r, b);
}
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
    QPainter* p = m_core->P();
    if (!p || !lpRect) return;
    QBrush b = mexor_gdi::BrushOf(pBrush, m_core);
    if (b.style() != Qt::NoBrush) Band(p, Pixels(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom), 1, b);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF tl, COLORREF br) {
    if (r) Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, tl, br);
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF tl, COLORREF br) {
    // top and left stop short of the far corners, which the bottom-right colour owns
    FillSolidRect(x, y, cx - 1, 1, tl);
    FillSolidRect(x, y, 1, cy - 1, tl);
    FillSolidRect(x + cx - 1, y, 1, cy, br);
    FillSolidRect(x, y + cy - 1, cx, 1, br);
}

void CDC::DrawFocusRect(LPCRECT lpRect) {
    QPainter* p = m_core->P();
    if (!p || !lpRect) return;
    QRect r = Pixels(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    if (r.isEmpty()) return;
    QImage dots(2, 2, QImage::Format_RGB32);
    dots.fill(Qt::black);
    dots.setPixel(0, 0, qRgb(255, 255, 255));
    dots.setPixel(1, 1, qRgb(255, 255, 255));
    p->save();
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->setBrushOrigin(r.topLeft());
    Band(p, r, 1, QBrush(dots));
    p->restore();
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) {
    QPainter* p = m_core->P();
    if (!p || !lpRect) return FALSE;
    CRect r(*lpRect);
    r.NormalizeRect();
    struct Ring {
        bool on;
        COLORREF tl, br;
    } rings[2];
    if (nFlags & (BF_FLAT | BF_MONO)) {
        bool mono = (nFlags & BF_MONO) != 0;
        rings[0] = {(nEdge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) != 0,
                    GetSysColor(mono ? COLOR_WINDOWFRAME : COLOR_3DSHADOW),
                    GetSysColor(mono ? COLOR_WINDOWFRAME : COLOR_3DSHADOW)};
        rings[1] = {(nEdge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) != 0,
                    GetSysColor(mono ? COLOR_WINDOW : COLOR_3DFACE), GetSysColor(mono ? COLOR_WINDOW : COLOR_3DFACE)};
    } else {
        if (nEdge & BDR_RAISEDOUTER) rings[0] = {true, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)};
        else if (nEdge & BDR_SUNKENOUTER) rings[0] = {true, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT)};
        else rings[0] = {false, 0, 0};
        if (nEdge & BDR_RAISEDINNER) rings[1] = {true, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW)};
        else if (nEdge & BDR_SUNKENINNER) rings[1] = {true, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
        else rings[1] = {false, 0, 0};
    }
    for (const Ring& g : rings) {
        if (!g.on || r.IsRectEmpty()) continue;
        // left and top first; right and bottom own the corners they share with them
        if (nFlags & BF_LEFT) p->fillRect(QRect(r.left, r.top, 1, r.Height()), QC(g.tl));
        if (nFlags & BF_TOP) p->fillRect(QRect(r.left, r.top, r.Width(), 1), QC(g.tl));
        if (nFlags & BF_RIGHT) p->fillRect(QRect(r.right - 1, r.top, 1, r.Height()), QC(g.br));
        if (nFlags & BF_BOTTOM) p->fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), QC(g.br));
        if (nFlags & BF_LEFT) ++r.left;
        if (nFlags & BF_TOP) ++r.top;
        if (nFlags & BF_RIGHT) --r.right;
        if (nFlags & BF_BOTTOM) --r.bottom;
    }
    if ((nFlags & BF_MIDDLE) && !r.IsRectEmpty())
        p->fillRect(QRect(r.left, r.top, r.Width(), r.Height()),
                    QC(GetSysColor((nFlags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE)));
    if (nFlags & BF_ADJUST) *lpRect = r;
    return TRUE;
}

// --- pixels and block transfers

namespace {
// What a context's pixels are, when they can be read.
const QImage* Readable(const CDC::Core* c) {
    if (c->memory) return c->Image();
    if (c->painter && c->painter->device() && c->painter->device()->devType() == QInternal::Image)
        return static_cast<const QImage*>(c->painter->device());
    return nullptr;
}
bool Visible(const CDC::Core* c, int x, int y) {
    if (c->st.clipped && !c->st.clip.contains(QPoint(x, y))) return false;
    if (c->baseClipped && !c->baseClip.contains(QPoint(x, y))) return false;
    return true;
}
}  // namespace

COLORREF CDC::GetPixel(int x, int y) const {
    const QImage* img = Readable(m_core);
    if (!img || !img->valid(x, y) || !Visible(m_core, x, y)) return CLR_NONE;
    return CR(img->pixel(x, y));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) {
    QPainter* p = m_core->P();
    if (!p) return CLR_NONE;
    p->fillRect(QRect(x, y, 1, 1), QC(crColor));
    return crColor & 0xFFFFFF;
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* pSrcDC, int xs, int ys, DWORD rop) {
    return StretchBlt(x, y, w, h, pSrcDC, xs, ys, w, h, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* pSrcDC, int xs, int ys, int ws, int hs, DWORD rop) {
    Core* c = m_core;
    QPainter* p = c->P();
    if (!p) return FALSE;
    QRect target = Pixels(x, y, x + w, y + h);
    if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY) {
        QBrush b = rop == PATCOPY ? mexor_gdi::BrushOf(c->st.brush, c)
                                  : QBrush(rop == BLACKNESS ? Qt::black : Qt::white);
        if (b.style() != Qt::NoBrush) p->fillRect(target, b);
        return TRUE;
    }
    if (!pSrcDC) return FALSE;
    const QImage* src = Readable(pSrcDC->Impl());
    if (!src) return FALSE;
    QImage part = src->copy(QRect(xs, ys, ws, hs));
    bool srcMono = pSrcDC->Impl()->memory && pSrcDC->Impl()->bitmap->Impl()->monochrome;
    bool dstMono = c->memory && c->bitmap->Impl()->monochrome;
    if (srcMono && !dstMono) {
        // white takes the background colour, black the text colour
        QRgb fg = QC(c->st.text).rgb(), bg = QC(c->st.bk).rgb();
        for (int j = 0; j < part.height(); ++j)
            for (int i = 0; i < part.width(); ++i) part.setPixel(i, j, qRed(part.pixel(i, j)) ? bg : fg);
    } else if (dstMono && !srcMono) {
        // the source's background colour becomes white, everything else black
        QRgb key = QC(pSrcDC->Impl()->st.bk).rgb() & 0xFFFFFF;
        for (int j = 0; j < part.height(); ++j)
            for (int i = 0; i < part.width(); ++i)
                part.setPixel(i, j, (part.pixel(i, j) & 0xFFFFFF) == key ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    switch (rop) {
    case SRCCOPY: break;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    default: return FALSE;
    }
    if (w < 0 || h < 0) part = part.mirrored(w < 0, h < 0);
    p->save();
    p->setCompositionMode(mode);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(target, part);
    p->restore();
    return TRUE;
}

BOOL GradientFill(HDC hdc, PTRIVERTEX v, ULONG nVertex, void* pMesh, ULONG nMesh, ULONG mode) {
    CDC* dc = CDC::FromHandle(hdc);
    if (!dc || !v || !pMesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) return FALSE;
    QPainter* p = dc->Impl()->P();
    if (!p) return FALSE;
    const GRADIENT_RECT* rects = static_cast<const GRADIENT_RECT*>(pMesh);
    for (ULONG k = 0; k < nMesh; ++k) {
        if (rects[k].UpperLeft >= nVertex || rects[k].LowerRight >= nVertex) return FALSE;
        TRIVERTEX a = v[rects[k].UpperLeft], b = v[rects[k].LowerRight];
        bool horz = mode == GRADIENT_FILL_RECT_H;
        // the colours run from the vertex nearer the origin along the gradient's axis
        if ((horz ? a.x : a.y) > (horz ? b.x : b.y)) std::swap(a, b);
        int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        int n = horz ? right - left : bottom - top;
        int c0[3] = {a.Red >> 8, a.Green >> 8, a.Blue >> 8}, c1[3] = {b.Red >> 8, b.Green >> 8, b.Blue >> 8};
        for (int i = 0; i < n; ++i) {
            int col[3];
            for (int ch = 0; ch < 3; ++ch) col[ch] = n > 1 ? c0[ch] + (c1[ch] - c0[ch]) * i / (n - 1) : c0[ch];
            QRect line = horz ? QRect(left + i, top, 1, bottom - top) : QRect(left, top + i, right - left, 1);
            p->fillRect(line, QColor(col[0], col[1], col[2]));
        }
    }
    return TRUE;
}
