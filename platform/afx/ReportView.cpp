// The report view of list-view controls: its rows (ReportModel), its heading
// (ReportHeader) and the view that lays them out and draws them (ReportView).
#include "platform/afx/ReportView.h"
#include "platform/afx/Controls.h"
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cassert>
#include <cstring>
#include <typeinfo>

namespace mexor_afx {
namespace {
// A row's texts in one block: the number of cells, each cell's length, then
// the cells' bytes one after the other; numbers as base-128 varints. Trailing
// empty cells are left out; a row without text has no block.
size_t VarintSize(uint32_t v) {
    // Counts one byte for each started group of seven bits: 0 to 127 take one byte, 300 takes two.
    // Must agree with PutVarint, since Pack allocates exactly this much.
    size_t n = 1;
    for (; v >= 0x80; v >>= 7) ++n;
    return n;
}
char* PutVarint(char* p, uint32_t v) {
    // The low seven bits go first, and the high bit of a byte says that another follows: 300 is
    // written as 0xAC, 0x02.
    for (; v >= 0x80; v >>= 7) *p++ = (char)((v & 0x7F) | 0x80);
    *p++ = (char)v;
    return p;
}
// Reads one number and leaves p on the byte after it. There is no end to check against, so p must
// stand at a number PutVarint wrote.
uint32_t GetVarint(const char*& p) {
    uint32_t v = 0;
    for (int shift = 0;; shift += 7) {
        auto b = (unsigned char)*p++;
        v |= (uint32_t)(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
}

// Finds one cell without unpacking the row. For the cells "ab", "", "xyz" the block holds 3, 2, 0,
// 3 and then abxyz; column 2 gives before = 2 and len = 3. A column past the stored ones is an
// empty text. The result views into the block and lasts as long as the block does.
std::string_view CellOf(const char* block, int col) {
    if (!block || col < 0) return {};
    const char* p = block;
    uint32_t k = GetVarint(p);
    if ((uint32_t)col >= k) return {};
    size_t before = 0, len = 0;
    // Runs through the lengths after col as well, because the texts start behind the last length
    // and p must reach them.
    for (uint32_t i = 0; i < k; ++i) {
        uint32_t l = GetVarint(p);
        if (i < (uint32_t)col) before += l;
        else if (i == (uint32_t)col) len = l;
    }
    return std::string_view(p + before, len);
}

// The cells of a block, viewing into it.
void Unpack(const char* block, std::vector<std::string_view>& out) {
    out.clear();
    if (!block) return;
    const char* p = block;
    uint32_t k = GetVarint(p);
    // Scratch space kept between calls, so that unpacking many rows does not allocate each time.
    thread_local std::vector<uint32_t> lens;
    lens.resize(k);
    for (uint32_t i = 0; i < k; ++i) lens[i] = GetVarint(p);
    for (uint32_t i = 0; i < k; ++i) {
        out.emplace_back(p, lens[i]);
        p += lens[i];
    }
}

// Builds a block of exactly the size needed, or null when no cell has text. The cells may view
// into the row's present block, so that block has to stay alive until this returns.
std::unique_ptr<char[]> Pack(const std::vector<std::string_view>& cells) {
    size_t k = cells.size();
    while (k && cells[k - 1].empty()) --k;
    if (!k) return nullptr;
    size_t size = VarintSize((uint32_t)k);
    for (size_t i = 0; i < k; ++i) size += VarintSize((uint32_t)cells[i].size()) + cells[i].size();
    std::unique_ptr<char[]> block(new char[size]);
    char* p = PutVarint(block.get(), (uint32_t)k);
    for (size_t i = 0; i < k; ++i) p = PutVarint(p, (uint32_t)cells[i].size());
    for (size_t i = 0; i < k; ++i) {
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!cells[i].empty()) memcpy(p, cells[i].data(), cells[i].size());
        p += cells[i].size();
    }
    assert(p == block.get() + size);
    return block;
}

// Inserts an empty cell at `at`, or takes the cell there out; false when the
// block has no cell there (nothing moves).
bool EditCells(std::unique_ptr<char[]>& block, int at, bool insert) {
    thread_local std::vector<std::string_view> cells;
    Unpack(block.get(), cells);
    // A place past the stored cells needs no edit: in a row that stores two cells, column 3 reads
    // as empty before and after the change.
    if ((size_t)at >= cells.size()) return false;
    if (insert) cells.insert(cells.begin() + at, std::string_view());
    else cells.erase(cells.begin() + at);
    // The cells view into the old block; the assignment frees it after Pack has copied them out.
    block = Pack(cells);
    return true;
}

// Columns past the mask's width cannot be asked for: their texts are kept.
const int kAskedColumns = 64;
// The range is tested first, because shifting by a negative amount or by 64 or more is undefined.
bool IsAsked(uint64_t mask, int col) { return col >= 0 && col < kAskedColumns && ((mask >> col) & 1); }
void SetAsked(uint64_t& mask, int col, bool on) {
    if (col < 0 || col >= kAskedColumns) return;
    if (on) mask |= uint64_t(1) << col;
    else mask &= ~(uint64_t(1) << col);
}
// The bits from col on move one column right (a column came in at col) or
// left (the column at col went).
uint64_t ShiftAsked(uint64_t mask, int col, bool insert) {
    // With bits 0, 1 and 3 set (binary 1011), an insertion at column 1 gives bits 0, 2 and 4
    // (10101); taking column 1 out gives bits 0 and 2 (101). The bits below col stay where they
    // are.
    if (col < 0 || col >= kAskedColumns) return mask;
    const uint64_t below = col ? mask & ((uint64_t(1) << col) - 1) : 0;
    const uint64_t from = mask >> col;  // col's bit first
    // At column 63 the shift would be 64, which is undefined, so just the lower bits are kept.
    if (insert) return col + 1 < kAskedColumns ? below | (from << (col + 1)) : below;
    // Two shifts in place of one by col + 1, which would be 64 for column 63.
    return below | ((from >> 1) << col);
}

// In this code page one byte is one character, so the string gets its final length at once and is
// filled in place.
QString FromCp1254(std::string_view s) {
    QString q(s.size(), Qt::Uninitialized);
    QChar* out = q.data();
    for (size_t i = 0; i < s.size(); ++i) out[i] = QChar((char16_t)cp1254::ToUnicode((unsigned char)s[i]));
    return q;
}

Qt::Alignment ColumnAlign(int fmt) {
    // The low two bits of the format hold the alignment; what is neither right nor centre is drawn
    // to the left.
    return ((fmt & 3) == LVCFMT_RIGHT ? Qt::AlignRight : (fmt & 3) == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

// A widget that has no window record yet counts as having no style bits.
DWORD StyleOf(const QWidget* w) {
    WndRecord* r = RecOf(w);
    return r ? r->style : 0;
}
// The owner-draw bit counts in the report view alone; the other list types ignore it here.
bool OwnerDrawn(DWORD style) { return (style & LVS_OWNERDRAWFIXED) && (style & LVS_TYPEMASK) == LVS_REPORT; }
// The state picture's number sits in bits 12 to 15. With check boxes 1 is unchecked, 2 is checked
// and 0 means no picture: 0x2000 gives 2.
int StateImage(UINT state) { return (int)((state & LVIS_STATEIMAGEMASK) >> 12); }
}  // namespace

// --- the rows

ReportModel::ReportModel(ReportView* view) : QAbstractItemModel(view), m_view(view) {}

// Puts a row in and returns where it landed: a place below 0 becomes the first, one past the end
// appends. The text goes to column 0; further cells come through SetText. The begin and end calls
// must enclose the change to m_rows, since the view and the selection follow the rows by them.
int ReportModel::InsertRow(int at, LPARAM data, const char* text, int image) {
    at = std::clamp(at, 0, Count());
    beginInsertRows(QModelIndex(), at, at);
    Row row;
    row.data = data;
    row.image = image;
    if (m_view->ExStyle() & LVS_EX_CHECKBOXES) row.state = INDEXTOSTATEIMAGEMASK(1);
    // The callback value is a marker, not an address, so it is compared before the text is read.
    if (text == LPSTR_TEXTCALLBACK) SetAsked(row.asked, 0, true);
    else if (text && *text) row.cells = Pack({std::string_view(text)});
    m_rows.insert(m_rows.begin() + at, std::move(row));
    endInsertRows();
    return at;
}

bool ReportModel::RemoveRow(int row) {
    if (!Valid(row)) return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    return true;
}

void ReportModel::RemoveAll() {
    if (m_rows.empty()) return;
    // a removal, not a reset: a reset would lose the heading's widths
    beginRemoveRows(QModelIndex(), 0, Count() - 1);
    // Swapping with a new vector also gives the memory back, which clear() would not do.
    std::vector<Row>().swap(m_rows);
    endRemoveRows();
}

// The text of a cell, from the owner when the column is marked as asked, otherwise from the row's
// block. The view is short-lived: the next asked text overwrites the first kind, a change to the
// row frees the second. Copy it to keep it.
std::string_view ReportModel::Text(int row, int col) const {
    if (!Valid(row)) return std::string_view();
    const Row& r = m_rows[(size_t)row];
    if (IsAsked(r.asked, col)) return m_view->AskText(row, col, r.data);
    return CellOf(r.cells.get(), col);
}

bool ReportModel::SetText(int row, int col, const char* text) {
    // Column 0 is accepted even while the list has no columns, so a row can have its text before
    // they are inserted.
    if (!Valid(row) || col < 0 || col >= std::max(1, Columns())) return false;
    Row& r = m_rows[(size_t)row];
    // The callback marker on a column the mask cannot hold stores an empty text instead.
    const bool ask = text == LPSTR_TEXTCALLBACK && col < kAskedColumns;
    if (text == LPSTR_TEXTCALLBACK) text = nullptr;
    // A real text given to an asked column clears its bit, and from then on the stored text is
    // shown.
    SetAsked(r.asked, col, ask);
    // an empty text over an empty cell changes no block (a fill of asked cells)
    if ((!text || !*text) && CellOf(r.cells.get(), col).empty()) {
        m_view->UpdateRow(row);
        return true;
    }
    thread_local std::vector<std::string_view> cells;
    Unpack(r.cells.get(), cells);
    // Columns skipped on the way are filled with empty cells: setting column 3 of a row with one
    // cell stores empty texts for columns 1 and 2.
    if ((size_t)col >= cells.size()) cells.resize((size_t)col + 1);
    cells[(size_t)col] = text ? std::string_view(text) : std::string_view();
    r.cells = Pack(cells);  // the new block is made before the old one (text may point into it) goes
    m_view->UpdateRow(row);
    return true;
}

// Goes through Text, so displaying an asked cell sends its owner a message.
QString ReportModel::DisplayText(int row, int col) const { return FromCp1254(Text(row, col)); }

int ReportModel::InsertColumn(int at, const QString& heading, int format) {
    at = std::clamp(at, 0, Columns());
    beginInsertColumns(QModelIndex(), at, at);
    // The cells and the asked bits of each row move together, so that the texts right of the new
    // column stay with their headings. The cost grows with the number of rows.
    for (Row& r : m_rows) {
        EditCells(r.cells, at, true);
        r.asked = ShiftAsked(r.asked, at, true);
    }
    m_columns.insert(m_columns.begin() + at, Column{heading, format});
    endInsertColumns();
    return at;
}

bool ReportModel::RemoveColumn(int col) {
    if (col < 0 || col >= Columns()) return false;
    beginRemoveColumns(QModelIndex(), col, col);
    // The reverse of InsertColumn: the column's cell and asked bit leave each row, and what lay to
    // the right moves one place left.
    for (Row& r : m_rows) {
        EditCells(r.cells, col, false);
        r.asked = ShiftAsked(r.asked, col, false);
    }
    m_columns.erase(m_columns.begin() + col);
    endRemoveColumns();
    return true;
}

void ReportModel::SetHeading(int col, const QString& heading) {
    if (col < 0 || col >= Columns()) return;
    m_columns[(size_t)col].heading = heading;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void ReportModel::SetFormat(int col, int format) {
    if (col < 0 || col >= Columns()) return;
    m_columns[(size_t)col].format = format;
    emit headerDataChanged(Qt::Horizontal, col, col);
    // The alignment applies to the whole column, so the whole view is redrawn; -1 asks for that.
    m_view->UpdateRow(-1);
}

// Puts the rows in a new order: order[i] is the old place of the row that goes to place i. It must
// name each row exactly once, because the rows are moved out of m_rows. With {2, 0, 1} the old row
// 2 comes first.
void ReportModel::Reorder(const std::vector<int>& order) {
    assert(order.size() == m_rows.size());
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newPos(order.size());
    // The inverse of order, from old place to new: {2, 0, 1} gives {1, 2, 0}.
    for (size_t i = 0; i < order.size(); ++i) newPos[(size_t)order[i]] = (int)i;
    // The selection and the current row are held in persistent indexes. They are remapped here so
    // that they follow their rows and do not stay at the old places.
    QModelIndexList from = persistentIndexList(), to;
    for (const QModelIndex& i : from) to.append(index(newPos[(size_t)i.row()], i.column()));
    changePersistentIndexList(from, to);
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (int old : order) sorted.push_back(std::move(m_rows[(size_t)old]));
    m_rows.swap(sorted);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The model is a flat table: a valid parent has no children, and an index carries just row and
// column.
QModelIndex ReportModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || !Valid(row) || column < 0 || column >= Columns()) return QModelIndex();
    return createIndex(row, column);
}
int ReportModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }
int ReportModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns(); }

// What the delegate asks for while a plain row is painted. The display text may come from the
// list's owner; the icon and the check box belong to column 0.
QVariant ReportModel::data(const QModelIndex& i, int role) const {
    if (!i.isValid() || !Valid(i.row())) return QVariant();
    const Row& r = m_rows[(size_t)i.row()];
    switch (role) {
    case Qt::DisplayRole: return DisplayText(i.row(), i.column());
    case Qt::TextAlignmentRole: return QVariant::fromValue(ColumnAlign(m_columns[(size_t)i.column()].format));
    case Qt::DecorationRole:
        if (i.column() == 0 && r.image >= 0)
            if (CImageList* il = m_view->Images(LVSIL_SMALL))
                if (const QPixmap* p = il->GetImage(r.image)) return QIcon(*p);
        return QVariant();
    case Qt::CheckStateRole:
        if (i.column() == 0 && (m_view->ExStyle() & LVS_EX_CHECKBOXES))
            return StateImage(r.state) == 2 ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default: return QVariant();
    }
}

// The one edit the view allows: ticking or clearing a check box in column 0. Texts are changed
// through SetText.
bool ReportModel::setData(const QModelIndex& i, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !i.isValid() || i.column() != 0 || !(m_view->ExStyle() & LVS_EX_CHECKBOXES))
        return false;
    Row& r = m_rows[(size_t)i.row()];
    int before = StateImage(r.state);
    int now = value.toInt() == Qt::Checked ? 2 : 1;
    // Setting the state a box already has succeeds without a notice to the owner.
    if (before == now) return true;
    // Replaces the picture bits and leaves the other state bits alone; the notice below carries
    // the picture bits before and after.
    r.state = (r.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(now);
    m_view->UpdateRow(i.row());
    m_view->NotifyItemChanged(i.row(), INDEXTOSTATEIMAGEMASK(before), INDEXTOSTATEIMAGEMASK(now));
    return true;
}

Qt::ItemFlags ReportModel::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The delegate turns a click into a check change for items with this flag, so rows lose the
    // ability when the style goes.
    if (i.column() == 0 && (m_view->ExStyle() & LVS_EX_CHECKBOXES)) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ReportModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= Columns()) return QVariant();
    if (role == Qt::DisplayRole) return m_columns[(size_t)section].heading;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ColumnAlign(m_columns[(size_t)section].format));
    return QVariant();
}

