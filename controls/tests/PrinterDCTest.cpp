// The printing context's font kinds, bold and normal weight on any context,
// and the word wrap in device units, on a memory context of the screen.
#include "controls/PrinterDC.h"
#include "data/WindowHelpers.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>
#include <memory>

namespace {
class PrinterFonts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 200, 50));
        dc.SelectObject(&bmp);
    }
    LOGFONT Kind(int size, int kind) {
        std::unique_ptr<CFont> f(CreateKindFont(&dc, size, kind));
        LOGFONT lf;
        EXPECT_TRUE(f->GetLogFont(&lf));
        return lf;
    }
    mexor_test::TestHost host;  // fonts need the application
    CDC dc;
    CBitmap bmp;
};

TEST_F(PrinterFonts, KindsTableGivesFaceHeightAndCharacterSet) {
    ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    struct Case {
        int kind, size;
        const char* face;
        LONG height;
        BYTE charSet, outPrecision, pitchAndFamily;
    } cases[] = {
        {1, 9, "eucw", -48, ANSI_CHARSET, OUT_STROKE_PRECIS, VARIABLE_PITCH},
        {2, 9, "eucw", -96, ANSI_CHARSET, OUT_STROKE_PRECIS, VARIABLE_PITCH},
        {3, 9, "eucw", -132, ANSI_CHARSET, OUT_STROKE_PRECIS, VARIABLE_PITCH},
        {4, 12, "Code 39", -16, ANSI_CHARSET, OUT_STROKE_PRECIS, VARIABLE_PITCH},
        {5, 12, "Code 39", -96, ANSI_CHARSET, OUT_STROKE_PRECIS, VARIABLE_PITCH},
        {6, 9, "Arial", -12, TURKISH_CHARSET, OUT_STROKE_PRECIS, FF_SWISS | VARIABLE_PITCH},
        {7, 10, "", -13, TURKISH_CHARSET, OUT_STROKE_PRECIS, FF_SWISS | VARIABLE_PITCH},
        {8, 8, "Courier New", -10, TURKISH_CHARSET, OUT_STROKE_PRECIS, FF_MODERN | FIXED_PITCH},
        {9, 7, "Courier New", -9, TURKISH_CHARSET, OUT_STRING_PRECIS, FF_ROMAN | FIXED_PITCH},
        {10, 9, "Arial", -12, TURKISH_CHARSET, OUT_STROKE_PRECIS, FF_SWISS | VARIABLE_PITCH},
        {11, 9, "MS Serif", -12, TURKISH_CHARSET, OUT_STRING_PRECIS, FF_ROMAN | VARIABLE_PITCH},
        {12, 9, "MS Serif", -12, TURKISH_CHARSET, OUT_STRING_PRECIS, FF_SWISS | VARIABLE_PITCH},
        {13, 24, "Times New Roman", -32, TURKISH_CHARSET, OUT_STROKE_PRECIS, FF_ROMAN | VARIABLE_PITCH},
        {0, 9, "Arial", -12, TURKISH_CHARSET, OUT_STROKE_PRECIS, FF_SWISS | VARIABLE_PITCH},
    };
    for (const Case& c : cases) {
        LOGFONT lf = Kind(c.size, c.kind);
        EXPECT_STREQ(lf.lfFaceName, c.face) << c.kind;
        EXPECT_EQ(lf.lfHeight, c.height) << c.kind;
        EXPECT_EQ(lf.lfCharSet, c.charSet) << c.kind;
        EXPECT_EQ(lf.lfOutPrecision, c.outPrecision) << c.kind;
        EXPECT_EQ(lf.lfPitchAndFamily, c.pitchAndFamily) << c.kind;
        // the same for all kinds
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfEscapement, 0);
        EXPECT_EQ(lf.lfWeight, FW_NORMAL);
        EXPECT_EQ(lf.lfClipPrecision, CLIP_STROKE_PRECIS);
        EXPECT_EQ(lf.lfQuality, DRAFT_QUALITY);
        // the size is kept for the printing context's fitting
        EXPECT_EQ(GetLastFontSize(), c.size);
    }
}

// Without a context the points are the screen's.
TEST_F(PrinterFonts, WithoutAContextPointsAreTheScreens) {
    std::unique_ptr<CFont> none(CreateKindFont(nullptr, 10, 6));
    LOGFONT lf;
    ASSERT_TRUE(none->GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, -13);
}

