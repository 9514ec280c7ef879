// Dialogs from templates driven by the scripted user: data exchange, the
// dialog keyboard, unexpected dialogs, closing with timers, pictures.
#include "AfxFixture.h"
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdio>
#include <unistd.h>

using mexor_test::TestHost;

namespace {
// The template is only held in memory, so InitModalIndirect stores it in the constructor and
// DoModal later builds the dialog from it. IDC_HESAPLA does not end the dialog; it just counts its
// clicks, so tests can tell that button's press from OK or Cancel.
class CHastaDlg : public CDialog {
public:
    explicit CHastaDlg(const DialogTemplate* t) { InitModalIndirect(t); }
    CString m_ad;
    int m_yas = 0;
    int hesapla = 0;
    // One routine serves both directions: it loads the members into the edits when the dialog
    // opens and reads them back on OK. The integer field is the step that can fail on reading, for
    // example with "kırk", and a failure there keeps the dialog open.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_AD, m_ad);
        DDX_Text(pDX, IDC_YAS, m_yas);
    }
    void OnHesapla() { ++hesapla; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHastaDlg, CDialog)
    ON_BN_CLICKED(IDC_HESAPLA, OnHesapla)
END_MESSAGE_MAP()

// The data-entry keyboard: typed letters become Turkish capitals.
class CBuyukHarfDlg : public CHastaDlg {
public:
    using CHastaDlg::CHastaDlg;
    // The message is changed in place before the base sees it, so the edit receives the new
    // character. Small letters drop by 32, so 'z' (122) becomes 'Z' (90). The letter 'i' is tested
    // first because that subtraction would give a dotless 'I'.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        // Key-downs must stay out of this: their wParam is a virtual key, and VK_F5 is 116, the
        // same number as 't'.
        if (pMsg->message == WM_CHAR) {
            // Only the first byte of the literal is used, so the capital must be a single byte in
            // the character set the tests are built with. The cast to unsigned char keeps a byte
            // above 127 from turning into a huge sign-extended value.
            if (pMsg->wParam == (WPARAM)(unsigned char)'i') pMsg->wParam = (unsigned char)"İ"[0];
            else if (pMsg->wParam >= 'a' && pMsg->wParam <= 'z') pMsg->wParam -= 'a' - 'A';
        }
        return CHastaDlg::PreTranslateMessage(pMsg);
    }
};