// --- the heading

ReportHeader::ReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // The last column keeps the width it was given, and a minimum of 0 lets a column be narrowed
    // until it disappears.
    setStretchLastSection(false);
    setMinimumSectionSize(0);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Widths set by the program raise this signal too; m_pressed keeps them from being taken for
    // the user's drag. The section is noted here and reported once, at the release.
    connect(this, &QHeaderView::sectionResized, this, [this](int section, int, int) {
        if (m_pressed) m_resized = section;
    });
    connect(this, &QHeaderView::sectionMoved, this, [this](int section, int, int) {
        if (m_pressed) m_moved = section;
    });
}

void ReportHeader::mousePressEvent(QMouseEvent* e) {
    // Set before the base class handles the press, so that the resizes and moves which follow
    // count as the user's.
    m_pressed = e->button() == Qt::LeftButton;
    m_resized = m_moved = -1;
    QHeaderView::mousePressEvent(e);
}

void ReportHeader::mouseReleaseEvent(QMouseEvent* e) {
    // The base class may report a click from here, and the owner's handler could destroy the
    // heading. The guard is read before any member is touched.
    QPointer<ReportHeader> self(this);
    QHeaderView::mouseReleaseEvent(e);  // a moved heading takes its place here
    if (!self || e->button() != Qt::LeftButton) return;
    m_pressed = false;
    // Cleared before the owner is told, so a handler that changes widths does not meet the old
    // values.
    int resized = std::exchange(m_resized, -1), moved = std::exchange(m_moved, -1);
    if (resized < 0 && moved < 0) return;
    // the heading is a window of its own, as the list's child
    if (!RecOf(this)) CWnd::FromWidget(this);
    HDITEM item;
    NMHEADER n;
    n.iButton = 0;
    n.pitem = &item;
    // The drag has ended, so the section's present size is the final width, and the notice carries
    // it.
    if (resized >= 0) {
        item.mask = HDI_WIDTH;
        item.cxy = sectionSize(resized);
        n.iItem = resized;
        NotifyParent(this, HDN_ENDTRACK, &n.hdr);
    }
    // Tested again, as the owner may have destroyed the heading while handling the width notice.
    if (self && moved >= 0) {
        item.mask = 0;
        n.iItem = moved;
        NotifyParent(this, HDN_ENDDRAG, &n.hdr);
    }
}

