// The printing context's font kinds, bold and normal weight on any context,
// and the word wrap in device units, on a memory context of the screen.
#include "controls/PrinterDC.h"
#include "data/GlobalHelpers.h"
#include "data/WindowHelpers.h"
#include "platform/afx/TestHost.h"
#include "platform/gdi/TestPrinters.h"
#include "platform/system/TempRoot.h"
#include <gtest/gtest.h>
#include <functional>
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

// The operations' arithmetic, read from the texts the context records, on a
// memory context with a fixed-pitch font (cell cw x ch).
namespace {
class PrinterOperations : public PrinterFonts {
protected:
    void SetUp() override {
        PrinterFonts::SetUp();
        p.m_pDC = &dc;
        p.m_bRecordText = 1;
        mono = p.CreateFont(10, 8);
        p.SelectFont(mono);
        cw = p.m_nCharWidth;
        ch = p.m_nCharHeight;
        ASSERT_GT(cw, 0);
        ASSERT_GT(ch, 0);
        w4 = dc.GetTextExtent("ABCD").cx;
        h = dc.GetTextExtent("ABCD").cy;
        ASSERT_EQ(w4, 4 * cw);
    }
    void TearDown() override {
        dc.SelectObject((CFont*)GetStockObject(SYSTEM_FONT));
        p.m_pDC = nullptr;
    }
    // Where the last text went.
    CPoint Last() {
        EXPECT_GT(p.m_arrTexts.GetSize(), 0);
        INT_PTR i = p.m_arrTexts.GetSize() - 1;
        return CPoint((int)p.m_arrTextX[i], (int)p.m_arrTextY[i]);
    }
    CPrinterDC p;
    CFont* mono = nullptr;
    int cw = 0, ch = 0, w4 = 0, h = 0;
};

TEST_F(PrinterOperations, EachOperationPlacesItsText) {
    struct Case {
        const char* name;
        std::function<void()> write;
        CPoint at;
    } cases[] = {
        {"TextOutAt", [&] { p.TextOutAt(7, 9, "ABCD"); }, CPoint(7, 9)},
        {"TextOut", [&] { p.TextOut(3, 2, "ABCD"); }, CPoint(3 * cw, 2 * ch)},
        {"TextOut at the origin", [&] { p.TextOut(0, 0, "ABCD"); }, CPoint(0, 0)},
        {"TextOutDevice", [&] { p.TextOutDevice(11, 12, "ABCD"); }, CPoint(11, 12)},
        {"TextRight", [&] { p.TextRight(10, 1, "ABCD"); }, CPoint(10 * cw - w4, ch)},
        {"TextRightMiddle", [&] { p.TextRightMiddle(10, 1, 4, "ABCD"); }, CPoint(10 * cw - w4, ch + (3 * ch - h) / 2)},
        {"TextLeftMiddle", [&] { p.TextLeftMiddle(2, 1, 4, "ABCD"); }, CPoint(2 * cw, ch + (3 * ch - h) / 2)},
        {"TextLeftMiddle fractional", [&] { p.TextLeftMiddle(2.5f, 1.0f, 2.5f, "ABCD"); },
         CPoint((int)(2.5f * cw), (int)(ch + (1.5f * ch - h) / 2))},
        {"TextLeftMiddleDevice", [&] { p.TextLeftMiddleDevice(5, 10, 60, "ABCD"); }, CPoint(5, 10 + (50 - h) / 2)},
        {"TextCenterDevice", [&] { p.TextCenterDevice(10, 110, 4, "ABCD"); }, CPoint(10 + (100 - w4) / 2, 4)},
        {"TextCenter", [&] { p.TextCenter(1, 12, 3, "ABCD"); }, CPoint(cw + (11 * cw - w4) / 2, 3 * ch)},
        {"TextCenter fractional", [&] { p.TextCenter(1.5f, 12.0f, 1.5f, "ABCD"); },
         CPoint((int)(1.5f * cw + (10.5f * cw - w4) / 2), (int)(1.5f * ch))},
        {"TextCenterInBox", [&] { p.TextCenterInBox(1, 12, 1, 4, "ABCD"); },
         CPoint(cw + (11 * cw - w4) / 2, ch + (3 * ch - h) / 2)},
        {"TextCenterInBox number", [&] { p.TextCenterInBox(1, 12, 1, 4, 1234); },
         CPoint(cw + (11 * cw - w4) / 2, ch + (3 * ch - h) / 2)},
        {"TextLeftInBox", [&] { p.TextLeftInBox(1.0f, 12.0f, 1.0f, 4.0f, "ABCD", 1, 1, 1, 1); },
         CPoint(cw + 5, (int)(ch + (3.0f * ch - h) / 2))},
        {"TextLeftInBoxDevice", [&] { p.TextLeftInBoxDevice(10, 100, 10, 50, "ABCD", 0, 0, 0, 0); },
         CPoint(15, 10 + (40 - h) / 2)},
        {"TextRightInBox", [&] { p.TextRightInBox(1.0f, 12.0f, 1.0f, 4.0f, "ABCD", 0, 0, 0, 0); },
         CPoint(12 * cw - w4 - 5, (int)(ch + (3.0f * ch - h) / 2))},
        {"TextRotatedCenter", [&] { p.TextRotatedCenter(6, 0, 8, "ABCD"); }, CPoint(6 * cw - h / 2, (8 * ch - w4) / 2)},
    };
    for (const Case& c : cases) {
        c.write();
        EXPECT_EQ(Last(), c.at) << c.name;
        EXPECT_STREQ(p.m_arrTexts[p.m_arrTexts.GetSize() - 1], c.name == std::string("TextCenterInBox number") ? "1234" : "ABCD")
            << c.name;
    }
    // negative cells print nothing
    INT_PTR before = p.m_arrTexts.GetSize();
    p.TextOut(-1, 0, "x");
    p.TextOut(0, -1, "x");
    p.TextOutDevice(-1, 0, "x");
    p.TextRight(-1, 0, "x");
    p.TextRightMiddle(-1, 0, 2, "x");
    EXPECT_EQ(p.m_arrTexts.GetSize(), before);
    // the rotation is undone after the turned text
    LOGFONT lf;
    ASSERT_TRUE(dc.GetCurrentFont()->GetLogFont(&lf));
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_FALSE(p.m_bRotated);
}

TEST_F(PrinterOperations, LinesAreCentredAsABlockAndTheArrayEmptied) {
    CStringArray lines;
    lines.Add("AB");
    lines.Add("ABCD");
    lines.Add("A");
    p.TextLinesCenter(0, 10, 0, 9, &lines);
    EXPECT_EQ(lines.GetSize(), 0);
    ASSERT_EQ(p.m_arrTexts.GetSize(), 3);
    int top = (9 * ch - 3 * h) / 2;
    EXPECT_EQ(CPoint((int)p.m_arrTextX[0], (int)p.m_arrTextY[0]), CPoint((10 * cw - 2 * cw) / 2, top));
    EXPECT_EQ(CPoint((int)p.m_arrTextX[1], (int)p.m_arrTextY[1]), CPoint((10 * cw - 4 * cw) / 2, top + h));
    EXPECT_EQ(CPoint((int)p.m_arrTextX[2], (int)p.m_arrTextY[2]), CPoint((10 * cw - cw) / 2, top + 2 * h));
    // an empty array prints nothing, not even the frame
    dc.FillSolidRect(0, 0, 200, 50, RGB(255, 255, 255));
    p.TextLinesCenterFramed(1.0f, 5.0f, 0.5f, 2.0f, &lines);
    EXPECT_EQ(p.m_arrTexts.GetSize(), 3);
    EXPECT_EQ(dc.GetPixel(cw, ch), RGB(255, 255, 255));
    // recorded texts go with the page
    p.EndPage();
    EXPECT_EQ(p.m_arrTexts.GetSize(), 0);
    EXPECT_EQ(p.m_arrTextX.GetSize(), 0);
}

TEST_F(PrinterOperations, FilledCellsAndBoxes) {
    dc.FillSolidRect(0, 0, 200, 50, RGB(255, 255, 255));
    int bottom = p.HeaderCell(0, 1, 10, "AB", TRUE);
    EXPECT_EQ(bottom, (int)(1.3 * ch));
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    // filled with code 11 inside, bordered by the pen
    EXPECT_EQ(dc.GetPixel(cw + 2, 2), ColorCodeToRgb(11));
    EXPECT_EQ(dc.GetPixel(cw, bottom / 2), RGB(0, 0, 0));
    EXPECT_EQ(Last(), CPoint(cw + 5 + (9 * cw - 5 - 2 * cw) / 2, (bottom - h) / 2));
    p.HeaderCell(0, 1, 10, "AB", FALSE);
    EXPECT_EQ(Last().x, cw + 7);
    p.TextInFilledCell(2, 1, 5, "AB", 0);
    EXPECT_EQ(dc.GetPixel(cw + 2, 2 * ch + 1), ColorCodeToRgb(11));
    EXPECT_EQ(Last(), CPoint(cw + 5, 2 * ch + (ch - h) / 2));
    p.TextInFilledCell(2, 6, 9, "AB", 3);
    EXPECT_EQ(dc.GetPixel(6 * cw + 2, 2 * ch + 1), ColorCodeToRgb(3));
    p.FillBand(3, 1, 5);
    EXPECT_EQ(dc.GetPixel(cw + 2, 3 * ch + 1), ColorCodeToRgb(13));
    // a crossed box has its diagonals
    CBitmap big;
    ASSERT_TRUE(big.CreateCompatibleBitmap(&dc, 400, 400));
    dc.SelectObject(&big);
    dc.FillSolidRect(0, 0, 400, 400, RGB(255, 255, 255));
    p.DrawCrossedBox(1.0f, 11.0f, 1.0f, 11.0f);
    int l = cw, r = 11 * cw, t = ch, b = 11 * ch;
    EXPECT_EQ(dc.GetPixel(l, (t + b) / 2), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel((l + r) / 2, t), RGB(0, 0, 0));
    // the diagonals cross in the middle; a plain box has nothing there
    EXPECT_EQ(dc.GetPixel((l + r) / 2, (t + b) / 2), RGB(0, 0, 0));
    p.DrawBox(12.0f, 22.0f, 1.0f, 11.0f);
    EXPECT_EQ(dc.GetPixel((12 * cw + 22 * cw) / 2, (t + b) / 2), RGB(255, 255, 255));
    p.DrawHLine(1, 11, 12.5f);
    EXPECT_EQ(dc.GetPixel(l + 3, (int)(12.5f * ch)), RGB(0, 0, 0));
    dc.SelectObject(&bmp);
}

// The text is fitted at the largest size whose lines fit, then the font and
// the cell are as before; a text that cannot fit is recorded as a fault.
TEST_F(PrinterOperations, FitTextShrinksUntilTheLinesFit) {
    std::unique_ptr<CFont> arial(CreateKindFont(&dc, 12, 6));
    p.SelectFont(arial.get());
    int cw0 = p.m_nCharWidth, ch0 = p.m_nCharHeight;
    const char* text = "bir iki üç dört beş altı yedi sekiz dokuz on";
    p.FitText(0, 12, 0, 3, text);
    ASSERT_GT(p.m_arrTexts.GetSize(), 0);
    INT_PTR lines = p.m_arrTexts.GetSize();
    // every line within the box at the size it was written
    EXPECT_LE((int)p.m_arrTextY[lines - 1], 3 * ch0);
    CString all;
    for (INT_PTR i = 0; i < lines; ++i) all += (i ? " " : "") + p.m_arrTexts[i];
    EXPECT_STREQ(all, text);
    EXPECT_EQ(p.m_nCharWidth, cw0);
    EXPECT_EQ(p.m_nCharHeight, ch0);
    EXPECT_EQ(GetLastFontSize(), 12);
    LOGFONT lf;
    ASSERT_TRUE(dc.GetCurrentFont()->GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, -16);
    dc.SelectObject((CFont*)GetStockObject(SYSTEM_FONT));
}
}  // namespace

