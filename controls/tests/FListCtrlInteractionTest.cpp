// The report list with the user: heading clicks sort in Turkish order with
// the totals row kept last, typed text finds its row, check boxes toggle by
// click and Space, Ctrl+A and Ctrl+C, cell tips, the context menu and its
// commands, editor registrations and the editors' windows, the column under
// a point after the headings were dragged, the redraw timer.
#include "FListInteractionSupport.h"
#include "controls/FListCtrlEditors.h"
#include "controls/FListCtrlOutput.h"
#include "controls/PrinterDC.h"
#include "controls/tests/FormsFake.h"
#include "platform/base/CodePage.h"
#include "platform/system/Clipboard.h"
#include <QHeaderView>
#include <QWidget>
#include <filesystem>
#include <unistd.h>

using flist_test::Column;
using flist_test::FListHostTest;
using mexor_test::TestHost;

namespace {
CString Shown(const TestHost::MenuItemShown& item) {
    if (item.separator) return "-";
    return item.enabled ? item.text : "(" + item.text + ")";
}

int HeadingArrow(CFListCtrl& list, int col) {
    HDITEM it;
    it.mask = HDI_FORMAT;
    list.GetHeaderCtrl()->GetItem(col, &it);
    return it.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}
}  // namespace

class FListSortTest : public FListHostTest {};

TEST_F(FListSortTest, HeadingClicksSortInTurkishOrderAndKeepTheTotalsRowLast) {
    AddColumns({{"IL", 150, VT_BSTR, 0}, {"SAYI", 60, VT_I4, 0}, {"TUTAR", 90, VT_CY, 0}});
    const char* cities[] = {"Şile", "Sivas", "İzmir", "Ilgaz", "Çorum", "Ceyhan", "Ünye", "Uşak", "Ödemiş", "Ordu", "Ankara"};
    int n = 0;
    for (const char* c : cities) {
        AddRow({c, "2", "0"});
        list.SetItemText(n++, 2, COleCurrency(10, 0));
    }
    list.RecalcTotals(FALSE);  // the screen sums no integers
    ASSERT_EQ(list.GetItemText(11, 1), "0");

    const std::vector<CString> up = {"Ankara", "Ceyhan", "Çorum", "Ilgaz", "İzmir", "Ordu",
                                     "Ödemiş", "Sivas", "Şile", "Uşak", "Ünye", "<<Toplam>> 11 Satır"};
    ClickHeading(0);
    EXPECT_EQ(ColumnTexts(0), up);
    EXPECT_EQ(HeadingArrow(list, 0), HDF_SORTUP);
    // the totals row was made again, this time with the integer sums
    EXPECT_TRUE(list.HasTotalsRow());
    EXPECT_EQ(list.GetItemText(11, 1), "22");
    EXPECT_EQ(list.GetItemText(11, 2), "110,00");

    ClickHeading(0);
    std::vector<CString> down(up.rbegin() + 1, up.rend());
    down.push_back(up.back());
    EXPECT_EQ(ColumnTexts(0), down);
    EXPECT_EQ(HeadingArrow(list, 0), HDF_SORTDOWN);
    EXPECT_EQ(list.GetItemCount(), 12) << "one totals row";

    // another heading starts ascending, even when asked for descending
    list.SortColumn(1, -1, TRUE);
    EXPECT_EQ(list.m_nSortDir, 1);
    EXPECT_EQ(HeadingArrow(list, 1), HDF_SORTUP);
    EXPECT_EQ(HeadingArrow(list, 0), 0);
    EXPECT_EQ(list.GetItemText(11, 0), "<<Toplam>> 11 Satır");
}

// Each case: the values of the sorted column (null: no value; "-" a row
// without a record), and the rows' labels ascending and descending.
struct CompareCase {
    const char* name;
    int type;
    std::vector<const char*> values;
    std::vector<CString> up, down;
};

