// The side banner: where it goes and what it moves, how its text is laid
// out, and its picture with and without the system's gradient function.
#include "session/KCSideBannerWnd.h"
#include "platform/afx/TestHost.h"
#include "platform/afx/WndClass.h"
#include "platform/base/Exception.h"
#include "platform/gdi/GdiImpl.h"
#include <QImage>
#include <gtest/gtest.h>
#include <cstdlib>

using namespace side_banner;

// gtest looks PrintTo up through the argument's own namespace, so these two stand in the global
// one beside CRect and CPoint. A failed comparison then prints the coordinates instead of raw
// bytes.
inline void PrintTo(const CRect& r, std::ostream* os) { *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")"; }
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

// Three separate functions are checked with one thickness, 40. The strip is cut from a fixed 300 x
// 200 area, not from the grown parent, so a right strip starts at 300 - 40 = 260. Edge 0 is the
// neutral row: nothing grows, nothing shifts and the strip is the whole area.
TEST(BannerGeometry, TheParentGrowsOnTheEdgeAndTheStripIsCutFromIt) {
    struct Case {
        int edge;
        CRect parent, grown;
        CSize shift;
        CRect strip;  // of a 300 x 200 client area
    } cases[] = {
        {kLeft, CRect(100, 50, 400, 250), CRect(60, 50, 400, 250), CSize(40, 0), CRect(0, 0, 40, 200)},
        // starting left of 0 it is moved right by the shortfall
        {kLeft, CRect(10, 50, 310, 250), CRect(0, 50, 340, 250), CSize(40, 0), CRect(0, 0, 40, 200)},
        {kRight, CRect(100, 50, 400, 250), CRect(100, 50, 440, 250), CSize(0, 0), CRect(260, 0, 300, 200)},
        {kTop, CRect(100, 50, 400, 250), CRect(100, 10, 400, 250), CSize(0, 40), CRect(0, 0, 300, 40)},
        {kTop, CRect(100, 15, 400, 215), CRect(100, 0, 400, 240), CSize(0, 40), CRect(0, 0, 300, 40)},
        {kBottom, CRect(100, 50, 400, 250), CRect(100, 50, 400, 290), CSize(0, 0), CRect(0, 160, 300, 200)},
        // the first flag in the order left, right, top, bottom decides
        {kLeft | kRight, CRect(100, 50, 400, 250), CRect(60, 50, 400, 250), CSize(40, 0), CRect(0, 0, 40, 200)},
        {kTop | kRight, CRect(100, 50, 400, 250), CRect(100, 50, 440, 250), CSize(0, 0), CRect(260, 0, 300, 200)},
        {kBottom | kTop, CRect(100, 50, 400, 250), CRect(100, 10, 400, 250), CSize(0, 40), CRect(0, 0, 300, 40)},
        {0, CRect(100, 50, 400, 250), CRect(100, 50, 400, 250), CSize(0, 0), CRect(0, 0, 300, 200)},
    };
    for (const Case& c : cases) {
        // For the left edge at x = 10, 10 - 40 gives -30, so both sides go 30 to the right: left
        // 0, right 310 + 30 = 340. The width is 340 either way, the old 300 plus the banner's 40.
        EXPECT_EQ(GrownParent(c.parent, c.edge, 40), c.grown) << "edge " << c.edge;
        // The shift does not take the parent's position, so it stays 40 even where the parent was
        // pushed back to 0. Right and bottom need none, because the new space lies beyond the
        // controls.
        EXPECT_EQ(ChildShift(c.edge, 40), c.shift) << "edge " << c.edge;
        EXPECT_EQ(Strip(CRect(0, 0, 300, 200), c.edge, 40), c.strip) << "edge " << c.edge;
    }
}