// Pictures from metafile files placed by rows, by columns and fitted in boxes,
// on a memory context with a cell of 10 x 20.
namespace {
class PrinterPictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 300, 200));
        dc.SelectObject(&bmp);
        p.m_pDC = &dc;
        p.m_nCharWidth = 10;
        p.m_nCharHeight = 20;
        // a picture of 99 x 49 device units on a frame of 20 x 10 mm, all red
        const int bounds[4] = {0, 0, 99, 49}, frame[4] = {0, 0, 2000, 1000}, box[4] = {0, 0, 100, 50};
        path = temp.Path() + "/logo.emf";
        ASSERT_TRUE(mexor_test::WriteTestMetaFile(path, bounds, frame, RGB(200, 0, 0), box));
    }
    void TearDown() override { p.m_pDC = nullptr; }
    // The red part of the context, cleared for the next case.
    CRect RedArea() {
        CRect box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                if (dc.GetPixel(x, y) == RGB(200, 0, 0)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        dc.FillSolidRect(0, 0, 300, 200, RGB(255, 255, 255));
        return box.left == INT32_MAX ? CRect() : box;
    }
    mexor_test::TestHost host;
    mexor_test::TempRoot temp{"mexor-pictures"};
    std::string path;
    CDC dc;
    CBitmap bmp;
    CPrinterDC p;
};

