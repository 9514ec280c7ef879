// The HTML list on a parent window of the test's own, which records the
// list's notifications; the user's clicks, keys and menu choices are messages
// to the list, its looks the pixels of its picture.
#include "session/HTMLListCtrl.h"
#include "session/DrawHtmlText.h"
#include "platform/afx/TestHost.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Paths.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

using mexor_test::TestHost;

namespace {
enum { IDC_LIST = 123 };
const COLORREF kSelected = RGB(127, 201, 254), kGrid = RGB(200, 200, 200), kWhite = RGB(255, 255, 255);

struct Note {
    UINT code;
    int item;
    CString text;
    BOOL checked;
    bool operator==(const Note& o) const {
        return code == o.code && item == o.item && text == o.text && checked == o.checked;
    }
};
std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << "{" << n.code << ", " << n.item << ", \"" << n.text.GetString() << "\", " << n.checked << "}";
}

class CListParent : public CDialog {
public:
    std::vector<Note> notes;
    void OnListNotify(UINT, NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NM_HTMLLISTCTRL*>(hdr);
        EXPECT_EQ(hdr->idFrom, (UINT_PTR)IDC_LIST);
        notes.push_back({hdr->code, nm->nItemNo, nm->sItemText, nm->bChecked});
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CListParent, CDialog)
    ON_NOTIFY_RANGE(HTMLLIST_SELECTIONCHANGED, IDC_LIST, IDC_LIST, OnListNotify)
    ON_NOTIFY_RANGE(HTMLLIST_LBUTTONDOWN, IDC_LIST, IDC_LIST, OnListNotify)
    ON_NOTIFY_RANGE(HTMLLIST_RBUTTONDOWN, IDC_LIST, IDC_LIST, OnListNotify)
    ON_NOTIFY_RANGE(HTMLLIST_LBUTTONDBLCLICK, IDC_LIST, IDC_LIST, OnListNotify)
    ON_NOTIFY_RANGE(HTMLLIST_ITEMCHECKED, IDC_LIST, IDC_LIST, OnListNotify)
END_MESSAGE_MAP()

class HtmlListTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl.cx = 260;
        tmpl.cy = 180;
        tmpl.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        tmpl.caption = "Liste";
        ASSERT_TRUE(parent.CreateIndirect(&tmpl));
        // active before the list is there, so that the list's focus comes from its own click
        parent.SetActiveWindow();
        TestHost::Pump();
        ASSERT_TRUE(list.Create(&parent, CRect(10, 10, 310, 210), IDC_LIST,
                                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP));
    }
    // The client area; the scroll bar takes its part of it once there is something to scroll.
    CRect Client() {
        CRect r;
        list.GetClientRect(&r);
        return r;
    }
    void TearDown() override {
        list.DestroyWindow();
        parent.DestroyWindow();
    }
    // Paints the list, which places its items, and takes its picture.
    void Look() {
        list.UpdateWindow();
        TestHost::Pump();
        ASSERT_TRUE(TestHost::Picture(list, picture));
        pictureDC.DeleteDC();
        pictureDC.CreateCompatibleDC(nullptr);
        pictureDC.SelectObject(&picture);
    }
    // A point of an item's row, for clicks; items are laid from the top.
    CPoint InItem(int index, int x = 100) {
        int top = -list.GetScrollPos(SB_VERT);
        for (int i = 0; i < index; ++i) top += list.GetItemHeight(i);
        return CPoint(x, top + list.GetItemHeight(index) / 2);
    }
    // beside the test programs, for looking at
    void SavePicture(const char* name) {
        EXPECT_TRUE(TestHost::SavePng(list, mexor_paths::ProgramFolder() + "/" + name));
    }
    void Mouse(UINT message, CPoint pt) { list.SendMessage(message, 0, MAKELPARAM(pt.x, pt.y)); }
    int LineHeight() {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont f;
        f.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, TURKISH_CHARSET, 0, 0, 0, 0, "Tahoma");
        dc.SelectObject(&f);
        return dc.GetTextExtent("Åy", 2).cy;
    }

    TestHost host;
    DialogTemplate tmpl;
    CListParent parent;
    CHTMLListCtrl list;
    CBitmap picture;
    CDC pictureDC;
};

const char* kLong = "Hastanın kan grubu ve alerji bilgileri kayıt sırasında eksik girilmiştir; lütfen "
                    "laboratuvar sonuçlarını ve önceki başvurularını kontrol ediniz";
}  // namespace

