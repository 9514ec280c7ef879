// The report list with the user: sorting by a heading and finding by typed
// text, column hit tests, in-cell editor registrations and opening them,
// check toggling, keys, cell tool tips, the context menu and its commands,
// the redraw timer.
#include "controls/FListCtrl.h"
#include "controls/FListCtrlEditors.h"
#include "controls/FListCtrlEdits.h"
#include "controls/PrinterDC.h"
#include "data/DllVelkor.h"
#include "data/GlobalHelpers.h"
#include "platform/base/Collation.h"
#include "platform/system/Keyboard.h"
#include <cassert>
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#ifndef TTS_ALWAYSTIP
#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_BALLOON 0x40
#endif

namespace {
const int kEditorId = 1000;
const UINT_PTR kRedrawTimer = 1;
const UINT kRedrawPeriod = 1000;
const UINT_PTR kCellTool = 1;
const int kHighlightCode = 13;

FListEditorFactory g_editorFactory = CreateFListEditor;
FListEditorInit g_editorInit = InitFListEditor;

// --- sorting

// One row's value in the sorted column, read once before the sort so that
// a comparison looks nothing up. Small: a sort walks many of them.
struct SortKey {
    union {
        double number = 0;  // integers, singles, doubles and dates
        int64_t money;
        const char* text;  // the cell's own text: nothing changes while the rows sort
    };
    uint32_t textLength = 0;
    bool hasRecord = false;
    bool hasValue = false;
    bool pinned = false;  // a last totals row that stays last
    bool nullDate = false;
};

// The sort under way. The keys are put in order first, where a comparison
// touches only its two keys; the list control then sorts its rows by the
// places found, which CompareRows finds from a row's item data.
struct SortRun {
    int type = 0;
    int dir = 1;
    std::vector<SortKey> keys;
    std::vector<int> placeBySlot;  // a row's place by its slot in the cell store
    // rows without a record, or with one but no values, are equal among themselves
    int placeNoRecord = 0, placeNoSlot = 0;
    DWORD_PTR pinned = 0;  // a last row kept last
    int pinnedPlace = 0;
};
SortRun* g_sorting = nullptr;

int Sign(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

// Three-way, ascending: a missing record or value is least, two null dates
// are equal, equal values are equal (the sort keeps their order).
int CompareKeys(const SortKey& x, const SortKey& y, int type) {
    if (x.hasRecord != y.hasRecord) return x.hasRecord ? 1 : -1;
    if (x.hasValue != y.hasValue) return x.hasValue ? 1 : -1;
    if (!x.hasValue) return 0;
    switch (type) {
    case VT_I4:
    case VT_R4:
    case VT_R8:
        return Sign(x.number, y.number);
    case VT_CY:
        return x.money < y.money ? -1 : x.money > y.money ? 1 : 0;
    case VT_DATE:
        if (x.nullDate || y.nullDate) return x.nullDate == y.nullDate ? 0 : x.nullDate ? -1 : 1;
        return Sign(x.number, y.number);
    case VT_BSTR: {
        int c = cp1254::Collate(x.text, x.textLength, y.text, y.textLength, cp1254::kCollateIgnoreCase);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    default:
        return 0;
    }
}

// Two keys in the sort's direction, a pinned row after every other.
int CompareInRun(const SortRun& run, const SortKey& x, const SortKey& y) {
    if (x.pinned != y.pinned) return x.pinned ? 1 : -1;
    return CompareKeys(x, y, run.type) * run.dir;
}

int ColumnType(CFListCtrl& list, int col) {
    return col >= 0 && col < (int)list.ColonTips.GetSize() ? (int)list.ColonTips[col] : 0;
}

bool IsSummaryRow(CFListCtrl& list, int row) {
    CFListCtrl::CItem* item = list.GetRowItem(row);
    return item && (item->m_bTotals || item->m_bNewRecord);
}

void SetArrow(CHeaderCtrl* header, int col, int arrow) {
    if (!header || col < 0) return;
    HDITEM it;
    it.mask = HDI_FORMAT;
    if (!header->GetItem(col, &it)) return;
    it.fmt = (it.fmt & ~(HDF_SORTUP | HDF_SORTDOWN)) | arrow;
    header->SetItem(col, &it);
}

// --- editors

// A type word's window: one row per type word.
struct EditorKind {
    const char* word;
    const char* windowClass;
    DWORD style;
    DWORD exStyle;
    int points;         // Arial (font kind 6); 0 for the list's own font
    int width;          // from the cell's left edge; 0 for the whole cell
    bool editableOnly;  // opened only on an editable cell
    bool kept;          // kept as m_pEditor until it closes
};
const DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
const DWORD kBoxed = WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY;
const DWORD kNumber = kChild | ES_RIGHT | ES_AUTOHSCROLL;
const DWORD kText = kChild | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
const DWORD kCombo = kChild | CBS_DROPDOWN | CBS_SORT | CBS_HASSTRINGS;
const EditorKind kEditors[] = {
    {"EditPara", "EDIT", kNumber, kBoxed, 9, 0, false, false},
    {"EditInt", "EDIT", kNumber | ES_NUMBER, kBoxed, 9, 0, false, false},
    {"EditDouble", "EDIT", kNumber, kBoxed, 9, 0, false, false},
    {"EditTextAuto", "EDIT", kText, kBoxed, 9, 0, true, false},
    {"EditText", "EDIT", kText, kBoxed, 9, 0, true, false},
    {"EditRich", "EDIT", kText | WS_VSCROLL, kBoxed, 9, 0, false, false},
    {"EditSecim", "EDIT", kChild | ES_AUTOHSCROLL, kBoxed, 0, 0, false, true},
    {"ComboBox", "COMBOBOX", kCombo, WS_EX_NOPARENTNOTIFY, 8, 0, false, false},
    {"ComboBoxSql", "COMBOBOX", kCombo, WS_EX_NOPARENTNOTIFY, 8, 0, false, false},
    {"DateTime", "SysDateTimePick32", kChild | DTS_RIGHTALIGN | DTS_SHORTDATEFORMAT, kBoxed, 9, 90, false, false},
    {"DateTimeSaat", "SysDateTimePick32", kChild | WS_CLIPCHILDREN | DTS_RIGHTALIGN | DTS_TIMEFORMAT, kBoxed, 9, 0,
     false, false},
};

const EditorKind* FindEditorKind(const CString& word) {
    for (const EditorKind& k : kEditors)
        if (word == k.word) return &k;
    return nullptr;
}

// The plain control of a window class, for a type word no editor class takes.
CWnd* PlainEditor(const char* windowClass) {
    CString c(windowClass);
    if (c == "COMBOBOX") return new CComboBox;
    if (c == "SysDateTimePick32") return new CDateTimeCtrl;
    return new CEdit;
}

// Editor fonts, made once for the screen and kept for the program's life.
CFont* EditorFont(CWnd* list, int points) {
    static CFont* fonts[2] = {nullptr, nullptr};
    CFont*& f = fonts[points == 8 ? 0 : 1];
    if (!f) {
        CClientDC dc(list);
        f = CreateKindFont(&dc, points, 6);
    }
    return f;
}

void ToggleCheck(CFListCtrl& list, int row, int col) {
    int value = 0;
    list.GetItemValue(row, col, value);
    list.SetItemText(row, col, value <= 0 ? 1 : 0);
    list.SetItemChanged(row, col, 1);
}

void SelectAll(CFListCtrl& list) { list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED); }

void EnsureToolTip(CFListCtrl& list) {
    if (!list.GetSafeHwnd()) return;
    if (!list.m_pToolTip) list.m_pToolTip = new CToolTipCtrl;
    if (list.m_pToolTip->GetSafeHwnd()) return;
    if (list.m_pToolTip->Create(&list, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON)) list.m_pToolTip->SetMaxTipWidth(800);
}
}  // namespace

void SetFListEditorFactory(FListEditorFactory create, FListEditorInit init) {
    g_editorFactory = create;
    g_editorInit = init;
}
FListEditorFactory GetFListEditorFactory() { return g_editorFactory; }
FListEditorInit GetFListEditorInit() { return g_editorInit; }

// --- sorting and finding

// The rows in the order of col in m_nSortDir, through the list control's own
// sort; bKeepLastRow keeps a last totals or new-record row at the end.
void CFListCtrl::SortRows(int col, BOOL bKeepLastRow) {
    const int n = GetItemCount();
    SortRun run;
    run.type = ColumnType(*this, col);
    run.dir = m_nSortDir < 0 ? -1 : 1;
    run.keys.resize((size_t)n);
    std::vector<DWORD_PTR> records((size_t)n);
    unsigned slots = 0;
    for (int i = 0; i < n; ++i) {
        SortKey& k = run.keys[(size_t)i];
        const DWORD_PTR data = CListCtrl::GetItemData(i);
        CCellValue v;
        k.hasRecord = data != 0;
        k.hasValue = PeekCell(SlotOfData(data), col, v) && v.nType != 0;
        switch (v.nType) {
        case VT_I4: k.number = v.nInt; break;
        case VT_R4:
        case VT_R8: k.number = v.dValue; break;
        case VT_CY: k.money = v.cyValue.m_cur.int64; break;
        case VT_DATE:
            k.nullDate = v.dtValue.GetStatus() != COleDateTime::valid;
            k.number = (DATE)v.dtValue;
            break;
        case VT_BSTR:
            k.text = v.pText ? v.pText : "";
            k.textLength = (uint32_t)v.nTextLength;
            break;
        }
        records[(size_t)i] = data;
        const unsigned slot = SlotOfData(data);
        if (slot != ~0u) slots = std::max(slots, slot + 1);
    }
    if (bKeepLastRow && n > 0 && IsSummaryRow(*this, n - 1)) {
        run.keys[(size_t)n - 1].pinned = true;
        run.pinned = CListCtrl::GetItemData(n - 1);  // its record, after IsSummaryRow made one
        records[(size_t)n - 1] = run.pinned;
    }
    std::vector<int> order((size_t)n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&run](int a, int b) {
        return CompareInRun(run, run.keys[(size_t)a], run.keys[(size_t)b]) < 0;
    });
    // Equal keys are neighbours in the order: a group of rows that the item
    // data cannot tell apart takes the place of its first row.
    run.placeBySlot.assign(slots, 0);
    bool noRecordSeen = false, noSlotSeen = false;
    for (int place = 0; place < n; ++place) {
        const DWORD_PTR data = records[(size_t)order[(size_t)place]];
        const unsigned slot = SlotOfData(data);
        if (data && data == run.pinned) run.pinnedPlace = place;
        else if (!data) {
            if (!noRecordSeen) run.placeNoRecord = place;
            noRecordSeen = true;
        } else if (slot == ~0u) {
            if (!noSlotSeen) run.placeNoSlot = place;
            noSlotSeen = true;
        } else
            run.placeBySlot[slot] = place;
    }
    g_sorting = &run;
    SortItems(CompareRows, (DWORD_PTR)col);
    g_sorting = nullptr;
}