TEST_F(FListSortTest, EqualValuesKeepTheirOrderMissingValuesAreLeastTwoNullDatesAreEqual) {
    const std::vector<CompareCase> cases = {
        {"integers", VT_I4, {"5", nullptr, "3", "5", "1", "-"}, {"f", "b", "e", "c", "a", "d"}, {"a", "d", "c", "e", "b", "f"}},
        {"doubles", VT_R8, {"2.5", "2.5", nullptr, "-1.25"}, {"c", "d", "a", "b"}, {"a", "b", "d", "c"}},
        {"money", VT_CY, {"7", nullptr, "7", "0"}, {"b", "d", "a", "c"}, {"a", "c", "d", "b"}},
        {"dates", VT_DATE, {"2024-05-01", "null", nullptr, "null", "2023-01-01"}, {"c", "b", "d", "e", "a"},
         {"a", "e", "b", "d", "c"}},
        // case-free equality: ı with I and i with İ
        {"texts", VT_BSTR, {"ı", "I", "i", "İ", "h"}, {"e", "a", "b", "c", "d"}, {"c", "d", "a", "b", "e"}},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        list.ResetColumns();
        list.m_nSortColumn = -1;
        AddColumns({{"ETIKET", 60, VT_BSTR, 0}, {"DEGER", 90, c.type, 0}});
        for (size_t i = 0; i < c.values.size(); ++i) {
            CString label((char)('a' + i));
            const char* v = c.values[i];
            if (v && CString(v) == "-") {
                // a row of the list control alone, without a record
                list.CListCtrl::InsertItem((int)i, label);
                continue;
            }
            int row = list.InsertItem((int)i, label);
            if (!v) continue;
            switch (c.type) {
            case VT_I4: list.SetItemText(row, 1, atoi(v)); break;
            case VT_R8: list.SetItemText(row, 1, atof(v)); break;
            case VT_CY: list.SetItemText(row, 1, COleCurrency(atoi(v), 0)); break;
            case VT_DATE: {
                COleDateTime d(1900, 1, 1, 0, 0, 0);  // shown empty and kept as a null date
                if (CString(v) != "null") d.SetDate(atoi(v), atoi(v + 5), atoi(v + 8));
                list.SetItemText(row, 1, d);
                break;
            }
            default: list.SetItemText(row, 1, CString(v)); break;
            }
        }
        list.SortColumn(1, 1, FALSE);
        EXPECT_EQ(ColumnTexts(0), c.up);
        list.SortColumn(1, -1, FALSE);
        EXPECT_EQ(ColumnTexts(0), c.down);
    }
}

TEST_F(FListSortTest, TheSortedColumnIsHighlightedUntilAnotherIsAndANewRecordRowComesBackLast) {
    AddColumns({{"AD", 100, VT_BSTR, 0}, {"SAYI", 60, VT_I4, 0}, {"SEC", 40, VT_I4, 1}});
    AddRow({"b", "2", "0"});
    AddRow({"a", "1", "0"});
    AddRow({"c", "3", "0"});
    list.SetCellColor(0, 1, 5);              // the screen's own colour stays
    list.SetCellColor(1, 0, 13);             // a 13 of the screen goes with the highlight
    list.AddSummaryRow(FALSE, FALSE);
    list.SortColumn(0, 1, TRUE);
    EXPECT_EQ(ColumnTexts(0), (std::vector<CString>{"a", "b", "c", "<<  Yeni Kayıt  >>"}));
    for (int row = 0; row < 3; ++row) EXPECT_EQ(list.GetCellBkColor(row, 0), 13) << row;
    list.SortColumn(1, 1, TRUE);
    EXPECT_EQ(list.GetItemText(3, 0), "<<  Yeni Kayıt  >>");
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list.GetCellBkColor(row, 0), 0) << row;
        EXPECT_EQ(list.GetCellBkColor(row, 1), list.GetItemText(row, 0) == "b" ? 5 : 13) << row;
    }
    list.SortColumn(2, 1, TRUE);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(list.GetCellBkColor(row, 2), 0) << "no highlight on check boxes";
}

