// HTML text and the double-buffering context, checked by the pixels they
// leave on a memory bitmap.
#include "session/DrawHtmlText.h"
#include "session/HtmlDC.h"
#include "platform/afx/Wnd.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
const int kW = 320, kH = 400;

class HtmlTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mexor_afx::EnsureApp(); }
    void SetUp() override {
        LOGFONT lf;
        lf.lfHeight = -16;
        strcpy(lf.lfFaceName, "Arial");
        font.CreateFontIndirect(&lf);
        Fresh();
    }
    void Fresh() {
        dc.DeleteDC();
        bmp.DeleteObject();
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, kW, kH));
        dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, kW, kH, kWhite);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kBlack);
    }
    int Draw(const char* html, CRect r = CRect(10, 10, kW - 10, kH - 10), UINT fmt = DT_WORDBREAK) {
        Fresh();
        return DrawHtmlText(&dc, html, -1, &r, fmt);
    }
    CRect Calc(const char* html, int width = kW - 20, UINT fmt = DT_WORDBREAK, int n = -1) {
        CRect r(10, 10, 10 + width, 10);
        DrawHtmlText(&dc, html, n, &r, fmt | DT_CALCRECT);
        return r;
    }
    std::vector<COLORREF> Pixels() {
        std::vector<COLORREF> v;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) v.push_back(dc.GetPixel(x, y));
        return v;
    }
    // The bounding box of what is not white (empty when nothing is drawn).
    CRect Ink(CRect area = CRect(0, 0, kW, kH)) {
        CRect box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (dc.GetPixel(x, y) != kWhite) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.left == INT32_MAX ? CRect() : box;
    }
    // The colour most pixels of the area have, white aside.
    COLORREF Dominant(CRect area) {
        std::map<COLORREF, int> n;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (dc.GetPixel(x, y) != kWhite) ++n[dc.GetPixel(x, y)];
        COLORREF best = kWhite;
        int most = 0;
        for (auto& [c, k] : n)
            if (k > most) most = k, best = c;
        return best;
    }
    // Whether every pixel of the area is black, white or a grey between them.
    bool Grey(CRect area) {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                COLORREF c = dc.GetPixel(x, y);
                if (GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c)) return false;
            }
        return true;
    }
    int LineHeight() { return dc.GetTextExtent("Åy", 2).cy; }
    int TextWidth(const char* s) { return dc.GetTextExtent(s, (int)strlen(s)).cx; }
    // A picture to look at, when MEXOR_PNG_DIR is set (PPM; any viewer converts it).
    void Save(const char* name) {
        const char* dir = getenv("MEXOR_PNG_DIR");
        if (!dir) return;
        std::string path = std::string(dir) + "/" + name + ".ppm";
        FILE* f = fopen(path.c_str(), "wb");
        if (!f) return;
        fprintf(f, "P6 %d %d 255\n", kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                COLORREF c = dc.GetPixel(x, y);
                unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
                fwrite(rgb, 1, 3, f);
            }
        fclose(f);
    }

    CDC dc;
    CBitmap bmp;
    CFont font;
};

std::string Show(const CRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}
}  // namespace

