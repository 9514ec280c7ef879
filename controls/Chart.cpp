#include "controls/Chart.h"
#include <algorithm>

CChart* CChart::Clone() {
    auto* copy = new CChart;
    copy->m_strTitle = m_strTitle;
    copy->m_nRowCount = m_nRowCount;
    copy->m_nColumnCount = m_nColumnCount;
    const int rows = std::clamp(m_nRowCount, 0, (int)kMaxRows);
    const int columns = std::clamp(m_nColumnCount, 0, (int)kMaxColumns);
    for (int r = 0; r < rows; ++r) std::copy(m_Values[r], m_Values[r] + columns, copy->m_Values[r]);
    copy->m_RowLabels.Copy(m_RowLabels);
    copy->m_ColumnLabels.Copy(m_ColumnLabels);
    return copy;
}