TEST_F(FListSortTest, SortAndFindSelectsTheFirstRowThatDoesNotComeBeforeTheText) {
    AddColumns({{"IL", 150, VT_BSTR, 0}, {"NO", 50, VT_I4, 0}});
    const char* rows[] = {"ANTALYA", "ADANA", "İSTANBUL", "ANKARA", "İZMİR", "İSTANBUL", "BURSA"};
    int n = 0;
    for (const char* r : rows) AddRow({r, std::to_string(++n).c_str()});
    list.RecalcTotals(TRUE);
    struct {
        const char* text;
        int dir;
        const char* found;  // null: nothing selected
        const char* number; // of the found row, when two have its text
    } cases[] = {
        {"ANK", 1, "ANKARA", nullptr},
        {"an", 1, "ANKARA", nullptr},
        {"ist", 1, "İSTANBUL", "3"},
        {"İZ", 1, "İZMİR", nullptr},
        {"C", 1, "İSTANBUL", "3"},  // where it would stand
        {"ZZ", 1, "İZMİR", nullptr},  // after the last row: the last row, never the totals
        {"", 1, nullptr, nullptr},
        {"ANK", -1, "ANKARA", nullptr},
        {"ist", -1, "İSTANBUL", "3"},
        {"B", -1, "BURSA", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.dir < 0 ? " descending" : ""));
        list.m_nSortColumn = -1;  // the search sorts first
        list.m_nSortDir = c.dir;
        list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        if (!*c.text) list.SortAndFind(0, "AD");  // a selection for the empty text to take away
        list.SortAndFind(0, c.text);
        EXPECT_EQ(list.GetItemCount(), 8);
        EXPECT_TRUE(list.HasTotalsRow()) << "its own sort keeps the totals row last";
        int selected = list.GetSelectedItem();
        if (!c.found) {
            EXPECT_EQ(selected, -1);
            continue;
        }
        ASSERT_GE(selected, 0);
        EXPECT_EQ(list.GetItemText(selected, 0), c.found);
        if (c.number) {
            EXPECT_EQ(list.GetItemText(selected, 1), c.number);
        }
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), selected);
    }
}

class FListClickTest : public FListHostTest {
protected:
    void SetUp() override {
        FListHostTest::SetUp();
        AddColumns({{"AD", 120, VT_BSTR, 0}, {"SECIM", 60, VT_I4, 1}, {"ONAY", 60, VT_I4, 0}, {"NOT", 120, VT_BSTR, 0}});
        const char* values[] = {"0", "-1", "-2", "1", "2"};
        int n = 0;
        for (const char* v : values) {
            CString name;
            name.Format("Hasta %d", n++);
            CString note;
            note.Format("not %d", n);
            AddRow({name, v, "0", note});
        }
        list.m_bCheckEdit = 1;
    }
};

TEST_F(FListClickTest, AClickOnACheckBoxTogglesItAndTellsTheParent) {
    const char* after[] = {"1", "1", "1", "0", "0"};
    for (int row = 0; row < 5; ++row) {
        dlg.sent.clear();
        ClickCell(row, 1);
        EXPECT_EQ(list.GetItemText(row, 1), after[row]) << row;
        ASSERT_EQ(dlg.sent.size(), 2u) << row;
        EXPECT_EQ(dlg.sent[0].message, (UINT)WM_FLIST_CHANGED);
        EXPECT_EQ(dlg.sent[1].message, (UINT)WM_FLIST_CELLCHANGED);
        EXPECT_EQ(dlg.sent[1].wParam, (WPARAM)row);
        EXPECT_EQ(dlg.sent[1].lParam, 1);
        EXPECT_EQ(list.m_nClickRow, row);
        EXPECT_EQ(list.m_nClickCol, 1);
    }
    // a "CheckBox" registration makes any cell a check box; a plain cell is no check box
    list.AddSubControl(2, "CheckBox", "");
    ClickCell(0, 2);
    EXPECT_EQ(list.GetItemText(0, 2), "1");
    dlg.sent.clear();
    ClickCell(0, 3);
    EXPECT_EQ(list.GetItemText(0, 3), "not 1");
    EXPECT_TRUE(dlg.sent.empty());
    // without check editing nothing toggles
    list.m_bCheckEdit = 0;
    ClickCell(1, 1);
    EXPECT_EQ(list.GetItemText(1, 1), "1");
}