// Only the left banner swaps its colours. Its text climbs from the bottom, so the start colour
// belongs at the bottom and the end colour comes first, at the top.
TEST(BannerGeometry, GradientEndsAndLineColours) {
    const COLORREF start = RGB(0, 120, 124), end = RGB(128, 128, 192);
    struct Case {
        int edge;
        COLORREF first, last;
        bool vertical;
    } cases[] = {
        {kLeft, end, start, true},
        {kRight, start, end, true},
        {kTop, start, end, false},
        {kBottom, start, end, false},
    };
    for (const Case& c : cases) {
        GradientEnds g = Gradient(c.edge, start, end);
        EXPECT_EQ(g.first, c.first) << c.edge;
        EXPECT_EQ(g.last, c.last) << c.edge;
        EXPECT_EQ(g.vertical, c.vertical) << c.edge;
    }
    // first x (1 - t) + last x t, truncated, t = step / (steps - 1)
    EXPECT_EQ(LineColour(start, end, 0, 5), start);
    EXPECT_EQ(LineColour(start, end, 4, 5), end);
    // With t = 1/4, red is 0 + 32, green 90 + 32 and blue 93 + 48.
    EXPECT_EQ(LineColour(start, end, 1, 5), RGB(32, 122, 141));  // 32, 122, 141
    EXPECT_EQ(LineColour(start, end, 2, 3), end);
    // Halfway, 127.5 becomes 127 and 10.5 becomes 10; rounding to nearest would give 128 and 11
    // and fail here.
    EXPECT_EQ(LineColour(RGB(255, 0, 10), RGB(0, 255, 11), 1, 3), RGB(127, 127, 10));
    // One step makes steps - 1 zero, so t cannot be computed; the first colour is the required
    // answer.
    EXPECT_EQ(LineColour(start, end, 0, 1), start);
}

TEST(BannerText, PlacesAndCharacterLayout) {
    const CRect strip(0, 0, 40, 120);
    // The title stands 5 in from the left and 8 above the bottom: (5, 120 - 8). The text is past
    // the title height and a gap of 4, 5 + 19 + 4 = 28, and 16 further along the reading
    // direction, 112 - 16 = 96.
    TextPlaces left = Places(strip, kLeft, 19);
    EXPECT_EQ(left.title, CPoint(5, 112));
    EXPECT_EQ(left.text, CPoint(28, 96));
    // Escapement counts tenths of a degree counterclockwise, so 900 turns the text to read upwards
    // and -900 downwards.
    EXPECT_EQ(left.escapement, 900);
    // The mirror of the left strip: x counts back from the right side, 40 - 5 = 35 and 35 - 19 - 4
    // = 12, while y counts down from the top, 8 and 8 + 16 = 24.
    TextPlaces right = Places(strip, kRight, 19);
    EXPECT_EQ(right.title, CPoint(35, 8));
    EXPECT_EQ(right.text, CPoint(12, 24));
    EXPECT_EQ(right.escapement, -900);
    TextPlaces top = Places(CRect(0, 0, 120, 40), kTop, 19);
    EXPECT_EQ(top.title, CPoint(5, 8));
    // Without rotation the offsets change axes: 5 + 4 = 9 across, 8 + 19 + 16 = 43 down.
    EXPECT_EQ(top.text, CPoint(9, 43));
    EXPECT_EQ(top.escapement, 0);
    EXPECT_EQ(Places(CRect(0, 0, 120, 40), kBottom, 19).text, CPoint(9, 43));

    // One width for each byte value of the code page. Round made-up widths let the expected points
    // be worked out by hand, without a font.
    int widths[256];
    for (int& w : widths) w = 10;
    // The cast matters where char is signed: '\xFE' would be -2 there and index in front of the
    // array.
    widths[(unsigned char)'\xFE'] = 30;  // ş in the code page
    widths['i'] = 4;
    struct Case {
        const char* what;
        int edge;
        CRect strip;
        CPoint start;
        const char* text;
        // One point for each character that is drawn; line breaks have no entry.
        std::vector<CPoint> at;
    } cases[] = {
        {"a left banner reads upwards", kLeft, CRect(0, 0, 40, 100), CPoint(28, 96), "aşi",
         {CPoint(28, 96), CPoint(28, 86), CPoint(28, 56)}},
        {"a left banner's next line is to the right", kLeft, CRect(0, 0, 40, 100), CPoint(28, 96), "a\r\nb",
         {CPoint(28, 96), CPoint(39, 96)}},
        // 96 - 10 x 9 = 6: the tenth character would pass the top
        {"a left banner wraps at the top", kLeft, CRect(0, 0, 40, 100), CPoint(28, 96), "aaaaaaaaaab",
         {CPoint(28, 96), CPoint(28, 86), CPoint(28, 76), CPoint(28, 66), CPoint(28, 56), CPoint(28, 46),
          CPoint(28, 36), CPoint(28, 26), CPoint(28, 16), CPoint(39, 96), CPoint(39, 86)}},
        {"a right banner reads downwards and its lines go left", kRight, CRect(0, 0, 40, 60), CPoint(12, 24), "şab",
         {CPoint(12, 24), CPoint(1, 24), CPoint(1, 34)}},
        {"a top banner reads rightwards", kTop, CRect(0, 0, 60, 40), CPoint(9, 43), "şia\nb",
         {CPoint(9, 43), CPoint(39, 43), CPoint(43, 43), CPoint(9, 54)}},
        {"a bottom banner as a top one", kBottom, CRect(0, 0, 30, 40), CPoint(9, 43), "aaa",
         {CPoint(9, 43), CPoint(19, 43), CPoint(9, 54)}},
        {"lines count from the start", kTop, CRect(0, 0, 60, 40), CPoint(9, 43), "\n\nb", {CPoint(9, 65)}},
        {"nothing", kLeft, CRect(0, 0, 40, 100), CPoint(28, 96), "", {}},
    };
    for (const Case& c : cases) {
        // The last argument, 11, is the distance between lines: 28 + 11 = 39 on the left banner,
        // 12 - 11 = 1 on the right, 43 + 11 = 54 on top. In the right banner's row ş takes 24 to
        // 54, and a 10-wide letter would end at 64, past the strip's 60, so a starts the next line
        // at y = 24.
        std::vector<Glyph> glyphs = LayoutText(c.text, c.strip, c.edge, c.start, widths, 11);
        std::vector<CPoint> at;
        for (const Glyph& g : glyphs) at.push_back(g.at);
        // The whole vector is compared, so a surplus or lacking glyph fails as well as a misplaced
        // one.
        EXPECT_EQ(at, c.at) << c.what;
    }
    // The ş comes out as a single code page byte, the index its width is stored under, and the
    // line break leaves no glyph behind. Two characters therefore remain of the text.
    std::vector<Glyph> g = LayoutText("ş\r\nx", CRect(0, 0, 60, 40), kTop, CPoint(0, 0), widths, 11);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].ch, '\xFE');
    EXPECT_EQ(g[1].ch, 'x');
}

