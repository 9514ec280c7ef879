#pragma once
// Inside the window layer only: the report view of list-view controls
// ("SysListView32"). The rows live in ReportModel, each in a few bytes (item
// data, state bits, image, and the cells' cp1254 texts packed in one block),
// never as a widget item; ReportView lays them out by arithmetic (every row
// is as high as the first) and draws only the rows it shows: by WM_DRAWITEM
// to the owner when the control is LVS_OWNERDRAWFIXED, else as Qt draws item
// views. Inserting and changing rows schedules one layout and one repaint,
// whatever the number of calls.
#include "platform/afx/ControlsImpl.h"
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QImage>
#include <memory>
#include <string_view>
#include <vector>

class CImageList;

namespace mexor_afx {

class ReportView;

class ReportModel : public QAbstractItemModel {
public:
    // One row. Selection and focus are the view's (its selection model); the
    // other LVIS_ bits and the state image index live here.
    struct Row {
        LPARAM data = 0;
        std::unique_ptr<char[]> cells;  // packed texts (ReportView.cpp), null when all are empty
        uint64_t asked = 0;             // bit c: column c's text is asked of the owner
        UINT state = 0;
        int image = -1;
    };
    struct Column {
        QString heading;
        int format = 0;  // LVCFMT_
    };

    explicit ReportModel(ReportView* view);

    int Count() const { return (int)m_rows.size(); }
    int Columns() const { return (int)m_columns.size(); }
    const Row& RowAt(int i) const { return m_rows[(size_t)i]; }
    Row& RowAt(int i) { return m_rows[(size_t)i]; }
    bool Valid(int row) const { return row >= 0 && row < Count(); }

    void Reserve(int rows) {
        if (rows > Count()) m_rows.reserve((size_t)rows);
    }
    int InsertRow(int at, LPARAM data, const char* text, int image);
    bool RemoveRow(int row);
    void RemoveAll();
    // The cell's text: as stored (empty for a cell never set), or the owner's
    // answer for a cell set to LPSTR_TEXTCALLBACK (valid until the next ask).
    std::string_view Text(int row, int col) const;
    bool SetText(int row, int col, const char* text);
    QString DisplayText(int row, int col) const;

    int InsertColumn(int at, const QString& heading, int format);
    bool RemoveColumn(int col);
    const Column& ColumnAt(int c) const { return m_columns[(size_t)c]; }
    void SetHeading(int col, const QString& heading);
    void SetFormat(int col, int format);

    // Puts the rows in the order given (order[new] = old), moving the
    // persistent indexes (the view's current row) with their rows.
    void Reorder(const std::vector<int>& order);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex&) const override { return QModelIndex(); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    ReportView* m_view;
    std::vector<Row> m_rows;
    std::vector<Column> m_columns;
};

// The heading of a report view: tells the list window (its parent) when the
// user has finished resizing (HDN_ENDTRACK) or moving (HDN_ENDDRAG) a heading.
class ReportHeader : public QHeaderView {
public:
    explicit ReportHeader(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_resized = -1;  // the section the user resized while the button is down
    int m_moved = -1;    // the section the user moved
    bool m_pressed = false;
};

class ReportView final : public QAbstractItemView {
public:
    explicit ReportView(DWORD style, QWidget* parent);

    ReportModel* Model() const { return m_model; }
    ReportHeader* Header() const { return m_header; }
    DWORD ExStyle() const { return m_exStyle; }
    void SetExStyle(DWORD s);
    CImageList* Images(int type) const;
    // The owner's text for a cell set to LPSTR_TEXTCALLBACK (LVN_GETDISPINFO).
    std::string_view AskText(int row, int col, LPARAM data) const;
    CImageList* SetImages(int type, CImageList* il);

    // Geometry, all in rows or in the viewport's pixels.
    int RowHeight() const;
    int TopRow() const;
    int RowsPerPage() const;
    void SetTopRow(int row);
    int HorizontalPos() const;
    void SetHorizontalPos(int x);
    // The row's rectangle in the viewport: from the first column shown to
    // the last one's right edge.
    QRect RowRect(int row) const;
    QRect CellRect(int row, int col) const;
    // The row at a viewport point; -1 above, below or beside the rows.
    int RowAt(const QPoint& p) const;
    void ShowRow(int row, ScrollHint hint);
    // Lays out now what inserts and changes have left for later.
    void LayoutNow();
    // The rows are measured again (WM_SETFONT, WM_WINDOWPOSCHANGED).
    void Remeasure();
    // A row's picture is out of date (-1: every row).
    void UpdateRow(int row);
    // The user's scroll by a WM_HSCROLL/WM_VSCROLL code; pos is the thumb's.
    void ScrollByCode(bool vertical, int code, int pos);
    // Selection by rows, without notifications (a sort moving them).
    std::vector<int> SelectedRows() const;
    void SetSelectedRows(const std::vector<int>& rows);
    bool RowSelected(int row) const;
    int SelectedCount() const;
    int NextSelected(int after) const;
    void NotifyItemChanged(int row, UINT oldState, UINT newState);

    // The picture drawn behind the rows, placed at the percentages given.
    void SetBackground(const QImage& image, int xPercent, int yPercent);
    const QImage& Background() const { return m_background; }

    // QAbstractItemView
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void LayoutLater();
    void DrawOwnerRow(QPainter& p, int row, const QRect& rect);
    void DrawPlainRow(QPainter& p, int row, const QRect& rect);
    void ConnectBar(bool vertical);

    ReportModel* m_model;
    ReportHeader* m_header;
    DWORD m_exStyle = 0;
    CImageList* m_images[3] = {nullptr, nullptr, nullptr};
    mutable int m_rowHeight = -1;  // measured once, again after a change of font
    bool m_layoutPending = false;  // rows came or went: a layout and a whole repaint follow
    int m_trackPos = -1;  // the thumb's position while a user's scroll is delivered
    QImage m_background;
    int m_bgX = 0, m_bgY = 0;
};

// The view of a list control's widget; null for any other widget.
ReportView* ReportOf(const QWidget* w);
// WM_ messages a report view answers by default (ControlMessage).
bool ReportMessage(QWidget* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
}  // namespace mexor_afx
