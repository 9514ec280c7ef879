/*
 * A QPainter opened on the recorder sends its state changes and primitives to the engine, which
 * turns each into a closure holding its own copies of the values and appends it to one list.
 * PlaySteps later runs that list front to back on a target painter, handing each closure the
 * transform the target had at the start. Order carries meaning: a shape's step holds no pen, brush
 * or clip and relies on the state steps before it. The list only grows, so a second painter on the
 * same recorder adds to what is there.
 */
#include "platform/gdi/PageRecorder.h"
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

namespace mexor_gdi {
namespace {
class RecordEngine : public QPaintEngine {
public:
    // AllFeatures makes QPainter pass gradients, opacity, transforms and the like through as they
    // are, instead of emulating them with other primitives before they get here.
    explicit RecordEngine(PageSteps* steps) : QPaintEngine(QPaintEngine::AllFeatures), m_steps(steps) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the state marked dirty becomes a step. Each value is read out of st now, because st
    // belongs to the painter and the step runs later.
    void updateState(const QPaintEngineState& st) override {
        QPaintEngine::DirtyFlags f = st.state();
        // the transform first: a clip set with it is in its coordinates
        if (f & DirtyTransform) {
            QTransform t = st.transform();
            // setWorldTransform replaces the target's transform, so base has to be multiplied in
            // each time or the page would lose its placement. The recorded part applies first:
            // with a shift of 10 recorded and a base scale of 2, x = 5 goes to 15, then to 30.
            Add([t](QPainter* p, const QTransform& base) { p->setWorldTransform(t * base); });
        }
        if (f & DirtyPen) {
            QPen pen = st.pen();
            Add([pen](QPainter* p, const QTransform&) { p->setPen(pen); });
        }
        if (f & DirtyBrush) {
            QBrush brush = st.brush();
            Add([brush](QPainter* p, const QTransform&) { p->setBrush(brush); });
        }
        if (f & DirtyBrushOrigin) {
            QPointF o = st.brushOrigin();
            Add([o](QPainter* p, const QTransform&) { p->setBrushOrigin(o); });
        }
        if (f & DirtyBackground) {
            QBrush b = st.backgroundBrush();
            Add([b](QPainter* p, const QTransform&) { p->setBackground(b); });
        }
        if (f & DirtyBackgroundMode) {
            Qt::BGMode m = st.backgroundMode();
            Add([m](QPainter* p, const QTransform&) { p->setBackgroundMode(m); });
        }
        if (f & DirtyFont) {
            QFont font = st.font();
            Add([font](QPainter* p, const QTransform&) { p->setFont(font); });
        }
        if (f & DirtyHints) {
            QPainter::RenderHints h = st.renderHints();
            Add([h](QPainter* p, const QTransform&) {
                // setRenderHints(h, true) only switches hints on, so these three are cleared
                // first; otherwise antialiasing turned off while recording would stay on in play.
                p->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform,
                                  false);
                p->setRenderHints(h, true);
            });
        }
        if (f & DirtyCompositionMode) {
            QPainter::CompositionMode m = st.compositionMode();
            Add([m](QPainter* p, const QTransform&) { p->setCompositionMode(m); });
        }
        if (f & DirtyOpacity) {
            qreal o = st.opacity();
            Add([o](QPainter* p, const QTransform&) { p->setOpacity(o); });
        }
        if (f & DirtyClipPath) {
            QPainterPath path = st.clipPath();
            // The operation travels with the shape, since an intersection narrows whatever clip
            // the earlier steps left.
            Qt::ClipOperation op = st.clipOperation();
            Add([path, op](QPainter* p, const QTransform&) { p->setClipPath(path, op); });
        }
        if (f & DirtyClipRegion) {
            QRegion r = st.clipRegion();
            Qt::ClipOperation op = st.clipOperation();
            Add([r, op](QPainter* p, const QTransform&) { p->setClipRegion(r, op); });
        }
        if (f & DirtyClipEnabled) {
            bool on = st.isClipEnabled();
            Add([on](QPainter* p, const QTransform&) { p->setClipping(on); });
        }
    }