// --- the view

// Asked on every list call: the exact class (nothing derives from the view)
// is cheaper to check than a cast through the hierarchy.
ReportView* ReportOf(const QWidget* w) {
    return w && typeid(*w) == typeid(ReportView) ? static_cast<ReportView*>(const_cast<QWidget*>(w)) : nullptr;
}

// The base view knows nothing of a heading, so the heading is created here, given the same model
// and wired by hand. The model comes first because setModel also creates the selection model that
// is connected further down.
ReportView::ReportView(DWORD style, QWidget* parent) : QAbstractItemView(parent) {
    m_model = new ReportModel(this);
    m_header = new ReportHeader(this);
    setModel(m_model);
    m_header->setModel(m_model);
    m_header->setSectionsClickable(!(style & LVS_NOSORTHEADER));
    if (style & LVS_NOCOLUMNHEADER) m_header->hide();
    setSelectionMode((style & LVS_SINGLESEL) ? SingleSelection : ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setTabKeyNavigation(false);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerPixel);
    // Scrolling by item makes the vertical bar's value a row number, which TopRow relies on; the
    // horizontal bar counts pixels.
    setVerticalScrollMode(ScrollPerItem);
    // moves without a button reach the list's WM_MOUSEMOVE
    viewport()->setMouseTracking(true);

    // a new width lays the view out with the rows' changes, in one repaint
    connect(m_header, &QHeaderView::sectionResized, this, [this] { LayoutLater(); });
    // Moving a column changes no scroll range, so a redraw is enough.
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { viewport()->update(); });
    connect(m_header, &QHeaderView::geometriesChanged, this, [this] { updateGeometries(); });
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int col) {
        // A click on a heading concerns no row, hence item -1; the column is its logical number,
        // whatever place it has been dragged to.
        NMLISTVIEW n;
        n.iItem = -1;
        n.iSubItem = col;
        NotifyParent(this, LVN_COLUMNCLICK, &n.hdr);
    });
    // Selection changes become one state notice for each row of the changed ranges, the rows that
    // lost the selection before those that gained it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& on, const QItemSelection& off) {
                for (const QItemSelectionRange& r : off)
                    for (int row = r.top(); row <= r.bottom(); ++row) NotifyItemChanged(row, LVIS_SELECTED, 0);
                for (const QItemSelectionRange& r : on)
                    for (int row = r.top(); row <= r.bottom(); ++row) NotifyItemChanged(row, 0, LVIS_SELECTED);
            });
    ConnectBar(true);
    ConnectBar(false);
}