namespace {
// The banner with its edge set as Attach sets it, and with the system's
// gradient function hidden on request.
class CTestBanner : public CKCSideBannerWnd {
public:
    // DrawBanner needs the edge but no window, so setting the member here lets the picture tests
    // draw straight into a memory bitmap without Attach.
    explicit CTestBanner(int edge, bool hideGradient = false) {
        m_nEdge = edge;
        // The base constructor has already filled the pointer by now, so the reset has to come in
        // the body. A null pointer sends DrawBanner down its line-by-line path.
        if (hideGradient) m_pfnGradientFill = nullptr;
    }
    bool HasGradientFunction() const { return m_pfnGradientFill != nullptr; }
    // A LOGFONT height is negative when it gives the character height rather than the cell height;
    // the tests compare the size alone.
    int TitleHeight() const { return std::abs((int)m_lfTitle.lfHeight); }
    int CaptionHeight() const { return std::abs((int)m_lfCaption.lfHeight); }
};

// kStart and kEnd are the colours a banner has when SetColBkg was not called. The ground's blue is
// 0 while the gradient's runs from 124 to 192, so an unpainted pixel cannot pass for a painted
// one.
const COLORREF kStart = RGB(0, 120, 124), kEnd = RGB(128, 128, 192), kGround = RGB(0, 128, 0);

// The device context, bitmap and size are shared state: Fresh has to run before a test draws or
// reads pixels, and again whenever it wants a clean ground.
class BannerPicture : public ::testing::Test {
protected:
    void SetUp() override { mexor_afx::EnsureApp(); }
    void Fresh(int w, int h) {
        // The context goes first because a bitmap still selected into one cannot be deleted by
        // GDI. Repeated calls thus start from empty objects.
        dc.DeleteDC();
        bmp.DeleteObject();
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, w, h));
        dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, w, h, kGround);
        size = CSize(w, h);
    }
    // The right and bottom sides are outside the area, as is usual for a CRect, so neighbouring
    // areas share no pixel.
    int Count(CRect area, std::function<bool(COLORREF)> pred) {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += pred(dc.GetPixel(x, y));
        return n;
    }
    // The bounding box of the pixels of one colour.
    CRect BoxOf(COLORREF c) {
        // The inverted extremes let the first matching pixel set all four sides. They also mark
        // the case without a match, which ends as an empty rectangle.
        CRect box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if (dc.GetPixel(x, y) == c) {
                    // LONG is named because box.left and x differ in type and std::min could not
                    // deduce a common one.
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    // The extra 1 turns the last matching column into an exclusive side: a line in
                    // column 39 gives 39 to 40.
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.left == INT32_MAX ? CRect() : box;
    }
    void Save(const char* name) {
        // Pictures are for looking at only. With the variable unset nothing is written, and no
        // check depends on the file.
        if (const char* dir = getenv("MEXOR_PNG_DIR"))
            bmp.Impl()->image.scaled(size.cx * 3, size.cy * 3).save(QString::fromUtf8(dir) + "/" + QString::fromUtf8(name) + ".png");
    }
    CDC dc;
    CBitmap bmp;
    CSize size;
};

