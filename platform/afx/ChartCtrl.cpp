// The business chart control on Qt Charts. The table and its settings live
// in the widget; every change draws the chart again.
#include "platform/afx/ChartCtrl.h"
#include "platform/afx/ControlsImpl.h"
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineSeries>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace mexor_afx {
namespace {
class ChartWidget : public QChartView {
public:
    explicit ChartWidget(QWidget* parent) : QChartView(parent) {
        setRenderHint(QPainter::Antialiasing);
        // the sample table a new control shows
        Resize(5, 4);
        for (int r = 0; r < 5; ++r) {
            rowLabels[r] = QString("R%1").arg(r + 1);
            for (int c = 0; c < 4; ++c) data[r][c] = (r + 1) * (c + 2);
        }
        for (int c = 0; c < 4; ++c) columnLabels[c] = QString("C%1").arg(c + 1);
        RebuildNow();
    }

    // A hidden chart is drawn when it is shown: a view fills a thousand
    // labels and values one by one before its frame shows, and a chart
    // rebuilt for each would take minutes.
    void Rebuild() {
        if (isVisible()) RebuildNow();
        else m_bPending = true;
    }
    void Flush() {
        if (m_bPending) RebuildNow();
    }
    void showEvent(QShowEvent* e) override {
        Flush();
        QChartView::showEvent(e);
    }
    bool m_bPending = false;

    void Resize(int rows, int columns) {
        data.resize((size_t)rows);
        for (auto& row : data) row.resize((size_t)columns);
        rowLabels.resize(rows);
        columnLabels.resize(columns);
    }
    int Rows() const { return (int)data.size(); }
    int Columns() const { return data.empty() ? (int)columnLabels.size() : (int)data[0].size(); }

    // The chart drawn from the table: the columns are the series unless the
    // series are in the rows; the other side gives the categories.
    void RebuildNow() {
        m_bPending = false;
        auto* chart = new QChart;
        chart->setTitle(title);
        QFont f = chart->titleFont();
        f.setPointSizeF(titleSize);
        chart->setTitleFont(f);
        const int series = seriesInRow ? Rows() : Columns();
        const int categories = seriesInRow ? Columns() : Rows();
        auto value = [&](int s, int c) -> double {
            const std::optional<double>& v = seriesInRow ? data[(size_t)s][(size_t)c] : data[(size_t)c][(size_t)s];
            return v ? *v : 0.0;
        };
        auto seriesName = [&](int s) { return seriesInRow ? rowLabels[s] : columnLabels[s]; };
        auto categoryName = [&](int c) { return seriesInRow ? columnLabels[c] : rowLabels[c]; };
        QStringList names;
        for (int c = 0; c < categories; ++c) names << categoryName(c);
        if (type == VtChChartType2dPie) {
            // one pie per category, its slices the series
            for (int c = 0; c < categories; ++c) {
                auto* pie = new QPieSeries;
                pie->setName(categoryName(c));
                for (int s = 0; s < series; ++s) pie->append(seriesName(s), std::max(0.0, value(s, c)));
                const double size = 1.0 / std::max(1, categories);
                pie->setPieSize(std::min(0.9, size * 0.9));
                pie->setHorizontalPosition(size * (c + 0.5));
                chart->addSeries(pie);
            }
        } else if (series > 0 && categories > 0) {
            auto* x = new QBarCategoryAxis;
            x->append(names);
            auto* y = new QValueAxis;
            chart->addAxis(x, Qt::AlignBottom);
            chart->addAxis(y, Qt::AlignLeft);
            double low = 0, high = 0;
            if (type == VtChChartType2dLine) {
                std::vector<double> base((size_t)categories, 0.0);
                for (int s = 0; s < series; ++s) {
                    auto* line = new QLineSeries;
                    line->setName(seriesName(s));
                    for (int c = 0; c < categories; ++c) {
                        double v = value(s, c) + (stacking ? base[(size_t)c] : 0.0);
                        base[(size_t)c] = v;
                        line->append(c, v);
                        low = std::min(low, v);
                        high = std::max(high, v);
                    }
                    chart->addSeries(line);
                    line->attachAxis(y);
                    // the lines stand over the categories' middles
                    auto* at = new QValueAxis;
                    at->setRange(-0.5, categories - 0.5);
                    at->setVisible(false);
                    chart->addAxis(at, Qt::AlignBottom);
                    line->attachAxis(at);
                }
            } else {
                QAbstractBarSeries* bars = stacking ? (QAbstractBarSeries*)new QStackedBarSeries : new QBarSeries;
                std::vector<double> up((size_t)categories, 0.0), down((size_t)categories, 0.0);
                for (int s = 0; s < series; ++s) {
                    auto* set = new QBarSet(seriesName(s));
                    for (int c = 0; c < categories; ++c) {
                        const double v = value(s, c);
                        *set << v;
                        (v < 0 ? down : up)[(size_t)c] += v;
                        low = std::min(low, stacking ? down[(size_t)c] : v);
                        high = std::max(high, stacking ? up[(size_t)c] : v);
                    }
                    bars->append(set);
                }
                chart->addSeries(bars);
                bars->attachAxis(x);
                bars->attachAxis(y);
            }
            y->setRange(low, high > low ? high : low + 1);
            y->applyNiceNumbers();
        }
        QChart* old = this->chart();
        setChart(chart);
        delete old;
    }

    long type = VtChChartType2dBar;
    bool stacking = false;
    bool seriesInRow = false;
    QString title;
    double titleSize = 10;
    std::vector<std::vector<std::optional<double>>> data;
    QStringList rowLabels, columnLabels;
};

ChartWidget* Chart(const CWnd* w) { return dynamic_cast<ChartWidget*>(w->GetWidget()); }

template <class T>
void Erase(std::vector<T>& v, int first, int count) {
    first = std::clamp(first, 0, (int)v.size());
    count = std::clamp(count, 0, (int)v.size() - first);
    v.erase(v.begin() + first, v.begin() + first + count);
}
void Erase(QStringList& v, int first, int count) {
    first = std::clamp(first, 0, (int)v.size());
    count = std::clamp(count, 0, (int)v.size() - first);
    v.remove(first, count);
}
// A table's limits: the control keeps at most this many rows and columns.
const int kMaxCells = 1000;
}  // namespace

QWidget* MakeChart(DWORD, const char*, QWidget* parent) { return new ChartWidget(parent); }
bool IsChartWidget(const QWidget* w) { return dynamic_cast<const ChartWidget*>(w) != nullptr; }
}  // namespace mexor_afx

