// The date edit as its user meets it: digits typed over the mask, Up and Down,
// the right-click menu, the notice its parent gets, and the field written and
// read back through the statement builder and the query object.
#include "controls/DateTimeEdit.h"
#include "data/AdoCtrl.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"
#include "data/tests/BinderFake.h"
#include "data/tests/SiteFixture.h"
#include "platform/afx/ResourceScript.h"
#include "platform/afx/TestHost.h"
#include "platform/system/System.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using mexor_test::TestHost;

namespace {
// Runs date edits inside a dialog built from a resource script, with the server's clock and the
// workstation's clock set to different times so that a shown value tells which one it came from.
// The fixture attaches two of the three fields, and a test that needs a second full-length edit
// attaches its own to the third. Tests set a text and caret, act through keys, clicks or setters,
// then compare the text and the number of notices. Notices are posted, so the message queue has to
// be pumped before they are counted. The last test carries the shown text through an INSERT and a
// SELECT into a newly attached edit.
enum { IDC_TARIH = 1001, IDC_GUN = 1002, IDC_DIGER = 1003 };

// The control numbers are written out here and must stay equal to the IDC_ values above, because
// SubclassDlgItem finds the fields by them.
const char kScript[] = R"(
310 DIALOGEX 0, 0, 190, 80
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Tarih Aralığı"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "Başlangıç :",-1,7,9,45,8
    EDITTEXT        1001,55,7,90,12,ES_AUTOHSCROLL
    LTEXT           "Gün :",-1,7,25,45,8
    EDITTEXT        1002,55,23,50,12,ES_AUTOHSCROLL
    LTEXT           "Bitiş :",-1,7,41,45,8
    EDITTEXT        1003,55,39,90,12,ES_AUTOHSCROLL
    DEFPUSHBUTTON   "Tamam",IDOK,133,60,50,14
END
)";

// The parent: every date notice it is posted, by its wParam.
class CTarihDlg : public CDialog {
public:
    LRESULT OnDateTimeEdit(WPARAM wParam, LPARAM) {
        notices.push_back(wParam);
        return 0;
    }
    std::vector<WPARAM> notices;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTarihDlg, CDialog)
    ON_REGISTERED_MESSAGE(WM_DATETIME_EDIT, OnDateTimeEdit)
END_MESSAGE_MAP()

COleDateTime Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return COleDateTime(y, mo, d, h, mi, s); }

// The two clocks differ in each part of date and time, so a value taken from the wrong one cannot
// pass by chance.
const COleDateTime kServer = Date(2024, 3, 15, 10, 20, 30);
const COleDateTime kWorkstation = Date(2030, 1, 2, 7, 8, 9);

class DateTimeEditTest : public SiteTest {
protected:
    // The clocks must be set before the edits are attached, because attaching already shows the
    // server's time and posts a notice. A failed ASSERT here ends the set-up at once, as the later
    // steps need the dialog.
    void SetUp() override {
        SiteTest::SetUp();
        binder_fake::SetServerDates({kServer});
        mexor_clock::SetClock(kWorkstation);
        table = ReadResourceScriptText(kScript, "tarih.rc");
        ASSERT_TRUE(dlg.CreateIndirect(&table.dialogs.at(0)));
        dlg.ShowWindow(SW_SHOW);
        dlg.SetActiveWindow();
        ASSERT_TRUE(edit.SubclassDlgItem(IDC_TARIH, &dlg));
        ASSERT_TRUE(day.SubclassDlgItem(IDC_GUN, &dlg));
        // Delivers the notices posted by the two attachments, so they are already in dlg.notices
        // when a test body starts.
        TestHost::Pump();
    }
    // The window is destroyed and the queue drained while the test clock still stands and before
    // the base fixture is taken down.
    void TearDown() override {
        dlg.DestroyWindow();
        TestHost::Pump();
        mexor_clock::ResetClock();
        SiteTest::TearDown();
    }
    static CString Text(const CWnd& w) {
        CString t;
        w.GetWindowText(t);
        return t;
    }
    // Returns the end of the selection, which is the caret position when nothing is selected, as
    // after Start.
    static int Caret(const CEdit& e) {
        int s = 0, end = 0;
        e.GetSel(s, end);
        return end;
    }
    // The edit focused with that text and caret, no notice pending.
    void Start(CDateTimeEdit& e, const char* text, int caret) {
        e.SetFocus();
        e.SetWindowText(text);
        e.SetSel(caret, caret);
        // Setting the text may leave messages queued, so they are delivered first and then
        // forgotten. Clearing without the pump would let a late notice count towards the step
        // under test.
        TestHost::Pump();
        dlg.notices.clear();
    }
    // Notices that reached the parent since the last look.
    size_t TakeNotices() {
        // Pumping comes first because a posted notice is not in the list until the queue has run.
        // The list is emptied afterwards, so the next call counts from zero.
        TestHost::Pump();
        for (WPARAM w : dlg.notices) EXPECT_EQ(w, 1u);
        size_t n = dlg.notices.size();
        dlg.notices.clear();
        return n;
    }