// Asks the list's owner for a text by LVN_GETDISPINFO and returns a view of a string kept for the
// thread, good until the next call. Without an owner window the text is empty.
std::string_view ReportView::AskText(int row, int col, LPARAM data) const {
    thread_local std::string answer;
    answer.clear();
    WndRecord* r = RecOf(this);
    CWnd* owner = r ? NotifyTarget(r) : nullptr;
    if (!owner || !owner->m_hWnd) return answer;
    // asked even while the control keeps its notices to itself (a sort)
    thread_local char buffer[4096];
    // An owner that leaves the request unanswered thus yields an empty text, not the previous
    // answer.
    buffer[0] = '\0';
    NMLVDISPINFO d;
    d.hdr.hwndFrom = r->hwnd;
    d.hdr.idFrom = r->id;
    d.hdr.code = LVN_GETDISPINFO;
    d.item.mask = LVIF_TEXT;
    d.item.iItem = row;
    d.item.iSubItem = col;
    d.item.pszText = buffer;
    d.item.cchTextMax = (int)sizeof buffer;
    d.item.lParam = data;
    owner->SendMessage(WM_NOTIFY, r->id, (LPARAM)&d);
    // The owner may fill the buffer or point pszText at a string of its own; a null or the
    // callback marker in return counts as no text.
    if (!d.item.pszText || d.item.pszText == LPSTR_TEXTCALLBACK) return answer;
    // The length is bounded by the buffer, in case the owner filled it without a terminating zero.
    if (d.item.pszText == buffer) answer.assign(buffer, strnlen(buffer, sizeof buffer));
    else answer.assign(d.item.pszText);
    return answer;
}