    void drawRects(const QRectF* rects, int n) override {
        // The array is the caller's and may be gone after this call, hence the copy; the same
        // holds for lines and points below.
        std::vector<QRectF> v(rects, rects + n);
        Add([v](QPainter* p, const QTransform&) { p->drawRects(v.data(), (int)v.size()); });
    }
    void drawLines(const QLineF* lines, int n) override {
        std::vector<QLineF> v(lines, lines + n);
        Add([v](QPainter* p, const QTransform&) { p->drawLines(v.data(), (int)v.size()); });
    }
    void drawEllipse(const QRectF& r) override {
        Add([r](QPainter* p, const QTransform&) { p->drawEllipse(r); });
    }
    void drawPath(const QPainterPath& path) override {
        Add([path](QPainter* p, const QTransform&) { p->drawPath(path); });
    }
    void drawPoints(const QPointF* points, int n) override {
        std::vector<QPointF> v(points, points + n);
        Add([v](QPainter* p, const QTransform&) { p->drawPoints(v.data(), (int)v.size()); });
    }
    void drawPolygon(const QPointF* points, int n, PolygonDrawMode mode) override {
        QPolygonF poly;
        for (int i = 0; i < n; ++i) poly << points[i];
        Add([poly, mode](QPainter* p, const QTransform&) {
            // A polyline stays open and unfilled. Of the closed modes only WindingMode fills by
            // winding; odd-even and convex both take the odd-even rule.
            if (mode == PolylineMode) p->drawPolyline(poly);
            else p->drawPolygon(poly, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        });
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        QImage img = pm.toImage();
        Add([r, img, sr](QPainter* p, const QTransform&) { p->drawImage(r, img, sr); });
    }
    void drawImage(const QRectF& r, const QImage& img, const QRectF& sr, Qt::ImageConversionFlags flags) override {
        Add([r, img, sr, flags](QPainter* p, const QTransform&) { p->drawImage(r, img, sr, flags); });
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pm, const QPointF& s) override {
        Add([r, pm, s](QPainter* p, const QTransform&) { p->drawTiledPixmap(r, pm, s); });
    }
    void drawTextItem(const QPointF& at, const QTextItem& ti) override {
        QString text = ti.text();
        QFont font = ti.font();
        Add([at, text, font](QPainter* p, const QTransform&) {
            // The item's font is set for this text alone and then put back, so later steps still
            // find the font that the state steps chose.
            QFont keep = p->font();
            p->setFont(font);
            p->drawText(at, text);
            p->setFont(keep);
        });
    }

private:
    void Add(std::function<void(QPainter*, const QTransform&)> step) { m_steps->push_back(std::move(step)); }
    PageSteps* m_steps;
};
}  // namespace

// m_steps is declared before m_engine, so the list exists when the engine takes its raw pointer
// and outlives the engine on destruction.
PageRecorder::PageRecorder(QSize size, int dpi)
    : m_size(size), m_dpi(dpi), m_steps(std::make_shared<PageSteps>()),
      m_engine(std::make_unique<RecordEngine>(m_steps.get())) {}

PageRecorder::~PageRecorder() = default;

QPaintEngine* PageRecorder::paintEngine() const { return m_engine.get(); }

int PageRecorder::metric(PaintDeviceMetric m) const {
    switch (m) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // Whole millimetres, cut rather than rounded: 4960 pixels at 600 dpi are 209.97 mm and give
    // 209.
    case PdmWidthMM: return (int)(m_size.width() * 25.4 / m_dpi);
    case PdmHeightMM: return (int)(m_size.height() * 25.4 / m_dpi);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    // Logical and physical resolution are the same, so a font sized in points comes out in page
    // pixels: 12 points at 600 dpi are 100 pixels.
    case PdmPhysicalDpiY: return m_dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return (int)QPaintDevice::devicePixelRatioFScale();
    default: return 0;
    }
}

void PlaySteps(QPainter* p, const PageSteps& steps) {
    p->save();
    // Taken before the first step, since steps overwrite the world transform.
    const QTransform base = p->worldTransform();
    // a recording starts from a painter's defaults
    p->setPen(QPen());
    p->setBrush(Qt::NoBrush);
    p->setBackgroundMode(Qt::TransparentMode);
    for (const auto& step : steps) step(p, base);
    p->restore();
}
}  // namespace mexor_gdi
