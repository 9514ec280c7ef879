// Dialog units to pixels as Windows converts them: its base units for the
// dialog faces, and MulDiv's rounding.
#include "AfxFixture.h"
#include <QLineEdit>
#include <gtest/gtest.h>

using mexor_test::TestHost;

TEST(DialogUnits, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int n, num, den, expected;
    } cases[] = {
        {7, 6, 4, 11},   {7, 13, 8, 11},  {1, 6, 4, 2},      {1, 13, 8, 2},   {3, 6, 4, 5},
        {4, 13, 8, 7},   {-7, 6, 4, -11}, {7, -6, 4, -11},   {7, 6, -4, -11}, {0, 6, 4, 0},
        {5, 1, 0, -1},   {0x40000000, 4, 1, -1}, {2000000000, 3, 3, 2000000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.expected) << c.n << " * " << c.num << " / " << c.den;
}

// An 8-point dialog in the faces the screens were laid out with has Windows'
// 6 x 13 base units whatever face draws it here; 7 units are 11 pixels.
TEST(DialogUnits, DialogFacesHaveWindowsBaseUnits) {
    TestHost host;
    for (const char* face : {"MS Sans Serif", "MS Shell Dlg", "ms sans serif"}) {
        SCOPED_TRACE(face);
        DialogTemplate t = DenemeTemplate();
        t.fontName = face;
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(&t));
        CRect r(7, 7, 180, 70);
        dlg.MapDialogRect(&r);
        EXPECT_EQ(r, CRect(11, 11, 270, 114));
        CRect one(1, 1, 4, 8);
        dlg.MapDialogRect(&one);
        EXPECT_EQ(one, CRect(2, 2, 6, 13));
        // the window and its controls are placed so
        CRect client;
        dlg.GetClientRect(&client);
        EXPECT_EQ(client.Width(), 270);
        EXPECT_EQ(client.Height(), 114);
        CRect edit;
        dlg.GetDlgItem(IDC_AD)->GetWindowRect(&edit);
        dlg.ScreenToClient(&edit);
        EXPECT_EQ(edit, CRect(75, 11, 75 + 180, 11 + 20));  // 50, 7, 120 x 12 units
        dlg.DestroyWindow();
    }
}

// A date picker 48 units wide, as the screens make it, shows the whole date.
TEST(DialogUnits, DatePickerOf48UnitsShowsTheWholeDate) {
    TestHost host;
    DialogTemplate t = DenemeTemplate();
    t.controls.push_back(Control("CONTROL", "SysDateTimePick32", "", 120, 7, 30, 48, 14, WS_TABSTOP));
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    dlg.ShowWindow(SW_SHOW);
    TestHost::Pump();
    QWidget* picker = dlg.GetDlgItem(120)->GetWidget();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->width(), 72);
    auto* field = picker->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    const QString date = "28.12.2026";
    QMargins m = field->textMargins();
    // the line edit keeps two pixels each side of its text
    EXPECT_GE(field->width() - m.left() - m.right() - 4, field->fontMetrics().horizontalAdvance(date))
        << field->width();
    dlg.DestroyWindow();
}
