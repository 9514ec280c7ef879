// The report list's row and cell attributes (colours, edges, bold, editable,
// tags, tool tips, check boxes), change tracking with its messages to the
// parent, the new-record and totals rows, and the colour legend. They only set
// and read the fields of the row and cell records; the drawing and the
// editors act on them. A cell that has a value but no record yet reads as a
// record with the default attributes; "an existing cell" is one with either.
#include "controls/FListCtrl.h"
#include "data/GlobalHelpers.h"

namespace {
const int kTotalsColor = 12;
const int kColumnColorEdge = 4;  // right edge only
}  // namespace

// ---------------------------------------------------------------- row attributes

void CFListCtrl::SetItemColor(int row, int color) {
    CItem* item = MakeRowItem(row);
    if (!item) return;
    item->m_nColor = color;
    RedrawItems(row, row);
}

void CFListCtrl::EnableItem(int row) {
    if (CItem* item = MakeRowItem(row)) item->m_bEditable = 1;
}

CFListCtrl::CItem* CFListCtrl::DisableItem(int row) {
    CItem* item = MakeRowItem(row);
    if (item) item->m_bEditable = 0;
    return item;
}

void CFListCtrl::SetItemBold(int row, int col) {
    if (col == -1) {
        if (CItem* item = MakeRowItem(row)) item->m_bBold = 1;
        return;
    }
    if (CSubItem* cell = ExistingSubItem(row, col)) cell->m_bBold = 1;
}

void CFListCtrl::SetItemHeight(int row, int value) {
    CItem* item = MakeRowItem(row);
    if (!item) return;
    item->m_nHeight = value;
    // the list's own font again: the rows are measured again
    if (CFont* font = GetFont()) SetFont(font);
}

void CFListCtrl::SetItemIdColumn(int row, CString name) {
    if (CItem* item = MakeRowItem(row)) item->m_strIdColumn = name;
}

void CFListCtrl::SetItemChanged(int row, int col, int flag) {
    CItem* item = GetRowItem(row);
    if (!item) return;
    item->m_bChanged = flag;
    if (CSubItem* cell = ExistingSubItem(row, col)) cell->m_bChanged = flag;
    CWnd* parent = GetParent();
    if (!parent) return;
    parent->SendMessage(WM_FLIST_CHANGED, (WPARAM)this, 0);
    parent->SendMessage(WM_FLIST_CELLCHANGED, (WPARAM)row, (LPARAM)col);
}

CFListCtrl::CItem* CFListCtrl::ClearItemChanged(int row) {
    CItem* item = GetRowItem(row);
    if (item) item->m_bChanged = 0;
    return item;
}

int CFListCtrl::IsItemChanged(int row) {
    CItem* item = GetRowItem(row);
    return item ? item->m_bChanged : 0;
}

int CFListCtrl::GetItemColor(int row) {
    CItem* item = GetRowItem(row);
    return item ? item->m_nColor : 0;
}

// ---------------------------------------------------------------- cell attributes

void CFListCtrl::SetCellColor(int row, int col, int bkColor) {
    if (CSubItem* cell = GetSubItem(row, col)) cell->m_nBkColor = bkColor;
}

void CFListCtrl::SetCellColors(int row, int col, int bkColor, int textColor) {
    if (bkColor == -1) {
        // clears the cell's colours; a cell without a record stays as it is
        if (CSubItem* cell = FindSubItem(row, col)) {
            cell->m_nBkColor = 0;
            cell->m_nTextColor = -1;
        }
        return;
    }
    if (CSubItem* cell = GetSubItem(row, col)) {
        cell->m_nBkColor = bkColor;
        cell->m_nTextColor = textColor;
    }
}

void CFListCtrl::SetCellEdge(int row, int col, int edges) {
    CSubItem* cell = GetSubItem(row, col);
    if (!cell) return;
    cell->m_nEdge = edges;
    RedrawItems(row, row);
}

void CFListCtrl::SetCellTag(int row, int col, int tag) {
    if (CSubItem* cell = GetSubItem(row, col)) cell->m_nTag = tag;
}

int CFListCtrl::SetCellTag(int row, CString field, int tag) {
    int col = FindColumn(field);
    if (col < 0) return col;
    SetCellTag(row, col, tag);
    return col;
}