// LineColour truncates, while the system's function may round its own way, so each channel may be
// off by 1. Only results of that function are compared this way.
bool Near(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 1 && std::abs(GetGValue(a) - GetGValue(b)) <= 1 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 1;
}
}  // namespace

TEST_F(BannerPicture, TheGradientLibraryIsLookedUpByName) {
    CTestBanner found(kLeft), hidden(kLeft, true);
    EXPECT_TRUE(found.HasGradientFunction());
    EXPECT_FALSE(hidden.HasGradientFunction());
    EXPECT_EQ(found.GetTitle(), "  Tanımlanmamış");
    EXPECT_EQ(found.GetSize(), 40);
    EXPECT_EQ(found.GetFillFlag(), (UINT)kGradient);
    EXPECT_EQ(found.TitleHeight(), 19);    // 14 points at 96 per inch
    EXPECT_EQ(found.CaptionHeight(), 11);  // 8.5 points
}

// Both drawing paths must give the same picture, so each edge is drawn once with the function and
// once without. The line lies on the side facing the dialog's content: column 39 of a left strip,
// column 0 of a right one.
TEST_F(BannerPicture, AnEmptyBannerIsTheGradientAndTheEdgeLineWithOrWithoutTheFunction) {
    struct Case {
        int edge;
        CSize size;
        CRect line;      // the edge line
        bool vertical;   // the gradient runs top to bottom
        COLORREF first;  // at the top or left
    } cases[] = {
        {kLeft, CSize(40, 120), CRect(39, 0, 40, 120), true, kEnd},
        {kRight, CSize(40, 120), CRect(0, 0, 1, 120), true, kStart},
        {kTop, CSize(160, 40), CRect(0, 39, 160, 40), false, kStart},
        {kBottom, CSize(160, 40), CRect(0, 0, 160, 1), false, kStart},
    };
    for (bool hide : {false, true}) {
        for (const Case& c : cases) {
            CTestBanner b(c.edge, hide);
            // A new banner carries a default title, whose pixels would spoil the comparison of
            // colours.
            b.SetTitle("");
            Fresh(c.size.cx, c.size.cy);
            CRect all(0, 0, c.size.cx, c.size.cy);
            b.DrawBanner(&dc, all);
            std::string what = "edge " + std::to_string(c.edge) + (hide ? " line by line" : " with the function");
            // Black can come only from the line, since the gradient's green stays at 120 or above.
            // The box of black pixels is thus the line's own extent.
            EXPECT_EQ(BoxOf(RGB(0, 0, 0)), c.line) << what;
            COLORREF last = c.first == kStart ? kEnd : kStart;
            // The gradient covers the full length along its direction. With 120 steps, i = 119
            // gives t = 1 and so exactly the last colour.
            int steps = c.vertical ? c.size.cy : c.size.cx;
            for (int i = 0; i < steps; ++i) {
                // across the strip (off the edge line) every pixel of a line has the line's colour
                CPoint p = c.vertical ? CPoint(c.size.cx / 2, i) : CPoint(i, c.size.cy / 2);
                // The second sample lies at the border of the strip, moved in by one where the
                // edge line occupies column or row 0. Equal colours at p and q show that the
                // gradient does not vary across the strip.
                CPoint q = c.vertical ? CPoint(c.line.left == 0 ? 1 : 0, i) : CPoint(i, c.line.top == 0 ? 1 : 0);
                COLORREF expected = LineColour(c.first, last, i, steps);
                EXPECT_EQ(dc.GetPixel(p), dc.GetPixel(q)) << what << " line " << i;
                // The line-by-line path uses the same arithmetic as LineColour and must match
                // exactly; the system's function gets the tolerance of Near.
                if (hide)
                    EXPECT_EQ(dc.GetPixel(p), expected) << what << " line " << i;
                else
                    EXPECT_TRUE(Near(dc.GetPixel(p), expected)) << what << " line " << i;
            }
        }
    }
}