TEST_F(HtmlTextTest, TagsAreKnownByTheFirstLettersOfTheirNames) {
    struct {
        const char* html;
        const char* sameAs;
    } cases[] = {
        {"<B>Kalın</B> yazı", "<b>Kalın</b> yazı"},
        {"<big>Kalın</big> yazı", "<b>Kalın</b> yazı"},
        {"<strong>Kalın</strong> yazı", "<b>Kalın</b> yazı"},
        {"<body>Kalın</body> yazı", "<b>Kalın</b> yazı"},
        {"<EM>Eğik</EM> yazı", "<i>Eğik</i> yazı"},
        {"<img>Eğik</img> yazı", "<i>Eğik</i> yazı"},
        {"<ul>Altı</ul> çizili", "<u>Altı</u> çizili"},
        {"<subscript>2</subscript>x", "<sub>2</sub>x"},
        {"<superb>2</superb>x", "<sup>2</sup>x"},
        {"bir<pre>iki", "bir<p>iki"},
        {"bir<BRx>iki", "bir<br>iki"},
        {"<b/>Kalın", "<b>Kalın"},
        {"<FONT COLOR=\"#ff0000\">Kırmızı</FONT> siyah", "<font color=#FF0000>Kırmızı</font> siyah"},
        {"<font color='FF0000'>Kırmızı</font> siyah", "<font color=#FF0000>Kırmızı</font> siyah"},
        {"<fontxcolor=#FF0000>Kırmızı</font> siyah", "<font color=#FF0000>Kırmızı</font> siyah"},
        // an end tag turns its style off, whichever entry knew it
        {"<b>Kalın</big> yazı", "<b>Kalın</b> yazı"},
        {"<b><b>Kalın</b> yazı", "<b>Kalın</b> yazı"},
    };
    for (const auto& c : cases) {
        Draw(c.sameAs);
        std::vector<COLORREF> expected = Pixels();
        EXPECT_FALSE(Ink().IsRectNull()) << c.sameAs;
        Draw(c.html);
        EXPECT_TRUE(Pixels() == expected) << c.html;
    }
    // and the styles are really there: each differs from the plain text
    for (const char* styled : {"<b>Kalın</b> yazı", "<i>Eğik</i> yazı", "<u>Altı</u> çizili", "<sub>2</sub>x",
                               "<sup>2</sup>x", "bir<p>iki", "<font color=#FF0000>Kırmızı</font> siyah"}) {
        std::string plain;
        for (const char* p = styled; *p; ++p) {
            if (*p == '<') {
                while (*p && *p != '>') ++p;
                continue;
            }
            plain += *p;
        }
        Draw(plain.c_str());
        std::vector<COLORREF> unstyled = Pixels();
        Draw(styled);
        EXPECT_FALSE(Pixels() == unstyled) << styled;
    }
    Draw("Düz <b>kalın</b> <i>eğik</i> <u>altı çizili</u> H<sub>2</sub>O m<sup>2</sup><p><font color=#8A0808>Koyu "
         "kırmızı <b>kalın</b></font> ve <big>big</big> <strong>güçlü</strong> <em>vurgu</em><br><b class=x>öz</b>");
    Save("html-styles");
}

TEST_F(HtmlTextTest, WhatIsNoTagIsDrawnAsText) {
    struct {
        const char* html;
        const char* text;  // as it is measured and drawn
    } cases[] = {
        {"<b class=x>y</b>", "<b class=x>y"},  // only the font tag carries attributes
        {"<span>metin</span>", "<span>metin</span>"},
        {"<table>", "<table>"},
        {"<form>metin", "<form>metin"},
        {"< b>metin", "< b>metin"},
        {"<>metin", "<>metin"},
        {"</b x>", "</b x>"},
        {"a<", "a<"},
        {"a</", "a</"},
        {"<<b>>", "<>"},
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"<b", "<b"},
        {"</font", "</font"},
    };
    for (const auto& c : cases) {
        Fresh();
        CRect r = Calc(c.html, 1000);
        EXPECT_EQ(r.Width(), TextWidth(c.text)) << c.html;
        EXPECT_EQ(r.Height(), LineHeight()) << c.html;
        // drawn in the base font: as wide as measured, in black
        Draw(c.html);
        CRect ink = Ink();
        EXPECT_GE(ink.right, 10 + TextWidth(c.text) - 3) << c.html << " " << Show(ink);
        EXPECT_LE(ink.right, 10 + TextWidth(c.text) + 1) << c.html << " " << Show(ink);
        EXPECT_TRUE(Grey(ink)) << c.html;
    }
}