int CFListCtrl::CompareRows(LPARAM a, LPARAM b, LPARAM) {
    assert(g_sorting);
    const SortRun& run = *g_sorting;
    auto place = [&run](LPARAM lp) {
        const DWORD_PTR data = (DWORD_PTR)lp;
        if (!data) return run.placeNoRecord;
        if (data == run.pinned) return run.pinnedPlace;
        const unsigned slot = SlotOfData(data);
        return slot < run.placeBySlot.size() ? run.placeBySlot[slot] : run.placeNoSlot;
    };
    const int x = place(a), y = place(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

void CFListCtrl::SortColumn(int col, int direction, BOOL bHighlight) {
    if (col < 0 || col >= GetColumnCount()) return;
    const int previous = m_nSortColumn < GetColumnCount() ? m_nSortColumn : -1;
    // 1. the direction
    if (direction == 0) direction = col == m_nSortColumn ? -m_nSortDir : 1;
    m_nSortDir = direction;
    // 2. heading arrows; another column always starts ascending
    CHeaderCtrl* header = GetHeaderCtrl();
    if (previous >= 0) SetArrow(header, previous, 0);
    if (col != previous) m_nSortDir = 1;
    SetArrow(header, col, m_nSortDir > 0 ? HDF_SORTUP : m_nSortDir < 0 ? HDF_SORTDOWN : 0);
    // 3. a last totals or new-record row is taken off and made again afterwards
    int n = GetItemCount();
    CItem* last = n > 0 ? GetRowItem(n - 1) : nullptr;
    const bool hadTotals = last && last->m_bTotals;
    const bool hadNewRecord = last && !hadTotals && last->m_bNewRecord;
    if (hadTotals || hadNewRecord) DeleteItem(--n);
    // 4. the previous column loses its highlight
    if (bHighlight && previous >= 0) {
        for (int row = 0; row < n; ++row) {
            CSubItem* cell = FindSubItem(row, previous);
            if (cell && cell->m_nBkColor == kHighlightCode) SetCellColor(row, previous, 0);
        }
    }
    // 5. the sort
    SortRows(col, FALSE);
    m_nSortColumn = col;
    // 6. the sorted column's uncoloured cells are highlighted
    if (bHighlight && !IsCheckColumn(col)) {
        for (int row = 0; row < n; ++row) {
            CSubItem* cell = FindSubItem(row, col);
            if (!cell || cell->m_nBkColor == 0) SetCellColor(row, col, kHighlightCode);
        }
    }
    // 7. the summary row again
    if (hadTotals) RecalcTotals(TRUE);
    else if (hadNewRecord) AddSummaryRow(FALSE, FALSE);
    Invalidate();
}

void CFListCtrl::SortAndFind(int col, CString text) {
    if (col < 0 || col >= GetColumnCount()) return;
    if (col != m_nSortColumn) {
        SortRows(col, TRUE);
        m_nSortColumn = col;
        Invalidate();
    }
    if (text.IsEmpty()) {
        int selected = GetSelectedItem();
        if (selected >= 0) SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    CString wanted = text;
    ToUpperTurkish(wanted);
    int rows = GetItemCount();
    if (rows > 0 && IsSummaryRow(*this, rows - 1)) --rows;
    if (rows <= 0) return;
    const bool storedText = ColumnType(*this, col) == VT_BSTR;
    const int dir = m_nSortDir < 0 ? -1 : 1;
    // The rows stand in the order of col: the first row whose beginning is not
    // before the text is the first match, else where the text would stand.
    auto before = [&](int row) {
        CString s;
        if (storedText) GetItemValue(row, col, s);
        else s = GetItemText(row, col);
        ToUpperTurkish(s);
        s = s.Left(wanted.GetLength());
        int c = cp1254::Collate(s, (size_t)s.GetLength(), wanted, (size_t)wanted.GetLength(), cp1254::kCollateIgnoreCase);
        return dir * c < 0;
    };
    int low = 0, high = rows;
    while (low < high) {
        int mid = low + (high - low) / 2;
        if (before(mid)) low = mid + 1;
        else high = mid;
    }
    const int found = low < rows ? low : rows - 1;
    // the found row is the only one selected, as a single-selection list keeps it
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetItemState(found, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // the found row to the top, as far as the list scrolls
    CRect top, at;
    if (GetItemRect(GetTopIndex(), &top, LVIR_BOUNDS) && GetItemRect(found, &at, LVIR_BOUNDS) && at.top != top.top)
        Scroll(CSize(0, at.top - top.top));
    EnsureVisible(found, FALSE);
}

// The column under the point, wherever the user dragged the headings.
int CFListCtrl::HitTestColumn(int x) {
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header || !header->GetSafeHwnd()) return -1;
    CRect place;
    header->GetWindowRect(&place);
    ScreenToClient(&place);
    const int hx = x - place.left;
    for (int col = 0; col < header->GetItemCount(); ++col) {
        CRect r;
        if (header->GetItemRect(col, &r) && r.right > r.left && hx >= r.left && hx < r.right) return col;
    }
    return -1;
}

int CFListCtrl::GetClickedColumn(NMITEMACTIVATE* notice) { return notice ? HitTestColumn(notice->ptAction.x) : -1; }

// --- editors

namespace {
CFListCtrl::CSubControl* Register(CFListCtrl& list, int row, int col, const CString& type, const CString& param) {
    auto* reg = new CFListCtrl::CSubControl;
    reg->m_nRow = row;
    reg->m_nColumn = col;
    reg->m_strType = type;
    reg->m_strParam = param;
    list.m_SubControls.AddTail(reg);
    return reg;
}

// The hidden integer column a combo writes the chosen code into.
void AddIdColumn(CFListCtrl& list, const CString& field) {
    CString id = field + "_ID";
    list.AddColumn(list.GetLastColumnIndex() + 1, id, id, LVCFMT_LEFT, 0, VT_I4, 0, 0);
}
}  // namespace

void CFListCtrl::AddSubControl(int col, CString type, CString param) {
    const bool combo = type == "ComboBoxSql" || type == "ComboBox";
    // a combo on a column without a field name has no id column to write to
    if (combo && (col < 0 || col >= (int)m_FieldNames.GetSize())) {
        AfxMessageBox("AddSubControl Hata Var");
        return;
    }
    Register(*this, -1, col, type, param);
    if (combo) AddIdColumn(*this, m_FieldNames[col]);
}

void CFListCtrl::AddSubControl(CString field, CString type, CString param) {
    int col = FindColumn(field);
    if (col < 0) {
        AfxMessageBox("AddSubControl Hata Var");
        return;
    }
    // by name only the SQL combo gets its id column
    Register(*this, -1, col, type, param);
    if (type == "ComboBoxSql") AddIdColumn(*this, field);
}

void CFListCtrl::AddSubControl(int row, int col, CString type, CString param) { Register(*this, row, col, type, param); }

void CFListCtrl::AddSubControl(int row, CString field, CString type, CString param) {
    int col = FindColumn(field);
    if (col < 0) {
        AfxMessageBox("AddSubControl Hata Var");
        return;
    }
    Register(*this, row, col, type, param);
}

CFListCtrl::CSubControl* CFListCtrl::FindSubControl(int row, int col) {
    for (POSITION p = m_SubControls.GetHeadPosition(); p;) {
        CSubControl* reg = m_SubControls.GetNext(p);
        if ((reg->m_nRow == -1 || reg->m_nRow == row) && reg->m_nColumn == col) return reg;
    }
    return nullptr;
}

void CFListCtrl::OpenEditor(int row, int col) {
    // 1.
    if (m_SubControls.IsEmpty() || row < 0 || col < 0 || row >= GetItemCount()) return;
    // 2.
    CSubControl* reg = FindSubControl(row, col);
    CString type = reg ? reg->m_strType : CString();
    CString param = reg ? reg->m_strParam : CString();
    CloseEditor();
    // 3.
    if (type.IsEmpty()) return;
    if (type == "CheckBox") {
        EnsureVisible(row, FALSE);
        int selected = GetSelectedItem();
        if (selected >= 0) SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
        SetFocus();
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    // 4.
    const EditorKind* kind = FindEditorKind(type);
    if (!kind || (kind->editableOnly && !IsCellEditable(row, col))) return;
    EnsureVisible(row, FALSE);
    CRect cell;
    if (!GetSubItemRect(row, col, LVIR_LABEL, cell)) return;
    if (kind->width) cell.right = cell.left + kind->width;
    CWnd* editor = g_editorFactory ? g_editorFactory(kind->word, this, row, col) : nullptr;
    const bool plain = editor == nullptr;
    if (plain) editor = PlainEditor(kind->windowClass);
    if (!editor->CreateEx(kind->exStyle, kind->windowClass, "", kind->style, cell, this, kEditorId)) {
        delete editor;
        return;
    }
    editor->SetFont(kind->points ? EditorFont(this, kind->points) : GetFont());
    if (!plain && g_editorInit) g_editorInit(editor, kind->word, param);
    // a plain control has nobody to close it: it goes when the next one opens
    if (plain || kind->kept) m_pEditor = editor;
    EnsureVisible(row, FALSE);
}

BOOL CFListCtrl::HasEditor(int row, int col, CString type) {
    if (row < 0 || row >= GetItemCount()) return FALSE;
    for (POSITION p = m_SubControls.GetHeadPosition(); p;) {
        CSubControl* reg = m_SubControls.GetNext(p);
        if ((reg->m_nRow == -1 || reg->m_nRow == row) && reg->m_nColumn == col &&
            (type.IsEmpty() || reg->m_strType == type))
            return TRUE;
    }
    return FALSE;
}

CString CFListCtrl::GetEditorType(int col) {
    if (col < 0) return CString();
    for (POSITION p = m_SubControls.GetHeadPosition(); p;) {
        CSubControl* reg = m_SubControls.GetNext(p);
        if (reg->m_nColumn == col) return reg->m_strType;
    }
    return CString();
}

BOOL CFListCtrl::HasRichEditor() {
    for (POSITION p = m_SubControls.GetHeadPosition(); p;)
        if (m_SubControls.GetNext(p)->m_strType == "EditRich") return TRUE;
    return FALSE;
}

void CFListCtrl::RemoveSubControls() {
    while (!m_SubControls.IsEmpty()) delete m_SubControls.RemoveHead();
}

// --- other interaction

int CFListCtrl::GetSelectedItem() { return GetNextItem(-1, LVNI_SELECTED); }

void CFListCtrl::StartRedrawTimer() { SetTimer(kRedrawTimer, kRedrawPeriod, nullptr); }

void CFListCtrl::OnTimer(UINT_PTR nIDEvent) {
    KillTimer(nIDEvent);
    if (nIDEvent != kRedrawTimer) return;
    RedrawItems(0, GetItemCount() - 1);
    SetTimer(kRedrawTimer, kRedrawPeriod, nullptr);
}

void CFListCtrl::PreSubclassWindow() {
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_HEADERDRAGDROP);
    CListCtrl::PreSubclassWindow();
    EnsureToolTip(*this);
}

BOOL CFListCtrl::PreTranslateMessage(MSG* pMsg) {
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->RelayEvent(pMsg);
    if (pMsg->message == WM_KEYDOWN) {
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        if (ctrl && pMsg->wParam == 'A' && !(GetStyle() & LVS_SINGLESEL) && GetItemCount() > 0) {
            SelectAll(*this);
            return TRUE;
        }
        if (ctrl && pMsg->wParam == 'C') {
            CopyToClipboard();
            return TRUE;
        }
        if (pMsg->wParam == VK_SPACE && m_bCheckEdit) {
            int row = GetSelectedItem();
            int col = m_CheckColumns.GetSize() > 0 ? (int)m_CheckColumns[0] : -1;
            for (int c = 0; col < 0 && row >= 0 && c < GetColumnCount(); ++c)
                if (HasEditor(row, c, "CheckBox")) col = c;
            if (row >= 0 && col >= 0) ToggleCheck(*this, row, col);
        }
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

void CFListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    CListCtrl::OnLButtonDown(nFlags, point);
    int col = HitTestColumn(point.x);
    int row = GetSelectedItem();
    if (row < 0 || col < 0) return;
    m_nClickRow = row;
    m_nClickCol = col;
    if (m_bCheckEdit && (IsCheckVisible(row, col) || HasEditor(row, col, "CheckBox"))) {
        ToggleCheck(*this, row, col);
        return;
    }
    if (!m_SubControls.IsEmpty()) OpenEditor(row, col);
}

void CFListCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    LVHITTESTINFO hit;
    hit.pt = point;
    SubItemHitTest(&hit);
    const int row = hit.iItem;
    const int col = row >= 0 ? hit.iSubItem : -1;
    if (row != m_nTipRow || col != m_nTipCol) {
        if (m_nTipRow >= 0 && m_pToolTip && m_pToolTip->GetSafeHwnd()) {
            m_pToolTip->DelTool(this, kCellTool);
            m_pToolTip->Activate(FALSE);
        }
        m_nTipRow = row;
        m_nTipCol = col;
        CSubItem* cell = row >= 0 ? FindSubItem(row, col) : nullptr;
        CRect r;
        if (cell && !cell->m_strToolTip.IsEmpty() && GetSubItemRect(row, col, LVIR_LABEL, r)) {
            EnsureToolTip(*this);
            if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
                m_pToolTip->AddTool(this, cell->m_strToolTip, &r, kCellTool);
                m_pToolTip->Activate(TRUE);
            }
        }
    }
    CListCtrl::OnMouseMove(nFlags, point);
}

void CFListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* notice = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (m_bHeaderSort) SortColumn(notice->iSubItem, 0, TRUE);
    *pResult = 0;
}

void CFListCtrl::OnRClick(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* notice = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    m_Menu.Reset();
    // 1. the owner's items
    if (m_pfnMenu) {
        int before = m_Menu.GetCount();
        m_pfnMenu(&m_Menu, GetParent());
        if (m_Menu.GetCount() > before) m_Menu.AddSeparator();
    }
    // 2.-5.
    if (m_bCheckEdit) {
        m_Menu.AddItem("Tümünü Aktif Yap");
        m_Menu.AddItem("Tümünü Pasif Yap");
        m_Menu.AddSeparator();
    }
    m_Menu.AddItem("Kopyala");
    if (!m_Legend.IsEmpty()) m_Menu.AddItem("Renklerin Anlamı");
    m_Menu.AddItem("Yazıcıya Gönder");
    m_Menu.AddItem("MS Excel'e Gönder");
    m_Menu.AddItem("MS Word'e Gönder");
    m_Menu.AddItem("Email Gönder");
    // 6.-7.
    const int rows = GetItemCount();
    if (!(GetStyle() & LVS_SINGLESEL) && rows > 0) m_Menu.AddItem("Tümünü Seç");
    if (rows > 0) {
        CString line;
        int focused = GetNextItem(-1, LVNI_FOCUSED);
        if (focused < 0) line.Format("Toplam %d Satır", rows);
        else line.Format("Toplam %d Satır. %d Satırı Seçili", rows, focused + 1);
        m_Menu.AddItem(line, MF_STRING | MF_GRAYED);
        UINT selected = GetSelectedCount();
        if (selected > 0) {
            line.Format("Toplam %d Satır Seçili", (int)selected);
            m_Menu.AddItem(line, MF_STRING | MF_GRAYED);
        }
    }
    m_nClickRow = notice ? notice->iItem : -1;
    m_nClickCol = notice ? notice->iSubItem : -1;
    m_Menu.Show(this);
    *pResult = 0;
}

void CFListCtrl::OnMenuCommand(UINT nID) {
    // read per command: the session may take the right away at any time
    const bool refused = CDllVelkor::GetGlobalValue("LIST_OZERINDEN_CIKTI_ALAMAZSIN") == "1";
    const CString text = m_Menu.GetItemText(nID);
    static const struct {
        const char* text;
        void (CFListCtrl::*output)();
    } kOutputs[] = {
        {"Yazıcıya Gönder", &CFListCtrl::Print},
        {"MS Excel'e Gönder", &CFListCtrl::SendToExcel},
        {"MS Word'e Gönder", &CFListCtrl::SendToWord},
        {"Email Gönder", &CFListCtrl::SendByEmail},
    };
    for (const auto& o : kOutputs) {
        if (text != o.text) continue;
        if (refused) AfxMessageBox("Çıktı Alma Yetkiniz Yok.Bilgiişlemle Görüşünüz");
        else (this->*o.output)();
        return;
    }
    if (text == "Tümünü Seç") {
        SelectAll(*this);
    } else if (text == "Kopyala") {
        CopyToClipboard();
    } else if (text == "Renklerin Anlamı") {
        CDllVelkor::FormCagir("Renkler", this);
    } else if (text == "Tümünü Aktif Yap" || text == "Tümünü Pasif Yap") {
        if (m_CheckColumns.GetSize() == 0) return;
        const int col = (int)m_CheckColumns[0];
        const int value = text == "Tümünü Aktif Yap" ? 1 : 0;
        for (int row = 0; row < GetItemCount(); ++row) {
            SetItemText(row, col, value);
            SetItemChanged(row, col, 1);
        }
    } else if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_FLIST_COMMAND, nID, (LPARAM)this);
    }
}

void CFListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
    // an open in-cell editor loses the focus and closes
    SetFocus();
}