TEST_F(BannerPicture, TitleAndTextRunUpTheLeftBanner) {
    // The gradient's darkest colour is kStart, with 0 + 120 + 124 = 244, and white text only
    // brightens it. A sum below 200 therefore means black text or the edge line.
    auto dark = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; };
    for (bool hide : {false, true}) {
        CTestBanner b(kLeft, hide);
        b.SetTitle("Personel Bilgileri");
        b.SetCaption("Çalışma dönemleri\r\nşubat ayı");
        // wide enough for two lines of text
        Fresh(60, 240);
        b.DrawBanner(&dc, CRect(0, 0, 60, 240));
        Save(hide ? "banner-left-line-by-line" : "banner-left-gradient");
        // the title in white from 5 pixels in, reading upwards from 8 above the bottom
        CRect white = BoxOf(RGB(255, 255, 255));
        // The bounds follow from Places: 5 from the left, a title height of 19, 8 above the
        // bottom. One pixel is allowed for the glyphs' edges.
        EXPECT_GE(white.left, 5);
        EXPECT_LE(white.right, 5 + 19 + 1);
        EXPECT_LE(white.bottom, 240 - 8 + 1);
        EXPECT_GT(white.Height(), 100);  // a long word along the strip
        EXPECT_LT(white.Width(), 20);
        // the text in black right of the title, its first line from 16 further up,
        // the second a text-font height (11) further right
        EXPECT_EQ(Count(CRect(0, 0, 28, 240), dark), 0);
        EXPECT_GT(Count(CRect(28, 0, 39, 240), dark), 40);
        EXPECT_GT(Count(CRect(39, 0, 50, 240), dark), 20);
        EXPECT_EQ(Count(CRect(53, 0, 59, 240), dark), 0);  // the cell is a little taller than 11
        // The text begins at y = 240 - 8 - 16 = 216 and climbs from there, so the rows from 217
        // down must have no dark pixel. Column 59 is left out because the edge line is there.
        EXPECT_EQ(Count(CRect(28, 240 - 8 - 16 + 1, 59, 240), dark), 0);
        // the edge line stays whole
        EXPECT_EQ(Count(CRect(59, 0, 60, 240), [](COLORREF c) { return c == RGB(0, 0, 0); }), 240);
    }
}

// Layout takes its widths from a table by byte, while the text is drawn from a string. If the two
// disagreed on ş, every letter after it would be misplaced.
TEST_F(BannerPicture, ATurkishLetterTakesItsOwnWidth) {
    // the text font as the banner draws it: the widths it lays ş out with are ş's
    CTestBanner b(kTop);
    Fresh(300, 60);
    LOGFONT lf{};
    // The negative sign asks for a character height of 11, the same size as the banner's own text
    // font.
    lf.lfHeight = -b.CaptionHeight();
    strcpy(lf.lfFaceName, "Arial");
    CFont f;
    f.CreateFontIndirect(&lf);
    dc.SelectObject(&f);
    int widths[256];
    // The table needs all 256 entries, as codes above 127 such as 0xFE are looked up too.
    ASSERT_TRUE(dc.GetCharWidth(0, 255, widths));
    EXPECT_EQ(widths[0xFE], dc.GetTextExtent("ş").cx);
    std::vector<Glyph> g = LayoutText("şşa", CRect(0, 0, 300, 60), kTop, CPoint(9, 43), widths, 11);
    ASSERT_EQ(g.size(), 3u);
    // The a follows two ş, so its distance from the first is two of their widths. The strip is 300
    // wide to keep all three on one line.
    EXPECT_EQ(g[2].at.x - g[0].at.x, 2 * dc.GetTextExtent("ş").cx);
}

