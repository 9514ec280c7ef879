// The check-box combo: its checks, the lists it gives for statements and
// the text of its edit part.
#include "ComboTestSupport.h"
#include "controls/CheckComboBox.h"
#include <gtest/gtest.h>

namespace {
class CheckComboBoxTest : public ComboSiteTest {
protected:
    void SetUp() override {
        ComboSiteTest::SetUp();
        Place(m_combo, CBS_DROPDOWNLIST, 1001);
    }
    void AddCodes(std::initializer_list<std::pair<const char*, const char*>> items) {
        for (const auto& [code, text] : items) m_combo.AddItem(code, text);
    }
    CCheckComboBox m_combo;
};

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
        m_combo.SetCheckAll(FALSE);
        for (int i : c.checks) m_combo.SetCheck(i, TRUE);
        EXPECT_EQ(m_combo.GetCheckedList(), c.list);
        EXPECT_EQ(m_combo.HasChecked() != FALSE, !c.checks.empty());
    }
}

TEST_F(CheckComboBoxTest, ListsOfIdsOrCodesCheckTheirItems) {
    for (int id : {7, 3, 9}) m_combo.SetItemData(m_combo.AddString(CString("Madde ") + (char)('0' + id)), id);
    m_combo.SetCheckedList("9,7,42");
    EXPECT_FALSE(m_combo.IsChecked(1));
    EXPECT_TRUE(m_combo.IsChecked(0));
    EXPECT_TRUE(m_combo.IsChecked(2));
    EXPECT_EQ(m_combo.GetCheckedList(), "9,7");
    EXPECT_EQ(m_combo.GetCheckedText(), "Madde 7; Madde 9");

    m_combo.SetCheckById(3);
    EXPECT_EQ(m_combo.GetCheckedList(), "3");
    EXPECT_EQ(m_combo.GetCurSel(), 1);
    m_combo.ResetContent();
    EXPECT_EQ(m_combo.GetCount(), 0);
    EXPECT_FALSE(m_combo.HasChecked());
    EXPECT_EQ(m_combo.GetCheckedText(), "");

    AddCodes({{"K1", "Kan"}, {"I2", "İdrar"}});
    m_combo.SetCheckedList("I2,X");
    EXPECT_EQ(m_combo.GetCheckedList(), "'I2'");
    EXPECT_EQ(m_combo.GetCheckedText(), "İdrar");
}
}  // namespace