TEST_F(FListClickTest, SpaceTogglesTheFirstCheckColumnOfTheSelectedRow) {
    ClickCell(3, 0);
    TestHost::KeyPress(VK_SPACE);
    EXPECT_EQ(list.GetItemText(3, 1), "0");
    ASSERT_EQ(dlg.sent.size(), 2u);
    EXPECT_EQ(dlg.sent[1].wParam, 3u);
    TestHost::KeyPress(VK_SPACE);
    EXPECT_EQ(list.GetItemText(3, 1), "1");
    list.m_bCheckEdit = 0;
    TestHost::KeyPress(VK_SPACE);
    EXPECT_EQ(list.GetItemText(3, 1), "1");
}

TEST_F(FListClickTest, CtrlASelectsEveryRowOfAMultipleSelectionListOnly) {
    ClickCell(0, 0);
    TestHost::SetKey(VK_CONTROL, true);
    TestHost::KeyPress('A');
    CtrlUp();
    EXPECT_EQ(list.GetSelectedCount(), 5u);

    CFListCtrl single;
    MakeList(single, LVS_SINGLESEL, 101);
    single.AddColumn(0, "AD", "AD", LVCFMT_LEFT, 100, VT_BSTR, 0, 0);
    single.InsertItem(0, CString("a"));
    single.InsertItem(1, CString("b"));
    single.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    single.SetFocus();
    TestHost::SetKey(VK_CONTROL, true);
    TestHost::KeyPress('A');
    CtrlUp();
    EXPECT_EQ(single.GetSelectedCount(), 1u);
}

TEST_F(FListClickTest, CtrlCCopiesTheClickedCellOrTheClickedColumnOfTheSelectedRows) {
    ClickCell(1, 3);
    TestHost::SetKey(VK_CONTROL, true);
    TestHost::KeyPress('C');
    EXPECT_EQ(mexor_clipboard::GetText(), "not 2");
    ClickCell(2, 0);  // with Ctrl: two more rows
    ClickCell(4, 3);
    ASSERT_EQ(list.GetSelectedCount(), 3u);
    TestHost::KeyPress('C');
    CtrlUp();
    EXPECT_EQ(mexor_clipboard::GetText(), "not 2\r\nnot 3\r\nnot 5");
}

TEST_F(FListClickTest, ACellTipShowsOverItsCellOnly) {
    list.GetSubItem(2, 3);
    list.SetCellToolTip(2, 3, "Kontrol günü");
    // the mouse moves onto the cell, then rests there
    auto restOn = [&](int row, int col) {
        CPoint at = CellPoint(row, col);
        list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        return TestHost::TipAt(list, at);
    };
    EXPECT_EQ(restOn(2, 3), "Kontrol günü");
    EXPECT_EQ(list.m_nTipRow, 2);
    EXPECT_EQ(list.m_nTipCol, 3);
    EXPECT_EQ(restOn(2, 0), "");
    EXPECT_EQ(list.m_nTipCol, 0);
    EXPECT_EQ(restOn(2, 3), "Kontrol günü");
}

TEST_F(FListClickTest, TheContextMenuListsItsItemsInOrderWithTheCountLines) {
    for (int i = 5; i < 12; ++i) AddRow({"x", "0", "0", "y"});
    list.m_pfnMenu = [](CFMenu* menu, CWnd*) { menu->AddItem("Hasta Kartı"); };
    list.AddColorLegend(3, "Acil");
    ClickCell(2, 0);
    host.QueueMenuText("Hasta Kartı");
    ClickCell(2, 0, TestHost::Button::Right);
    ASSERT_EQ(host.ShownMenus().size(), 1u);
    std::vector<CString> items;
    for (const auto& item : host.ShownMenus()[0]) items.push_back(Shown(item));
    const std::vector<CString> expected = {"Hasta Kartı", "-", "Tümünü Aktif Yap", "Tümünü Pasif Yap", "-", "Kopyala",
                                           "Renklerin Anlamı", "Yazıcıya Gönder", "MS Excel'e Gönder", "MS Word'e Gönder",
                                           "Email Gönder", "Tümünü Seç", "(Toplam 12 Satır. 3 Satırı Seçili)",
                                           "(Toplam 1 Satır Seçili)"};
    EXPECT_EQ(items, expected);
    ASSERT_EQ(dlg.sent.size(), 1u);
    EXPECT_EQ(dlg.sent[0].message, (UINT)WM_FLIST_COMMAND);
    EXPECT_EQ(dlg.sent[0].wParam, 3500u);
    EXPECT_EQ(dlg.sent[0].lParam, (LPARAM)&list);

    // an empty single-selection list without check editing or legend
    CFListCtrl bare;
    MakeList(bare, LVS_SINGLESEL, 102);
    bare.AddColumn(0, "AD", "AD", LVCFMT_LEFT, 100, VT_BSTR, 0, 0);
    bare.ShowWindow(SW_SHOW);
    list.ShowWindow(SW_HIDE);
    TestHost::Pump();
    TestHost::Click(bare, CPoint(50, 60), TestHost::Button::Right);
    TestHost::Pump();
    ASSERT_EQ(host.ShownMenus().size(), 2u);
    items.clear();
    for (const auto& item : host.ShownMenus()[1]) items.push_back(Shown(item));
    EXPECT_EQ(items, (std::vector<CString>{"Kopyala", "Yazıcıya Gönder", "MS Excel'e Gönder", "MS Word'e Gönder", "Email Gönder"}));
}