// The flags are tried alone, together and not at all. The start and end colours differ in the
// solid rows, so a gradient drawn by mistake would show.
TEST_F(BannerPicture, FillStyles) {
    CBitmap pattern;
    // 8 x 8, blue and white columns (BGR bytes)
    std::vector<BYTE> bits;
    // A row is 8 x 3 = 24 bytes, already an even number as CreateBitmap wants, so no padding is
    // added. Even columns are blue, odd ones white.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool blue = x % 2 == 0;
            bits.push_back(255);
            bits.push_back(blue ? 0 : 255);
            bits.push_back(blue ? 0 : 255);
        }
    ASSERT_TRUE(pattern.CreateBitmap(8, 8, 1, 24, bits.data()));
    struct Case {
        const char* what;
        UINT fill;
        COLORREF start, end;
        std::function<bool(COLORREF)> inside;  // a pixel of the strip off the line
        bool line;
    } cases[] = {
        {"solid", kSolid, RGB(10, 20, 30), RGB(200, 0, 0), [](COLORREF c) { return c == RGB(10, 20, 30); }, true},
        {"a gradient of one colour", kGradient, RGB(10, 20, 30), RGB(10, 20, 30),
         [](COLORREF c) { return c == RGB(10, 20, 30); }, true},
        {"solid before gradient", kSolid | kGradient, RGB(10, 20, 30), RGB(200, 0, 0),
         [](COLORREF c) { return c == RGB(10, 20, 30); }, true},
        {"pattern", kPattern, kStart, kEnd,
         [](COLORREF c) { return c == RGB(0, 0, 255) || c == RGB(255, 255, 255); }, true},
        {"nothing", 0, kStart, kEnd, [](COLORREF c) { return c == kGround; }, false},
    };
    for (const Case& c : cases) {
        CTestBanner b(kLeft);
        b.SetTitle("");
        b.SetFillFlag(c.fill);
        b.SetColBkg(c.start, c.end);
        // The texture is set for every row of the table, which shows that it is ignored unless the
        // fill flag asks for it.
        b.SetTexture(pattern);
        Fresh(40, 100);
        b.DrawBanner(&dc, CRect(0, 0, 40, 100));
        // In a 40-wide left strip column 39 belongs to the line, which leaves 39 x 100 pixels to
        // the fill. With fill 0 the ground must survive there, and the line is not drawn either.
        EXPECT_EQ(Count(CRect(0, 0, 39, 100), c.inside), 39 * 100) << c.what;
        EXPECT_EQ(Count(CRect(39, 0, 40, 100), [](COLORREF p) { return p == RGB(0, 0, 0); }), c.line ? 100 : 0) << c.what;
        // Columns 0 to 38 contain 20 even ones, hence 20 x 100 blue pixels. The pattern is only 8
        // wide, so the count also proves that it repeats.
        if (c.fill == kPattern) {
            // the columns of the pattern side by side
            EXPECT_EQ(Count(CRect(0, 0, 39, 100), [](COLORREF p) { return p == RGB(0, 0, 255); }), 20 * 100);
            EXPECT_NE(dc.GetPixel(10, 50), dc.GetPixel(11, 50));
        }
    }
}