TEST_F(HtmlTextTest, FontColoursAndTheirStack) {
    // Each word on a line of its own, so its colour is the colour of its line.
    struct {
        const char* html;
        std::vector<COLORREF> lines;
    } cases[] = {
        {"<font color=#8A0808>HHH<br></font>HHH", {RGB(0x8A, 8, 8), kBlack}},
        {"<font color=\"#0000FF\">HHH<br><font color=#00A000>HHH<br></font>HHH<br></font>HHH",
         {RGB(0, 0, 255), RGB(0, 0xA0, 0), RGB(0, 0, 255), kBlack}},
        // a hex digit that is none counts as 0; so do digits past the tag's end
        {"<font color=#8A08Q8>HHH", {RGB(0x8A, 0x08, 0x08)}},
        {"<font color=#F0>HHH", {RGB(0xF0, 0, 0)}},
        {"<font color=#ZZZZZZ>HHH<br></font>HHH", {kBlack, kBlack}},
        // "color=" must stand right after "<font" and one character
        {"<font  color=#FF0000>HHH", {kBlack}},
        {"<font size=2 color=#FF0000>HHH", {kBlack}},
        // a font tag without a colour is popped by its end tag all the same
        {"<font color=#FF0000>HHH<br><font size=2>HHH<br></font>HHH", {RGB(255, 0, 0), RGB(255, 0, 0), kBlack}},
        // an end tag with nothing remembered gives the colour the call started with
        {"</font>HHH<br><font color=#FF0000>HHH<br></font></font></font>HHH", {kBlack, RGB(255, 0, 0), kBlack}},
    };
    for (const auto& c : cases) {
        Draw(c.html);
        Save("html-colours");
        const int lh = LineHeight();
        for (size_t i = 0; i < c.lines.size(); ++i) {
            CRect band(10, 10 + (int)i * lh, kW, 10 + (int)(i + 1) * lh);
            EXPECT_EQ(Dominant(band), c.lines[i]) << c.html << " line " << i;
        }
        EXPECT_EQ(dc.GetTextColor(), kBlack) << c.html;  // the context keeps its own colour
    }
}

TEST_F(HtmlTextTest, ANinthNestedColourIsAppliedButNotRemembered) {
    // colours 1..9 nested, then nine end tags; one word per line throughout
    std::vector<COLORREF> colours;
    std::string html;
    for (int i = 1; i <= 9; ++i) {
        COLORREF c = RGB(20 * i, 0, 255 - 20 * i);
        colours.push_back(c);
        char tag[64];
        snprintf(tag, sizeof tag, "<font color=#%02X%02X%02X>HH<br>", GetRValue(c), GetGValue(c), GetBValue(c));
        html += tag;
    }
    for (int i = 0; i < 9; ++i) html += "</font>HH<br>";
    Fresh();
    CRect r(10, 0, kW, kH);
    DrawHtmlText(&dc, html.c_str(), -1, &r, 0);
    Save("html-nine-colours");
    const int lh = LineHeight();
    ASSERT_LE(18 * lh, kH);
    // The ninth end tag brings back what came before the eighth (colour 7),
    // each further one is a step early; the last two find the stack empty and
    // take its first entry, the starting colour.
    std::vector<COLORREF> expected(colours);
    for (int i = 6; i >= 0; --i) expected.push_back(colours[i]);
    expected.push_back(kBlack);
    expected.push_back(kBlack);
    for (int line = 0; line < 18; ++line)
        EXPECT_EQ(Dominant(CRect(10, line * lh, kW, (line + 1) * lh)), expected[line]) << "line " << line;
}

TEST_F(HtmlTextTest, EachCallStartsWithAnEmptyColourStack) {
    Fresh();
    CRect r(10, 10, kW, kH);
    // pushes that are never popped
    DrawHtmlText(&dc, "<font color=#FF0000><font color=#00FF00>HHH", -1, &r, 0);
    dc.SetTextColor(RGB(0, 0, 255));
    dc.FillSolidRect(0, 0, kW, kH, kWhite);
    DrawHtmlText(&dc, "</font>HHH", -1, &r, 0);
    EXPECT_EQ(Dominant(Ink()), RGB(0, 0, 255));
}

