// Row and cell attributes of the report list as screens set and read them,
// the change messages its parent gets, the new-record and totals rows.
#include "FListFixture.h"
#include <functional>

using namespace flist_fixture;

namespace {
COleCurrency Money(double v) { return COleCurrency::FromDouble(v); }

class FListAttributes : public FListTest {
protected:
    // Three coded rows: an id, a code, a name, an amount, a rate, a count and
    // an empty column; the amount column coloured 3.
    void Rows() {
        AddColumns(List(), {{"ID", "Id", VT_I4, 40},
                            {"KOD", "Kod", VT_BSTR, 40},
                            {"ADI", "Adı", VT_BSTR, 120},
                            {"TUTAR", "Tutar", VT_CY, 80, 0, 3},
                            {"ORAN", "Oran", VT_R8, 60, 2},
                            {"ADET", "Adet", VT_I4, 40},
                            {"BOS", "Boş", VT_BSTR, 40}});  // never given a value
        const double amounts[] = {10.25, 20.5, 1234.0};
        for (int r = 0; r < 3; ++r) {
            List().InsertItem(r, r + 1);
            List().SetItemText(r, 1, "K");
            List().SetItemText(r, 2, "Satır");
            List().SetItemText(r, 3, Money(amounts[r]));
            List().SetItemText(r, 4, 0.5 * (r + 1));
            List().SetItemText(r, 5, 10 * (r + 1));
        }
    }
    CString Shown(int row, int col) { return List().CListCtrl::GetItemText(row, col); }
};
}  // namespace

TEST_F(FListAttributes, SetItemChangedTellsTheParentTwiceInOrder) {
    Rows();
    List().GetSubItem(1, 2);
    List().SetItemChanged(1, 2, 1);
    ASSERT_EQ(dlg.sent.size(), 2u);
    EXPECT_EQ(dlg.sent[0].message, (UINT)WM_FLIST_CHANGED);
    EXPECT_EQ(dlg.sent[0].wParam, (WPARAM)&List());
    EXPECT_EQ(dlg.sent[0].lParam, 0);
    EXPECT_EQ(dlg.sent[1].message, (UINT)WM_FLIST_CELLCHANGED);
    EXPECT_EQ(dlg.sent[1].wParam, (WPARAM)1);
    EXPECT_EQ(dlg.sent[1].lParam, (LPARAM)2);
    EXPECT_EQ(List().IsItemChanged(1), 1);
    EXPECT_EQ(List().IsCellChanged(1, 2), 1);
    // the row's flag clears, the cell's stays
    EXPECT_EQ(List().ClearItemChanged(1), List().GetRowItem(1));
    EXPECT_EQ(List().IsItemChanged(1), 0);
    EXPECT_EQ(List().IsCellChanged(1, 2), 1);

    // a row without a record: nothing changes, nothing is sent
    int bare = List().CListCtrl::InsertItem(3, "çıplak");
    List().SetItemChanged(bare, 0, 1);
    List().SetItemChanged(40, 0, 1);
    EXPECT_EQ(dlg.sent.size(), 2u);
    EXPECT_EQ(List().GetRowItem(bare), nullptr);
}