namespace {
// IDC_KAYDET has the value of IDOK, as fits a default button.
enum { IDD_PERSONEL = 951, IDC_ADI = 1001, IDC_KAYDET = 1, IDC_BANNER = 65520 };

// The positions and sizes are dialog units, which the font turns into pixels. The tests therefore
// measure the created windows instead of expecting these numbers.
DialogTemplate PersonelTemplate() {
    DialogTemplate t;
    t.id = IDD_PERSONEL;
    t.name = "IDD_PERSONEL";
    t.cx = 200;
    t.cy = 100;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    t.caption = "Personel";
    t.fontName = "MS Sans Serif";
    t.fontSize = 8;
    auto add = [&](const char* kind, const char* cls, const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
        DialogControlTemplate c;
        c.kind = kind;
        c.className = cls;
        c.text = text;
        c.id = id;
        c.x = x;
        c.y = y;
        c.cx = cx;
        c.cy = cy;
        // The caller passes only what is special to a control; without WS_VISIBLE it would be
        // created hidden.
        c.style = style | WS_CHILD | WS_VISIBLE;
        t.controls.push_back(c);
    };
    add("EDITTEXT", "Edit", "", IDC_ADI, 10, 10, 120, 12, WS_BORDER | WS_TABSTOP);
    add("DEFPUSHBUTTON", "Button", "Kaydet", IDC_KAYDET, 10, 70, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON);
    return t;
}

// The rectangle comes by value, so the caller's measured original stays as it was.
CRect Moved(CRect r, int dx, int dy) {
    r.OffsetRect(dx, dy);
    return r;
}

class BannerAttach : public BannerPicture {
protected:
    void SetUp() override {
        // The base SetUp prepares the application object and has to come before a window is
        // created.
        BannerPicture::SetUp();
        tmpl = PersonelTemplate();
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl));
    }
    void TearDown() override {
        if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
    }
    // The result is in the dialog's client coordinates, so a move of the dialog itself drops out
    // and only the control's shift remains. The id must exist, since the pointer is used
    // unchecked.
    CRect ChildRect(int id) {
        CRect r;
        dlg.GetDlgItem(id)->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return r;
    }
    DialogTemplate tmpl;
    CDialog dlg;
};
}  // namespace

TEST_F(BannerAttach, TheDialogGrowsLeftwardsAndItsControlsMoveOutOfTheWay) {
    // At 300 there is room for the growth to the left; at 10 there is not.
    for (int x : {300, 10}) {
        // The previous pass left the dialog widened and its controls shifted, so each pass starts
        // with a new one.
        if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl));
        // The position has to be set before the rectangles are read, as they are the reference for
        // everything after Attach.
        dlg.SetWindowPos(nullptr, x, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        CRect before, edit = ChildRect(IDC_ADI), button = ChildRect(IDC_KAYDET), client;
        dlg.GetWindowRect(&before);
        CKCSideBannerWnd banner;
        ASSERT_TRUE(banner.Attach(&dlg, kLeft, IDC_BANNER));
        CRect after;
        dlg.GetWindowRect(&after);
        // At x = 10 the shortfall is 30: the left side ends at 10 - 40 + 30 = 0 and the right side
        // moves by 30. At x = 300 it is 0 and the right side stays.
        int shortfall = std::max(0, 40 - x);
        EXPECT_EQ(after.left, before.left - 40 + shortfall) << x;
        EXPECT_EQ(after.right, before.right + shortfall) << x;
        EXPECT_EQ(after.Height(), before.Height()) << x;
        EXPECT_EQ(ChildRect(IDC_ADI), Moved(edit, 40, 0)) << x;
        EXPECT_EQ(ChildRect(IDC_KAYDET), Moved(button, 40, 0)) << x;
        // the banner: a visible child of its class over the freed strip
        dlg.GetClientRect(&client);
        CRect strip;
        banner.GetWindowRect(&strip);
        dlg.ScreenToClient(&strip);
        EXPECT_EQ(strip, CRect(0, 0, 40, client.Height())) << x;
        EXPECT_EQ(banner.GetDlgCtrlID(), IDC_BANNER);
        EXPECT_EQ(banner.GetClassName(), "KCSideBanner");
        EXPECT_EQ(banner.GetParent(), &dlg);
        EXPECT_EQ(banner.GetEdge(), (UINT)kLeft);
        CString name;
        banner.GetWindowText(name);
        EXPECT_EQ(name, "");
        // The banner object ends with this pass while the dialog lives on, so its window is taken
        // down first.
        banner.DestroyWindow();
    }
}

// A null pointer and a dialog object without a window are both refused by the return value, and no
// banner window is left behind.
TEST_F(BannerAttach, AttachingNeedsAParentWindow) {
    CKCSideBannerWnd banner;
    CDialog none;
    EXPECT_FALSE(banner.Attach(nullptr, kLeft, IDC_BANNER));
    EXPECT_FALSE(banner.Attach(&none, kLeft, IDC_BANNER));
    EXPECT_EQ(banner.GetSafeHwnd(), nullptr);
}