// Tells the owner that a row's state changed, unless the control is set to be quiet. The row's
// data goes along when the row still exists.
void ReportView::NotifyItemChanged(int row, UINT oldState, UINT newState) {
    WndRecord* r = RecOf(this);
    if (!r || r->quiet) return;
    NMLISTVIEW n;
    n.iItem = row;
    n.uChanged = LVIF_STATE;
    n.uOldState = oldState;
    n.uNewState = newState;
    if (m_model->Valid(row)) n.lParam = m_model->RowAt(row).data;
    NotifyParent(this, LVN_ITEMCHANGED, &n.hdr);
}

void ReportView::SetExStyle(DWORD s) {
    DWORD old = m_exStyle;
    m_exStyle = s;
    m_header->setSectionsMovable(s & LVS_EX_HEADERDRAGDROP);
    // The rows are touched just when the check box bit itself changes, so setting the same style
    // again keeps the ticks.
    if ((old ^ s) & LVS_EX_CHECKBOXES) {
        // rows get the unchecked picture when the boxes come, and lose theirs when they go
        for (int i = 0; i < m_model->Count(); ++i) {
            UINT& st = m_model->RowAt(i).state;
            if (s & LVS_EX_CHECKBOXES) {
                // A row that already has a state picture keeps it.
                if (!StateImage(st)) st |= INDEXTOSTATEIMAGEMASK(1);
            } else {
                st &= ~LVIS_STATEIMAGEMASK;
            }
        }
        viewport()->update();
    }
}

CImageList* ReportView::Images(int type) const { return type >= 0 && type < 3 ? m_images[type] : nullptr; }
CImageList* ReportView::SetImages(int type, CImageList* il) {
    if (type < 0 || type >= 3) return nullptr;
    // The view stores the pointer and hands the former list back; neither is freed here.
    CImageList* old = std::exchange(m_images[type], il);
    int cx, cy;
    if (il && type == LVSIL_SMALL && il->GetImageSize(cx, cy)) setIconSize(QSize(cx, cy));
    // The small pictures take part in the row height, so it has to be worked out again.
    Remeasure();
    return old;
}

// The height of a row, the same for all rows. It starts from the font height plus 4 and grows for
// taller small pictures: a font of 15 gives 19, a picture of 32 gives 34. The result is kept in
// m_rowHeight once it is final, until Remeasure clears it; the early returns give a provisional
// height.
int ReportView::RowHeight() const {
    if (m_rowHeight > 0) return m_rowHeight;
    int fallback = QFontMetrics(font()).height() + 4;
    if (CImageList* il = m_images[LVSIL_SMALL]) {
        int cx, cy;
        if (il->GetImageSize(cx, cy)) fallback = std::max(fallback, cy + 2);
    }
    if (!RecOf(this)) return fallback;  // no window yet: its style is not known
    if (!OwnerDrawn(StyleOf(this))) return m_rowHeight = fallback;
    // measured as the list first shows, when its owner can answer for it
    if (!isVisible()) return fallback;
    auto* self = const_cast<ReportView*>(this);
    // At least 1, because the callers divide by it.
    m_rowHeight = std::max(1, (int)MeasureItemByOwner(self, ODT_LISTVIEW, 0, viewport()->width(), fallback, 0));
    return m_rowHeight;
}

int ReportView::TopRow() const { return verticalScrollBar()->value(); }
// Counts the rows that fit whole: 100 pixels with rows of 19 give 5.
int ReportView::RowsPerPage() const { return viewport()->height() / RowHeight(); }
void ReportView::SetTopRow(int row) {
    // Rows just added may not be in the scroll range yet, and the bar would cut the value to the
    // old range. The pending layout is therefore done first.
    LayoutNow();
    verticalScrollBar()->setValue(row);
}
int ReportView::HorizontalPos() const { return horizontalScrollBar()->value(); }
void ReportView::SetHorizontalPos(int x) {
    LayoutNow();
    horizontalScrollBar()->setValue(x);
}

// In viewport coordinates, and also valid for rows out of sight: with row 10 on top and a height
// of 20, row 12 starts at 40 and row 9 at -20.
QRect ReportView::RowRect(int row) const {
    return QRect(-m_header->offset(), (row - TopRow()) * RowHeight(), m_header->length(), RowHeight());
}
QRect ReportView::CellRect(int row, int col) const {
    // The heading supplies the place, so moved columns and the sideways scroll are already
    // accounted for.
    return QRect(m_header->sectionViewportPosition(col), (row - TopRow()) * RowHeight(), m_header->sectionSize(col),
                 RowHeight());
}
int ReportView::RowAt(const QPoint& p) const {
    // The space right of the last column belongs to no row; neither does the space below the last
    // row.
    if (p.y() < 0 || p.x() < -m_header->offset() || p.x() >= m_header->length() - m_header->offset()) return -1;
    int row = TopRow() + p.y() / RowHeight();
    return row < m_model->Count() ? row : -1;
}

// Many changes in a row end in a single layout. The flag makes UpdateRow skip its own work and
// doItemsLayout redraw the view.
void ReportView::LayoutLater() {
    m_layoutPending = true;
    scheduleDelayedItemsLayout();
}