    TestHost host;
    ResourceTable table;
    // Declared before the edits, so C++ destroys the edits first and the dialog object after them.
    CTarihDlg dlg;
    CDateTimeEdit edit;
    CDateTimeEdit day{"DD.MM.YYYY"};
};
}  // namespace

TEST_F(DateTimeEditTest, SubclassingShowsTheServersTimeAndTellsTheParent) {
    EXPECT_EQ(Text(edit), "15.03.2024 10:20:30");
    EXPECT_EQ(Text(day), "15.03.2024");
    // One notice for each edit attached in SetUp, both carrying 1.
    EXPECT_EQ(dlg.notices, (std::vector<WPARAM>{1, 1}));
    // Registering the same name again gives the same number, so this pins the string that other
    // code must use to receive the notice. Registered messages start at 0xC000, above the WM_USER
    // and WM_APP ranges.
    EXPECT_EQ(WM_DATETIME_EDIT, RegisterWindowMessage("WM_DATETIME_EDIT"));
    EXPECT_GE(WM_DATETIME_EDIT, 0xC000u);

    // A picture of the dialog, written when MEXOR_PNG_DIR is set.
    if (const char* dir = getenv("MEXOR_PNG_DIR")) {
        CDateTimeEdit other;
        ASSERT_TRUE(other.SubclassDlgItem(IDC_DIGER, &dlg));
        other.Clear();
        EXPECT_TRUE(TestHost::SavePng(dlg, (std::string(dir) + "/DateTimeEdit.png").c_str()));
        // This edit is a local while the dialog lives on, so it is detached before it goes out of
        // scope.
        other.UnsubclassWindow();
    }
}