TEST_F(BannerAttach, RightAndBottomBannersMoveNothing) {
    // Top is here for contrast: it is the one edge of the three whose controls move, down by 40.
    for (int edge : {kRight, kBottom, kTop}) {
        if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl));
        dlg.SetWindowPos(nullptr, 300, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        CRect edit = ChildRect(IDC_ADI), before;
        dlg.GetWindowRect(&before);
        CKCSideBannerWnd banner;
        ASSERT_TRUE(banner.Attach(&dlg, edge, IDC_BANNER));
        CRect after, client, strip;
        dlg.GetWindowRect(&after);
        dlg.GetClientRect(&client);
        banner.GetWindowRect(&strip);
        dlg.ScreenToClient(&strip);
        EXPECT_EQ(ChildRect(IDC_ADI), Moved(edit, 0, edge == kTop ? 40 : 0)) << edge;
        // Only the right banner widens the dialog; the other two make it taller by the same 40.
        EXPECT_EQ(after.Width() - before.Width(), edge == kRight ? 40 : 0) << edge;
        EXPECT_EQ(after.Height() - before.Height(), edge == kRight ? 0 : 40) << edge;
        // The client area was read after Attach, so the strip is cut from the dialog's grown size.
        EXPECT_EQ(strip, Strip(client, edge, 40)) << edge;
        banner.DestroyWindow();
    }
}

TEST_F(BannerAttach, TheAttachedBannerPaintsItself) {
    dlg.SetWindowPos(nullptr, 300, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CKCSideBannerWnd banner;
    // Title and caption are given before there is a window, and must still be there when it
    // paints.
    banner.SetTitle("Personel Bilgileri");
    banner.SetCaption("Çalışma dönemi");
    ASSERT_TRUE(banner.Attach(&dlg, kLeft, IDC_BANNER));
    dlg.ShowWindow(SW_SHOW);
    // ShowWindow leaves painting to messages, so these have to be handled before the picture is
    // taken.
    mexor_test::TestHost::Pump();
    const char* dir = getenv("MEXOR_PNG_DIR");
    CString png = CString(dir ? dir : "/tmp") + "/banner-dialog.png";
    ASSERT_TRUE(mexor_test::TestHost::SavePng(dlg, png));
    QImage img(QString::fromUtf8(png.GetString()));
    ASSERT_FALSE(img.isNull());
    CRect client;
    dlg.GetClientRect(&client);
    // QRgb and COLORREF store red and blue in opposite order, so the colour is rebuilt channel by
    // channel.
    auto at = [&](int x, int y) {
        QRgb c = img.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    };
    // the gradient from the end colour at the top to the start colour at the bottom, the black line
    EXPECT_TRUE(Near(at(2, 0), kEnd));
    EXPECT_TRUE(Near(at(2, client.Height() - 1), kStart));
    EXPECT_EQ(at(39, client.Height() / 2), RGB(0, 0, 0));
    // an erase answered without drawing
    EXPECT_EQ(banner.SendMessage(WM_ERASEBKGND), TRUE);
}

TEST(WndUtil, AClassIsRegisteredOnceAndAFailureRaisesTheResourceException) {
    mexor_afx::EnsureApp();
    CKCSideBannerWnd first, second;  // the second finds the class known
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), "KCSideBanner", &wc));
    // The two redraw styles repaint the whole window when its size changes, which the gradient
    // needs because every line's colour depends on the length.
    EXPECT_EQ(wc.style, (UINT)(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(wc.hbrBackground, nullptr);
    EXPECT_EQ(wc.hCursor, LoadCursor(nullptr, IDC_ARROW));

    // Taking a class name that is already in use forces the registration to fail.
    struct CControlNamed : CWndUtil {
        CControlNamed() { m_strClassName = "Edit"; }  // the layer's own control class
    } taken;
    bool raised = false;
    try {
        taken.RegisterWindowClass();
    } catch (CResourceException* e) {
        raised = true;
        // MFC throws exceptions by pointer, and the catcher releases them with Delete, not with
        // the delete operator.
        e->Delete();
    }
    EXPECT_TRUE(raised);
}
