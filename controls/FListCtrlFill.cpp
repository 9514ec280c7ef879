// How a report list fills itself: from a statement run on a query object,
// from a result saved as XML, or from an in-memory table with a filter on one
// column. Every value goes through the typed setters of the model, so it is
// shown in its column's format; RENK and KIRMIZICIZGI steer the rows of the
// query fills instead of being plain data.
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "data/GlobalHelpers.h"
#include "data/LogSqlError.h"
#include "data/Table.h"
#include <algorithm>
#include <vector>

namespace {
const char kNoSql[] = "List Controle Sql Set Edilmemiş. Velkora Haber Veriniz";
const char kNullFirstColumn[] = "VT_NULL Refresh(CTable* pTable, CString FilterColumnName, int FilterValue)";
const char kColorField[] = "RENK";
const char kRedLineField[] = "KIRMIZICIZGI";

// Takes the sort arrow off a heading; the column stays as it is.
void TakeSortArrowOff(CFListCtrl& list, int col) {
    CHeaderCtrl* header = list.GetHeaderCtrl();
    if (!header || col < 0 || col >= header->GetItemCount()) return;
    HDITEM item{};
    item.mask = HDI_FORMAT;
    if (!header->GetItem(col, &item)) return;
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    header->SetItem(col, &item);
}

// A fill puts the rows in their own order: the list is no longer sorted.
void ForgetSort(CFListCtrl& list) {
    if (list.m_nSortColumn < 0) return;
    TakeSortArrowOff(list, list.m_nSortColumn);
    list.m_nSortColumn = -1;
}

// Columns the fills can write: each needs a field name and a type. A column
// added without a field name (InsertColumn) is left alone.
int FillableColumns(const CFListCtrl& list) {
    return (int)std::min(list.m_FieldNames.GetSize(), list.ColonTips.GetSize());
}

// What a NULL field becomes in a column of this type.
COleVariant ZeroOf(int type) {
    switch (type) {
    case VT_I2: return COleVariant((short)0);
    case VT_I4: return COleVariant((int)0);
    case VT_R4: return COleVariant(0.0f);
    case VT_R8: return COleVariant(0.0);
    case VT_CY: return COleVariant(COleCurrency(0, 0));
    case VT_DATE: return COleVariant(COleDateTime(1900, 1, 1, 0, 0, 0));
    case VT_BSTR: return COleVariant(CString());
    default: return COleVariant((VARTYPE)type, 0);
    }
}

// The row record a steering field writes into, made when the row has none.
CFListCtrl::CItem* RowRecord(CFListCtrl& list, int row, int col) {
    CFListCtrl::CItem* item = list.GetRowItem(row);
    if (item) return item;
    list.GetSubItem(row, col);
    return list.GetRowItem(row);
}

CString Normalised(CString text) {
    ToUpperTurkish(text);
    TurkishToAscii(text);
    return text;
}

enum class Steer { kPlain, kColor, kRedLine };

// One list column of a query fill: where its field is in the result and
// whether it steers the row.
struct FieldSlot {
    int field = -1;  // -1: the result has no such field, the cell stays empty
    int type = 0;
    Steer steer = Steer::kPlain;
};

// Inserts the row of result row k: cell 0 from its value. A value the model
// refuses (another type than the column's, a field the result lacks) still
// gets its row, with cell 0 empty, so the rest of the result row does not
// land in another row.
int InsertResultRow(CFListCtrl& list, int at, const COleVariant* value) {
    const int before = list.GetItemCount();
    int row = value ? list.InsertItem(at, *value) : -1;
    if (list.GetItemCount() > before && row >= 0) return row;
    return list.InsertItem(at, "");
}

// Steps 6 to 11 of a query fill, once the statement has run with rows.
// nItem -1 inserts every result row from nFirst on; nItem >= 0 rewrites that
// row from a result of exactly one row.
BOOL FillFromResult(CFListCtrl& list, CAdoCtrl* query, int nItem, int nFirst, bool redLineSteers, int selected) {
    if (list.m_FieldNames.GetSize() == 0) list.CreateColumnsFromRecordset(query);
    const long rows = query->RowCount();
    if (nItem >= 0 && rows != 1) return FALSE;
    // A row that is not in the list cannot be rewritten.
    if (nItem >= list.GetItemCount()) return FALSE;

    // The fields are looked up once per fill; a missing one is reported once
    // by the query object, not once per row.
    const int columns = FillableColumns(list);
    std::vector<FieldSlot> slots((size_t)columns);
    for (int i = 0; i < columns; ++i) {
        const CString& name = list.m_FieldNames[i];
        FieldSlot& s = slots[(size_t)i];
        s.type = (int)list.ColonTips[i];
        s.field = query->ColumnIndex(name);
        if (s.field < 0) s.field = query->FindIndex(name);
        if (name == kColorField)
            s.steer = Steer::kColor;
        else if (redLineSteers && name == kRedLineField)
            s.steer = Steer::kRedLine;
    }

    if (nItem < 0) list.SetItemCount(list.GetItemCount() + (int)rows);
    COleVariant value;
    for (long k = 0; k < rows; ++k) {
        int r = nItem;  // in all-rows mode, set by column 0
        for (int i = 0; i < columns; ++i) {
            const FieldSlot& s = slots[(size_t)i];
            // A steering field acts once its row exists; as column 0 of an
            // all-rows fill it is a plain value.
            if (s.steer != Steer::kPlain && r >= 0 && r < list.GetItemCount()) {
                if (s.field < 0) continue;
                int v = 0;
                query->GetValue(s.field, v);
                if (s.steer == Steer::kColor) list.SetItemText(r, i, v);
                if (CFListCtrl::CItem* item = RowRecord(list, r, i)) {
                    if (s.steer == Steer::kColor)
                        item->m_nColor = v;
                    else
                        item->m_nRedLine = v;
                }
                continue;
            }
            const bool first = i == 0 && nItem < 0;
            if (s.field < 0) {
                if (first) r = InsertResultRow(list, nFirst + (int)k, nullptr);
                continue;
            }
            query->GetValue(s.field, &value);
            if (value.vt == VT_NULL) value = ZeroOf(s.type);
            if (first)
                r = InsertResultRow(list, nFirst + (int)k, &value);
            else
                list.SetItemText(r, i, value);
        }
        query->MoveNext();
    }

    if (nItem >= 0 && nItem == selected) list.SetItemState(nItem, LVIS_SELECTED, LVIS_SELECTED);
    query->m_Recordset.Close();
    query->m_Database.Close();
    return TRUE;
}

// Runs the statement on the query object: TRUE when it gave rows.
BOOL RunWithRows(CAdoCtrl* query, const CString& sql) {
    if (!query) return FALSE;
    query->SetSQL(sql);
    if (!query->Refresh()) return FALSE;
    return query->RowCount() > 0;
}

enum class Match { kAll, kPrefix, kContains };

// The table fills: keeps the rows the filter keeps and stores each list
// column's value with the table's getter for the column's type.
void FillFromTable(CFListCtrl& list, CTable* table, const CString& column, Match match, const CString& text,
                   int intValue) {
    if (!table) return;
    const CString filter = Normalised(text);
    const bool byText = match != Match::kAll && !filter.IsEmpty();
    const bool byInt = match == Match::kAll && intValue != 0;
    const int filterField = (byText || byInt) ? table->FindIndex(column) : -1;

    const int columns = FillableColumns(list);
    std::vector<int> fields((size_t)columns);
    for (int i = 0; i < columns; ++i) fields[(size_t)i] = table->FindIndex(list.m_FieldNames[i]);

    for (POSITION pos = table->GetHeadPosition(); pos;) {
        POSITION at = pos;
        table->GetNext(pos);
        if (byText) {
            CString cell;
            table->GetItem(at, filterField, cell);
            const int found = Normalised(cell).Find(filter);
            if (match == Match::kPrefix ? found != 0 : found < 0) continue;
        } else if (byInt) {
            int v = 0;
            table->GetItem(at, filterField, v);
            if (v != intValue) continue;
        }

        int r = -1;
        for (int i = 0; i < columns; ++i) {
            const int type = (int)list.ColonTips[i];
            const int f = fields[(size_t)i];
            if (i == 0 && type == VT_NULL) {
                AfxMessageBox(kNullFirstColumn);
                break;
            }
            // column 0 starts the row at the end, the others fill it
            auto put = [&](auto v) {
                table->GetItem(at, f, v);
                if (i == 0) r = list.InsertItem(list.GetItemCount(), v); else list.SetItemText(r, i, v);
            };
            switch (type) {
            case VT_I2:
            case VT_I4: put(0); break;
            case VT_R4: put(0.0f); break;
            case VT_R8: put(0.0); break;
            case VT_CY: put(COleCurrency()); break;
            case VT_DATE: put(COleDateTime()); break;
            case VT_BSTR: put(CString()); break;
            default:
                // VT_NULL and the types the table does not keep: an empty cell.
                if (i == 0) r = list.InsertItem(list.GetItemCount(), ""); else list.SetItemText(r, i, "");
                break;
            }
        }
    }
}
}  // namespace