// Carets count from 0, so in the 19-character text the literals stand at 2, 5, 10, 13 and 16. A
// digit replaces one character, the part is clamped, and the result is kept if it is a date.
// Typing 3 over day 15 in February gives 35, clamped to 31; 31.02 does not exist, so the text
// stays and no notice comes, yet the caret moves on.
TEST_F(DateTimeEditTest, TypedDigitsOverwriteTheMaskWhenTheyMakeADate) {
    struct Case {
        const char* what;
        const char* start;
        int caret;
        const char* typed;
        const char* text;
        int caretAfter;
        size_t notices;
    } cases[] = {
        {"day 45 is clamped", "15.03.2024 10:20:30", 0, "4", "31.03.2024 10:20:30", 1, 1},
        {"31.02 is no date", "15.02.2024 10:20:30", 0, "3", "15.02.2024 10:20:30", 1, 0},
        {"the caret passes the literal", "15.03.2024 10:20:30", 1, "8", "18.03.2024 10:20:30", 3, 1},
        {"the digit already there", "15.03.2024 10:20:30", 1, "5", "15.03.2024 10:20:30", 3, 0},
        {"0 as the first year digit", "15.03.2024 10:20:30", 6, "0", "15.03.2024 10:20:30", 6, 0},
        {"year 1024 is clamped to 1900", "15.03.2024 10:20:30", 6, "1", "15.03.1900 10:20:30", 7, 1},
        {"0 elsewhere in the year", "15.03.2024 10:20:30", 7, "1", "15.03.2124 10:20:30", 8, 1},
        {"hour 90 is clamped", "15.03.2024 10:20:30", 11, "9", "15.03.2024 23:20:30", 12, 1},
        {"a run of digits", "15.03.2024 10:20:30", 0, "0105", "01.05.2024 10:20:30", 6, 3},
        {"on a literal", "15.03.2024 10:20:30", 2, "7", "15.03.2024 10:20:30", 3, 0},
        {"past the end", "15.03.2024 10:20:30", 19, "7", "15.03.2024 10:20:30", 19, 0},
        {"a letter only moves", "15.03.2024 10:20:30", 1, "x", "15.03.2024 10:20:30", 3, 0},
        {"Backspace only moves left", "15.03.2024 10:20:30", 4, "\b\b", "15.03.2024 10:20:30", 2, 0},
        {"& only moves left", "15.03.2024 10:20:30", 4, "&", "15.03.2024 10:20:30", 3, 0},
        {"Backspace at the start", "15.03.2024 10:20:30", 0, "\b", "15.03.2024 10:20:30", 0, 0},
    };
    // A notice follows a changed text, not a key. In the run 0105 the day goes 15, 05, 01, then
    // the month's 0 is already there, then 03 becomes 05: four keys, three notices. The caret
    // skips each literal and ends at 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(edit, c.start, c.caret);
        TestHost::Type(c.typed);
        EXPECT_EQ(Text(edit), c.text);
        EXPECT_EQ(Caret(edit), c.caretAfter);
        EXPECT_EQ(TakeNotices(), c.notices);
    }

    // the whole text selected: typing starts at the first position
    Start(edit, "15.03.2024 10:20:30", 0);
    // The selected text is not replaced as in a plain edit: the digit overwrites position 0 alone,
    // turning 15 into 25.
    edit.SetSel(0, -1);
    TestHost::Type("2");
    EXPECT_EQ(Text(edit), "25.03.2024 10:20:30");
    EXPECT_EQ(Caret(edit), 1);
    EXPECT_EQ(TakeNotices(), 1u);

    // the short mask refuses the year's leading 0 too
    Start(day, "15.03.2024", 6);
    // The year 9024 is within the accepted range and stays as typed, unlike 1024 in the table
    // above, which becomes 1900.
    TestHost::Type("09");
    EXPECT_EQ(Text(day), "15.03.9024") << "the 0 refused, the caret stayed for the 9";
    EXPECT_EQ(Caret(day), 7);
    EXPECT_EQ(TakeNotices(), 1u);
}