// The scroll ranges follow the rows; the view is drawn again only when rows
// came, went or changed height since (not after a sort, which has asked).
void ReportView::doItemsLayout() {
    updateGeometries();
    if (std::exchange(m_layoutPending, false)) viewport()->update();
}
// Does a scheduled layout at once; code that reads or sets scroll positions calls it first.
void ReportView::LayoutNow() { executeDelayedItemsLayout(); }

void ReportView::Remeasure() {
    // Anything not above zero makes RowHeight measure again.
    m_rowHeight = -1;
    LayoutLater();
    viewport()->update();
}

void ReportView::UpdateRow(int row) {
    if (m_layoutPending) return;  // the whole view is drawn after the layout
    if (row < 0) {
        viewport()->update();
        return;
    }
    int top = TopRow();
    // One row more than the page is accepted, as the last one may be partly visible: with row 10
    // on top and 5 whole rows, rows 10 to 15 are redrawn.
    if (row < top || row > top + RowsPerPage()) return;  // not shown: drawn when scrolled to
    viewport()->update(RowRect(row).intersected(viewport()->rect()));
}

// Carries out a scroll code on one of the bars. The left and right codes have the same values as
// up and down, so one switch serves both directions. The bar itself limits a value that goes past
// its ends.
void ReportView::ScrollByCode(bool vertical, int code, int pos) {
    LayoutNow();
    QScrollBar* b = vertical ? verticalScrollBar() : horizontalScrollBar();
    int v = b->value();
    switch (code) {
    case SB_LINEUP: v -= b->singleStep(); break;
    case SB_LINEDOWN: v += b->singleStep(); break;
    case SB_PAGEUP: v -= b->pageStep(); break;
    case SB_PAGEDOWN: v += b->pageStep(); break;
    case SB_TOP: v = b->minimum(); break;
    case SB_BOTTOM: v = b->maximum(); break;
    case SB_THUMBTRACK:
    // The message has 16 bits for the position, so 70000 would arrive as 4464. During the user's
    // own scroll the full value is taken from m_trackPos; otherwise pos counts.
    case SB_THUMBPOSITION: v = m_trackPos >= 0 ? m_trackPos : pos; break;
    default: return;
    }
    b->setValue(v);
}

// The user's scroll becomes WM_VSCROLL/WM_HSCROLL to a list that handles it;
// the handler's Default() does the scroll (ScrollByCode).
void ReportView::ConnectBar(bool vertical) {
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    // At this signal the slider position already shows the target while the bar's value is still
    // the old one, so the scroll can be held back here.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, vertical](int action) {
        UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
        WndRecord* r = RecOf(this);
        // Without a handler for the message the bar goes on and scrolls by itself.
        if (!r || !r->owner || !HasMessageHandler(r->owner, msg)) return;
        const int code = ScrollCodeOf(action);
        if (code < 0) return;
        int target = bar->sliderPosition();
        bar->setSliderPosition(bar->value());  // the slider leaves the scroll to the handler
        // The handler may destroy the list, so m_trackPos is reset only if the view is still
        // there.
        QPointer<ReportView> self(this);
        m_trackPos = target;
        ::SendMessage(r->hwnd, msg, MAKEWPARAM(code, (WORD)target), 0);
        if (self) m_trackPos = -1;
    });
}

std::vector<int> ReportView::SelectedRows() const {
    std::vector<int> rows;
    // The ranges come in no particular order and could name a row twice, hence the sorting and the
    // removal of duplicates.
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int i = r.top(); i <= r.bottom(); ++i) rows.push_back(i);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Replaces the selection by these rows. Neighbours are joined into one range, so {2, 3, 4, 7}
// makes the ranges 2 to 4 and 7; ascending input gives the fewest ranges. Without columns there
// are no cells to select and nothing changes.
void ReportView::SetSelectedRows(const std::vector<int>& rows) {
    QItemSelection sel;
    int last = m_model->Columns() - 1;
    if (last < 0) return;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        sel.append(QItemSelectionRange(m_model->index(rows[i], 0), m_model->index(rows[j], last)));
        i = j + 1;
    }
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

bool ReportView::RowSelected(int row) const {
    return m_model->Columns() > 0 && selectionModel()->isRowSelected(row, QModelIndex());
}

int ReportView::SelectedCount() const { return (int)SelectedRows().size(); }

// The first selected row behind `after`, or -1; passing -1 starts from the top. The ranges are
// unordered, so the smallest candidate wins: with 8 to 9 and 2 to 5 and after = 3 the candidates
// are 8 and 4, and 4 is returned.
int ReportView::NextSelected(int after) const {
    int best = -1;
    for (const QItemSelectionRange& r : selectionModel()->selection()) {
        int candidate = std::max(r.top(), after + 1);
        if (candidate > r.bottom()) continue;
        if (best < 0 || candidate < best) best = candidate;
    }
    return best;
}

void ReportView::SetBackground(const QImage& image, int xPercent, int yPercent) {
    m_background = image;
    m_bgX = xPercent;
    m_bgY = yPercent;
    viewport()->update();
}

QRect ReportView::visualRect(const QModelIndex& index) const {
    if (!index.isValid()) return QRect();
    return CellRect(index.row(), index.column());
}

void ReportView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.isValid()) ShowRow(index.row(), hint);
}