namespace {
std::vector<CString> g_outputCalls;
void Printed(CFListCtrl*) { g_outputCalls.push_back("print"); }
void Mailed(CFListCtrl*) { g_outputCalls.push_back("mail"); }
void Worded(CFListCtrl*) { g_outputCalls.push_back("word"); }
}  // namespace

TEST_F(FListClickTest, WithoutTheRightToOutputTheFourOutputsAreRefusedAndCopyingStillWorks) {
    FListOutputs outputs;
    outputs.print = Printed;
    outputs.sendByEmail = Mailed;
    outputs.sendToWord = Worded;
    SetFListOutputs(outputs);
    const std::string desktop = std::string("/tmp/flist-desktop-") + std::to_string(getpid());
    setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    const char* items[] = {"Yazıcıya Gönder", "MS Excel'e Gönder", "MS Word'e Gönder", "Email Gönder"};
    const char* refusal = "Çıktı Alma Yetkiniz Yok.Bilgiişlemle Görüşünüz";
    for (const char* right : {"1", "H"}) {
        SCOPED_TRACE(right);
        combo_test::SetGlobalValue("LIST_OZERINDEN_CIKTI_ALAMAZSIN", right);
        g_outputCalls.clear();
        mexor_msgbox::Clear();
        for (const char* item : items) ChooseFromMenu(item);
        const bool refused = CString(right) == "1";
        EXPECT_EQ(g_outputCalls, refused ? std::vector<CString>{} : (std::vector<CString>{"print", "word", "mail"}));
        std::vector<CString> boxes = host.BoxTexts();
        if (refused) {
            EXPECT_EQ(boxes, std::vector<CString>(4, refusal));
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].Find("] Excel Dosyası Açılsın mı"), boxes[0].GetLength() - 26) << boxes[0];
        }
        mexor_clipboard::SetText("");
        ChooseFromMenu("Kopyala", 1);
        EXPECT_EQ(mexor_clipboard::GetText(), "Hasta 1");
        EXPECT_TRUE(dlg.sent.empty()) << "the list's own items never reach the parent";
    }
    SetFListOutputs(FListOutputs());
    unsetenv("XDG_DESKTOP_DIR");
    std::error_code ec;
    std::filesystem::remove_all(desktop, ec);
}

TEST_F(FListClickTest, TheListsOwnItemsActOnTheList) {
    list.AddColorLegend(3, "Acil");
    void* shownWith = nullptr;
    forms_fake::On("Renkler", [&](void* arg) {
        shownWith = arg;
        return TRUE;
    });
    ChooseFromMenu("Renklerin Anlamı");
    EXPECT_EQ(forms_fake::Opened(), std::vector<CString>{"Renkler"});
    EXPECT_EQ(shownWith, (void*)&list);

    for (const char* text : {"Tümünü Aktif Yap", "Tümünü Pasif Yap"}) {
        dlg.sent.clear();
        ChooseFromMenu(text);
        EXPECT_EQ(ColumnTexts(1), std::vector<CString>(5, CString(text) == "Tümünü Aktif Yap" ? "1" : "0")) << text;
        EXPECT_EQ(dlg.sent.size(), 10u) << "a changed pair per row";
    }
    ChooseFromMenu("Tümünü Seç");
    EXPECT_EQ(list.GetSelectedCount(), 5u);
}