void CFListCtrl::SetSql(CString sql, CAdoCtrl* query) {
    m_strSql = sql;
    if (query) m_pAdo = query;
}

BOOL CFListCtrl::Refresh(CString sql, CAdoCtrl* query, BOOL bClear, int nItem, int nFirst) {
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    ForgetSort(*this);
    if (m_strSql.IsEmpty()) m_strSql = sql;
    if (!m_pAdo) m_pAdo = query;
    if (bClear) {
        DeleteAllItems();
        m_strSql = sql;
    }
    if (!query) query = m_pAdo;
    if (!RunWithRows(query, sql)) return FALSE;
    return FillFromResult(*this, query, nItem, nFirst, true, selected);
}

BOOL CFListCtrl::Refresh() {
    if (m_strSql.IsEmpty()) {
        LogSqlError(kNoSql, "SistemDll");
        AfxMessageBox(kNoSql);
        return FALSE;
    }
    return Refresh(m_strSql, m_pAdo, TRUE, -1, 0);
}

void CFListCtrl::AppendQuery(CString extra) { Refresh(m_strSql + extra, m_pAdo, FALSE, -1, GetItemCount()); }

BOOL CFListCtrl::RefreshItem(int row, CString extra) {
    if (row < 0) return FALSE;
    return Refresh(m_strSql + extra, m_pAdo, FALSE, row, 0);
}

