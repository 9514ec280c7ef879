// Pictures the build embedded from the test program's script: the fixture
// res/logo.bmp is 4 by 2, its top row red, green, blue, white and its
// bottom row black, grey, yellow, cyan.
#include "platform/afx/Controls.h"
#include "platform/afx/Resources.h"
#include "platform/gdi/Gdi.h"
#include "ResourceFixture.h"
#include <gtest/gtest.h>

namespace {
const COLORREF kLogo[2][4] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
                              {RGB(0, 0, 0), RGB(128, 128, 128), RGB(255, 255, 0), RGB(0, 255, 255)}};
const COLORREF kGround = RGB(10, 20, 30);

struct ResourcePicture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(surface.CreateCompatibleBitmap(&dc, 8, 4));
        dc.SelectObject(&surface);
        dc.FillSolidRect(0, 0, 8, 4, kGround);
    }
    AFX_MAINTAIN_STATE state{AfxGetStaticModuleState()};
    CDC dc;
    CBitmap surface;
};

TEST_F(ResourcePicture, LoadBitmapGivesTheFilesPixels) {
    CBitmap logo;
    ASSERT_TRUE(logo.LoadBitmap(IDB_LOGO));
    EXPECT_EQ(logo.GetBitmapDimension(), CSize(4, 2));
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    mem.SelectObject(&logo);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(mem.GetPixel(x, y), kLogo[y][x]) << x << "," << y;
    // once per object, and only what the module has
    EXPECT_FALSE(logo.LoadBitmap(IDB_LOGO));
    CBitmap none;
    EXPECT_FALSE(none.LoadBitmap(IDB_LOGO + 1));
    EXPECT_EQ(none.GetSafeHandle(), nullptr);
    // another module's resources are not this one's
    AFX_MAINTAIN_STATE other(mexor_afx::ModuleStateOf(reinterpret_cast<HINSTANCE>(&none)));
    CBitmap elsewhere;
    EXPECT_FALSE(elsewhere.LoadBitmap(IDB_LOGO));
}

TEST_F(ResourcePicture, ImageListFromABitmapKeepsTheMaskColourTransparent) {
    CImageList list;
    ASSERT_TRUE(list.Create(IDB_LOGO, 2, 1, RGB(255, 0, 0)));
    EXPECT_EQ(list.GetImageCount(), 2);
    int cx = 0, cy = 0;
    ASSERT_TRUE(list.GetImageSize(cx, cy));
    EXPECT_EQ(cx, 2);
    EXPECT_EQ(cy, 2);
    ASSERT_TRUE(list.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
    ASSERT_TRUE(list.Draw(&dc, 1, CPoint(4, 1), ILD_TRANSPARENT));
    struct Case { int x, y; COLORREF expected; } cases[] = {
        {0, 0, kGround},          // red: the ground shows
        {1, 0, kLogo[0][1]}, {0, 1, kLogo[1][0]}, {1, 1, kLogo[1][1]},
        {4, 1, kLogo[0][2]}, {5, 1, kLogo[0][3]}, {4, 2, kLogo[1][2]}, {5, 2, kLogo[1][3]},
        {2, 0, kGround}, {6, 1, kGround},  // nothing beyond a picture
    };
    for (const Case& c : cases) EXPECT_EQ(dc.GetPixel(c.x, c.y), c.expected) << c.x << "," << c.y;

    // without a mask colour red is a colour like the others
    CImageList plain;
    ASSERT_TRUE(plain.Create(IDB_LOGO, 2, 1, CLR_NONE));
    plain.Draw(&dc, 0, CPoint(0, 0), ILD_NORMAL);
    EXPECT_EQ(dc.GetPixel(0, 0), kLogo[0][0]);
    // a missing bitmap makes no list
    CImageList missing;
    EXPECT_FALSE(missing.Create(IDB_LOGO + 1, 2, 1, RGB(255, 0, 0)));
    EXPECT_EQ(missing.GetSafeHandle(), nullptr);
}
}  // namespace