TEST_F(FListClickTest, OnlyTheMenuRangeReachesTheList) {
    dlg.sent.clear();
    list.m_Menu.Reset();
    list.SendMessage(WM_COMMAND, 3601);
    EXPECT_TRUE(dlg.sent.empty());
    list.SendMessage(WM_COMMAND, 3600);
    ASSERT_EQ(dlg.sent.size(), 1u);
    EXPECT_EQ(dlg.sent[0].wParam, 3600u);
}

TEST_F(FListClickTest, TheRedrawTimerRunsOnAndAnyOtherTimerStopsAtItsFirstTick) {
    list.StartRedrawTimer();
    list.SetTimer(7, 500, nullptr);
    EXPECT_TRUE(TestHost::FireTimer(list, 1));
    EXPECT_TRUE(TestHost::FireTimer(list, 1));
    EXPECT_TRUE(TestHost::FireTimer(list, 7));
    EXPECT_FALSE(TestHost::FireTimer(list, 7));
}

TEST_F(FListClickTest, ScrollingTakesTheFocusAndHeadingsCanBeDragged) {
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_HEADERDRAGDROP);
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 350, 100, 370), &dlg, 200));
    other.SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), &other);
    list.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(CWnd::GetFocus(), &list);
}

TEST_F(FListClickTest, TheColumnUnderAPointFollowsTheDraggedHeadings) {
    CRect header;
    list.GetHeaderCtrl()->GetWindowRect(&header);
    list.ScreenToClient(&header);
    const int x0 = header.left;
    // AD 120, SECIM 60, ONAY 60, NOT 120
    struct {
        int x;
        int col;
    } before[] = {{5, 0}, {125, 1}, {185, 2}, {245, 3}, {365, -1}};
    for (const auto& c : before) EXPECT_EQ(list.HitTestColumn(x0 + c.x), c.col) << c.x;
    // NOT dragged to the front: NOT, AD, SECIM, ONAY
    auto* h = qobject_cast<QHeaderView*>(list.GetHeaderCtrl()->GetWidget());
    ASSERT_TRUE(h);
    h->moveSection(3, 0);
    TestHost::Pump();
    struct {
        int x;
        int col;
    } after[] = {{5, 3}, {125, 0}, {245, 1}, {305, 2}, {365, -1}};
    for (const auto& c : after) EXPECT_EQ(list.HitTestColumn(x0 + c.x), c.col) << c.x;
    ClickCell(1, 3);
    EXPECT_EQ(list.m_nClickCol, 3);
    EXPECT_EQ(list.GetItemText(1, 3), "not 2") << "values by index stay";
}

class FListEditorTest : public FListClickTest {};

// The windows the list makes itself, without the editor classes behind them:
// plain controls, kept until the next one opens.
class FListPlainEditorTest : public FListClickTest {
protected:
    void SetUp() override {
        FListClickTest::SetUp();
        create = GetFListEditorFactory();
        init = GetFListEditorInit();
        SetFListEditorFactory(nullptr, nullptr);
    }
    void TearDown() override {
        SetFListEditorFactory(create, init);
        FListClickTest::TearDown();
    }
    FListEditorFactory create = nullptr;
    FListEditorInit init = nullptr;
};