BOOL CFListCtrl::Refresh(CString sql, CAdoCtrl* query, CString ignored) {
    (void)ignored;
    ForgetSort(*this);
    if (!m_pAdo) m_pAdo = query;
    DeleteAllItems();
    m_strSql = sql;
    if (!query) query = m_pAdo;
    if (!RunWithRows(query, sql)) return FALSE;
    return FillFromResult(*this, query, -1, 0, false, -1);
}

BOOL CFListCtrl::RefreshFromXml(CString file, CAdoCtrl* query) {
    if (!m_pAdo) m_pAdo = query;
    if (!query) query = m_pAdo;
    DeleteAllItems();
    if (!query || !query->LoadXml(file)) return FALSE;
    if (query->RowCount() <= 0) return FALSE;
    return FillFromResult(*this, query, -1, 0, true, -1);
}

void CFListCtrl::Refresh(CTable* table, CString column, CString text, BOOL bClear) {
    ForgetSort(*this);
    if (bClear) DeleteAllItems();
    FillFromTable(*this, table, column, Match::kPrefix, text, 0);
}

void CFListCtrl::Refresh(CTable* table, CString column, int value, BOOL bClear) {
    // The integer fill keeps the sort column; only its arrow goes.
    TakeSortArrowOff(*this, m_nSortColumn);
    if (bClear) DeleteAllItems();
    FillFromTable(*this, table, column, Match::kAll, CString(), value);
}

void CFListCtrl::FilterRows(CTable* table, CString column, CString text, BOOL bContains) {
    DeleteAllItems();
    FillFromTable(*this, table, column, bContains ? Match::kContains : Match::kPrefix, text, 0);
}

void CFListCtrl::CreateColumnsFromRecordset(CAdoCtrl* query) {
    if (!query) return;
    const CStringArray& names = query->GetColumnNames();
    const CDWordArray& types = query->GetColumnTypes();
    const int count = (int)std::min(names.GetSize(), types.GetSize());
    for (int i = 0; i < count; ++i) {
        CString heading = names[i];
        heading.Replace("_", " ");
        ToTitleCase(heading);
        const int type = (int)types[i];
        int format = LVCFMT_RIGHT, width = 90;
        if (type == VT_BSTR) {
            format = LVCFMT_LEFT;
            width = 140;
        } else if (type == VT_DATE) {
            width = 115;
        }
        AddColumn(GetColumnCount(), names[i], heading, format, width, type, 0, 0);
    }
}
