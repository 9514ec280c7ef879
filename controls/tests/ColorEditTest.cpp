// The colours the edits draw with, read back from their pictures.
#include "EditFixture.h"
#include "controls/PrinterDC.h"

using namespace edit_fixture;

namespace {
const COLORREF kButtonFace = ::GetSysColor(COLOR_BTNFACE);
const COLORREF kWhite = RGB(255, 255, 255);

// Adds nothing to PaymentTest; it gives these tests a suite name of their own.
class ColorEditTest : public PaymentTest {};
}  // namespace

TEST_F(ColorEditTest, NumberEditsAreWhiteAndGreyOnlyForReadOnlyTrue) {
    // The second number counts ten-thousandths, so this is 1234.5.
    dlg.m_Tutar.SetCurrency(COleCurrency(1234, 5000));
    EXPECT_GT(ShareOf(Picture(dlg.m_Tutar, "para-white"), kWhite), 0.6);
    struct Case {
        BOOL readOnly;
        COLORREF ground;
        const char* name;
    } cases[] = {
        {TRUE, kButtonFace, "para-readonly"},
        {FALSE, kWhite, "para-writable"},
        {2, kWhite, "para-readonly-2"},  // read-only, but not the grey look
    };
    for (const Case& c : cases) {
        // The grey look asks for exactly TRUE. The value 2 does set ES_READONLY, but the ground
        // stays white, so the style and the colour are checked apart.
        dlg.m_Tutar.SetReadOnly(c.readOnly);
        QImage img = Picture(dlg.m_Tutar, c.name);
        EXPECT_GT(ShareOf(img, c.ground), 0.6) << c.name;
        EXPECT_EQ((dlg.m_Tutar.GetStyle() & ES_READONLY) != 0, c.readOnly != FALSE) << c.name;
    }
}

TEST_F(ColorEditTest, OwnColoursAndTheirReset) {
    const COLORREF yellow = RGB(255, 255, 0), red = RGB(255, 0, 0);
    dlg.m_Miktar.SetValue(88888.0);
    dlg.m_Miktar.SetBkColor(yellow);
    dlg.m_Miktar.SetTextColor(red);
    QImage own = Picture(dlg.m_Miktar, "float-yellow-red");
    EXPECT_GT(ShareOf(own, yellow), 0.6);
    // Smoothed letters have few pixels of the pure colour, so those within a tolerance of it are
    // counted.
    EXPECT_GT(CountNear(own, red, 90), 5);
    dlg.m_Miktar.ResetColors();
    QImage reset = Picture(dlg.m_Miktar, "float-reset");
    // The reset brings back the button face for this edit, not the white that m_Tutar starts with.
    EXPECT_GT(ShareOf(reset, kButtonFace), 0.6);
    EXPECT_EQ(CountNear(reset, red, 90), 0);
    EXPECT_GT(CountNear(reset, RGB(0, 0, 0), 90), 5);
}

// The sign picks both colours: below zero white on green, zero black on white, above zero black on
// red.
TEST_F(ColorEditTest, StaticAmountsColouredBySign) {
    struct Case {
        COleCurrency amount;
        const char* text;
        COLORREF ground, ink;
        const char* name;
    } cases[] = {
        {COleCurrency(-5, 0), "-5,00", RGB(0, 128, 0), RGB(255, 255, 255), "fstatic-minus5"},
        {COleCurrency(0, 0), "0,00", RGB(255, 255, 255), RGB(0, 0, 0), "fstatic-zero"},
        {COleCurrency(7, 2500), "7,25", RGB(255, 0, 0), RGB(0, 0, 0), "fstatic-7.25"},
    };
    for (const Case& c : cases) {
        // Set to left each time, so that finding DT_RIGHT afterwards proves SetCurrency changed
        // it.
        dlg.m_Bakiye.m_nAlign = DT_LEFT;
        dlg.m_Bakiye.SetCurrency(c.amount);
        EXPECT_EQ(TextOf(dlg.m_Bakiye), c.text);
        EXPECT_EQ(dlg.m_Bakiye.m_nAlign, DT_RIGHT);
        QImage img = Picture(dlg.m_Bakiye, c.name);
        EXPECT_GT(ShareOf(img, c.ground), 0.7) << c.name;
        // the ink sits in the right half: right-aligned (smoothed text: near the ink)
        int inkLeft = img.width(), inkPixels = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (IsNear(PixelAt(img, x, y), c.ink, 90)) {
                    ++inkPixels;
                    inkLeft = std::min(inkLeft, x);
                }
        EXPECT_GT(inkPixels, 5) << c.name;
        // With no ink at all inkLeft would still be the full width and pass here; the count of ink
        // pixels rules that out.
        EXPECT_GT(inkLeft, img.width() / 2) << c.name;
    }
    EXPECT_TRUE(mexor_test::TestHost::SavePng(dlg, "/tmp/edits/payment-dialog.png"));
    // the text alone changes nothing else
    dlg.m_Bakiye.m_nAlign = DT_LEFT;
    // The last amount of the loop, 7.25, left a red ground. SetCurrency would turn it green for
    // -1234 and align it right, whereas SetCurrencyText leaves both as they are.
    dlg.m_Bakiye.SetCurrencyText(COleCurrency(-1234, 0));
    EXPECT_EQ(TextOf(dlg.m_Bakiye), "-1.234,00");
    EXPECT_EQ(dlg.m_Bakiye.m_nAlign, DT_LEFT);
    EXPECT_GT(ShareOf(Picture(dlg.m_Bakiye, "fstatic-text-only"), RGB(255, 0, 0)), 0.7);
}