TEST_F(FListEditorTest, ComboRegistrationsAddTheirHiddenIdColumnAndSurviveResettingTheColumns) {
    list.AddSubControl(3, "ComboBoxSql", "SELECT ID, ADI FROM ILCE");
    ASSERT_EQ(list.GetColumnCount(), 5);
    EXPECT_EQ(list.m_FieldNames[4], "NOT_ID");
    EXPECT_EQ(list.ColonTips[4], (DWORD)VT_I4);
    EXPECT_EQ(list.GetColumnWidth(4), 0);
    list.AddSubControl(0, "ComboBox", "A;B");
    EXPECT_EQ(list.m_FieldNames[5], "AD_ID");
    // by name only the SQL combo adds one
    list.AddSubControl(CString("AD"), "ComboBox", "A;B");
    EXPECT_EQ(list.GetColumnCount(), 6);
    list.AddSubControl(CString("ONAY"), "ComboBoxSql", "SELECT 1");
    EXPECT_EQ(list.GetColumnCount(), 7);
    EXPECT_EQ(list.m_FieldNames[6], "ONAY_ID");
    // rows of their own, and unknown names
    list.AddSubControl(2, 2, "EditInt", "");
    list.AddSubControl(3, CString("ONAY"), "EditRich", "");
    list.AddSubControl(CString("YOK"), "EditText", "");
    list.AddSubControl(1, CString("YOK"), "EditText", "");
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>(2, "AddSubControl Hata Var"));
    EXPECT_EQ(list.m_SubControls.GetCount(), 6);

    EXPECT_EQ(list.GetEditorType(2), "ComboBoxSql") << "the column's first registration";
    EXPECT_EQ(list.GetEditorType(1), "");
    EXPECT_EQ(list.GetEditorType(-1), "");
    EXPECT_EQ(list.FindSubControl(2, 2)->m_strType, "ComboBoxSql");
    EXPECT_TRUE(list.HasEditor(2, 2, "EditInt"));
    EXPECT_FALSE(list.HasEditor(1, 2, "EditInt"));
    EXPECT_TRUE(list.HasEditor(1, 2, ""));
    EXPECT_FALSE(list.HasEditor(9, 2, "")) << "no such row";
    EXPECT_TRUE(list.HasRichEditor());

    list.ResetColumns();
    EXPECT_EQ(list.m_SubControls.GetCount(), 6);
    list.RemoveSubControls();
    EXPECT_EQ(list.m_SubControls.GetCount(), 0);
    EXPECT_FALSE(list.HasRichEditor());
}

namespace {
struct FactoryCall {
    CString word;
    int row, col;
};
std::vector<FactoryCall> g_made;
std::vector<CString> g_started;
CWnd* MakeEditor(const char* word, CFListCtrl*, int row, int col) {
    g_made.push_back({CString(word), row, col});
    return CString(word) == "EditPara" ? new CEdit : nullptr;
}
void StartEditor(CWnd*, const char* word, const CString& param) { g_started.push_back(CString(word) + ":" + param); }

LONG FontHeight(CFont* font) {
    LOGFONT lf{};
    return font && font->GetLogFont(&lf) ? lf.lfHeight : 0;
}
}  // namespace

