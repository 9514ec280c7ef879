// The check-box combo: its checks, the lists it gives for statements and
// the text of its edit part.
#include "ComboTestSupport.h"
#include "controls/CheckComboBox.h"
#include "platform/gdi/Gdi.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {
class CheckComboBoxTest : public ComboSiteTest {
protected:
    void SetUp() override {
        // The base class creates the window that Place puts the combo on, so it has to run first.
        ComboSiteTest::SetUp();
        Place(m_combo, CBS_DROPDOWNLIST, 1001);
    }
    void AddCodes(std::initializer_list<std::pair<const char*, const char*>> items) {
        for (const auto& [code, text] : items) m_combo.AddItem(code, text);
    }
    CCheckComboBox m_combo;
};

// Only the checked codes decide about the quotes: 01 and 02 stay bare although A2 is in the list,
// while checking A2 puts quotes around 01 as well. The codes come in the order they were checked,
// so checking item 2 before item 0 gives 02,01.
TEST_F(CheckComboBoxTest, CheckedCodesAreQuotedForAnInClauseUnlessAllAreDigits) {
    AddCodes({{"01", "Bir"}, {"A2", "Harfli"}, {"02", "İki"}});
    struct Case {
        std::vector<int> checks;
        const char* list;
    } cases[] = {
        {{0, 1}, "'01','A2'"},
        {{0, 2}, "01,02"},
        {{2, 0}, "02,01"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // Clearing the checks also makes the order start afresh for the next case.
        m_combo.SetCheckAll(FALSE);
        for (int i : c.checks) m_combo.SetCheck(i, TRUE);
        EXPECT_EQ(m_combo.GetCheckedList(), c.list);
        EXPECT_EQ(m_combo.HasChecked() != FALSE, !c.checks.empty());
    }
}

TEST_F(CheckComboBoxTest, ListsOfIdsOrCodesCheckTheirItems) {
    // Items 0, 1 and 2 carry the ids 7, 3 and 9 as item data. Adding the id to '0' works for
    // single digits only.
    for (int id : {7, 3, 9}) m_combo.SetItemData(m_combo.AddString(CString("Madde ") + (char)('0' + id)), id);
    // No item has the id 42, so it is dropped. The list read back keeps the order given here, 9
    // before 7, while the text follows the order of the items.
    m_combo.SetCheckedList("9,7,42");
    EXPECT_FALSE(m_combo.IsChecked(1));
    EXPECT_TRUE(m_combo.IsChecked(0));
    EXPECT_TRUE(m_combo.IsChecked(2));
    EXPECT_EQ(m_combo.GetCheckedList(), "9,7");
    EXPECT_EQ(m_combo.GetCheckedText(), "Madde 7; Madde 9");

    // This replaces the earlier checks instead of adding to them, and also selects the item, which
    // SetCheck by a click does not do.
    m_combo.SetCheckById(3);
    EXPECT_EQ(m_combo.GetCheckedList(), "3");
    EXPECT_EQ(m_combo.GetCurSel(), 1);
    m_combo.ResetContent();
    EXPECT_EQ(m_combo.GetCount(), 0);
    EXPECT_FALSE(m_combo.HasChecked());
    EXPECT_EQ(m_combo.GetCheckedText(), "");

    AddCodes({{"K1", "Kan"}, {"I2", "İdrar"}});
    // These items were added with codes, so the list is matched against the codes. X matches none
    // and is dropped.
    m_combo.SetCheckedList("I2,X");
    EXPECT_EQ(m_combo.GetCheckedList(), "'I2'");
    EXPECT_EQ(m_combo.GetCheckedText(), "İdrar");
}

// The combo on a window of its own that records the notices it gets.
class CNoticeWindow : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> commands;  // id, code
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // A control's notice carries its id in the low word and the notice code in the high word.
        // It is noted before the base class handles it.
        commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        return CWnd::OnCommand(wParam, lParam);
    }
};

