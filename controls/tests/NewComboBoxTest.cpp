// The owner-drawn check combo driven in its open list: a click checks
// instead of choosing, the right button checks the item under the mouse, the
// text joins the checked items; colours, separators and check pictures drawn.
#include "ComboTestSupport.h"
#include "controls/NewComboBox.h"
#include "data/GlobalHelpers.h"
#include "platform/gdi/Gdi.h"
#include <QAbstractItemView>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {
const COLORREF kTick = RGB(0, 0, 160);

// VelkorDll's check pictures as the combo asks for them: 0 an empty box, 1 a
// ticked one (a blue block stands for the tick).
class CheckPictures {
public:
    void Make() {
        m_list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1);
        for (bool ticked : {false, true}) {
            QPixmap p(16, 16);
            p.fill(Qt::white);
            QPainter g(&p);
            g.setPen(Qt::black);
            g.drawRect(1, 1, 13, 13);
            if (ticked) g.fillRect(4, 4, 8, 8, QColor(0, 0, 160));
            g.end();
            m_list.Add(p);
        }
        combo_test::SetCheckImages(&m_list);
    }
    ~CheckPictures() { combo_test::SetCheckImages(nullptr); }
    CImageList m_list;
};

class NewComboBoxTest : public ComboSiteTest {
protected:
    void SetUp() override {
        ComboSiteTest::SetUp();
        m_pictures.Make();
        Run("CREATE TABLE PERSONEL_GRUP (GRUP_ID INT, GRUP_ADI VARCHAR(30))");
        Run("INSERT INTO PERSONEL_GRUP VALUES (9, 'Hemşire')");
        Run("INSERT INTO PERSONEL_GRUP VALUES (4, 'Doktor')");
        Run("INSERT INTO PERSONEL_GRUP VALUES (2, 'Ebe')");
        Place(m_combo, CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 1001);
    }
    CString Text() {
        CString s;
        m_combo.GetWindowText(s);
        return s;
    }
    CheckPictures m_pictures;
    CNewComboBox m_combo;
};

TEST_F(NewComboBoxTest, ClicksAndTheRightButtonCheckItemsInsteadOfChoosingThem) {
    m_combo.FillFromSql(&m_query, "SELECT GRUP_ID, GRUP_ADI FROM PERSONEL_GRUP ORDER BY GRUP_ADI");
    ASSERT_EQ(m_combo.GetCount(), 3);  // Doktor 4, Ebe 2, Hemşire 9
    CString ids = "x";
    m_combo.GetCheckedIds(ids);
    EXPECT_EQ(ids, "");
    EXPECT_EQ(m_combo.GetCheckedCount(), 0);

    // a click on Doktor: checked, nothing chosen, the text follows
    combo_user::Open(m_combo);
    combo_user::Paint(m_combo);
    combo_user::Click(m_combo, 0);
    EXPECT_EQ(m_combo.IsChecked(0), 1);
    EXPECT_EQ(m_combo.GetCurSel(), -1);
    EXPECT_EQ(Text(), "Doktor");

    // the right button checks the item under the mouse, and the list stays open
    combo_user::Open(m_combo);
    combo_user::MoveOver(m_combo, 2);
    combo_user::Paint(m_combo);
    EXPECT_EQ(m_combo.m_nHotItem, 2);
    combo_user::Release(m_combo, 2, true);
    EXPECT_EQ(m_combo.IsChecked(2), 1);
    EXPECT_TRUE(m_combo.GetDroppedState());
    EXPECT_EQ(Text(), "Doktor + Hemşire");
    m_combo.GetCheckedIds(ids);
    EXPECT_EQ(ids, "4 , 9");
    CDWordArray indices;
    m_combo.GetCheckedIndices(&indices);
    ASSERT_EQ(indices.GetSize(), 2);
    EXPECT_EQ(indices[1], 2u);

    // checked items draw the ticked picture, the others the empty one
    QImage list = combo_user::Paint(m_combo);
    combo_user::Save(list, "newcombo-checked");
    for (int i = 0; i < 3; ++i) {
        QRect r = combo_user::ItemRect(m_combo, i);
        EXPECT_EQ(combo_user::At(list, r.left() + 8, r.top() + 8) == kTick, i != 1) << i;
    }
    // a click on a checked item unchecks it; the list closes
    combo_user::MoveOver(m_combo, 0);
    combo_user::Click(m_combo, 0);
    EXPECT_FALSE(m_combo.GetDroppedState());
    EXPECT_EQ(m_combo.IsChecked(0), 0);
    EXPECT_EQ(Text(), "Hemşire");
    m_combo.GetCheckedIds(ids);
    EXPECT_EQ(ids, "9");

    // the right button over an item that cannot be checked changes nothing
    m_combo.SetItemState(1, FALSE, FALSE, 0, 0);
    EXPECT_EQ(m_combo.IsChecked(1), -1);
    combo_user::Open(m_combo);
    combo_user::MoveOver(m_combo, 1);
    combo_user::Paint(m_combo);
    combo_user::Release(m_combo, 1, true);
    EXPECT_EQ(m_combo.IsChecked(1), -1);
    EXPECT_EQ(Text(), "Hemşire");
    m_combo.ShowDropDown(FALSE);

    m_combo.UncheckAll();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(m_combo.GetCheckedCount(), 0);
    // refilling forgets the states
    m_combo.FillFromSql(&m_query, "");
    EXPECT_EQ(m_combo.GetCount(), 0);
    EXPECT_EQ(m_combo.IsChecked(0), -1);
}

TEST_F(NewComboBoxTest, TheColourChooserPaintsEachItemInItsPaletteColour) {
    m_combo.FillColors();
    ASSERT_EQ(m_combo.GetCount(), 12);
    EXPECT_EQ(m_combo.GetItemDataList(), "9,1,3,4,11,2,5,6,7,8,10,12");
    combo_user::Open(m_combo);
    combo_user::MoveOver(m_combo, 11);
    QImage list = combo_user::Paint(m_combo);
    combo_user::Save(list, "newcombo-colours");
    const int codes[] = {9, 1, 3, 4, 11, 2, 5, 6, 7, 8, 10, 12};
    for (int i = 0; i < 11; ++i) {
        QRect r = combo_user::ItemRect(m_combo, i);
        EXPECT_EQ(combo_user::At(list, r.center().x(), r.top() + 2), ColorCodeToRgb(codes[i])) << i;
        // a sunken line under each item but the last
        EXPECT_EQ(combo_user::At(list, r.center().x(), r.bottom()), ::GetSysColor(COLOR_3DHILIGHT)) << i;
        EXPECT_EQ(combo_user::At(list, r.center().x(), r.bottom() - 1), ::GetSysColor(COLOR_3DLIGHT)) << i;
        EXPECT_EQ(m_combo.IsChecked(i), -1);
    }
    // the one under the mouse is drawn in the highlight colour
    QRect last = combo_user::ItemRect(m_combo, 11);
    EXPECT_EQ(combo_user::At(list, last.center().x(), last.top() + 2), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(combo_user::At(list, last.center().x(), last.bottom()), ::GetSysColor(COLOR_HIGHLIGHT));
    m_combo.ShowDropDown(FALSE);
}
}  // namespace