TEST_F(HtmlTextTest, LinesParagraphsAndWrapping) {
    Fresh();
    const int lh = LineHeight();
    const int a = TextWidth("aaa"), b = TextWidth("bbb"), sp = TextWidth(" ");
    struct {
        const char* html;
        int width;
        UINT fmt;
        int result;      // offset of the last line
        int calcW, calcH;
    } cases[] = {
        {"aaa bbb", 1000, DT_WORDBREAK, 0, a + sp + b, lh},
        {"aaa<br>bbb", 1000, DT_WORDBREAK, lh, std::max(a, b), 2 * lh},
        {"aaa<br>", 1000, 0, lh, a, 2 * lh},
        {"aaa<br> bbb", 1000, 0, lh, std::max(a, b), 2 * lh},  // no space after a break
        {"aaa<p>bbb", 1000, 0, lh * 3 / 2, std::max(a, b), lh * 3 / 2 + lh},
        {"<p>aaa", 1000, 0, 0, a, lh},  // not at the very start
        {"aaa<br><p>bbb", 1000, 0, lh + lh * 3 / 2, std::max(a, b), lh + lh * 3 / 2 + lh},
        {"aaa<br>bbb", 1000, DT_SINGLELINE, 0, a + b, lh},
        {"aaa<p>bbb", 1000, DT_SINGLELINE | DT_WORDBREAK, 0, a + b, lh},
        {"aaa bbb aaa", a + sp + b, DT_WORDBREAK, lh, a + sp + b, 2 * lh},
        {"aaa bbb aaa", a + sp + b - 1, DT_WORDBREAK, 2 * lh, a, 3 * lh},
        {"aaa bbb aaa", a, 0, 0, a + sp + b + sp + a, lh},  // without word breaks the line grows
        {"aaa<b>bbb</b>aaa", a, DT_WORDBREAK, 0, -1, lh},    // no blank, no break
        {"  aaa", 1000, 0, 0, 2 * sp + a - sp, lh},          // a run of blanks is one space
        {"", 1000, 0, 0, 0, lh},
    };
    for (const auto& c : cases) {
        Fresh();
        CRect r(10, 10, 10 + c.width, 10);
        int result = DrawHtmlText(&dc, c.html, -1, &r, c.fmt | DT_CALCRECT);
        EXPECT_EQ(result, c.result) << c.html;
        if (c.calcW >= 0) {
            EXPECT_EQ(r.Width(), c.calcW) << c.html;
        }
        EXPECT_EQ(r.Height(), c.calcH) << c.html;
        EXPECT_TRUE(Ink().IsRectNull()) << c.html;  // measuring draws nothing
        // drawing ends where measuring says, and says the same
        CRect d(10, 10, 10 + c.width, 150);
        EXPECT_EQ(DrawHtmlText(&dc, c.html, -1, &d, c.fmt), c.result) << c.html;
        CRect ink = Ink();
        const std::string html = c.html;
        if (!html.empty()) {
            EXPECT_LE(ink.bottom, r.bottom) << c.html << Show(ink) << Show(r);
            // the last line is drawn, unless a break made it an empty one
            if (html.size() < 4 || html.substr(html.size() - 4) != "<br>") {
                EXPECT_GT(ink.bottom, r.bottom - lh) << c.html << Show(ink) << Show(r);
            }
            EXPECT_LE(ink.right, r.right + 1) << c.html << Show(ink) << Show(r);
        }
    }
    // centring and right alignment are dropped
    Draw("aaa", CRect(10, 10, 300, 60), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    std::vector<COLORREF> left = Pixels();
    Draw("aaa", CRect(10, 10, 300, 60), DT_RIGHT | DT_SINGLELINE);
    EXPECT_TRUE(Pixels() == left);
    Draw("aaa", CRect(10, 10, 300, 60), DT_SINGLELINE);
    EXPECT_TRUE(Pixels() == left);
    EXPECT_LT(Ink().left, 14);
}

TEST_F(HtmlTextTest, WithoutARectangleItStartsAtTheCurrentPosition) {
    Fresh();
    dc.MoveTo(100, 80);
    DrawHtmlText(&dc, "aaa bbb aaa bbb aaa bbb aaa bbb aaa bbb", -1, nullptr, DT_WORDBREAK);
    Save("html-no-rect");
    CRect ink = Ink();
    EXPECT_GE(ink.left, 100);
    EXPECT_GE(ink.top, 80);
    EXPECT_LE(ink.right, kW);             // broken at the device's width
    EXPECT_GE(ink.bottom, 80 + LineHeight() + 2);  // on a second line
}

TEST_F(HtmlTextTest, ScriptsAndUnderlinedSpaces) {
    const int lh = LineHeight();
    Draw("<sub>xx</sub>");
    CRect sub = Ink();
    Draw("<sup>xx</sup>");
    CRect sup = Ink();
    Draw("xx");
    CRect normal = Ink();
    EXPECT_LT(sub.Height(), normal.Height());
    EXPECT_LT(sup.Height(), normal.Height());
    EXPECT_GT(sub.bottom, normal.bottom);  // at the bottom of the line
    EXPECT_LT(sup.bottom, normal.bottom);  // at its top
    EXPECT_LE(sub.bottom, 10 + lh);

    // the gap between two underlined words is underlined; next to a plain word it is not
    Fresh();
    const int a = TextWidth("aaa"), sp = TextWidth(" ");
    CRect gap(10 + a + 1, 10, 10 + a + sp - 1, 10 + lh);
    struct {
        const char* html;
        bool underlinedGap;
    } cases[] = {{"<u>aaa aaa</u>", true}, {"<u>aaa</u> <u>aaa</u>", true}, {"<u>aaa</u> aaa", false},
                 {"aaa <u>aaa</u>", false}, {"aaa aaa", false}};
    for (const auto& c : cases) {
        Draw(c.html);
        EXPECT_EQ(!Ink(gap).IsRectNull(), c.underlinedGap) << c.html;
    }
}

TEST_F(HtmlTextTest, ALengthCutsTheText) {
    struct {
        const char* html;
        int n;
        const char* sameAs;
    } cases[] = {
        {"<b>abc</b> def", 5, "<b>ab"},
        {"<b>abc</b> def", 2, "<b"},
        {"<font color=#FF0000>abc", 16, ""},  // an unclosed font tag takes the rest
        {"abc\0def", 7, "abc"},               // and the text ends at its terminator
    };
    for (const auto& c : cases) {
        Draw(c.sameAs);
        std::vector<COLORREF> expected = Pixels();
        Fresh();
        CRect r(10, 10, kW - 10, kH - 10);
        DrawHtmlText(&dc, c.html, c.n, &r, DT_WORDBREAK);
        EXPECT_TRUE(Pixels() == expected) << c.html << " " << c.n;
    }
}

// Odd HTML of every kind, given without a terminator so that a read past its
// end is seen by the address sanitizer, must draw and measure alike and leave
// the context as it was.
TEST_F(HtmlTextTest, OddHtmlIsDrawnWithinItsLength) {
    std::vector<std::string> inputs = {
        "<", "</", "<>", "</>", "<<<<", ">>>>", "<font", "<font ", "<font color=", "<font color=#",
        "<font color=#12", "<font color=\"", "<font color='#", "<FONT COLOR=#FFFFFF", "</font></font></font>",
        "<b><i><u><sub><sup>x", "</sup></sub></u></i></b>x", "<p><p><p>", "<br><br><br>", "<b\t>x", "<b\n",
        "\t\r\n \v\f", "ğüşıöçĞÜŞİÖÇ<b>ş</b>", std::string(300, '<'), std::string(50, ' ') + "<br>",
    };
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "<font color=#" + std::to_string(100000 + i) + "><b><i>";
    deep += "derin";
    inputs.push_back(deep);
    // and random mixtures of the pieces tags are made of
    const char* pieces[] = {"<", ">", "/", " ", "b", "font", " color=", "#", "8A0808", "\"", "br", "p", "u",
                            "sub", "sup", "i", "em", "strong", "kelime", "ş", "\t", "=", "'"};
    std::mt19937 rng(1254);
    for (int i = 0; i < 300; ++i) {
        std::string s;
        int n = (int)(rng() % 30);
        for (int k = 0; k < n; ++k) s += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
        inputs.push_back(s);
    }
    for (const std::string& in : inputs) {
        std::unique_ptr<char[]> exact(new char[in.size() + 1]);
        memcpy(exact.get(), in.data(), in.size());
        // no terminator: only the length bounds the text
        for (int width : {0, 40, 300}) {
            Fresh();
            CRect calc(10, 10, 10 + width, 10);
            int measured = DrawHtmlText(&dc, exact.get(), (int)in.size(), &calc, DT_WORDBREAK | DT_CALCRECT);
            EXPECT_TRUE(Ink().IsRectNull()) << in;
            EXPECT_GE(measured, 0) << in;
            EXPECT_EQ(calc.Height(), measured + LineHeight()) << in;
            CRect r(10, 10, 10 + width, 10 + kH);
            EXPECT_EQ(DrawHtmlText(&dc, exact.get(), (int)in.size(), &r, DT_WORDBREAK), measured) << in;
            EXPECT_EQ(dc.GetTextColor(), kBlack) << in;
            EXPECT_EQ(dc.GetCurrentFont(), &font) << in;
        }
    }
}

TEST_F(HtmlTextTest, TheBufferedContextCopiesItsWhiteAreaWhenItGoes) {
    Fresh();
    const COLORREF ground = RGB(0, 128, 0);
    dc.FillSolidRect(0, 0, kW, kH, ground);
    const CRect area(40, 30, 200, 90);
    {
        CHtmlDC mem(&dc, &area);
        mem.SelectObject(&font);
        mem.SetBkMode(TRANSPARENT);
        CRect r(area);
        DrawHtmlText(&mem, "<font color=#8A0808>Uyarı</font>", -1, &r, DT_WORDBREAK);
        mem.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 255));  // outside the area: never copied
        // nothing reaches the target before the context goes
        EXPECT_EQ(dc.GetPixel(area.left + 1, area.top + 1), ground);
        EXPECT_EQ(dc.GetPixel(area.right - 2, area.bottom - 2), ground);
    }
    Save("html-buffered");
    EXPECT_EQ(dc.GetPixel(area.left, area.top), kWhite);
    EXPECT_EQ(dc.GetPixel(area.right - 1, area.bottom - 1), kWhite);
    EXPECT_EQ(dc.GetPixel(area.left - 1, area.top), ground);
    EXPECT_EQ(dc.GetPixel(area.right, area.bottom - 1), ground);
    EXPECT_EQ(dc.GetPixel(5, 5), ground);
    EXPECT_EQ(Dominant(CRect(area.left, area.top, area.left + 60, area.top + 20)), RGB(0x8A, 8, 8));

    // without a rectangle the target's clip box is the area
    dc.FillSolidRect(0, 0, kW, kH, ground);
    dc.IntersectClipRect(100, 100, 150, 140);
    { CHtmlDC mem(&dc); }
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(100, 100), kWhite);
    EXPECT_EQ(dc.GetPixel(149, 139), kWhite);
    EXPECT_EQ(dc.GetPixel(99, 100), ground);
    EXPECT_EQ(dc.GetPixel(150, 139), ground);
}
