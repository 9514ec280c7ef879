#pragma once
// A memory context over a 200-by-120 bitmap on a green ground, and pixel helpers.
#include "platform/afx/Controls.h"
#include "platform/gdi/GdiImpl.h"
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <cstdlib>

const COLORREF kGround = RGB(0, 128, 0);

class GdiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // fonts need the platform's font database
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "gdi_tests";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
    void SetUp() override { Fresh(); }
    // A new context and bitmap, for each case of a table.
    void Fresh() {
        dc.DeleteDC();
        bmp.DeleteObject();
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 200, 120));
        dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, 200, 120, kGround);
        Prepare();
    }
    virtual void Prepare() {}
    // The bounding box of the pixels that are no longer the ground (empty when none).
    CRect Ink(CRect area = CRect(0, 0, 200, 120), COLORREF ground = kGround) {
        CRect box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (dc.GetPixel(x, y) != ground) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.left == INT32_MAX ? CRect() : box;
    }
    int Count(CRect area, COLORREF c) {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += dc.GetPixel(x, y) == c;
        return n;
    }
    void Save(const char* name) {
        if (const char* dir = getenv("MEXOR_PNG_DIR"))
            // three times as large, pixels kept sharp, so the details can be seen
            bmp.Impl()->image.scaled(600, 360, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(QString::fromUtf8(dir) + "/" + QString::fromUtf8(name) + ".png");
    }
    CDC dc;
    CBitmap bmp;
};

inline std::string Show(const CRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}