TEST_F(FListAttributes, CellReadersFollowTheirRules) {
    Rows();
    struct Case {
        const char* name;
        std::function<void(CFListCtrl&)> set;
        std::function<int(CFListCtrl&)> read;
        int want;
    };
    const Case cases[] = {
        {"plain cell background", [](CFListCtrl&) {}, [](CFListCtrl& l) { return l.GetCellBkColor(0, 2); }, 0},
        {"cell colour", [](CFListCtrl& l) { l.SetCellColor(0, 2, 6); }, [](CFListCtrl& l) { return l.GetCellBkColor(0, 2); }, 6},
        {"column colour wins", [](CFListCtrl& l) { l.SetCellColor(0, 3, 6); },
         [](CFListCtrl& l) { return l.GetCellBkColor(0, 3); }, 3},
        {"coloured column edge", [](CFListCtrl& l) { l.SetCellEdge(0, 3, 8); }, [](CFListCtrl& l) { return l.GetCellEdge(0, 3); }, 4},
        {"cell edge", [](CFListCtrl& l) { l.SetCellEdge(0, 2, 8); }, [](CFListCtrl& l) { return l.GetCellEdge(0, 2); }, 8},
        {"text colour", [](CFListCtrl& l) { l.SetCellColors(1, 2, 5, 1); }, [](CFListCtrl& l) { return l.GetCellTextColor(1, 2); }, 1},
        {"colours cleared", [](CFListCtrl& l) { l.SetCellColors(1, 2, 5, 1); l.SetCellColors(1, 2, -1, 4); },
         [](CFListCtrl& l) { return l.GetCellTextColor(1, 2) * 100 + l.GetCellBkColor(1, 2); }, -100},
        {"clearing makes no record", [](CFListCtrl& l) { l.SetCellColors(2, 6, -1, 4); },
         [](CFListCtrl& l) { return l.GetCellTextColor(2, 6); }, -1},
        {"tag", [](CFListCtrl& l) { l.SetCellTag(2, 0, 99); }, [](CFListCtrl& l) { return l.GetCellTag(2, 0); }, 99},
        {"tag by name", [](CFListCtrl& l) { EXPECT_EQ(l.SetCellTag(2, CString("ADET"), 7), 5); },
         [](CFListCtrl& l) { return l.GetCellTag(2, CString("ADET")); }, 7},
        {"tag by unknown name", [](CFListCtrl& l) { EXPECT_LT(l.SetCellTag(2, CString("YOK"), 7), 0); },
         [](CFListCtrl& l) { return l.GetCellTag(2, CString("YOK")); }, 0},
        {"disabled empty cell disables the row", [](CFListCtrl& l) { l.DisableCell(1, 6); },
         [](CFListCtrl& l) { return l.IsCellEditable(1, 0) * 10 + l.IsCellEditable(1, 6); }, 0},
        {"disabled cell with a value", [](CFListCtrl& l) { l.DisableCell(0, 4); },
         [](CFListCtrl& l) { return l.IsCellEditable(0, 0) * 10 + l.IsCellEditable(0, 4); }, 10},
        {"enabled cell in a disabled row", [](CFListCtrl& l) { l.DisableItem(2); l.EnableCell(2, 4); },
         [](CFListCtrl& l) { return l.IsCellEditable(2, 0) * 10 + l.IsCellEditable(2, 4); }, 1},
        {"bold empty cell stays", [](CFListCtrl& l) { l.SetItemBold(0, 6); }, [](CFListCtrl& l) { return l.IsCellBold(0, 6); }, 0},
        {"bold cell", [](CFListCtrl& l) { l.SetItemBold(0, 1); }, [](CFListCtrl& l) { return l.IsCellBold(0, 1); }, 1},
        {"bold row", [](CFListCtrl& l) { l.SetItemBold(0, -1); }, [](CFListCtrl& l) { return l.GetRowItem(0)->m_bBold; }, 1},
        {"check visible off a check column", [](CFListCtrl& l) { l.GetSubItem(0, 5); },
         [](CFListCtrl& l) { return l.IsCheckVisible(0, 5); }, 0},
        {"row colour", [](CFListCtrl& l) { l.SetItemColor(2, 14); }, [](CFListCtrl& l) { return l.GetItemColor(2); }, 14},
        {"missing row", [](CFListCtrl& l) { l.SetItemColor(9, 14); l.SetCellColor(9, 0, 3); },
         [](CFListCtrl& l) { return l.GetItemColor(9) + l.GetCellBkColor(9, 0) + l.GetCellTextColor(9, 0) + l.IsCellEditable(9, 0); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(List());
        EXPECT_EQ(c.read(List()), c.want);
    }
    // the colours went, the value stayed
    CString text;
    List().GetItemValue(1, 2, text);
    EXPECT_EQ(text, "Satır");
}

TEST_F(FListAttributes, CheckColumnsAndIdColumnNames) {
    AddColumns(List(), {{"SEC", "Seç", VT_I4, 30, 1}, {"HIZMET", "Hizmet", VT_BSTR, 100}});
    List().InsertItem(0, 1);
    List().InsertItem(1, 0);
    EXPECT_EQ(List().IsCheckVisible(0, 0), 1);
    List().SetCheckVisible(0, 0, 0);
    EXPECT_EQ(List().IsCheckVisible(0, 0), 0);
    EXPECT_EQ(List().IsCheckVisible(1, 0), 1);
    EXPECT_EQ(List().IsCheckVisible(1, 1), 0);  // not a check column
    int empty = List().CListCtrl::InsertItem(2, "");
    EXPECT_EQ(List().IsCheckVisible(empty, 0), 0);

    EXPECT_EQ(List().GetIdColumnName(0, 1), "HIZMET_ID");
    List().SetItemIdColumn(0, "KURUM_ID");
    EXPECT_EQ(List().GetIdColumnName(0, 1), "KURUM_ID");
    List().SetCellTag(0, 1, 1);
    EXPECT_EQ(List().GetIdColumnName(0, 1), "HIZMET_ID");  // the cell's empty name replaces the row's
    List().SetCellIdColumn(0, 1, "DOKTOR_ID");
    List().SetCellToolTip(0, 1, "ipucu");
    EXPECT_EQ(List().GetIdColumnName(0, 1), "DOKTOR_ID");
    EXPECT_EQ(List().GetSubItem(0, 1)->m_strToolTip, "ipucu");
    EXPECT_EQ(List().GetIdColumnName(empty, 1), "");
}

TEST_F(FListAttributes, TotalsRowSumsAndIsReplacedByTheNextRecount) {
    Rows();
    List().RecalcTotals(FALSE);
    ASSERT_EQ(List().GetItemCount(), 4);
    EXPECT_TRUE(List().HasTotalsRow());
    EXPECT_EQ(Shown(3, 2), "<<Toplam>> 3 Satır");
    EXPECT_EQ(Shown(3, 1), "");  // the first text column wider than 50 px has the label
    EXPECT_EQ(Shown(3, 3), "1.264,75");
    EXPECT_EQ(Shown(3, 4), "3,00");
    EXPECT_EQ(Shown(3, 5), "0");  // integers only when asked
    EXPECT_EQ(Shown(3, 0), "0");
    EXPECT_EQ(List().GetItemColor(3), 12);
    EXPECT_EQ(List().IsCellEditable(3, 2), 0);
    // the totals row takes its own colour in a coloured column
    EXPECT_EQ(List().GetCellBkColor(3, 3), 0);
    EXPECT_EQ(List().GetCellBkColor(2, 3), 3);

    List().SetItemText(0, 3, Money(0.25));
    List().RecalcTotals(TRUE);
    ASSERT_EQ(List().GetItemCount(), 4);
    EXPECT_EQ(Shown(3, 3), "1.254,75");
    EXPECT_EQ(Shown(3, 5), "60");
    EXPECT_EQ(Shown(3, 0), "6");
    int sum = 0;
    EXPECT_EQ(List().GetItemValue(3, 5, sum), 60);
}

TEST_F(FListAttributes, TotalsWithoutAWideTextColumnAreStillTheTotalsRow) {
    AddColumns(List(), {{"ID", "Id", VT_I4, 40}, {"KOD", "Kod", VT_BSTR, 50}, {"TUTAR", "Tutar", VT_CY, 80}});
    for (int r = 0; r < 2; ++r) {
        List().InsertItem(r, r);
        List().SetItemText(r, 2, Money(5));
    }
    List().RecalcTotals(TRUE);
    List().RecalcTotals(TRUE);
    ASSERT_EQ(List().GetItemCount(), 3);
    EXPECT_TRUE(List().HasTotalsRow());
    EXPECT_EQ(Shown(2, 1), "");
    EXPECT_EQ(Shown(2, 2), "10,00");  // the old totals row was not summed
}

TEST_F(FListAttributes, NewRecordRowAtTheTopIsSelected) {
    Rows();
    List().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    List().AddSummaryRow(FALSE, TRUE);
    ASSERT_EQ(List().GetItemCount(), 4);
    EXPECT_EQ(Shown(0, 2), "<<  Yeni Kayıt  >>");
    EXPECT_EQ(List().GetRowItem(0)->m_bNewRecord, 1);
    EXPECT_EQ(List().GetRowItem(0)->m_bTotals, 0);
    EXPECT_EQ(List().GetItemState(0, LVIS_SELECTED), (UINT)LVIS_SELECTED);
    EXPECT_EQ(List().GetItemState(3, LVIS_SELECTED), 0u);
    EXPECT_EQ(Shown(0, 3), "0,00");
    EXPECT_FALSE(List().HasTotalsRow());
}

TEST_F(FListAttributes, LegendAndGridLines) {
    List().AddColorLegend(5, "Acil");
    List().AddColorLegend(12, "Toplam");
    ASSERT_EQ(List().m_Legend.GetCount(), 2);
    EXPECT_EQ(List().m_Legend.GetHead()->m_nColor, 5);
    EXPECT_EQ(List().m_Legend.GetTail()->m_strMeaning, "Toplam");
    List().SetGridLines(8);
    EXPECT_EQ(List().m_nEdgeFlags, 8);
}
