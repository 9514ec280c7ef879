#pragma once
// The texts a printout put on one page, as its printing context recorded
// them, in the character cells of the report font.
#include "controls/PrinterDC.h"
#include <vector>

namespace recorded_page {
// Where a text starts, where it ends (a right-aligned text ends at its
// column; -1 off the cells) and its row.
struct Printed {
    int left, right, row;
    CString text;
};
using Page = std::vector<Printed>;

// The page the context has recorded since its page began (m_bRecordText set).
inline Page Recorded(CPrinterDC& dc) {
    Page page;
    const int cw = dc.m_nCharWidth, ch = dc.m_nCharHeight;
    for (INT_PTR i = 0; i < dc.m_arrTexts.GetSize(); ++i) {
        const int x = (int)dc.m_arrTextX[i], y = (int)dc.m_arrTextY[i];
        const int width = dc.m_pDC->GetTextExtent(dc.m_arrTexts[i]).cx;
        page.push_back(
            {x % cw == 0 ? x / cw : -1, (x + width) % cw == 0 ? (x + width) / cw : -1, y / ch, dc.m_arrTexts[i]});
    }
    return page;
}

// The texts of a row, left to right as recorded.
inline std::vector<CString> RowTexts(const Page& page, int row) {
    std::vector<CString> out;
    for (const Printed& p : page)
        if (p.row == row) out.push_back(p.text);
    return out;
}

inline const Printed* Find(const Page& page, const CString& text) {
    for (const Printed& p : page)
        if (p.text == text) return &p;
    return nullptr;
}
}  // namespace recorded_page