TEST_F(ColorEditTest, StaticDrawsItsMembersAndTellsItsParentOfClicks) {
    const COLORREF blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0);
    dlg.m_Bakiye.m_crBk = blue;
    dlg.m_Bakiye.m_crText = yellow;
    dlg.m_Bakiye.m_nAlign = DT_LEFT;
    dlg.m_Bakiye.SetText("Borç");
    QImage img = Picture(dlg.m_Bakiye, "fstatic-left");
    EXPECT_GT(ShareOf(img, blue), 0.6);
    int inkRight = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (IsNear(PixelAt(img, x, y), yellow, 90)) inkRight = std::max(inkRight, x);
    // Still -1 if no yellow was found, which would otherwise pass the next check.
    EXPECT_GE(inkRight, 0);
    EXPECT_LT(inkRight, img.width() / 2);

    ClickOn(dlg.m_Bakiye);
    // sent: the parent has it when the click returns, nothing posted is needed
    ASSERT_EQ(dlg.clicked.size(), 1u);
    EXPECT_EQ(dlg.clicked[0], &dlg.m_Bakiye);
    EXPECT_EQ(dlg.clickParams[0], 0);
}

// Layout 4 keeps the text on one line; any other wraps it at words.
TEST_F(ColorEditTest, StaticWrapsOnlyOutsideLayoutFour) {
    CRect rect;
    dlg.m_Bakiye.GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, but MoveWindow wants those of the parent's client
    // area.
    dlg.ScreenToClient(&rect);
    dlg.m_Bakiye.MoveWindow(rect.left, rect.top, rect.Width(), 60);
    dlg.m_Bakiye.m_nAlign = DT_LEFT;
    dlg.m_Bakiye.SetText("Hasta borcu henüz ödenmedi");
    // bands of rows holding ink, top to bottom; a single clear row (between
    // a letter and its dots) splits no line
    auto lines = [](const QImage& img) {
        // Starting at 2 lets ink in the very first row open a band. One clear row makes the count
        // 1, so ink after it continues the same band; after two clear rows it opens a new one.
        int bands = 0, clear = 2;
        for (int y = 0; y < img.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < img.width() && !ink; ++x) ink = IsNear(PixelAt(img, x, y), RGB(0, 0, 0), 90);
            if (ink && clear >= 2) ++bands;
            clear = ink ? 0 : clear + 1;
        }
        return bands;
    };
    struct Case {
        int layout;
        int lines;
        const char* name;
    } cases[] = {{4, 1, "fstatic-one-line"}, {0, 3, "fstatic-wrapped"}};
    for (const Case& c : cases) {
        dlg.m_Bakiye.m_nLayout = c.layout;
        // The layout is set straight in the member, so the repaint has to be asked for.
        dlg.m_Bakiye.Invalidate();
        EXPECT_EQ(lines(Picture(dlg.m_Bakiye, c.name)), c.lines) << c.name;
    }
}

// The window's font, or a font kind at its size, bold when asked.
TEST_F(ColorEditTest, StaticDrawsWithItsFontKindAndBoldness) {
    CRect rect;
    dlg.m_Bakiye.GetWindowRect(&rect);
    dlg.ScreenToClient(&rect);
    dlg.m_Bakiye.MoveWindow(rect.left, rect.top, 200, 60);
    dlg.m_Bakiye.m_nAlign = DT_LEFT;
    dlg.m_Bakiye.SetText("Borç 123");
    struct Ink {
        // The starting values lie outside any picture, so the first ink pixel sets both ends. Rows
        // 10 to 19 give a height of 19 - 10 + 1 = 10, and without ink the height is negative.
        int pixels = 0, top = 1 << 20, bottom = -1;
        int Height() const { return bottom - top + 1; }
    };
    auto inkOf = [&](const char* name) {
        dlg.m_Bakiye.Invalidate();
        QImage img = Picture(dlg.m_Bakiye, name);
        Ink ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (IsNear(PixelAt(img, x, y), RGB(0, 0, 0), 100)) {
                    ++ink.pixels;
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    };
    // Taken before a font kind is set, as the measure for the two pictures that follow.
    Ink window = inkOf("fstatic-window-font");
    dlg.m_Bakiye.m_nFontKind = 6;
    dlg.m_Bakiye.m_nFontSize = 20;
    Ink large = inkOf("fstatic-kind6-20");
    // The size is read right after the drawing, which shows that the static made its font at the
    // size of its member.
    EXPECT_EQ(GetLastFontSize(), 20);
    dlg.m_Bakiye.m_bBold = 1;
    Ink bold = inkOf("fstatic-kind6-20-bold");
    // Without ink the window font's height would be negative, and the comparison below would pass
    // for nothing.
    ASSERT_GT(window.pixels, 0);
    EXPECT_GT(large.Height(), window.Height() * 3 / 2);
    // Bold thickens the strokes but hardly changes the height: from 100 pixels of ink it must get
    // beyond 120, while the height may differ by 2 rows at most.
    EXPECT_GT(bold.pixels, large.pixels * 6 / 5);
    EXPECT_NEAR(bold.Height(), large.Height(), 2);
}