TEST_F(HtmlListTest, ItemsAreMeasuredByKindAndRewrappedWhenTheListChangesSize) {
    const int lh = LineHeight();
    int oneLine = list.InsertItem("<b>tek</b> satır", 0, HTML_TEXT);
    int twoLines = list.InsertItem("<font color=#8A0808>iki<br></font>", 0, HTML_TEXT);
    int plain = list.InsertItem("düz\nmetin", 0, NORMAL_TEXT);
    int path = list.InsertItem("C:\\HASTANE\\MEXOR\\TEMP\\rapor.txt", 0, SINGLE_LINE_TEXT);
    int fixed = list.InsertItem(kLong, 0, HTML_TEXT, 37);
    int wrapped = list.InsertItem(kLong, 0, HTML_TEXT);
    EXPECT_EQ(oneLine, 0);
    EXPECT_EQ(wrapped, 5);
    EXPECT_EQ(list.GetItemHeight(oneLine), lh + 10);
    EXPECT_EQ(list.GetItemHeight(twoLines), 2 * lh + 10);  // the break ends a line of its own
    EXPECT_GE(list.GetItemHeight(plain), 2 * lh + 10);
    EXPECT_LE(list.GetItemHeight(path), lh + 12);
    EXPECT_EQ(list.GetItemHeight(fixed), 37);
    // the text as wide as the list allows it: the client minus the margin of 5
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont f;
    f.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, TURKISH_CHARSET, 0, 0, 0, 0, "Tahoma");
    dc.SelectObject(&f);
    CRect r(0, 0, Client().Width() - 5, 0);
    DrawHtmlText(&dc, kLong, -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(list.GetItemHeight(wrapped), r.Height() + 10);
    EXPECT_GE(r.Height(), 2 * lh);

    auto total = [&] {
        int sum = 0;
        for (int i = 0; i < list.GetItemCount(); ++i) sum += list.GetItemHeight(i);
        return sum;
    };
    SCROLLINFO si;
    ASSERT_TRUE(list.GetScrollInfo(SB_VERT, &si));
    EXPECT_EQ(si.nMax, total());
    EXPECT_EQ((int)si.nPage, Client().Height());

    // narrower: more lines; wider: fewer; the fixed height stays
    const int before = list.GetItemHeight(wrapped);
    list.MoveWindow(10, 10, 160, 200);
    EXPECT_GT(list.GetItemHeight(wrapped), before);
    EXPECT_EQ(list.GetItemHeight(fixed), 37);
    list.MoveWindow(10, 10, 600, 200);
    EXPECT_LT(list.GetItemHeight(wrapped), before);
    ASSERT_TRUE(list.GetScrollInfo(SB_VERT, &si));
    EXPECT_EQ(si.nMax, total());

    // check boxes take 19 more pixels of the width: the wrapped item is measured again
    list.MoveWindow(10, 10, 160, 200);
    const int withoutBoxes = list.GetItemHeight(wrapped);
    list.SetStyle(HTMLLIST_STYLE_CHECKBOX);
    CRect narrow;
    list.GetClientRect(&narrow);
    CRect boxed(0, 0, narrow.Width() - 24, 0);
    DrawHtmlText(&dc, kLong, -1, &boxed, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(list.GetItemHeight(wrapped), boxed.Height() + 10);
    EXPECT_GE(list.GetItemHeight(wrapped), withoutBoxes);
    EXPECT_EQ(list.GetItemHeight(fixed), 37);
}

TEST_F(HtmlListTest, APathIsShortenedToOneLine) {
    const char* path = "C:\\HASTANE\\MEXOR\\TEMP\\LABORATUVAR\\SONUCLAR\\2024\\HASTA_RAPORLARI\\rapor.txt";
    list.MoveWindow(10, 10, 160, 200);
    list.InsertItem(path, 0, SINGLE_LINE_TEXT);
    list.InsertItem("sonraki", 0, HTML_TEXT);
    Look();
    const int h = list.GetItemHeight(0);
    EXPECT_LE(h, LineHeight() + 12);
    // ink of the path: within the row and the width, the row's ends white
    CRect ink(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < Client().right; ++x)
            if (pictureDC.GetPixel(x, y) != kWhite) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    ASSERT_LT(ink.left, ink.right);
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, Client().right);
    EXPECT_GT(ink.right, Client().right - 30);  // shortened, not cut to nothing
    EXPECT_LE(ink.Height(), LineHeight());
    // it ends in the ellipsis: dots sit low on the line, letters reach higher
    int topOfEnd = INT32_MAX;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.right - 8; x < ink.right; ++x)
            if (pictureDC.GetPixel(x, y) != kWhite) topOfEnd = std::min(topOfEnd, y);
    EXPECT_GT(topOfEnd, ink.top + ink.Height() / 2);
}