void ReportView::ShowRow(int row, ScrollHint hint) {
    LayoutNow();
    // At least one row, so that a viewport lower than a row still scrolls to the row asked for.
    int top = TopRow(), per = std::max(1, RowsPerPage());
    switch (hint) {
    case PositionAtTop: SetTopRow(row); break;
    case PositionAtBottom: SetTopRow(row - per + 1); break;
    case PositionAtCenter: SetTopRow(row - per / 2); break;
    default:
        // Scrolls no further than needed, and not at all for a row in full view. With row 10 on
        // top and 5 to a page, row 17 brings row 13 to the top.
        if (row < top) SetTopRow(row);
        else if (row >= top + per) SetTopRow(row - per + 1);
    }
}

QModelIndex ReportView::indexAt(const QPoint& p) const {
    int row = RowAt(p);
    // The heading translates the place into the logical column, which differs from the shown order
    // once columns have been dragged.
    int col = m_header->logicalIndexAt(p.x());
    return row < 0 || col < 0 ? QModelIndex() : m_model->index(row, col);
}

QModelIndex ReportView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    int n = m_model->Count();
    if (!n || !m_model->Columns()) return QModelIndex();
    QModelIndex cur = currentIndex();
    int row = cur.isValid() ? cur.row() : -1;
    // With no current cell, the column is the one shown first, which need not be column 0.
    int col = cur.isValid() ? cur.column() : m_header->logicalIndex(0);
    int per = std::max(1, RowsPerPage());
    switch (action) {
    // Without a current row the keys start from the top: up and down go to the first row, page
    // down to the last row of the first page. The clamp at the end keeps the result within the
    // list.
    case MoveUp: row = row < 0 ? 0 : row - 1; break;
    case MoveDown: row += 1; break;
    case MovePageUp: row -= per; break;
    case MovePageDown: row = row < 0 ? per - 1 : row + per; break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = n - 1; break;
    case MoveLeft:
    case MoveRight:
        // The keys left and right scroll the view sideways and leave the current row as it is,
        // since whole rows are selected.
        SetHorizontalPos(HorizontalPos() + (action == MoveLeft ? -1 : 1) * horizontalScrollBar()->singleStep());
        return cur;
    default: return cur;
    }
    return m_model->index(std::clamp(row, 0, n - 1), col);
}

int ReportView::horizontalOffset() const { return HorizontalPos(); }
// The base view expects pixels, while the bar counts rows. An empty list answers 0 without
// measuring a row.
int ReportView::verticalOffset() const { return m_model->Count() ? TopRow() * RowHeight() : 0; }

void ReportView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    int n = m_model->Count(), cols = m_model->Columns();
    if (!n || !cols) {
        // The command still has to run with nothing in it, so that one which clears the selection
        // takes effect.
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    QRect r = rect.normalized();
    int rh = RowHeight(), top = TopRow();
    // A drag may reach above the viewport, where plain division would round toward zero. With rows
    // of 20, y = -1 must be one row up: (-1 - 19) / 20 = -1. Places past either end count as the
    // first or last row.
    auto rowOf = [&](int y) { return std::clamp(top + (y < 0 ? (y - rh + 1) / rh : y / rh), 0, n - 1); };
    // Whatever the rectangle's width, the rows are selected from the first column to the last.
    QItemSelection sel(m_model->index(rowOf(r.top()), 0), m_model->index(rowOf(r.bottom()), cols - 1));
    selectionModel()->select(sel, command);
}

QRegion ReportView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    int top = TopRow(), last = top + RowsPerPage();
    for (const QItemSelectionRange& r : selection) {
        // Cuts the range to the rows in sight, including one that shows in part at the bottom;
        // ranges outside are skipped.
        int a = std::max(r.top(), top), b = std::min(r.bottom(), last);
        if (a > b) continue;
        QRect first = RowRect(a);
        region += QRect(0, first.top(), viewport()->width(), (b - a + 1) * RowHeight());
    }
    return region;
}

// Places the heading and sets both scroll bars. The margin comes first, since it makes room above
// the viewport and the heading is placed from the resulting viewport.
void ReportView::updateGeometries() {
    int hh = m_header->isHidden() ? 0 : m_header->sizeHint().height();
    setViewportMargins(0, hh, 0, 0);
    QRect vg = viewport()->geometry();
    m_header->setGeometry(vg.left(), vg.top() - hh, vg.width(), hh);
    // rows are measured once there are rows to show
    int per = m_model->Count() ? std::max(1, RowsPerPage()) : 1;
    QScrollBar* v = verticalScrollBar();
    // The range ends where the last page is full: 100 rows with 5 to a page give 0 to 95. A list
    // that fits whole gets 0 to 0.
    v->setRange(0, std::max(0, m_model->Count() - per));
    v->setPageStep(per);
    v->setSingleStep(1);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, m_header->length() - viewport()->width()));
    h->setPageStep(std::max(1, viewport()->width()));
    h->setSingleStep(std::max(1, QFontMetrics(font()).averageCharWidth() * 2));
    // The new range may have changed the bar's value, so the heading is aligned with it again.
    m_header->setOffset(h->value());
    QAbstractItemView::updateGeometries();
}

void ReportView::scrollContentsBy(int, int) {
    // The heading is a separate widget and does not scroll with the viewport; without this its
    // sections would drift from the cells.
    m_header->setOffset(horizontalScrollBar()->value());
    // The background picture stays in place while rows scroll, so everything is drawn again and no
    // pixels are shifted.
    viewport()->update();
}

// Row places are computed from the row number when needed, so new rows call for new scroll ranges
// and a redraw, nothing more.
void ReportView::rowsInserted(const QModelIndex&, int, int) { LayoutLater(); }