void CFListCtrl::EnableCell(int row, int col) {
    if (CSubItem* cell = ExistingSubItem(row, col)) cell->m_nEditable = 1;
    else if (CItem* item = GetRowItem(row)) item->m_bEditable = 1;
}

void CFListCtrl::DisableCell(int row, int col) {
    if (CSubItem* cell = ExistingSubItem(row, col)) cell->m_nEditable = 0;
    else if (CItem* item = GetRowItem(row)) item->m_bEditable = 0;
}

void CFListCtrl::SetCheckVisible(int row, int col, int show) {
    if (CSubItem* cell = ExistingSubItem(row, col)) cell->m_bCheckVisible = show;
}

void CFListCtrl::SetCellIdColumn(int row, int col, CString name) {
    if (CSubItem* cell = ExistingSubItem(row, col)) cell->m_strIdColumn = name;
}

void CFListCtrl::SetCellToolTip(int row, int col, CString text) {
    if (CSubItem* cell = ExistingSubItem(row, col)) cell->m_strToolTip = text;
}

int CFListCtrl::GetCellBkColor(int row, int col) {
    CItem* item = GetRowItem(row);
    if (!item) return 0;
    int columnColor = col >= 0 && col < (int)m_ColumnColors.GetSize() ? (int)m_ColumnColors[col] : 0;
    if (!item->m_bTotals && columnColor) return columnColor;
    CSubItem* cell = FindSubItem(row, col);
    return cell ? cell->m_nBkColor : 0;
}

int CFListCtrl::GetCellTextColor(int row, int col) {
    CSubItem* cell = FindSubItem(row, col);
    return cell ? cell->m_nTextColor : -1;
}

int CFListCtrl::GetCellEdge(int row, int col) {
    if (!GetRowItem(row)) return 0;
    if (col >= 0 && col < (int)m_ColumnColors.GetSize() && m_ColumnColors[col]) return kColumnColorEdge;
    CSubItem* cell = FindSubItem(row, col);
    return cell ? cell->m_nEdge : 0;
}

int CFListCtrl::GetCellTag(int row, int col) {
    CSubItem* cell = FindSubItem(row, col);
    return cell ? cell->m_nTag : 0;
}

int CFListCtrl::GetCellTag(int row, CString field) {
    int col = FindColumn(field);
    return col < 0 ? 0 : GetCellTag(row, col);
}

int CFListCtrl::IsCellEditable(int row, int col) {
    CItem* item = GetRowItem(row);
    if (!item) return 0;
    CSubItem* cell = FindSubItem(row, col);
    if (cell && cell->m_nEditable != -1) return cell->m_nEditable;
    return item->m_bEditable;
}

int CFListCtrl::IsCellBold(int row, int col) {
    CSubItem* cell = FindSubItem(row, col);
    return cell ? cell->m_bBold : 0;
}

int CFListCtrl::IsCellChanged(int row, int col) {
    CSubItem* cell = FindSubItem(row, col);
    return cell ? cell->m_bChanged : 0;
}

int CFListCtrl::IsCheckVisible(int row, int col) {
    if (!IsCheckColumn(col)) return 0;
    if (CSubItem* cell = FindSubItem(row, col)) return cell->m_bCheckVisible;
    CCellValue value;
    return PeekCell(RowSlot(row), col, value) ? 1 : 0;
}

CString CFListCtrl::GetIdColumnName(int row, int col) {
    CItem* item = GetRowItem(row);
    if (!item) return CString();
    CString name = item->m_strIdColumn;
    CCellValue value;
    if (CSubItem* cell = FindSubItem(row, col)) name = cell->m_strIdColumn;
    else if (PeekCell(item->m_SubItems.m_nSlot, col, value)) name.Empty();  // a record with no name of its own
    if (name.IsEmpty() && col >= 0 && col < (int)m_FieldNames.GetSize()) name = m_FieldNames[col] + "_ID";
    return name;
}

BOOL CFListCtrl::HasTotalsRow() {
    CItem* item = GetRowItem(GetItemCount() - 1);
    return item && item->m_bTotals;
}

// ---------------------------------------------------------------- summary rows