TEST_F(FListPlainEditorTest, EachTypeWordOpensItsWindowOverTheCell) {
    CClientDC dc(&list);
    std::unique_ptr<CFont> arial9(CreateKindFont(&dc, 9, 6)), arial8(CreateKindFont(&dc, 8, 6)),
        own(CreateKindFont(&dc, 14, 6));
    list.SetFont(own.get());
    struct {
        const char* word;
        const char* windowClass;
        DWORD style;    // bits that must be set
        DWORD exStyle;
        int width;      // 0: the cell's
        CFont* font;    // null: the list's
    } cases[] = {
        {"EditPara", "EDIT", ES_RIGHT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, 0, arial9.get()},
        {"EditInt", "EDIT", ES_RIGHT | ES_AUTOHSCROLL | ES_NUMBER, WS_EX_CLIENTEDGE, 0, arial9.get()},
        {"EditDouble", "EDIT", ES_RIGHT, WS_EX_CLIENTEDGE, 0, arial9.get()},
        {"EditText", "EDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, WS_EX_CLIENTEDGE, 0, arial9.get()},
        {"EditTextAuto", "EDIT", ES_MULTILINE | ES_WANTRETURN, WS_EX_CLIENTEDGE, 0, arial9.get()},
        {"EditRich", "EDIT", ES_MULTILINE | WS_VSCROLL, WS_EX_CLIENTEDGE, 0, arial9.get()},
        {"EditSecim", "EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 0, nullptr},
        {"ComboBox", "COMBOBOX", CBS_DROPDOWN | CBS_SORT | CBS_HASSTRINGS, WS_EX_NOPARENTNOTIFY, 0, arial8.get()},
        {"ComboBoxSql", "COMBOBOX", CBS_DROPDOWN | CBS_SORT, WS_EX_NOPARENTNOTIFY, 0, arial8.get()},
        {"DateTime", "SysDateTimePick32", DTS_RIGHTALIGN, WS_EX_CLIENTEDGE, 90, arial9.get()},
        {"DateTimeSaat", "SysDateTimePick32", DTS_RIGHTALIGN | DTS_TIMEFORMAT | WS_CLIPCHILDREN, WS_EX_CLIENTEDGE, 0,
         arial9.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        list.OpenEditor(0, 0);  // no registration there: the open one closes
        TestHost::Pump();
        ASSERT_FALSE(list.GetDlgItem(1000));
        list.RemoveSubControls();
        list.AddSubControl(2, 3, c.word, "");
        ClickCell(2, 3);
        CWnd* editor = list.GetDlgItem(1000);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor, list.m_pEditor) << "a plain control stays until the next opens";
        EXPECT_EQ(editor->GetClassName().CompareNoCase(c.windowClass), 0) << editor->GetClassName();
        EXPECT_EQ(editor->GetStyle() & (c.style | WS_CHILD | WS_VISIBLE | WS_TABSTOP), c.style | WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        EXPECT_EQ(editor->GetExStyle() & c.exStyle, c.exStyle);
        CRect cell, at;
        list.GetSubItemRect(2, 3, LVIR_LABEL, cell);
        editor->GetWindowRect(&at);
        list.ScreenToClient(&at);
        EXPECT_EQ(at.left, cell.left);
        EXPECT_EQ(at.top, cell.top);
        EXPECT_EQ(at.Width(), c.width ? c.width : cell.Width());
        EXPECT_EQ(FontHeight(editor->GetFont()), FontHeight(c.font ? c.font : list.GetFont()));
    }
    // one editor at a time
    list.AddSubControl(3, "EditPara", "");
    list.OpenEditor(1, 3);
    TestHost::Pump();
    CRect row1, at;
    list.GetSubItemRect(1, 3, LVIR_LABEL, row1);
    ASSERT_TRUE(list.GetDlgItem(1000));
    list.GetDlgItem(1000)->GetWindowRect(&at);
    list.ScreenToClient(&at);
    EXPECT_EQ(at.top, row1.top);
    list.SetFont(nullptr);
}

TEST_F(FListPlainEditorTest, TextEditorsOpenOnEditableCellsOnlyAndUnknownWordsOpenNothing) {
    list.DisableItem(1);
    struct {
        const char* word;
        bool opens;
    } cases[] = {{"EditText", false}, {"EditTextAuto", false}, {"EditInt", true}, {"Bilinmeyen", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        list.RemoveSubControls();
        list.AddSubControl(3, c.word, "");
        list.OpenEditor(0, 0);  // no registration there: closes an open one
        EXPECT_FALSE(list.GetDlgItem(1000));
        ClickCell(1, 3);
        EXPECT_EQ(list.GetDlgItem(1000) != nullptr, c.opens);
    }
    // "CheckBox" selects the row
    list.RemoveSubControls();
    list.AddSubControl(0, "CheckBox", "");
    list.OpenEditor(4, 0);
    EXPECT_EQ(list.GetSelectedItem(), 4);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(CWnd::GetFocus(), &list);
}

TEST_F(FListEditorTest, RegisteredEditorClassesMakeTheEditorObjects) {
    g_made.clear();
    g_started.clear();
    SetFListEditorFactory(MakeEditor, StartEditor);
    list.AddSubControl(3, "EditPara", "iki");
    list.AddSubControl(0, "DateTime", "");
    ClickCell(2, 3);
    CWnd* editor = list.GetDlgItem(1000);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(list.m_pEditor) << "an editor class closes itself";
    ClickCell(1, 0);  // the factory has no date class: the plain picker
    SetFListEditorFactory(nullptr, nullptr);
    ASSERT_EQ(g_made.size(), 2u);
    EXPECT_EQ(g_made[0].word, "EditPara");
    EXPECT_EQ(g_made[0].row, 2);
    EXPECT_EQ(g_made[0].col, 3);
    EXPECT_EQ(g_started, std::vector<CString>{"EditPara:iki"});
    ASSERT_TRUE(list.m_pEditor);
    EXPECT_EQ(list.m_pEditor->GetClassName().CompareNoCase("SysDateTimePick32"), 0);
    editor->DestroyWindow();
    delete editor;
}
