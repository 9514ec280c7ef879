#pragma once
// Inside the platform layer only: a paint device that records what a painter
// draws on it (in its own pixels) as a list of steps, and plays them back on
// another painter under that painter's transform. QPicture would do, but its
// text does not come out on a PDF page; here text is played as text again.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <functional>
#include <memory>
#include <vector>

namespace mexor_gdi {
// The recorded steps; each takes the target painter and the transform the play started with.
using PageSteps = std::vector<std::function<void(QPainter*, const QTransform&)>>;

class PageRecorder : public QPaintDevice {
public:
    // The page's size in pixels at dpi pixels per inch.
    PageRecorder(QSize size, int dpi);
    ~PageRecorder() override;
    QPaintEngine* paintEngine() const override;
    // What was drawn so far (shared: it stays with the page after the recorder goes).
    std::shared_ptr<const PageSteps> Steps() const { return m_steps; }

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    QSize m_size;
    int m_dpi;
    std::shared_ptr<PageSteps> m_steps;
    std::unique_ptr<QPaintEngine> m_engine;
};

// Plays the steps on the painter, its state kept.
void PlaySteps(QPainter* p, const PageSteps& steps);
}  // namespace mexor_gdi
