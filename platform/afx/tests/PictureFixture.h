#pragma once
// Pictures of windows for the painting tests: a window's picture as the
// window system has it (saved under MEXOR_PNG_DIR when set) and pixel counts.
#include "AfxFixture.h"
#include "platform/gdi/Gdi.h"
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>
#include <cstdlib>

inline const COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200), kYellow = RGB(255, 255, 0),
                      kGreen = RGB(0, 160, 0);

inline QImage Picture(CWnd& w, const char* name) {
    QImage img = w.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (const char* dir = getenv("MEXOR_PNG_DIR")) img.save(QString::fromUtf8(dir) + "/" + name + ".png");
    return img;
}
inline COLORREF At(const QImage& img, int x, int y) {
    QRgb c = img.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}
inline int Count(const QImage& img, COLORREF c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += At(img, x, y) == c;
    return n;
}
// Pixels of the text of a red answer (anti-aliased, so nearly red).
inline int Reddish(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QRgb c = img.pixel(x, y);
            n += qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90;
        }
    return n;
}
// The share of the picture in one colour, 0..1.
inline double Share(const QImage& img, COLORREF c) { return double(Count(img, c)) / (img.width() * img.height()); }

