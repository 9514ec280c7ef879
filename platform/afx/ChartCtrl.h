#pragma once
// The business chart control (window class "MSChart20Lib.MSChart"): a table
// of values by row and column with their labels, drawn as bars, lines or
// pies, the columns as series unless the series are in the rows. The
// control's objects are reached as its automation interface reaches them:
// the data grid, the plot and the title. Rows, columns and label indexes
// count from 1. A new control holds a sample table of 5 rows and 4 columns.
#include "platform/afx/Wnd.h"

// Chart types.
#define VtChChartType2dBar 1
#define VtChChartType2dLine 3
#define VtChChartType2dPie 14

class CMSChart;

class CVcFont {
public:
    explicit CVcFont(CMSChart* chart) : m_pChart(chart) {}
    float GetSize() const;
    void SetSize(float points);

private:
    CMSChart* m_pChart;
};

class CVcTitle {
public:
    explicit CVcTitle(CMSChart* chart) : m_pChart(chart) {}
    CVcFont GetVtFont() const { return CVcFont(m_pChart); }

private:
    CMSChart* m_pChart;
};

class CVcDataGrid {
public:
    explicit CVcDataGrid(CMSChart* chart) : m_pChart(chart) {}
    short GetRowCount() const;
    short GetColumnCount() const;
    // Rows or columns from `first` on; counts beyond the table are cut.
    void DeleteRows(short first, short count);
    void DeleteColumns(short first, short count);
    void InsertRows(short before, short count);
    void InsertColumns(short before, short count);
    CString GetRowLabel(short row, short labelIndex) const;
    void SetRowLabel(short row, short labelIndex, LPCTSTR text);
    CString GetColumnLabel(short column, short labelIndex) const;
    void SetColumnLabel(short column, short labelIndex, LPCTSTR text);
    // nullFlag 1 leaves the cell without a value.
    void SetData(short row, short column, double value, short nullFlag);
    void GetData(short row, short column, double* value, short* nullFlag) const;

private:
    CMSChart* m_pChart;
};

class CVcPlot {
public:
    explicit CVcPlot(CMSChart* chart) : m_pChart(chart) {}
    BOOL GetDataSeriesInRow() const;
    void SetDataSeriesInRow(BOOL inRow);

private:
    CMSChart* m_pChart;
};

class CMSChart : public CWnd {
public:
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    long GetChartType() const;
    void SetChartType(long type);
    BOOL GetStacking() const;
    void SetStacking(BOOL stacking);
    CString GetTitleText() const;
    void SetTitleText(LPCTSTR text);
    CVcTitle GetTitle() { return CVcTitle(this); }
    CVcDataGrid GetDataGrid() { return CVcDataGrid(this); }
    CVcPlot GetPlot() { return CVcPlot(this); }
    // The chart's picture onto the clipboard as a bitmap.
    void EditCopy();
};
