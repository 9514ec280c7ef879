// Mapping modes: logical units through the window and viewport extents and
// origins to pixels, for drawing and for the clip.
#include "GdiFixture.h"

namespace {
class MappingTest : public GdiTest {
protected:
    // Back to pixels, to read what was drawn.
    CRect InkInPixels() {
        dc.SelectClipRgn(nullptr);
        dc.SetMapMode(MM_TEXT);
        dc.SetViewportOrg(0, 0);
        return Ink();
    }
};

TEST_F(MappingTest, AnisotropicScalesEachAxisAndTheViewportOriginShifts) {
    struct Case {
        int winX, winY, orgX, orgY;
        CRect logical, pixels;
    } cases[] = {
        {1, 1, 0, 0, CRect(10, 20, 30, 40), CRect(10, 20, 30, 40)},
        {6, 6, 0, 0, CRect(60, 60, 120, 180), CRect(10, 10, 20, 30)},
        {6, 3, 0, 0, CRect(60, 60, 120, 180), CRect(10, 20, 20, 60)},
        {6, 6, -5, 7, CRect(60, 60, 120, 180), CRect(5, 17, 15, 37)},
    };
    for (const Case& c : cases) {
        Fresh();
        dc.SetViewportOrg(c.orgX, c.orgY);
        EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
        dc.SetWindowExt(c.winX, c.winY);
        dc.SetViewportExt(1, 1);
        CBrush red(RGB(255, 0, 0));
        dc.FillRect(&c.logical, &red);
        CRect r = c.logical;
        dc.LPtoDP(&r);
        EXPECT_EQ(r, c.pixels) << c.winX << "," << c.winY;
        EXPECT_EQ(InkInPixels(), c.pixels) << c.winX << "," << c.winY;
    }
}

TEST_F(MappingTest, TextModeKeepsItsExtentsAndSavedStatesComeBack) {
    dc.SetWindowExt(6, 6);  // not in MM_TEXT
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(4, 2);
    int saved = dc.SaveDC();
    dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
    ASSERT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetWindowExt(), CSize(4, 2));
    // the clip is given and read in logical units
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 800, 240));
    dc.IntersectClipRect(40, 20, 80, 60);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(40, 20, 80, 60));
    CBrush red(RGB(255, 0, 0));
    CRect all(0, 0, 800, 240);
    dc.FillRect(&all, &red);
    EXPECT_EQ(InkInPixels(), CRect(10, 10, 20, 30));
}
}  // namespace