class CheckComboInListTest : public ComboSiteTest {
protected:
    void SetUp() override {
        ComboSiteTest::SetUp();
        ASSERT_TRUE(m_parent.CreateEx(0, "#32770", "Tetkik", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(0, 0, 300, 220),
                                      nullptr, 0));
        // the style is always a drop-down list of owner-drawn items
        ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(10, 10, 230, 160), &m_parent,
                                   1007));
        int id = 10;
        // The item data run from 10 to 13, so they cannot be mistaken for the indices 0 to 3.
        for (const char* t : {"Kan", "İdrar", "Gaita", "Balgam"}) m_combo.SetItemData(m_combo.AddString(t), id++);
        mexor_test::TestHost::Pump();
    }
    void TearDown() override {
        // SetUp may have stopped before the window existed, hence the test of the handle.
        if (m_parent.m_hWnd) m_parent.DestroyWindow();
        ComboSiteTest::TearDown();
    }
    std::vector<UINT> SelChanges() const {
        std::vector<UINT> ids;
        for (const auto& [id, code] : m_parent.commands)
            if (code == CBN_SELCHANGE) ids.push_back(id);
        return ids;
    }
    CString Text() {
        CString s;
        m_combo.GetWindowText(s);
        return s;
    }
    CNoticeWindow m_parent;
    CCheckComboBox m_combo;
};

TEST_F(CheckComboInListTest, ClicksInTheOpenListToggleChecksAndKeepItOpen) {
    EXPECT_EQ(m_combo.GetStyle() & 0xF, (DWORD)CBS_DROPDOWNLIST);
    EXPECT_TRUE(m_combo.GetStyle() & CBS_OWNERDRAWVARIABLE);
    EXPECT_TRUE(m_combo.GetStyle() & CBS_HASSTRINGS);
    combo_user::Open(m_combo);
    // The list window is subclassed only when it asks for its colours, which happens while it
    // paints, so m_hListBox is checked after this.
    combo_user::Paint(m_combo);
    ASSERT_NE(m_combo.m_hListBox, nullptr) << "subclassed at its colour request";
    EXPECT_EQ(m_combo.m_hListBox, combo_user::ListWindow(m_combo)->m_hWnd);

    combo_user::Click(m_combo, 1);
    combo_user::Click(m_combo, 3);
    EXPECT_TRUE(m_combo.GetDroppedState());
    EXPECT_TRUE(m_combo.IsChecked(1));
    EXPECT_TRUE(m_combo.IsChecked(3));
    // Checking an item selects nothing, yet each toggle still sends CBN_SELCHANGE.
    EXPECT_EQ(m_combo.GetCurSel(), -1);
    EXPECT_EQ(SelChanges(), (std::vector<UINT>{1007, 1007}));
    EXPECT_EQ(Text(), "İdrar; Balgam");
    // Five letters, the two characters of the separator and six letters make 13; the dotted
    // capital counts as one.
    EXPECT_EQ(m_combo.GetWindowTextLength(), 13);
    char buf[8];
    // A buffer of 8 takes 7 characters and the terminating null, and the return value leaves out
    // the null.
    EXPECT_EQ(m_combo.SendMessage(WM_GETTEXT, sizeof buf, (LPARAM)buf), 7);
    EXPECT_STREQ(buf, "İdrar; ");
    EXPECT_EQ(m_combo.GetCheckedList(), "11,13");

    QImage list = combo_user::Paint(m_combo);
    combo_user::Save(list, "checkcombo-list");
    // a ticked box is dark in its middle, an empty one white
    for (int i = 0; i < 4; ++i) {
        QRect r = combo_user::ItemRect(m_combo, i);
        // The check box is a square 2 pixels inside the item's top left corner, with the item's
        // height less 4 as its side.
        QRect box(r.left() + 2, r.top() + 2, r.height() - 4, r.height() - 4);
        int dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) dark += combo_user::At(list, x, y) == RGB(0, 0, 0);
        EXPECT_EQ(dark > 0, i == 1 || i == 3) << i;
    }

    // clicked again: unchecked; Space toggles the item under the mouse
    combo_user::Click(m_combo, 1);
    combo_user::MoveOver(m_combo, 0);
    combo_user::Key(m_combo, Qt::Key_Space, " ");
    EXPECT_FALSE(m_combo.IsChecked(1));
    EXPECT_TRUE(m_combo.IsChecked(0));
    // Item 0 was checked after item 3 but is named first, because the text follows the items.
    EXPECT_EQ(Text(), "Kan; Balgam");
    // Two clicks at first, then one click that unchecks and one Space: every toggle counts, in
    // either direction.
    EXPECT_EQ(SelChanges().size(), 4u);

    // Enter closes the list without choosing
    combo_user::Key(m_combo, Qt::Key_Return, "\r");
    EXPECT_FALSE(m_combo.GetDroppedState());
    EXPECT_EQ(m_combo.GetCurSel(), -1);
    QImage closed = m_combo.GetWidget()->grab().toImage();
    combo_user::Save(closed, "checkcombo-closed");
    m_combo.SetCheckAll(FALSE);
    EXPECT_EQ(Text(), "");
}
}  // namespace