TEST_F(HtmlListTest, ClicksNotifyTheParentInOrder) {
    for (const char* t : {"birinci", "ikinci", "üçüncü"}) list.InsertItem(t, 0, HTML_TEXT);
    Look();
    const CPoint below(100, Client().bottom - 5);
    struct Step {
        UINT message;
        CPoint at;
        std::vector<Note> notes;
        int selected;
    } steps[] = {
        {WM_LBUTTONDOWN, InItem(1), {{2, -1, "", 0}, {1, 1, "ikinci", 0}}, 1},
        {WM_LBUTTONDOWN, InItem(2), {{2, -1, "", 0}, {1, 2, "üçüncü", 0}}, 2},
        {WM_LBUTTONDBLCLK, InItem(2), {{4, -1, "", 0}}, 2},
        {WM_LBUTTONDOWN, below, {{2, -1, "", 0}, {1, -1, "", 0}}, -1},
        {WM_RBUTTONDOWN, InItem(0), {{3, -1, "", 0}}, -1},
    };
    for (const Step& s : steps) {
        parent.notes.clear();
        Mouse(s.message, s.at);
        TestHost::Pump();
        EXPECT_EQ(parent.notes, s.notes) << s.message << " at " << s.at.y;
        EXPECT_EQ(list.GetSelectedItem(), s.selected) << s.message << " at " << s.at.y;
    }
    // the right button offered the copy commands
    ASSERT_FALSE(host.ShownMenus().empty());
    std::vector<CString> texts;
    for (const auto& item : host.ShownMenus().back()) texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<CString>{"Kopyala", "Tümünü Kopyala"}));
}

TEST_F(HtmlListTest, CheckBoxesToggleByClickInTheBoxAndBySpace) {
    list.SetStyle(HTMLLIST_STYLE_CHECKBOX);
    list.InsertItem("seçenek", 0, HTML_TEXT);
    list.InsertItem("diğer", 0, HTML_TEXT);
    Look();
    struct Step {
        UINT message;
        WPARAM key;
        CPoint at;
        std::vector<Note> notes;
    } steps[] = {
        // the box: 3 to 18 pixels from the item's left
        {WM_LBUTTONDOWN, 0, InItem(0, 10), {{2, -1, "", 0}, {5, 0, "seçenek", 1}, {1, 0, "seçenek", 1}}},
        {WM_LBUTTONDOWN, 0, InItem(1, 30), {{2, -1, "", 0}, {1, 1, "diğer", 0}}},
        {WM_KEYDOWN, VK_SPACE, CPoint(), {{5, 1, "diğer", 1}}},
        {WM_KEYDOWN, VK_SPACE, CPoint(), {{5, 1, "diğer", 0}}},
        {WM_LBUTTONDOWN, 0, InItem(0, 17), {{2, -1, "", 0}, {5, 0, "seçenek", 0}, {1, 0, "seçenek", 0}}},
        {WM_LBUTTONDOWN, 0, InItem(0, 2), {{2, -1, "", 0}, {1, 0, "seçenek", 0}}},
    };
    for (const Step& s : steps) {
        parent.notes.clear();
        if (s.message == WM_KEYDOWN) list.SendMessage(WM_KEYDOWN, s.key, 0);
        else Mouse(s.message, s.at);
        EXPECT_EQ(parent.notes, s.notes) << s.message << " " << s.at.x;
    }
    // without check boxes Space does nothing
    list.SetStyle(0);
    parent.notes.clear();
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(parent.notes.empty());
}

TEST_F(HtmlListTest, ArrowKeysMoveTheSelectionAndKeepItInView) {
    for (int i = 0; i < 12; ++i) list.InsertItem(CString("satır ") + CString(char('A' + i)), 0, HTML_TEXT);
    const int h = list.GetItemHeight(0);
    const int total = 12 * h;
    ASSERT_GT(total, Client().Height());
    Look();
    struct Step {
        int key;
        int selected;
        int scroll;  // -1: the bottom of the list in view
    } steps[] = {
        {VK_UP, 0, 0},      // no selection: the first
        {VK_UP, 0, 0},      // not above the first
        {VK_DOWN, 1, 0},
        {VK_DOWN, 2, 0},
    };
    list.SetFocus();
    for (const Step& s : steps) {
        parent.notes.clear();
        TestHost::KeyPress(s.key);  // through the dialog's keys: the list asks for arrows
        EXPECT_EQ(list.GetSelectedItem(), s.selected);
        EXPECT_EQ(list.GetScrollPos(SB_VERT), s.scroll);
        EXPECT_EQ(parent.notes, (std::vector<Note>{{1, s.selected, list.GetItemText(s.selected), 0}}));
    }
    // from no selection Down takes the last item, scrolled to its bottom
    Mouse(WM_LBUTTONDOWN, CPoint(100, 5000));
    EXPECT_EQ(list.GetSelectedItem(), -1);
    TestHost::KeyPress(VK_DOWN);
    EXPECT_EQ(list.GetSelectedItem(), 11);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), total - Client().Height());
    TestHost::KeyPress(VK_DOWN);
    EXPECT_EQ(list.GetSelectedItem(), 11);
    // going up past the view's top scrolls to the item's top
    const int firstInView = (total - Client().Height()) / h;
    for (int i = 11; i > firstInView - 1; --i) TestHost::KeyPress(VK_UP);
    EXPECT_EQ(list.GetSelectedItem(), firstInView - 1);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), (firstInView - 1) * h);
}