class CSayacDlg : public CDialog {
public:
    int ticks = 0;
    void OnTimer(UINT_PTR) { ++ticks; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSayacDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

void RunEventsFor(int ms) {
    // The timer can fire only while a loop runs, so quit() cannot arrive before exec() and be
    // lost.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
}  // namespace

TEST(AfxDialog, ScriptedUserFillsTheDialogAndOkReadsItBack) {
    TestHost host;
    DialogTemplate t = DenemeTemplate();
    CHastaDlg dlg(&t);
    dlg.m_ad = "eski";
    CString seenAtStart;
    // The handler has to be registered before DoModal, which does not return until the dialog
    // ends. It runs while the dialog is open, and its press of OK is what lets DoModal return.
    host.OnModal<CHastaDlg>([&](CHastaDlg& d) {
        d.GetDlgItemText(IDC_AD, seenAtStart);
        TestHost::SetText(d, IDC_AD, "Ayşe Çınar");
        TestHost::SetText(d, IDC_YAS, "42");
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seenAtStart, "eski");  // OnInitDialog loaded the members
    EXPECT_EQ(dlg.m_ad, "Ayşe Çınar");
    EXPECT_EQ(dlg.m_yas, 42);
    // The window is gone by now, so results can be read only from the members.
    EXPECT_FALSE(dlg.m_hWnd);
    EXPECT_TRUE(host.Unexpected().empty());
    EXPECT_TRUE(host.LeftOpen().empty());
}

TEST(AfxDialog, BadNumberKeepsTheDialogOpenWithAMessage) {
    TestHost host;
    DialogTemplate t = DenemeTemplate();
    CHastaDlg dlg(&t);
    bool stillOpen = false;
    host.OnModal(IDD_DENEME, [&](CDialog& d) {
        TestHost::SetText(d, IDC_YAS, "kırk");
        TestHost::Press(d, IDOK);
        // Sampled between the two presses: the first OK must fail on the text and leave the modal
        // run going, the second must succeed with 40.
        stillOpen = d.IsModalRunning();
        TestHost::SetText(d, IDC_YAS, "40");
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
    // Exactly one message: the good number must not bring up another. The assertion also guards
    // the index on the next line.
    ASSERT_EQ(host.BoxTexts().size(), 1u);
    EXPECT_EQ(host.BoxTexts()[0], "Lütfen bir tamsayı girin.");
    EXPECT_EQ(dlg.m_yas, 40);
}

TEST(AfxDialog, UnexpectedModalIsRecordedAndCancelled) {
    TestHost host;
    DialogTemplate t = DenemeTemplate();
    CHastaDlg dlg(&t);
    // With no handler registered the host cancels the dialog itself, so DoModal returns instead of
    // waiting for a user.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(host.Unexpected().size(), 1u);
    EXPECT_NE(host.Unexpected()[0].Find("Hasta Bilgisi"), -1);

    // a handler that forgets to end its dialog does not hang the test either
    host.OnModal(IDD_DENEME, [](CDialog& d) { TestHost::SetText(d, IDC_AD, "x"); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(host.LeftOpen().size(), 1u);
}

TEST(AfxDialog, EnterPressesTheDefaultButtonAndEscapeCancels) {
    struct Case {
        const char* what;
        int key;
        int focusId;
        INT_PTR result;
        int hesapla;
    } cases[] = {
        {"Enter in an edit: the default button (OK)", VK_RETURN, IDC_AD, IDOK, 0},
        {"Enter on a focused button: that button", VK_RETURN, IDC_HESAPLA, IDCANCEL, 1},
        {"Escape: Cancel", VK_ESCAPE, IDC_AD, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        DialogTemplate t = DenemeTemplate();
        CHastaDlg dlg(&t);
        host.OnModal(IDD_DENEME, [&](CDialog& d) {
            // OK reads this field as an integer, so a valid number keeps a failed exchange from
            // deciding the result.
            TestHost::SetText(d, IDC_YAS, "1");
            d.GotoDlgCtrl(d.GetDlgItem(c.focusId));
            TestHost::KeyPress(c.key);
            // Enter on the focused IDC_HESAPLA leaves the dialog open, so it is ended here. That
            // row therefore expects IDCANCEL just as Escape does, and the click count of 1 tells
            // the two apart.
            if (d.IsModalRunning()) d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(dlg.hesapla, c.hesapla);
    }
}

// A multi-line edit with ES_WANTRETURN types the line break; without the
// style Enter still presses the default button.
TEST(AfxDialog, EnterInAMultiLineEditThatKeepsItBreaksTheLine) {
    enum { IDC_NOT = 1101 };
    struct Case {
        DWORD style;
        INT_PTR result;
        const char* text;
    } cases[] = {
        {ES_MULTILINE | ES_WANTRETURN, IDCANCEL, "a\r\nb"},
        {ES_MULTILINE, IDOK, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TestHost host;
        DialogTemplate t = DenemeTemplate();
        t.controls.push_back(Control("EDITTEXT", "Edit", "", IDC_NOT, 7, 36, 160, 12, WS_TABSTOP | WS_BORDER | c.style));
        CHastaDlg dlg(&t);
        CString text;
        host.OnModal(IDD_DENEME, [&](CDialog& d) {
            TestHost::SetText(d, IDC_YAS, "1");
            d.GotoDlgCtrl(d.GetDlgItem(IDC_NOT));
            TestHost::Type("a");
            TestHost::KeyPress(VK_RETURN);
            // With ES_WANTRETURN the dialog is still open after Enter, so "b" lands on the second
            // line: "a\r\nb". Without it Enter has pressed OK, nothing more is typed and the text
            // stays "a".
            if (d.IsModalRunning()) TestHost::Type("b");
            // This is read even after Enter has ended the modal run, so the controls must outlive
            // that end until the handler returns.
            d.GetDlgItemText(IDC_NOT, text);
            if (d.IsModalRunning()) d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(text, c.text);
    }
}

TEST(AfxDialog, CharacterChangedOnTheWayIsTheOneTyped) {
    TestHost host;
    DialogTemplate t = DenemeTemplate();
    CBuyukHarfDlg dlg(&t);
    host.OnModal(IDD_DENEME, [](CDialog& d) {
        d.GotoDlgCtrl(d.GetDlgItem(IDC_AD));
        // Each letter must pass PreTranslateMessage on its way: i, z, m, i, r arrive as İ, Z, M,
        // İ, R.
        TestHost::Type("izmir");
        TestHost::SetText(d, IDC_YAS, "3");
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_ad, "İZMİR");
}

TEST(AfxDialog, ClosingWhileATimerRunsStopsItSafely) {
    TestHost host;
    DialogTemplate t = DenemeTemplate();
    {
        CSayacDlg dlg;
        ASSERT_TRUE(dlg.CreateIndirect(&t));
        dlg.SetTimer(1, 1);
        EXPECT_TRUE(TestHost::FireTimer(dlg, 1));
        dlg.DestroyWindow();
        EXPECT_FALSE(TestHost::FireTimer(dlg, 1));
        // The count is taken from the dialog rather than assumed to be 1, because the 1 ms timer
        // may also have ticked by itself. The 20 ms that follow would show further ticks if it
        // still ran.
        int ticks = dlg.ticks;
        RunEventsFor(20);
        EXPECT_EQ(dlg.ticks, ticks);
    }
    // the object itself going away with its timer still set
    auto* gone = new CSayacDlg;
    ASSERT_TRUE(gone->CreateIndirect(&t));
    gone->SetTimer(1, 1);
    // There is no DestroyWindow first, so the destructor has to stop the timer. A later tick would
    // call into a deleted object, and getting through the next 20 ms is the whole check.
    delete gone;
    RunEventsFor(20);
    SUCCEED();
}

TEST(AfxDialog, PictureOfADialogIsSavedAsPng) {
    TestHost host;
    DialogTemplate t = DenemeTemplate();
    CHastaDlg dlg(&t);
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    dlg.SetDlgItemText(IDC_AD, "Ayşe");
    char path[] = "/tmp/afxdlgXXXXXX.png";
    // mkstemps fills in the X's inside the array, so the path must be writable; 4 is the length of
    // the ".png" suffix it has to leave alone.
    int fd = mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(TestHost::SavePng(dlg, path));
    QImage img(QString::fromLocal8Bit(path));
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(img.width(), client.Width());
    EXPECT_EQ(img.height(), client.Height());
    // template units through the font's base units: 180 x 70 units is wider than tall and not tiny
    EXPECT_GT(client.Width(), 180);
    EXPECT_GT(client.Height(), 70);
    // the picture's pixels are what PixelAt reads
    const QPoint at(client.Width() / 2, client.Height() - 2);
    const QRgb c = img.pixel(at);
    // QRgb and COLORREF keep red and blue at opposite ends, so the colour is rebuilt channel by
    // channel.
    EXPECT_EQ(TestHost::PixelAt(dlg, at.x(), at.y()), RGB(qRed(c), qGreen(c), qBlue(c)));
    // x equal to the width is one past the last column, and a point outside gives 0xFFFFFFFF
    // instead of a colour.
    EXPECT_EQ(TestHost::PixelAt(dlg, client.Width(), 0), 0xFFFFFFFFu);
    remove(path);
    dlg.DestroyWindow();
}

TEST(AfxDialog, ListItemsOfTheScriptFillTheirControlsInOrder) {
    TestHost host;
    DialogTemplate t = DenemeTemplate();
    DialogControlTemplate combo;
    combo.kind = "COMBOBOX";
    combo.className = "ComboBox";
    combo.id = 1201;
    combo.x = 10, combo.y = 50, combo.cx = 80, combo.cy = 60;
    combo.style = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST;
    combo.initItems = {"Erkek", "Kadın"};
    // The copy keeps the position and size; kind, class, id, style and items are replaced below.
    DialogControlTemplate list = combo;
    list.kind = "LISTBOX";
    list.className = "ListBox";
    list.id = 1202;
    list.style = WS_VISIBLE | WS_TABSTOP;
    list.initItems = {"Bir"};
    t.controls.push_back(combo);
    t.controls.push_back(list);
    CHastaDlg dlg(&t);
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    auto* c = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1201));
    auto* l = dynamic_cast<CListBox*>(dlg.GetDlgItem(1202));
    ASSERT_NE(c, nullptr);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(c->GetCount(), 2);
    CString second;
    c->GetLBText(1, second);
    EXPECT_EQ(second, "Kadın");
    EXPECT_EQ(l->GetCount(), 1);

    // both search from the item after the given one, wrapping round, ignoring case
    l->AddString("Birlik");
    l->AddString("İki");
    // The items are now Bir, Birlik, İki at 0, 1, 2. "bir" after 0 finds Birlik at 1; after 1 it
    // passes İki and wraps to 0. An exact search for "bi" fails although two items begin with it.
    struct Case { int after; const char* text; bool exact; int found; } cases[] = {
        {-1, "bir", false, 0}, {0, "bir", false, 1}, {1, "bir", false, 0},
        {-1, "birlik", true, 1}, {-1, "bi", true, LB_ERR}, {-1, "yok", false, LB_ERR},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(k.exact ? l->FindStringExact(k.after, k.text) : l->FindString(k.after, k.text), k.found);
    }
    EXPECT_EQ(c->FindString(-1, "kad"), 1);
    EXPECT_EQ(c->FindString(1, "e"), 0);
    // The search starts at item 1, so item 0 is reached last, after wrapping: the given item is
    // itself still a candidate.
    EXPECT_EQ(c->FindStringExact(0, "ERKEK"), 0);
    c->ResetContent();
    EXPECT_EQ(c->FindString(-1, "e"), CB_ERR);
    dlg.DestroyWindow();
}

// Controls a dialog makes while it is not shown yet: one without WS_VISIBLE
// stays hidden when the dialog shows, and a combo box's height holds its
// drop-down list, as in a template.
TEST(AfxDialog, ControlsMadeBeforeTheDialogShowsKeepTheirStyleAndHeight) {
    TestHost host;
    DialogTemplate t = DenemeTemplate();
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    CEdit hidden, shown;
    CComboBox combo;
    ASSERT_TRUE(hidden.CreateEx(0, "EDIT", "", WS_CHILD, CRect(5, 5, 60, 25), &dlg, 200));
    ASSERT_TRUE(shown.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(5, 30, 60, 50), &dlg, 201));
    ASSERT_TRUE(combo.CreateEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(5, 60, 120, 260),
                               &dlg, 202));
    dlg.ShowWindow(SW_SHOW);
    TestHost::Pump();
    EXPECT_FALSE(hidden.IsWindowVisible());
    EXPECT_TRUE(shown.IsWindowVisible());
    CRect r;
    combo.GetWindowRect(&r);
    // The rectangle asked for is 200 pixels high, but the window reports only its closed box. The
    // bounds are loose because that height follows the font.
    EXPECT_GT(r.Height(), 10);
    EXPECT_LT(r.Height(), 40);
    hidden.ShowWindow(SW_SHOW);
    EXPECT_TRUE(hidden.IsWindowVisible());
    dlg.DestroyWindow();
}

// Automatic radio buttons of one group: a click checks one and clears the
// others, and the program may clear the checked one, leaving none checked.
TEST(AfxDialog, RadioGroupCanBeLeftWithNoneChecked) {
    TestHost host;
    DialogTemplate t = DenemeTemplate();
    const DWORD radio = BS_AUTORADIOBUTTON | WS_TABSTOP;
    // WS_GROUP on the first button alone opens the group, and the two buttons after it belong to
    // the same one.
    t.controls.push_back(Control("CONTROL", "Button", "Bir", 1101, 7, 36, 30, 10, radio | WS_GROUP));
    t.controls.push_back(Control("CONTROL", "Button", "İki", 1102, 40, 36, 30, 10, radio));
    t.controls.push_back(Control("CONTROL", "Button", "Üç", 1103, 73, 36, 30, 10, radio));
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    // Lists the id of each checked button, so two checked at once would show as well as none,
    // which gives an empty string.
    auto checked = [&] {
        std::string ids;
        for (int id : {1101, 1102, 1103})
            if (dlg.IsDlgButtonChecked(id) == BST_CHECKED) ids += std::to_string(id) + " ";
        return ids;
    };
    TestHost::Press(dlg, 1102);
    EXPECT_EQ(checked(), "1102 ");
    dlg.CheckDlgButton(1102, BST_UNCHECKED);
    EXPECT_EQ(checked(), "");
    TestHost::Press(dlg, 1101);
    TestHost::Press(dlg, 1103);
    EXPECT_EQ(checked(), "1103 ");
    dlg.DestroyWindow();
}