TEST_F(DateTimeEditTest, TypingChecksEnabledNotReadOnlyAndNoKeyEditsTheTextAroundTheMask) {
    edit.SetReadOnly(TRUE);
    Start(edit, "15.03.2024 10:20:30", 0);
    TestHost::Type("2");
    EXPECT_EQ(Text(edit), "25.03.2024 10:20:30") << "read-only still takes digits";
    EXPECT_EQ(TakeNotices(), 1u);
    edit.SetReadOnly(FALSE);

    edit.EnableWindow(FALSE);
    // A disabled window does not get the keyboard focus, so the messages are sent straight to the
    // edit to reach its own check.
    edit.SendMessage(WM_CHAR, '1');
    edit.SendMessage(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(Text(edit), "25.03.2024 10:20:30");
    EXPECT_EQ(TakeNotices(), 0u);
    edit.EnableWindow(TRUE);

    // Delete, Insert and the clipboard keys leave the text alone
    ASSERT_TRUE(mexor_clipboard::SetText("abc"));
    Start(edit, "15.03.2024 10:20:30", 0);
    TestHost::KeyPress(VK_DELETE);
    TestHost::SetKey(VK_SHIFT, true);
    TestHost::KeyPress(VK_INSERT);
    TestHost::SetKey(VK_SHIFT, false);
    TestHost::SetKey(VK_CONTROL, true);
    TestHost::KeyPress('V');
    TestHost::KeyPress('X');
    TestHost::SetKey(VK_CONTROL, false);
    EXPECT_EQ(Text(edit), "15.03.2024 10:20:30");
    EXPECT_EQ(TakeNotices(), 0u);

    // other keys move the caret as in any edit
    TestHost::KeyPress(VK_RIGHT);
    TestHost::KeyPress(VK_RIGHT);
    // Two steps right end at 2 only because the keys before them also left the caret at 0.
    EXPECT_EQ(Caret(edit), 2);
}

// A step changes one part and is dropped if the result is no date, so 31.01 plus a month is
// refused rather than turned into the last day of February. The year shows the other case: 9990 up
// gives 9991, which is a date, so a notice is posted although the shown year is clamped back to
// 9990.
TEST_F(DateTimeEditTest, UpAndDownStepThePartUnderTheCaretWithoutCarrying) {
    struct Case {
        const char* what;
        const char* start;
        int caret;
        int key;
        const char* text;
        size_t notices;
    } cases[] = {
        {"day up", "15.03.2024 10:20:30", 0, VK_UP, "16.03.2024 10:20:30", 1},
        {"on a literal: the field before it", "15.03.2024 10:20:30", 2, VK_UP, "16.03.2024 10:20:30", 1},
        {"month down", "15.03.2024 10:20:30", 4, VK_DOWN, "15.02.2024 10:20:30", 1},
        {"year up", "15.03.2024 10:20:30", 9, VK_UP, "15.03.2025 10:20:30", 1},
        {"second down", "15.03.2024 10:20:30", 18, VK_DOWN, "15.03.2024 10:20:29", 1},
        {"minute 59 up: no carry", "15.03.2024 10:59:30", 14, VK_UP, "15.03.2024 10:59:30", 0},
        {"day 31 up", "31.03.2024 10:20:30", 1, VK_UP, "31.03.2024 10:20:30", 0},
        {"31.01 to 31.02", "31.01.2024 10:20:30", 3, VK_UP, "31.01.2024 10:20:30", 0},
        {"hour 0 down", "15.03.2024 00:20:30", 11, VK_DOWN, "15.03.2024 00:20:30", 0},
        {"year 9991 is a date, shown clamped", "15.03.9990 10:20:30", 6, VK_UP, "15.03.9990 10:20:30", 1},
        {"at the end of the mask", "15.03.2024 10:20:30", 19, VK_UP, "15.03.2024 10:20:30", 0},
        {"an unreadable text", "15.03.20x4 10:20:30", 0, VK_UP, "15.03.20x4 10:20:30", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(edit, c.start, c.caret);
        TestHost::KeyPress(c.key);
        EXPECT_EQ(Text(edit), c.text);
        // Unlike typing, stepping leaves the caret in place, so repeated presses keep changing the
        // same part.
        EXPECT_EQ(Caret(edit), c.caret) << "the caret stays";
        EXPECT_EQ(TakeNotices(), c.notices);
    }
}

TEST_F(DateTimeEditTest, RightClickMenuSetsTheServersTimeOrTheEmptyDate) {
    using Item = TestHost::MenuItemShown;
    // The server's date is changed after the edit was attached, so the menu must ask for it again;
    // a remembered value would still show 15.03.2024.
    binder_fake::SetServerDates({Date(2025, 7, 8, 9, 10, 11)});
    Start(edit, "15.03.2024 10:20:30", 3);
    // The choice is queued before the click because the menu is shown and answered while the click
    // is being handled.
    host.QueueMenuText("Bugün");
    TestHost::Click(edit, CPoint(5, 5), TestHost::Button::Right);
    ASSERT_EQ(host.ShownMenus().size(), 1u) << "the edit's own menu is not shown besides";
    const std::vector<Item>& shown = host.ShownMenus().back();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Bugün");
    EXPECT_EQ(shown[1].text, "Boşalt");
    EXPECT_TRUE(shown[0].enabled && shown[1].enabled);
    EXPECT_FALSE(shown[0].separator || shown[1].separator);
    EXPECT_EQ(TakeNotices(), 1u);
    EXPECT_EQ(Text(edit), "08.07.2025 09:10:11");
    // no menu of the edit's own is left open to take the next keys and clicks
    edit.SetSel(0, 0);
    TestHost::Type("1");
    EXPECT_EQ(Text(edit), "18.07.2025 09:10:11");
    TakeNotices();

    // read-only still has the menu; the choice is told by its text
    edit.SetReadOnly(TRUE);
    host.QueueMenuText("Boşalt");
    TestHost::Click(edit, CPoint(5, 5), TestHost::Button::Right);
    EXPECT_EQ(TakeNotices(), 1u);
    EXPECT_EQ(Text(edit), "01.01.1900 00:00:00");
    // The empty date can still be read, so GetYear gives 1900 and not the -1 of an unreadable
    // text, but IsValid does not accept it.
    EXPECT_FALSE(edit.IsValid());
    EXPECT_EQ(edit.GetYear(), 1900);
    edit.SetReadOnly(FALSE);

    // left without a choice, and a disabled edit shows no menu
    TestHost::Click(edit, CPoint(5, 5), TestHost::Button::Right);
    edit.EnableWindow(FALSE);
    host.QueueMenuText("Bugün");
    TestHost::Click(edit, CPoint(5, 5), TestHost::Button::Right);
    // Three menus in total: one for each of the two choices and one left without a choice. The
    // click on the disabled edit adds none, even with a choice waiting.
    EXPECT_EQ(host.ShownMenus().size(), 3u);
    EXPECT_EQ(TakeNotices(), 0u);
    EXPECT_EQ(Text(edit), "01.01.1900 00:00:00");
}

TEST_F(DateTimeEditTest, EverySetterPostsExactlyOneNotice) {
    CDateTimeEdit other;
    ASSERT_TRUE(other.SubclassDlgItem(IDC_DIGER, &dlg));
    other.SetDateTime(Date(2023, 1, 2, 3, 4, 5));
    // Set after the third edit is attached, so that attaching it uses the earlier server time and
    // the two "today" cases use this one.
    binder_fake::SetServerDates({Date(2024, 6, 5, 11, 12, 13)});
    TakeNotices();
    // Both hold a real date and differ only in status, so the cases show that the status decides
    // and the value beneath it is ignored.
    COleDateTime nullDate(Date(2024, 1, 1)), invalidDate(Date(2024, 1, 1));
    nullDate.SetStatus(COleDateTime::null);
    invalidDate.SetStatus(COleDateTime::invalid);
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* text;
    } cases[] = {
        {"a date", [&] { edit.SetDateTime(Date(2024, 2, 29, 23, 59, 58)); }, "29.02.2024 23:59:58"},
        {"an invalid date", [&] { edit.SetDateTime(invalidDate); }, "00.01.1000 00:00:00"},
        {"a null date", [&] { edit.SetDateTime(nullDate); }, "00.01.1000 00:00:00"},
        {"a date value and its status", [&] { edit.SetDateTime((DATE)Date(2024, 2, 29), COleDateTime::valid); }, "29.02.2024 00:00:00"},
        {"the value with a null status", [&] { edit.SetDateTime((DATE)Date(2024, 2, 29), COleDateTime::null); }, "00.01.1000 00:00:00"},
        {"parts", [&] { edit.SetDateTime(2024, 12, 31, 1, 2, 3); }, "31.12.2024 01:02:03"},
        {"parts that are no date", [&] { edit.SetDateTime(2023, 2, 29, 1, 2, 3); }, "00.01.1000 00:00:00"},
        {"a year before 1000", [&] { edit.SetDateTime(999, 5, 6, 1, 2, 3); }, "06.05.1000 01:02:03"},
        {"another edit", [&] { edit.SetDateTime(other); }, "02.01.2023 03:04:05"},
        {"the same text again", [&] { edit.SetDateTime(other); }, "02.01.2023 03:04:05"},
        {"Clear", [&] { edit.Clear(); }, "01.01.1900 00:00:00"},
        {"today's start", [&] { edit.SetTodayStart(); }, "05.06.2024 00:00:00"},
        {"today's end", [&] { edit.SetTodayEnd(); }, "05.06.2024 23:59:59"},
    };
    // The order of the cases matters: "the same text again" repeats the setter before it, showing
    // that a setter posts even when the text does not change, unlike a typed digit. A value
    // without a date shows as 00.01.1000, while Clear shows 01.01.1900.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_EQ(Text(edit), c.text);
        EXPECT_EQ(TakeNotices(), 1u);
    }

    // the caret stays where it was
    Start(edit, "15.03.2024 10:20:30", 4);
    edit.SetDateTime(Date(2020, 1, 1));
    EXPECT_EQ(Caret(edit), 4);

    // a disabled edit takes today's end, not today's start
    edit.EnableWindow(FALSE);
    // Clear works on a disabled edit too, and gives a text that would visibly change if
    // SetTodayStart took effect.
    edit.Clear();
    TakeNotices();
    edit.SetTodayStart();
    EXPECT_EQ(Text(edit), "01.01.1900 00:00:00");
    EXPECT_EQ(TakeNotices(), 0u);
    edit.SetTodayEnd();
    EXPECT_EQ(Text(edit), "05.06.2024 23:59:59");
    EXPECT_EQ(TakeNotices(), 1u);

    // a new mask shows the same value by it
    edit.SetDateTime(Date(2024, 6, 5, 11, 12, 13));
    TakeNotices();
    // The shorter mask hides the time at once, and the redrawing counts as a change for the
    // parent.
    edit.SetMask("DD.MM.YYYY");
    EXPECT_EQ(Text(edit), "05.06.2024");
    EXPECT_EQ(TakeNotices(), 1u);
}