// Not the base's: a removed current row moves neither the selection nor the
// focus to another row, as a list view keeps them.
void ReportView::rowsAboutToBeRemoved(const QModelIndex&, int, int) { LayoutLater(); }

void ReportView::paintEvent(QPaintEvent* e) {
    m_layoutPending = false;  // this is the repaint
    QPainter p(viewport());
    if (!m_background.isNull()) {
        // The percentage divides the free space: in a viewport 400 wide, a picture of 100 at 50
        // percent starts at 150, and at 100 percent it touches the right edge.
        int x = (viewport()->width() - m_background.width()) * m_bgX / 100;
        int y = (viewport()->height() - m_background.height()) * m_bgY / 100;
        p.drawImage(x, y, m_background);
    }
    int n = m_model->Count();
    if (!n || !m_model->Columns()) return;
    int rh = RowHeight(), top = TopRow();
    QRect area = e->rect();
    // Limits the work to the rows the repaint area touches: with row 10 on top, rows of 20 and an
    // area from 30 to 70, these are rows 11 to 13.
    int first = top + std::max(0, area.top()) / rh;
    int last = std::min(n - 1, top + std::max(0, area.bottom()) / rh);
    bool owner = OwnerDrawn(StyleOf(this));
    // Drawing calls the list's owner, for whole rows or for asked texts, and its code may destroy
    // the view. The loop tests the guard after each row.
    QPointer<ReportView> self(this);
    for (int row = first; row <= last && self; ++row) {
        QRect rect = RowRect(row);
        if (owner) DrawOwnerRow(p, row, rect);
        else DrawPlainRow(p, row, rect);
        if (self && row >= m_model->Count() - 1) break;  // the owner may have taken rows off
    }
}

// Hands one row to the owner to draw, with its selection, focus and disabled state and the row's
// data.
void ReportView::DrawOwnerRow(QPainter& p, int row, const QRect& rect) {
    UINT state = 0;
    if (RowSelected(row)) state |= ODS_SELECTED;
    if (hasFocus() && currentIndex().isValid() && currentIndex().row() == row) state |= ODS_FOCUS;
    if (!isEnabled()) state |= ODS_DISABLED;
    // rcItem is in the control's coordinates, as GetItemRect gives rows
    QPoint origin = viewport()->mapTo(this, QPoint(0, 0));
    // The row rectangle is moved from viewport to control coordinates: under a heading 24 high,
    // and with no frame, the row at 0 is passed as 24. The negative origin goes along as the
    // offset back to the viewport.
    DrawItemByOwner(this, viewport(), &p, ODT_LISTVIEW, (UINT)row, state, rect.translated(origin),
                    (ULONG_PTR)m_model->RowAt(row).data, -origin);
}

// Draws a row cell by cell through the delegate, in the order the columns are shown.
void ReportView::DrawPlainRow(QPainter& p, int row, const QRect& rect) {
    bool selected = RowSelected(row);
    for (int v = 0; v < m_header->count(); ++v) {
        int col = m_header->logicalIndex(v);
        if (m_header->isSectionHidden(col)) continue;
        QStyleOptionViewItem opt;
        initViewItemOption(&opt);
        opt.rect = CellRect(row, col);
        // Cells without width or outside the viewport are skipped, which also spares the owner
        // being asked for texts nobody sees.
        if (opt.rect.width() <= 0 || opt.rect.right() < 0 || opt.rect.left() > viewport()->width()) continue;
        if (selected) opt.state |= QStyle::State_Selected;
        // Lets the highlight run under the icon too, so a selected row looks unbroken.
        opt.showDecorationSelected = true;
        // The delegate fetches text, icon and check box through the model's data().
        itemDelegate()->paint(&p, opt, m_model->index(row, col));
    }
    // Drawn after the cells, which would otherwise paint over it, and around the whole row instead
    // of one cell.
    if (hasFocus() && currentIndex().isValid() && currentIndex().row() == row) {
        QStyleOptionFocusRect f;
        f.initFrom(this);
        f.rect = rect;
        // Some styles show the focus frame just after keyboard use; this flag makes them draw it
        // here.
        f.state |= QStyle::State_KeyboardFocusChange;
        f.backgroundColor = palette().color(selected ? QPalette::Highlight : QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
    }
}

void ReportView::changeEvent(QEvent* e) {
    // The row height comes from the font, so the kept value no longer holds.
    if (e->type() == QEvent::FontChange) Remeasure();
    QAbstractItemView::changeEvent(e);
}

void ReportView::showEvent(QShowEvent* e) {
    // the heading is a window of its own, the list's child, from the start:
    // its clicks are none of the list's
    if (RecOf(this) && !RecOf(m_header)) CWnd::FromWidget(m_header);
    QAbstractItemView::showEvent(e);
}

// Default handling of the messages a report view answers itself. True means handled, with *result
// set; false leaves the message, or a widget that is no report view, to the caller.
bool ReportMessage(QWidget* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    ReportView* v = ReportOf(w);
    if (!v) return false;
    switch (message) {
    case WM_VSCROLL:
    case WM_HSCROLL:
        if (lParam) return false;  // a scroll bar control's
        // The low word is the scroll code and the high word the position, read as a signed 16-bit
        // number; ScrollByCode prefers the full position while the user scrolls.
        v->ScrollByCode(message == WM_VSCROLL, LOWORD(wParam), (short)HIWORD(wParam));
        *result = 0;
        return true;
    case WM_WINDOWPOSCHANGED:
        // a list view measures its rows again when told its place changed
        v->Remeasure();
        *result = 0;
        return true;
    default: return false;
    }
}
}  // namespace mexor_afx
