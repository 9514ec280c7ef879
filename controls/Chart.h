#pragma once
// The data of a business chart as screens fill it and the chart views of
// VelkorDll and MexorDLL read it: a title, a table of values by row and
// column, and the rows' and columns' labels. Every deliverable shares this
// layout.
#include "platform/base/AfxBase.h"

class CChart : public CObject {
public:
    enum { kMaxRows = 1000, kMaxColumns = 1000 };
    CChart() {}
    ~CChart() override {}
    CChart(const CChart&) = delete;
    CChart& operator=(const CChart&) = delete;

    // A new chart with the title, counts, used values and labels; the caller owns it.
    CChart* Clone();

    CString m_strTitle;
    int m_nRowCount = 0;
    int m_nColumnCount = 1;
    double m_Values[kMaxRows][kMaxColumns];  // row by row; only the used part is set
    CStringArray m_RowLabels;
    CStringArray m_ColumnLabels;
};