// Parts out of range are clamped before the date is checked: day 45 reads as 31 and -5 as 1, but
// 31.04 is in range for a day and still no date, so it is invalid. Separators must match the mask,
// a missing part makes the text unreadable, and text beyond the mask's length is ignored.
TEST_F(DateTimeEditTest, ReadingTheTextClampsItsPartsAndAnUnreadableTextIsInvalid) {
    struct Case {
        const char* text;
        int year, day, hour;  // -1: not valid
    } cases[] = {
        {"15.03.2024 10:20:30", 2024, 15, 10},
        {"45.03.2024 10:20:30", 2024, 31, 10},
        {" 5.03.2024 10:20:30", 2024, 5, 10},
        {"+5.03.2024 10:20:30", 2024, 5, 10},
        {"-5.03.2024 10:20:30", 2024, 1, 10},
        {"15.03.0999 10:20:30", 1900, 15, 10},
        {"15.03.2024 99:20:30", 2024, 15, 23},
        {"00.01.1000 00:00:00", 1900, 1, 0},
        {"15.03.2024 10:20:30 ve sonrası", 2024, 15, 10},
        {"15.03.2024 10:20:3x", -1, -1, -1},
        {"15-03-2024 10:20:30", -1, -1, -1},
        {"31.04.2024 10:20:30", -1, -1, -1},
        {"15.03.2024", -1, -1, -1},
        {"15.03.2024 10:20:", -1, -1, -1},
        {"", -1, -1, -1},
        {"--.03.2024 10:20:30", -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit.SetWindowText(c.text);
        EXPECT_EQ(edit.GetYear(), c.year);
        EXPECT_EQ(edit.GetDay(), c.day);
        EXPECT_EQ(edit.GetHour(), c.hour);
        // IsValid is stricter than the status below: a text read as the year 1900 has a valid
        // status but is not valid to the edit. The text 00.01.1000, shown for a null date, is
        // clamped to 01.01.1900 and so reads as the empty date.
        EXPECT_EQ(edit.IsValid(), c.year > 1900);
        EXPECT_EQ(edit.GetDateTime().GetStatus(), c.year < 0 ? COleDateTime::invalid : COleDateTime::valid);
    }

    // a mask without the time takes the workstation's time of day, not the server's
    day.SetWindowText("05.06.2024");
    COleDateTime v = day.GetDateTime();
    EXPECT_EQ(v.Format("%d.%m.%Y %H:%M:%S"), "05.06.2024 07:08:09");
}

TEST_F(DateTimeEditTest, ComparesTheValuesReadToHalfASecond) {
    CDateTimeEdit other;
    ASSERT_TRUE(other.SubclassDlgItem(IDC_DIGER, &dlg));
    edit.SetDateTime(Date(2024, 6, 5, 11, 12, 13));
    other.SetDateTime(Date(2024, 6, 5, 11, 12, 14));
    EXPECT_TRUE(edit < other);
    EXPECT_TRUE(edit <= other);
    EXPECT_FALSE(edit == other);
    EXPECT_TRUE(other > edit);
    EXPECT_TRUE(other >= edit);
    EXPECT_FALSE(edit >= other);

    // A COleDateTimeSpan built from a double counts days, so dividing by 86400 turns seconds into
    // days. 0.4 s falls within the half second that counts as equal, and 0.6 s falls outside it.
    COleDateTime close = Date(2024, 6, 5, 11, 12, 13) + COleDateTimeSpan(0.4 / 86400.0);
    COleDateTime far = Date(2024, 6, 5, 11, 12, 13) + COleDateTimeSpan(0.6 / 86400.0);
    EXPECT_TRUE(edit == close);
    EXPECT_FALSE(edit < close);
    EXPECT_TRUE(edit < far);
    EXPECT_TRUE(edit <= far);
    EXPECT_FALSE(edit > far);

    // two unreadable texts are the same invalid value
    edit.SetWindowText("yok");
    other.SetWindowText("hiç");
    EXPECT_TRUE(edit == other);
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    // Null and invalid both lack a date, yet they compare as different because their statuses
    // differ.
    EXPECT_FALSE(edit == nullDate);
}

// Shows which texts become NULL and what a NULL looks like when read back. The empty date does not
// return as it was written: 01.01.1900 is stored as NULL, and NULL is shown as 00.01.1000.
TEST_F(DateTimeEditTest, WrittenByTheStatementBuilderAndReadBackIntoAFreshEdit) {
    Run("CREATE TABLE TARIH_DENEME (ID INT, TARIH DATETIME)");
    struct Case {
        int id;
        const char* shown;
        bool stored;  // false: NULL
        const char* readBack;
    } cases[] = {
        {1, "05.06.2024 11:12:13", true, "05.06.2024 11:12:13"},
        {2, "31.12.1999 23:59:59", true, "31.12.1999 23:59:59"},
        {3, "01.01.1900 00:00:00", false, "00.01.1000 00:00:00"},  // the empty date
        {4, "15.03.20x4 10:20:30", false, "00.01.1000 00:00:00"},  // unreadable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        edit.SetWindowText(c.shown);
        CExecSql sql(&m_query);
        sql.SetValue("ID", c.id);
        sql.SetValue("TARIH", &edit);
        ASSERT_TRUE(sql.ExecuteInsert("TARIH_DENEME"));
        CString where;
        where.Format("SELECT COUNT(*) FROM TARIH_DENEME WHERE ID = %d AND TARIH IS NULL", c.id);
        // The query counts this row only if its date is NULL, so a stored date gives 0 and a
        // missing one gives 1.
        EXPECT_EQ(IntOf(where), c.stored ? 0 : 1);

        // Both ways of naming a column are tried on the same row; the index counts from 0, so 1 is
        // TARIH.
        for (bool byName : {true, false}) {
            CDateTimeEdit fresh;
            ASSERT_TRUE(fresh.SubclassDlgItem(IDC_DIGER, &dlg));
            // The edit starts with a date found in none of the rows, so the read below must really
            // replace it.
            EXPECT_EQ(Text(fresh), "15.03.2024 10:20:30") << "the server's time first";
            CAdoCtrl q;
            CString select;
            select.Format("SELECT ID, TARIH FROM TARIH_DENEME WHERE ID = %d", c.id);
            q.SetSQL(select);
            ASSERT_TRUE(q.Refresh());
            ASSERT_EQ(q.RowCount(), 1);
            if (byName) q.GetValue("TARIH", &fresh);
            else q.GetValue(1, &fresh);
            EXPECT_EQ(Text(fresh), c.readBack) << (byName ? "by name" : "by index");
            // an unknown column leaves the edit as it was
            q.GetValue("YOK", &fresh);
            EXPECT_EQ(Text(fresh), c.readBack);
            // The next pass attaches a new object to the same control, so this one has to let go
            // of it first.
            fresh.UnsubclassWindow();
        }
    }

    // the literal forms
    edit.SetWindowText("05.06.2024 11:12:13");
    // The month comes first, as SQL Server's style 101 expects, so 5 June is written 06/05.
    EXPECT_EQ(SqlDateTime(&edit), "CONVERT(DATETIME,'06/05/2024 11:12:13',101)");
    // The cast picks the overload for an edit, since a bare nullptr does not name a pointer type.
    EXPECT_EQ(SqlDateTime((CDateTimeEdit*)nullptr), "NULL");
    struct Pair {
        const char* shown;
        // TRUE gives a plain quoted text with the day first, as in '05/06/2024', and FALSE gives
        // the CONVERT form with the month first. The same date therefore has day and month swapped
        // between the two forms.
        BOOL asText;
        const char* value;
    } pairs[] = {
        {"05.06.2024 11:12:13", TRUE, "'05/06/2024 11:12:13'"},
        {"05.06.2024 11:12:13", FALSE, "CONVERT(DATETIME,'06/05/2024 11:12:13',101)"},
        {"01.01.1900 00:00:00", TRUE, "NULL"},
        {"01.01.1901 00:00:00", FALSE, "CONVERT(DATETIME,'01/01/1901 00:00:00',101)"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.shown);
        edit.SetWindowText(p.shown);
        CExecSql sql(&m_query);
        sql.SetValue("TARIH", &edit, p.asText);
        // One SetValue call adds one entry, so the head of the list is the value just written.
        ASSERT_EQ(sql.m_Values.GetCount(), 1);
        EXPECT_EQ(sql.m_Values.GetHead()->m_strValue, p.value);
    }
}