TEST_F(PrinterFonts, BoldAndNormalChangeOnlyTheWeightOfTheSelectedFont) {
    std::unique_ptr<CFont> arial(CreateKindFont(&dc, 12, 6));
    dc.SelectObject(arial.get());
    int normal = dc.GetTextExtent("rtrtrtrt").cx;  // letters wider in bold
    SetFontBold(&dc);
    CFont* bold = dc.GetCurrentFont();
    ASSERT_NE(bold, arial.get());
    LOGFONT lf;
    ASSERT_TRUE(bold->GetLogFont(&lf));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_GT(dc.GetTextExtent("rtrtrtrt").cx, normal);
    SetFontNormal(&dc);
    ASSERT_TRUE(dc.GetCurrentFont()->GetLogFont(&lf));
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(dc.GetTextExtent("rtrtrtrt").cx, normal);
    // one font per description, however often a row asks for it
    SetFontBold(&dc);
    EXPECT_EQ(dc.GetCurrentFont(), bold);
    dc.SelectObject(arial.get());
}

// Word wrap on a fixed-pitch font, so widths count characters.
class WrapText : public PrinterFonts {
protected:
    void SetUp() override {
        PrinterFonts::SetUp();
        mono.reset(CreateKindFont(&dc, 10, 8));
        dc.SelectObject(mono.get());
        cw = dc.GetTextExtent("M").cx;
        ASSERT_GT(cw, 0);
        ASSERT_EQ(dc.GetTextExtent("iiiii").cx, 5 * cw);
    }
    void TearDown() override { dc.SelectObject((CFont*)GetStockObject(SYSTEM_FONT)); }
    std::vector<CString> Wrap(const char* text, int chars, int maxLines = 0, CStringArray* into = nullptr) {
        CStringArray local;
        CStringArray& lines = into ? *into : local;
        WrapTextDC(&dc, 10, 10 + chars * cw, text, &lines, maxLines);
        std::vector<CString> out;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) out.push_back(lines[i]);
        return out;
    }
    std::unique_ptr<CFont> mono;
    int cw = 0;
};

TEST_F(WrapText, LinesBreakAtBlanksWithinTheWidth) {
    struct Case {
        const char* text;
        int chars;
        std::vector<CString> lines;
    } cases[] = {
        {"kısa", 10, {"kısa"}},
        {"  tam on  ", 10, {"  tam on  "}},                // fits as it stands
        {"bir iki üç dört", 7, {"bir iki", "üç dört"}},
        {"bir iki üç dört", 8, {"bir iki", "üç dört"}},
        {"bir  iki   üç", 8, {"bir  iki", "üç"}},           // blanks inside a line kept, ends trimmed
        {"a uzunkelime b", 5, {"a", "uzunkelime", "b"}},   // a wider word alone
        {"bir\r\niki üç\r\n", 20, {"bir", "iki üç"}},       // no line for an empty rest
        {"bir\r\n\r\niki", 20, {"bir", "", "iki"}},
        {"", 10, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.chars), c.lines) << c.text;
}

TEST_F(WrapText, StopsOnceTheArrayHoldsMaxLines) {
    EXPECT_EQ(Wrap("bir iki üç dört beş", 3, 2), (std::vector<CString>{"bir", "iki"}));
    CStringArray lines;
    lines.Add("önce");
    EXPECT_EQ(Wrap("bir iki üç", 3, 2, &lines), (std::vector<CString>{"önce", "bir"}));
    EXPECT_EQ(Wrap("bir iki üç", 3, 2, &lines), (std::vector<CString>{"önce", "bir"}));
    EXPECT_EQ(Wrap("bir\r\niki\r\nüç", 3, 0).size(), 3u);
}

// CompactTextToWidth measures in the context's font.
TEST_F(WrapText, CompactTextMeasuresInTheSelectedFont) {
    struct Case {
        const char* text;
        int chars, marginChars;
        const char* shown;
    } cases[] = {
        {"ABCDEFGHIJ", 10, 0, "ABCDEFGHIJ"},
        {"ABCDEFGHIJ", 6, 0, "ABC..."},
        {"ABCDEFGHIJ", 7, 1, "ABC..."},
        {"ABCD", 3, 0, "AB..."},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CompactTextToWidth(&dc, c.text, c.chars * cw, c.marginChars * cw), c.shown) << c.chars;
    // a wider font keeps fewer characters in the same width
    std::unique_ptr<CFont> big(CreateKindFont(&dc, 20, 8));
    dc.SelectObject(big.get());
    EXPECT_STRNE(CompactTextToWidth(&dc, "ABCDEFGHIJ", 10 * cw, 0), "ABCDEFGHIJ");
    dc.SelectObject(mono.get());
}
}  // namespace