using mexor_afx::Chart;

BOOL CMSChart::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("MSChart20Lib.MSChart", lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

long CMSChart::GetChartType() const {
    auto* c = Chart(this);
    return c ? c->type : 0;
}
void CMSChart::SetChartType(long type) {
    MEXOR_UI_CALL(SetChartType(type));
    if (auto* c = Chart(this)) {
        c->type = type;
        c->Rebuild();
    }
}
BOOL CMSChart::GetStacking() const {
    auto* c = Chart(this);
    return c && c->stacking;
}
void CMSChart::SetStacking(BOOL stacking) {
    MEXOR_UI_CALL(SetStacking(stacking));
    if (auto* c = Chart(this)) {
        c->stacking = stacking != 0;
        c->Rebuild();
    }
}
CString CMSChart::GetTitleText() const {
    auto* c = Chart(this);
    return c ? mexor_afx::FromQ(c->title) : CString();
}
void CMSChart::SetTitleText(LPCTSTR text) {
    MEXOR_UI_CALL(SetTitleText(text));
    if (auto* c = Chart(this)) {
        c->title = mexor_afx::Q(text ? text : "");
        c->Rebuild();
    }
}

void CMSChart::EditCopy() {
    MEXOR_UI_CALL(EditCopy());
    auto* c = Chart(this);
    if (!c) return;
    c->Flush();
    if (QClipboard* clip = QGuiApplication::clipboard()) clip->setImage(c->grab().toImage());
}

float CVcFont::GetSize() const {
    auto* c = Chart(m_pChart);
    return c ? (float)c->titleSize : 0;
}
void CVcFont::SetSize(float points) {
    MEXOR_UI_CALL_HWND(m_pChart ? m_pChart->m_hWnd : nullptr, SetSize(points));
    if (auto* c = Chart(m_pChart); c && points > 0) {
        c->titleSize = points;
        c->Rebuild();
    }
}

short CVcDataGrid::GetRowCount() const {
    auto* c = Chart(m_pChart);
    return c ? (short)c->Rows() : 0;
}
short CVcDataGrid::GetColumnCount() const {
    auto* c = Chart(m_pChart);
    return c ? (short)c->Columns() : 0;
}
void CVcDataGrid::DeleteRows(short first, short count) {
    MEXOR_UI_CALL_HWND(m_pChart ? m_pChart->m_hWnd : nullptr, DeleteRows(first, count));
    auto* c = Chart(m_pChart);
    if (!c) return;
    const int columns = c->Columns();
    mexor_afx::Erase(c->data, first - 1, count);
    mexor_afx::Erase(c->rowLabels, first - 1, count);
    if (c->data.empty()) c->columnLabels.resize(columns);
    c->Rebuild();
}
void CVcDataGrid::DeleteColumns(short first, short count) {
    MEXOR_UI_CALL_HWND(m_pChart ? m_pChart->m_hWnd : nullptr, DeleteColumns(first, count));
    auto* c = Chart(m_pChart);
    if (!c) return;
    for (auto& row : c->data) mexor_afx::Erase(row, first - 1, count);
    mexor_afx::Erase(c->columnLabels, first - 1, count);
    c->Rebuild();
}
void CVcDataGrid::InsertRows(short before, short count) {
    MEXOR_UI_CALL_HWND(m_pChart ? m_pChart->m_hWnd : nullptr, InsertRows(before, count));
    auto* c = Chart(m_pChart);
    if (!c || count <= 0) return;
    const int at = std::clamp(before - 1, 0, c->Rows());
    count = (short)std::min<int>(count, mexor_afx::kMaxCells - c->Rows());
    if (count <= 0) return;
    c->data.insert(c->data.begin() + at, (size_t)count, std::vector<std::optional<double>>((size_t)c->Columns()));
    for (int i = 0; i < count; ++i) c->rowLabels.insert(at, QString());
    c->Rebuild();
}
void CVcDataGrid::InsertColumns(short before, short count) {
    MEXOR_UI_CALL_HWND(m_pChart ? m_pChart->m_hWnd : nullptr, InsertColumns(before, count));
    auto* c = Chart(m_pChart);
    if (!c || count <= 0) return;
    const int at = std::clamp(before - 1, 0, c->Columns());
    count = (short)std::min<int>(count, mexor_afx::kMaxCells - c->Columns());
    if (count <= 0) return;
    for (auto& row : c->data) row.insert(row.begin() + at, (size_t)count, std::nullopt);
    for (int i = 0; i < count; ++i) c->columnLabels.insert(at, QString());
    c->Rebuild();
}
CString CVcDataGrid::GetRowLabel(short row, short) const {
    auto* c = Chart(m_pChart);
    return c && row >= 1 && row <= c->Rows() ? mexor_afx::FromQ(c->rowLabels[row - 1]) : CString();
}
void CVcDataGrid::SetRowLabel(short row, short, LPCTSTR text) {
    MEXOR_UI_CALL_HWND(m_pChart ? m_pChart->m_hWnd : nullptr, SetRowLabel(row, 1, text));
    auto* c = Chart(m_pChart);
    if (!c || row < 1 || row > c->Rows()) return;
    c->rowLabels[row - 1] = mexor_afx::Q(text ? text : "");
    c->Rebuild();
}
CString CVcDataGrid::GetColumnLabel(short column, short) const {
    auto* c = Chart(m_pChart);
    return c && column >= 1 && column <= c->Columns() ? mexor_afx::FromQ(c->columnLabels[column - 1]) : CString();
}
void CVcDataGrid::SetColumnLabel(short column, short, LPCTSTR text) {
    MEXOR_UI_CALL_HWND(m_pChart ? m_pChart->m_hWnd : nullptr, SetColumnLabel(column, 1, text));
    auto* c = Chart(m_pChart);
    if (!c || column < 1 || column > c->Columns()) return;
    c->columnLabels[column - 1] = mexor_afx::Q(text ? text : "");
    c->Rebuild();
}
void CVcDataGrid::SetData(short row, short column, double value, short nullFlag) {
    MEXOR_UI_CALL_HWND(m_pChart ? m_pChart->m_hWnd : nullptr, SetData(row, column, value, nullFlag));
    auto* c = Chart(m_pChart);
    if (!c || row < 1 || row > c->Rows() || column < 1 || column > c->Columns()) return;
    auto& cell = c->data[(size_t)row - 1][(size_t)column - 1];
    if (nullFlag) cell.reset();
    else cell = value;
    c->Rebuild();
}
void CVcDataGrid::GetData(short row, short column, double* value, short* nullFlag) const {
    auto* c = Chart(m_pChart);
    std::optional<double> cell;
    if (c && row >= 1 && row <= c->Rows() && column >= 1 && column <= c->Columns())
        cell = c->data[(size_t)row - 1][(size_t)column - 1];
    if (value) *value = cell ? *cell : 0;
    if (nullFlag) *nullFlag = cell ? 0 : 1;
}

BOOL CVcPlot::GetDataSeriesInRow() const {
    auto* c = Chart(m_pChart);
    return c && c->seriesInRow;
}
void CVcPlot::SetDataSeriesInRow(BOOL inRow) {
    MEXOR_UI_CALL_HWND(m_pChart ? m_pChart->m_hWnd : nullptr, SetDataSeriesInRow(inRow));
    if (auto* c = Chart(m_pChart)) {
        c->seriesInRow = inRow != 0;
        c->Rebuild();
    }
}
