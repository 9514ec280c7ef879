// Shapes, fills, edges and block transfers, checked pixel by pixel.
#include "platform/gdi/tests/GdiFixture.h"
#include "platform/system/Module.h"
#include <QBuffer>
#include <QPdfWriter>
#include <functional>

namespace {
const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

struct ShapeCase {
    const char* name;
    std::function<void(CDC&)> draw;
    CRect ink;  // every pixel drawn lies in it, and it is tight
    std::vector<std::pair<CPoint, COLORREF>> pixels;
};

TEST_F(GdiTest, EachPrimitiveCoversExactlyItsPixels) {
    static CPen redPen(PS_SOLID, 1, kRed), framePen(PS_INSIDEFRAME, 3, kRed);
    static CBrush blueBrush(kBlue);
    const ShapeCase cases[] = {
        {"FillSolidRect", [](CDC& d) { d.FillSolidRect(10, 10, 20, 15, kRed); }, CRect(10, 10, 30, 25),
         {{CPoint(10, 10), kRed}, {CPoint(29, 24), kRed}}},
        {"FillRect", [](CDC& d) { CRect r(10, 10, 30, 25); d.FillRect(&r, &blueBrush); }, CRect(10, 10, 30, 25),
         {{CPoint(29, 24), kBlue}}},
        {"FrameRect", [](CDC& d) { CRect r(10, 10, 30, 25); d.FrameRect(&r, &blueBrush); }, CRect(10, 10, 30, 25),
         {{CPoint(10, 10), kBlue}, {CPoint(29, 24), kBlue}, {CPoint(11, 11), kGround}, {CPoint(28, 23), kGround}}},
        {"Rectangle",
         [](CDC& d) {
             d.SelectObject(&redPen);
             d.SelectObject(&blueBrush);
             d.Rectangle(10, 10, 30, 25);
         },
         CRect(10, 10, 30, 25), {{CPoint(10, 10), kRed}, {CPoint(29, 24), kRed}, {CPoint(11, 11), kBlue}}},
        {"Rectangle without a pen",
         [](CDC& d) {
             d.SelectStockObject(NULL_PEN);
             d.SelectObject(&blueBrush);
             d.Rectangle(10, 10, 30, 25);
         },
         CRect(10, 10, 29, 24), {{CPoint(10, 10), kBlue}}},
        {"Rectangle hollow",
         [](CDC& d) {
             d.SelectObject(&redPen);
             d.SelectStockObject(NULL_BRUSH);
             d.Rectangle(10, 10, 30, 25);
         },
         CRect(10, 10, 30, 25), {{CPoint(11, 11), kGround}, {CPoint(20, 24), kRed}}},
        {"Rectangle inside frame",
         [](CDC& d) {
             d.SelectObject(&framePen);
             d.SelectObject(&blueBrush);
             d.Rectangle(10, 10, 30, 25);
         },
         CRect(10, 10, 30, 25), {{CPoint(12, 12), kRed}, {CPoint(13, 13), kBlue}, {CPoint(27, 22), kRed}}},
        {"Ellipse",
         [](CDC& d) {
             d.SelectObject(&redPen);
             d.SelectObject(&blueBrush);
             d.Ellipse(10, 10, 40, 30);
         },
         CRect(10, 10, 40, 30), {{CPoint(25, 20), kBlue}, {CPoint(10, 10), kGround}, {CPoint(39, 29), kGround}}},
        {"Polygon",
         [](CDC& d) {
             d.SelectObject(&redPen);
             d.SelectObject(&blueBrush);
             POINT pts[] = {{10, 10}, {40, 10}, {10, 40}};
             d.Polygon(pts, 3);
         },
         CRect(10, 10, 41, 41), {{CPoint(15, 15), kBlue}, {CPoint(38, 38), kGround}}},
        {"LineTo leaves out its end",
         [](CDC& d) {
             d.SelectObject(&redPen);
             d.MoveTo(10, 20);
             d.LineTo(30, 20);
         },
         CRect(10, 20, 30, 21), {{CPoint(10, 20), kRed}, {CPoint(29, 20), kRed}}},
        {"LineTo diagonal",
         [](CDC& d) {
             d.SelectObject(&redPen);
             d.MoveTo(10, 10);
             d.LineTo(20, 20);
         },
         CRect(10, 10, 20, 20), {{CPoint(15, 15), kRed}}},
        {"Draw3dRect",
         [](CDC& d) { d.Draw3dRect(10, 10, 20, 15, kWhite, kRed); }, CRect(10, 10, 30, 25),
         {{CPoint(10, 10), kWhite}, {CPoint(28, 10), kWhite}, {CPoint(29, 10), kRed}, {CPoint(10, 24), kRed},
          {CPoint(10, 23), kWhite}, {CPoint(11, 11), kGround}}},
        {"SetPixel", [](CDC& d) { d.SetPixel(7, 9, kRed); }, CRect(7, 9, 8, 10), {{CPoint(7, 9), kRed}}},
    };
    for (const auto& c : cases) {
        Fresh();
        dc.SelectStockObject(BLACK_PEN);
        dc.SelectStockObject(WHITE_BRUSH);
        c.draw(dc);
        EXPECT_EQ(Show(Ink()), Show(c.ink)) << c.name;
        for (const auto& px : c.pixels)
            EXPECT_EQ(dc.GetPixel(px.first), px.second) << c.name << " at " << px.first.x << "," << px.first.y;
    }
}

TEST_F(GdiTest, FillSolidRectLeavesItsColourAsTheBackground) {
    dc.SetBkColor(kWhite);
    dc.FillSolidRect(0, 0, 5, 5, kRed);
    EXPECT_EQ(dc.GetBkColor(), kRed);
}

struct EdgeCase {
    UINT edge, flags;
    CRect ink;
    std::vector<std::pair<CPoint, int>> pixels;  // system colour expected there (-1: the ground)
};

TEST_F(GdiTest, DrawEdgeDrawsOnlyTheSidesItsFlagsName) {
    const CRect box(10, 10, 50, 40);
    const EdgeCase cases[] = {
        {EDGE_SUNKEN, BF_BOTTOM, CRect(10, 38, 50, 40), {{CPoint(20, 39), COLOR_3DHILIGHT}, {CPoint(20, 38), COLOR_3DLIGHT}}},
        {EDGE_SUNKEN, BF_RIGHT, CRect(48, 10, 50, 40), {{CPoint(49, 20), COLOR_3DHILIGHT}, {CPoint(48, 20), COLOR_3DLIGHT}}},
        {EDGE_SUNKEN, BF_RIGHT | BF_BOTTOM, CRect(10, 10, 50, 40),
         {{CPoint(49, 20), COLOR_3DHILIGHT}, {CPoint(20, 39), COLOR_3DHILIGHT}, {CPoint(10, 10), -1}, {CPoint(20, 20), -1}}},
        {EDGE_SUNKEN, BF_RECT, CRect(10, 10, 50, 40),
         {{CPoint(10, 20), COLOR_3DSHADOW}, {CPoint(11, 20), COLOR_3DDKSHADOW}, {CPoint(20, 10), COLOR_3DSHADOW},
          {CPoint(49, 39), COLOR_3DHILIGHT}, {CPoint(48, 38), COLOR_3DLIGHT}, {CPoint(49, 10), COLOR_3DHILIGHT},
          {CPoint(10, 39), COLOR_3DHILIGHT}, {CPoint(20, 20), -1}}},
        {EDGE_RAISED, BF_RECT, CRect(10, 10, 50, 40),
         {{CPoint(10, 20), COLOR_3DLIGHT}, {CPoint(11, 20), COLOR_3DHILIGHT}, {CPoint(49, 20), COLOR_3DDKSHADOW},
          {CPoint(48, 20), COLOR_3DSHADOW}}},
        {EDGE_SUNKEN, BF_RECT | BF_FLAT, CRect(10, 10, 50, 40),
         {{CPoint(10, 20), COLOR_3DSHADOW}, {CPoint(49, 20), COLOR_3DSHADOW}, {CPoint(11, 20), COLOR_3DFACE},
          {CPoint(48, 20), COLOR_3DFACE}, {CPoint(20, 20), -1}}},
        {EDGE_SUNKEN, BF_BOTTOM | BF_FLAT, CRect(10, 38, 50, 40), {{CPoint(20, 39), COLOR_3DSHADOW}}},
        {EDGE_RAISED, BF_RECT | BF_MIDDLE, CRect(10, 10, 50, 40), {{CPoint(20, 20), COLOR_3DFACE}}},
    };
    for (const auto& c : cases) {
        Fresh();
        CRect r = box;
        dc.DrawEdge(&r, c.edge, c.flags);
        EXPECT_EQ(Show(Ink()), Show(c.ink)) << c.edge << "/" << c.flags;
        for (const auto& px : c.pixels)
            EXPECT_EQ(dc.GetPixel(px.first), px.second < 0 ? kGround : GetSysColor(px.second))
                << c.edge << "/" << c.flags << " at " << px.first.x << "," << px.first.y;
    }
    Fresh();
    CRect r = box;
    dc.DrawEdge(&r, EDGE_SUNKEN, BF_RIGHT | BF_BOTTOM | BF_ADJUST);
    EXPECT_EQ(Show(r), Show(CRect(10, 10, 48, 38)));
}

TEST_F(GdiTest, GradientFillEndsAtItsTwoColours) {
    for (ULONG mode : {GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V}) {
        Fresh();
        TRIVERTEX v[2];
        v[0].x = 10, v[0].y = 10, v[0].Red = 0, v[0].Green = 120 << 8, v[0].Blue = 124 << 8;
        v[1].x = 110, v[1].y = 60, v[1].Red = 128 << 8, v[1].Green = 128 << 8, v[1].Blue = 192 << 8;
        GRADIENT_RECT g{0, 1};
        ASSERT_TRUE(GradientFill(dc.GetSafeHdc(), v, 2, &g, 1, mode));
        EXPECT_EQ(Show(Ink()), Show(CRect(10, 10, 110, 60)));
        EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 120, 124));
        EXPECT_EQ(dc.GetPixel(109, 59), RGB(128, 128, 192));
        // halfway along the axis, halfway between the colours
        COLORREF mid = mode == GRADIENT_FILL_RECT_H ? dc.GetPixel(60, 30) : dc.GetPixel(60, 35);
        EXPECT_NEAR(GetRValue(mid), 64, 2);
        EXPECT_NEAR(GetBValue(mid), 158, 2);
    }
    Fresh();
    TRIVERTEX v[2];
    GRADIENT_RECT bad{0, 5};
    EXPECT_FALSE(GradientFill(dc.GetSafeHdc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

TEST_F(GdiTest, GradientLibraryIsFoundByName) {
    typedef BOOL (*Fill)(HDC, PTRIVERTEX, ULONG, void*, ULONG, ULONG);
    HMODULE lib = LoadLibrary("MSIMG32.DLL");
    ASSERT_NE(lib, nullptr) << GetModuleLoadError().GetString();
    Fill fill = (Fill)GetProcAddress(lib, "GradientFill");
    ASSERT_NE(fill, nullptr);
    TRIVERTEX v[2];
    v[0].x = 0, v[0].y = 0, v[0].Red = 0xff00;
    v[1].x = 40, v[1].y = 120, v[1].Blue = 0xff00;
    GRADIENT_RECT g{0, 1};
    EXPECT_TRUE(fill(dc.GetSafeHdc(), v, 2, &g, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(dc.GetPixel(39, 0), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 119), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(40, 0), kGround);
    FreeLibrary(lib);
}

TEST_F(GdiTest, DrawFocusRectInvertsDotsAndUndoesItself) {
    CRect r(10, 10, 40, 30);
    dc.DrawFocusRect(&r);
    CRect ink = Ink();
    EXPECT_EQ(Show(ink), Show(r));
    int changed = 200 * 120 - Count(CRect(0, 0, 200, 120), kGround);
    EXPECT_GT(changed, 20);
    EXPECT_LT(changed, 2 * (30 + 20));  // dotted: about every other frame pixel
    EXPECT_EQ(dc.GetPixel(12, 12), kGround);
    dc.DrawFocusRect(&r);
    EXPECT_TRUE(Ink().IsRectNull());
}

TEST_F(GdiTest, PenStylesLeaveGapsThatOpaqueModeFills) {
    struct {
        int style;
        int minOn, maxOn;  // pen pixels of 96
    } cases[] = {{PS_SOLID, 96, 96}, {PS_DASH, 60, 80}, {PS_DOT, 40, 56}};
    for (const auto& c : cases) {
        for (int mode : {TRANSPARENT, OPAQUE}) {
            Fresh();
            CPen pen(c.style, 1, kRed);
            dc.SelectObject(&pen);
            dc.SetBkMode(mode);
            dc.SetBkColor(kWhite);
            dc.MoveTo(0, 5);
            dc.LineTo(96, 5);
            int on = Count(CRect(0, 5, 96, 6), kRed);
            EXPECT_GE(on, c.minOn) << c.style;
            EXPECT_LE(on, c.maxOn) << c.style;
            EXPECT_EQ(Count(CRect(0, 5, 96, 6), mode == OPAQUE ? kWhite : kGround), 96 - on) << c.style << "/" << mode;
            dc.SelectStockObject(BLACK_PEN);
            }
    }
}

TEST_F(GdiTest, BrushesHatchAndPattern) {
    CRect r(0, 0, 16, 16);
    CBrush hatch(HS_CROSS, kRed);
    dc.SetBkMode(TRANSPARENT);
    dc.FillRect(&r, &hatch);
    int red = Count(r, kRed);
    EXPECT_EQ(red, 4 * 15);  // four 8-by-8 cells, each a row and a column sharing a pixel
    EXPECT_EQ(Count(r, kGround), 256 - red);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kWhite);
    dc.FillRect(&r, &hatch);
    EXPECT_EQ(Count(r, kWhite), 256 - red);

    // a monochrome pattern: black bits in the text colour, white bits in the background colour
    const WORD checker[] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    CBitmap bits;
    ASSERT_TRUE(bits.CreateBitmap(8, 8, 1, 1, checker));
    CBrush pattern(&bits);
    dc.SetTextColor(kBlue);
    dc.SetBkColor(kWhite);
    dc.FillRect(&r, &pattern);
    EXPECT_EQ(Count(r, kBlue), 128);
    EXPECT_EQ(Count(r, kWhite), 128);
    EXPECT_NE(dc.GetPixel(0, 0), dc.GetPixel(1, 0));
}

TEST_F(GdiTest, SelectionSavingAndClipping) {
    CPen pen(PS_SOLID, 1, kRed);
    CPen* stock = dc.SelectObject(&pen);
    EXPECT_EQ(stock, (CPen*)GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(stock), &pen);
    CFont font;
    font.CreatePointFont(100, "Arial");
    EXPECT_EQ(dc.SelectObject(&font), (CFont*)GetStockObject(SYSTEM_FONT));
    EXPECT_EQ((CFont*)dc.SelectStockObject(DEFAULT_GUI_FONT), &font);

    int saved = dc.SaveDC();
    dc.SetTextColor(kRed);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(&pen);
    EXPECT_EQ(dc.IntersectClipRect(10, 10, 20, 20), SIMPLEREGION);
    dc.FillSolidRect(0, 0, 200, 120, kBlue);
    EXPECT_EQ(dc.GetPixel(9, 9), CLR_NONE);  // outside the clip nothing is read
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(Show(box), Show(CRect(10, 10, 20, 20)));
    EXPECT_EQ(dc.IntersectClipRect(30, 30, 40, 40), NULLREGION);
    ASSERT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetCurrentPen(), stock);
    EXPECT_EQ(Show(Ink()), Show(CRect(10, 10, 20, 20)));
    EXPECT_EQ(Count(CRect(10, 10, 20, 20), kBlue), 100);
    dc.FillSolidRect(0, 0, 200, 120, kRed);
    EXPECT_EQ(Count(CRect(0, 0, 200, 120), kRed), 200 * 120);
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
}

TEST_F(GdiTest, BlockTransfersCopyAndStretch) {
    CDC src;
    CBitmap pic;
    src.CreateCompatibleDC(&dc);
    pic.CreateCompatibleBitmap(&dc, 10, 10);
    CBitmap* old = src.SelectObject(&pic);
    EXPECT_NE(old, nullptr);
    src.FillSolidRect(0, 0, 10, 10, kRed);
    src.SetPixel(0, 0, kBlue);
    ASSERT_TRUE(dc.BitBlt(50, 60, 10, 10, &src, 0, 0, SRCCOPY));
    EXPECT_EQ(Show(Ink()), Show(CRect(50, 60, 60, 70)));
    EXPECT_EQ(dc.GetPixel(50, 60), kBlue);
    EXPECT_EQ(dc.GetPixel(59, 69), kRed);
    ASSERT_TRUE(dc.StretchBlt(100, 0, 20, 20, &src, 0, 0, 10, 10, SRCCOPY));
    EXPECT_EQ(Show(Ink(CRect(100, 0, 200, 120))), Show(CRect(100, 0, 120, 20)));
    EXPECT_EQ(Count(CRect(100, 0, 120, 20), kBlue), 4);

    // monochrome to colour: white bits take the background colour, black ones the text colour
    CDC mono;
    mono.CreateCompatibleDC(&dc);
    CBitmap bits;
    const BYTE half[] = {0xF0, 0x00, 0xF0, 0x00};  // rows of 16 bits, first pixel in the high bit
    bits.CreateBitmap(8, 2, 1, 1, half);
    mono.SelectObject(&bits);
    dc.SetTextColor(kBlue);
    dc.SetBkColor(kWhite);
    dc.BitBlt(0, 100, 8, 2, &mono, 0, 0, SRCCOPY);
    EXPECT_EQ(Count(CRect(0, 100, 4, 102), kWhite), 8);
    EXPECT_EQ(Count(CRect(4, 100, 8, 102), kBlue), 8);
    src.SelectObject(old);
}

// A picture held as a file's bytes: decoded into a bitmap and stretched like any other.
TEST_F(GdiTest, PictureBytesDecodeIntoABitmap) {
    QImage two(4, 2, QImage::Format_RGB32);
    two.fill(QColor(255, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) two.setPixel(x, y, qRgb(0, 0, 255));
    for (const char* format : {"PNG", "BMP", "JPEG"}) {
        SCOPED_TRACE(format);
        Fresh();
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(two.save(&out, format, 100));
        CBitmap pic;
        ASSERT_TRUE(pic.LoadFromMemory(bytes.constData(), (size_t)bytes.size()));
        BITMAP info;
        ASSERT_TRUE(pic.GetBitmap(&info));
        EXPECT_EQ(info.bmWidth, 4);
        EXPECT_EQ(info.bmHeight, 2);
        EXPECT_FALSE(pic.LoadFromMemory(bytes.constData(), (size_t)bytes.size())) << "holds one already";
        CDC src;
        src.CreateCompatibleDC(&dc);
        CBitmap* old = src.SelectObject(&pic);
        ASSERT_TRUE(dc.StretchBlt(10, 10, 40, 20, &src, 0, 0, 4, 2, SRCCOPY));
        src.SelectObject(old);
        EXPECT_EQ(Show(Ink()), Show(CRect(10, 10, 50, 30)));
        // JPEG blurs the edge between the halves a little
        COLORREF left = dc.GetPixel(12, 20), right = dc.GetPixel(47, 20);
        EXPECT_GT(GetRValue(left), 200);
        EXPECT_LT(GetBValue(left), 60);
        EXPECT_GT(GetBValue(right), 200);
        EXPECT_LT(GetRValue(right), 60);
    }
    // bytes that are no picture, cut short, or none at all leave the bitmap empty
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    two.save(&out, "PNG");
    const char junk[] = "no picture here";
    struct Bad {
        const void* data;
        size_t size;
    } const bad[] = {{junk, sizeof junk}, {png.constData(), 12}, {png.constData(), 0}, {nullptr, 8}};
    for (const Bad& b : bad) {
        CBitmap pic;
        EXPECT_FALSE(pic.LoadFromMemory(b.data, b.size)) << b.size;
        EXPECT_EQ(pic.GetSafeHandle(), nullptr);
    }
}

TEST_F(GdiTest, ImageListsDrawTransparentAndBlended) {
    // a strip of two 16-pixel pictures: red squares on the magenta mask colour
    const COLORREF kMask = RGB(255, 0, 255);
    CDC m;
    CBitmap strip;
    m.CreateCompatibleDC(&dc);
    strip.CreateCompatibleBitmap(&dc, 32, 16);
    m.SelectObject(&strip);
    m.FillSolidRect(0, 0, 32, 16, kMask);
    m.FillSolidRect(4, 4, 8, 8, kRed);
    m.FillSolidRect(16, 0, 16, 16, kBlue);
    m.SelectObject((CBitmap*)nullptr);

    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 2));
    EXPECT_EQ(list.Add(&strip, kMask), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    IMAGEINFO info;
    ASSERT_TRUE(list.GetImageInfo(1, &info));
    EXPECT_EQ(Show(info.rcImage), Show(CRect(16, 0, 32, 16)));
    int cx = 0, cy = 0;
    list.GetImageSize(cx, cy);
    EXPECT_EQ(cx, 16);

    struct {
        UINT style;
        COLORREF fg;
        COLORREF inside;
    } cases[] = {
        {ILD_TRANSPARENT, CLR_DEFAULT, kRed},
        {ILD_NORMAL, CLR_DEFAULT, kRed},
        {ILD_TRANSPARENT | ILD_BLEND50, kBlue, RGB(127, 0, 127)},
        {ILD_TRANSPARENT | ILD_BLEND50, CLR_DEFAULT,
         RGB((255 + GetRValue(GetSysColor(COLOR_HIGHLIGHT))) / 2, GetGValue(GetSysColor(COLOR_HIGHLIGHT)) / 2,
             GetBValue(GetSysColor(COLOR_HIGHLIGHT)) / 2)},
    };
    for (const auto& c : cases) {
        Fresh();
        ASSERT_TRUE(list.DrawEx(&dc, 0, CPoint(20, 30), CSize(0, 0), CLR_NONE, c.fg, c.style));
        EXPECT_EQ(Show(Ink()), Show(CRect(24, 34, 32, 42))) << c.style;
        EXPECT_EQ(dc.GetPixel(28, 38), c.inside) << c.style;
        EXPECT_EQ(Count(CRect(20, 30, 36, 46), kGround), 256 - 64) << c.style;
    }
    Fresh();
    ASSERT_TRUE(list.Draw(&dc, 1, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_EQ(Count(CRect(0, 0, 16, 16), kBlue), 256);
    EXPECT_FALSE(list.Draw(&dc, 2, CPoint(0, 0), ILD_NORMAL));
}

TEST_F(GdiTest, DrawsThroughABorrowedPainter) {
    QImage page(40, 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setClipRect(0, 0, 20, 40);
    QPen before(Qt::green);
    painter.setPen(before);
    {
        CDC over;
        mexor_gdi::BeginOnPainter(&over, &painter);
        EXPECT_NE(over.GetSafeHdc(), nullptr);
        over.FillSolidRect(0, 0, 40, 40, kRed);  // the painter's own clip holds
        over.SetTextColor(kBlue);
        EXPECT_EQ(over.GetPixel(5, 5), kRed);
        EXPECT_EQ(over.GetPixel(30, 5), CLR_NONE);
        mexor_gdi::EndOnPainter(&over);
    }
    EXPECT_EQ(painter.pen().color(), before.color());
    // a page device reports its own resolution
    QPdfWriter pdf(QString::fromUtf8(testing::TempDir().c_str()) + "/gdi_page.pdf");
    pdf.setResolution(300);
    QPainter onPage(&pdf);
    CDC page300;
    mexor_gdi::BeginOnPainter(&page300, &onPage);
    EXPECT_EQ(page300.GetDeviceCaps(LOGPIXELSY), 300);
    EXPECT_GT(page300.GetDeviceCaps(HORZRES), 2000);
    mexor_gdi::EndOnPainter(&page300);
    onPage.end();
    painter.end();
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(30, 5), qRgb(255, 255, 255));
}
}  // namespace
