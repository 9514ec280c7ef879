// The side banner run from a folder without the gradient library: the lookup
// finds nothing and the gradient is drawn line by line all the same.
#include "session/KCSideBannerWnd.h"
#include "platform/system/Module.h"
#include "platform/gdi/GdiImpl.h"
#include <gtest/gtest.h>
#include <cstdlib>

using namespace side_banner;

namespace {
class CLookedUpBanner : public CKCSideBannerWnd {
public:
    CLookedUpBanner() { m_nEdge = kLeft; }
    bool HasGradientFunction() const { return m_pfnGradientFill != nullptr; }
};
}  // namespace

TEST(BannerWithoutGradientLibrary, TheGradientIsDrawnLineByLine) {
    mexor_afx::EnsureApp();
    ASSERT_EQ(LoadLibrary("MSIMG32.DLL"), nullptr) << "this program's folder must not hold the library";
    CLookedUpBanner banner;
    EXPECT_FALSE(banner.HasGradientFunction());
    banner.SetTitle("");

    CDC dc;
    CBitmap bmp;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 40, 120));
    dc.SelectObject(&bmp);
    banner.DrawBanner(&dc, CRect(0, 0, 40, 120));
    if (const char* dir = getenv("MEXOR_PNG_DIR"))
        bmp.Impl()->image.scaled(120, 360).save(QString::fromUtf8(dir) + "/banner-without-library.png");
    // from the end colour at the top to the start colour at the bottom, each row one colour
    const COLORREF start = RGB(0, 120, 124), end = RGB(128, 128, 192);
    for (int y = 0; y < 120; ++y) {
        COLORREF row = LineColour(end, start, y, 120);
        EXPECT_EQ(dc.GetPixel(0, y), row) << y;
        EXPECT_EQ(dc.GetPixel(38, y), row) << y;
        EXPECT_EQ(dc.GetPixel(39, y), RGB(0, 0, 0)) << y;
    }
    EXPECT_EQ(dc.GetPixel(5, 0), end);
    EXPECT_EQ(dc.GetPixel(5, 119), start);
}