TEST_F(HtmlListTest, WheelAndScrollBarMoveTheViewWithinTheRange) {
    for (int i = 0; i < 12; ++i) list.InsertItem(kLong, 0, HTML_TEXT);
    SCROLLINFO si;
    ASSERT_TRUE(list.GetScrollInfo(SB_VERT, &si));
    const int last = si.nMax - Client().Height();
    ASSERT_GT(last, 200);
    auto wheel = [&](short delta) {
        list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)delta), MAKELPARAM(50, 50));
    };
    auto bar = [&](UINT code, UINT pos = 0) { list.SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), 0); };
    TestHost::Wheel(list, CPoint(50, 50), -1);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), 40);  // towards the user: down
    wheel(-WHEEL_DELTA);
    wheel(WHEEL_DELTA);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), 40);
    wheel(WHEEL_DELTA);
    wheel(WHEEL_DELTA);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), 0);  // not above the top
    bar(SB_LINEDOWN);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), 50);
    bar(SB_PAGEDOWN);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), 100);
    bar(SB_PAGEUP);
    bar(SB_LINEUP);
    bar(SB_LINEUP);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), 0);
    bar(SB_THUMBTRACK, 123);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), 123);
    bar(SB_THUMBPOSITION, 5000);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), last);  // not beyond the range
    wheel(-WHEEL_DELTA);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), last);
}

TEST_F(HtmlListTest, CopyCommandsPutThePlainTextsOnTheClipboard) {
    list.InsertItem("<font color=#8A0808>Birinci uyarı<br>ikinci satır<br></font>", 0, HTML_TEXT);
    list.InsertItem("<b>Kalın</b> ve <i>eğik</i>", 0, HTML_TEXT);
    list.InsertItem("düz metin", 0, NORMAL_TEXT);
    Look();
    struct Step {
        int select;  // -1: a click below the items
        const char* command;
        const char* clipboard;
        const char* box;
    } steps[] = {
        {-1, "Kopyala", "önceki", "Satır Seçiniz"},
        {0, "Kopyala", "Birinci uyarı\r\nikinci satır\r\n", nullptr},
        {1, "Kopyala", "Kalın ve <i>eğik</i>", nullptr},
        {-1, "Tümünü Kopyala", "Birinci uyarı\r\nikinci satır\r\n\r\nKalın ve <i>eğik</i>\r\ndüz metin", nullptr},
    };
    for (const Step& s : steps) {
        mexor_clipboard::SetText("önceki");
        Mouse(WM_LBUTTONDOWN, s.select >= 0 ? InItem(s.select) : CPoint(100, Client().bottom - 2));
        host.QueueMenuText(s.command);
        size_t boxes = host.BoxTexts().size();
        Mouse(WM_RBUTTONDOWN, CPoint(100, 10));
        TestHost::Pump();
        EXPECT_EQ(mexor_clipboard::GetText(), s.clipboard) << s.command << " " << s.select;
        if (s.box) {
            ASSERT_EQ(host.BoxTexts().size(), boxes + 1);
            EXPECT_EQ(host.BoxTexts().back(), s.box);
        } else {
            EXPECT_EQ(host.BoxTexts().size(), boxes) << s.command << " " << s.select;
        }
    }
}