void CFListCtrl::AddSummaryRow(BOOL bTotals, BOOL bAtTop) {
    int count = GetItemCount();
    int row = bAtTop ? 0 : count;
    int columns = (int)ColonTips.GetSize();
    if (columns == 0) return;
    int labelled = -1;
    for (int c = 0; c < columns && labelled < 0; ++c)
        if ((int)ColonTips[c] == VT_BSTR && GetColumnWidth(c) > 50) labelled = c;
    CString label;
    if (bTotals) label.Format("<<Toplam>> %d Satır", count);
    else label = "<<  Yeni Kayıt  >>";
    COleDateTime empty(1900, 1, 1, 0, 0, 0);
    for (int c = 0; c < columns; ++c) {
        int type = (int)ColonTips[c];
        bool first = c == 0;
        switch (type) {
        case VT_I2:
        case VT_I4:
            if (first) row = InsertItem(row, 0);
            else SetItemText(row, c, 0);
            break;
        case VT_R4:
            if (first) row = InsertItem(row, 0.0f);
            else SetItemText(row, c, 0.0f);
            break;
        case VT_R8:
            if (first) row = InsertItem(row, 0.0);
            else SetItemText(row, c, 0.0);
            break;
        case VT_CY:
            if (first) row = InsertItem(row, COleCurrency());
            else SetItemText(row, c, COleCurrency());
            break;
        case VT_DATE:
            // the empty date, which shows empty
            if (first) row = InsertItem(row, empty);
            else SetItemText(row, c, empty);
            break;
        default: {
            CString text = c == labelled ? label : CString();
            if (first) row = InsertItem(row, text);
            else SetItemText(row, c, text);
            break;
        }
        }
        if (row < 0) return;
    }
    if (bTotals) {
        // Without a labelled column the row is still the totals row, so the
        // next recount replaces it instead of summing it.
        if (CItem* item = MakeRowItem(row)) item->m_bTotals = 1;
        SetItemColor(row, kTotalsColor);
    } else {
        for (int selected = GetNextItem(-1, LVNI_SELECTED); selected >= 0; selected = GetNextItem(selected, LVNI_SELECTED))
            SetItemState(selected, 0, LVIS_SELECTED);
        SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    EnsureVisible(row, FALSE);
}

void CFListCtrl::RecalcTotals(BOOL bSumIntegers) {
    if (GetItemCount() == 0) return;
    for (int r = 0, n = GetItemCount(); r < n; ++r) {
        CItem* item = GetRowItem(r);
        if (item && item->m_bTotals) {
            DeleteItem(r);
            break;
        }
    }
    int rows = GetItemCount();
    AddSummaryRow(TRUE, FALSE);
    if (GetItemCount() == rows) return;  // no columns to make a row of
    int totals = GetItemCount() - 1;
    DisableItem(totals);
    int columns = (int)ColonTips.GetSize();
    for (int c = 0; c < columns; ++c) {
        int type = (int)ColonTips[c];
        if (type != VT_I4 && type != VT_CY && type != VT_R4 && type != VT_R8) continue;
        if (type == VT_I4 && !bSumIntegers) continue;
        long long sumInt = 0;
        double sumReal = 0;
        COleCurrency sumMoney;
        CCellValue v;
        for (int r = 0; r < totals; ++r) {
            if (!PeekCell(RowSlot(r), c, v)) continue;
            switch (v.nType) {
            case VT_I4: sumInt += v.nInt; sumReal += v.nInt; break;
            case VT_R4:
            case VT_R8: sumReal += v.dValue; break;
            case VT_CY: sumMoney += v.cyValue; break;
            default: break;
            }
        }
        switch (type) {
        case VT_I4: SetItemText(totals, c, (int)sumInt); break;
        case VT_R4: SetItemText(totals, c, (float)sumReal); break;
        case VT_R8: SetItemText(totals, c, sumReal); break;
        case VT_CY: SetItemText(totals, c, sumMoney); break;
        default: break;
        }
    }
}

// ---------------------------------------------------------------- legend and grid

void CFListCtrl::AddColorLegend(int color, CString meaning) { m_Legend.AddTail(new CRenkItem(color, meaning)); }

void CFListCtrl::SetGridLines(int edges) { m_nEdgeFlags = edges; }