TEST_F(PrinterPictures, EachPlacementSizesThePictureByItsHeader) {
    dc.FillSolidRect(0, 0, 300, 200, RGB(255, 255, 255));
    const CString file(path.c_str());
    struct Case {
        const char* name;
        std::function<void()> draw;
        CRect expected;
    } cases[] = {
        // 2 rows high, as wide as the frame's proportion gives
        {"ByRows", [&] { p.DrawPictureByRows(1, 3, 2, file); }, CRect(20, 20, 100, 60)},
        // 10 columns wide, as high as the bounds' proportion gives
        {"ByColumns", [&] { p.DrawPictureByColumns(2, 12, 1, file); }, CRect(20, 20, 120, 69)},
        // a box of 8 x 5 cells: 2 rows is the height whose width fits, centred
        {"InBox", [&] { p.DrawPictureInBox(0, 5, 0, 8, file); }, CRect(0, 30, 80, 70)},
        // the same box in device units: a row less than the box first
        {"InBoxDevice", [&] { p.DrawPictureInBoxDevice(0, 0, 80, 100, file); }, CRect(0, 30, 80, 70)},
        // no row of the box is low enough for the width
        {"InBoxNarrow", [&] { p.DrawPictureInBox(0, 5, 0, 3, file); }, CRect()},
        {"Missing", [&] { p.DrawPictureByRows(1, 3, 2, CString(temp.Path().c_str()) + "/yok.emf"); }, CRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.draw();
        const CRect red = RedArea();
        EXPECT_NEAR(red.left, c.expected.left, 1);
        EXPECT_NEAR(red.top, c.expected.top, 1);
        EXPECT_NEAR(red.right, c.expected.right, 1);
        EXPECT_NEAR(red.bottom, c.expected.bottom, 1);
    }
}
}  // namespace