TEST(HtmlListPlainText, FontBoldAndBreakTagsGoOthersStay) {
    struct {
        const char* html;
        const char* plain;
    } cases[] = {
        {"<font color=#8A0808>Uyarı<br></font>", "Uyarı\r\n"},
        {"<font color=#FF0000>a</font><font size=2>b</font>", "ab"},
        {"<b>kalın</b> <i>eğik</i> <u>çizgi</u>", "kalın <i>eğik</i> <u>çizgi</u>"},
        {"<B>büyük</B><BR>", "<B>büyük</B><BR>"},  // the tags are taken as written
        {"<font>x<font color=#00FF00>y</font>", "<font>x<font color=#00FF00>y"},  // a bare font tag ends the walk
        {"a<font color=#FF0000", "a<font color=#FF0000"},  // an unclosed one too, instead of looping
        {"satır<br>satır<br>", "satır\r\nsatır\r\n"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CHTMLListCtrl::GetPlainText(c.html), c.plain) << c.html;
}

TEST_F(HtmlListTest, SelectionGridAndFocusAsDrawn) {
    list.SetStyle(HTMLLIST_STYLE_GRIDLINES);
    for (const char* t : {"birinci", "ikinci", "üçüncü"}) list.InsertItem(t, 0, HTML_TEXT);
    Mouse(WM_LBUTTONDOWN, CPoint(0, 0));  // places nothing yet: nothing painted
    Look();
    Mouse(WM_LBUTTONDOWN, InItem(1));
    Look();
    SavePicture("HtmlListSelected.png");
    const int h = list.GetItemHeight(0);
    // the selected row in light blue, the others white; a grey line at each row's bottom and left
    EXPECT_EQ(pictureDC.GetPixel(Client().right - 5, h + h / 2), kSelected);
    EXPECT_EQ(pictureDC.GetPixel(Client().right - 5, h / 2), kWhite);
    EXPECT_EQ(pictureDC.GetPixel(Client().right - 5, 2 * h + h / 2), kWhite);
    for (int row : {0, 2}) {  // the selected row's edges carry the focus frame
        EXPECT_EQ(pictureDC.GetPixel(Client().right / 2, row * h + h - 1), kGrid) << row;
        EXPECT_EQ(pictureDC.GetPixel(0, row * h + h / 2), kGrid) << row;
    }
    // with the focus the selected row is framed by a dotted rectangle
    int framed = 0;
    for (int x = 1; x < Client().right - 1; ++x) framed += pictureDC.GetPixel(x, h) != kSelected;
    EXPECT_GT(framed, 10);
}

TEST_F(HtmlListTest, CheckPicturesAndItemPicturesComeBeforeTheText) {
    // an owner's picture list: one red square
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap red;
    red.CreateCompatibleBitmap(&mem, 16, 16);
    CBitmap* old = mem.SelectObject(&red);
    mem.FillSolidRect(0, 0, 16, 16, RGB(255, 0, 0));
    mem.SelectObject(old);
    CImageList pictures;
    ASSERT_TRUE(pictures.Create(16, 16, ILC_COLOR32, 1, 1));
    ASSERT_EQ(pictures.Add(&red, CLR_NONE), 0);
    list.SetImageList(&pictures);
    list.SetStyle(HTMLLIST_STYLE_CHECKBOX | HTMLLIST_STYLE_IMAGES);
    list.InsertItem("işaretli", 0, HTML_TEXT);
    list.InsertItem("boş", 0, HTML_TEXT);
    Look();
    Mouse(WM_LBUTTONDOWN, InItem(0, 10));  // ticks the first
    Mouse(WM_LBUTTONDOWN, CPoint(100, 1000));  // and leaves nothing selected
    Look();
    SavePicture("HtmlListPictures.png");
    const int h = list.GetItemHeight(0), mid0 = h / 2, mid1 = h + h / 2;
    // the check pictures, 3 pixels in: ticked and empty differ, both drawn
    int differ = 0, inked = 0;
    for (int y = -8; y < 8; ++y)
        for (int x = 3; x < 19; ++x) {
            differ += pictureDC.GetPixel(x, mid0 + y) != pictureDC.GetPixel(x, mid1 + y);
            inked += pictureDC.GetPixel(x, mid1 + y) != kWhite;
        }
    EXPECT_GT(differ, 5);
    EXPECT_GT(inked, 20);
    // the item's picture 5 pixels after the check box, the text 10 pixels after the picture
    for (int mid : {mid0, mid1}) {
        EXPECT_EQ(pictureDC.GetPixel(21, mid), RGB(255, 0, 0));
        EXPECT_EQ(pictureDC.GetPixel(36, mid), RGB(255, 0, 0));
        EXPECT_NE(pictureDC.GetPixel(37, mid), RGB(255, 0, 0));
        int firstInk = -1;
        for (int x = 38; x < 120 && firstInk < 0; ++x)
            for (int y = mid - h / 2 + 1; y < mid + h / 2 - 1; ++y)
                if (pictureDC.GetPixel(x, y) != kWhite) {
                    firstInk = x;
                    break;
                }
        EXPECT_GE(firstInk, 47);
        EXPECT_LE(firstInk, 50);
    }
}
