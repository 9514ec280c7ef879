#pragma once
// Rows of the shell's report lists as the user finds and clicks them.
#include "controls/FListCtrl.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>

namespace shell_site {

inline CPoint CellPoint(CListCtrl& list, int row, int col) {
    CRect r;
    list.GetSubItemRect(row, col, LVIR_BOUNDS, r);
    return r.CenterPoint();
}

// The first row whose field holds the text; -1 when none does.
inline int RowOf(CFListCtrl& list, const char* field, const char* text) {
    for (int row = 0; row < list.GetItemCount(); ++row) {
        CString v;
        list.GetItemValue(row, CString(field), v);
        if (v == text) return row;
    }
    return -1;
}

inline void ClickRow(CFListCtrl& list, int row) {
    ASSERT_GE(row, 0);
    list.EnsureVisible(row, FALSE);
    mexor_test::TestHost::Pump();
    mexor_test::TestHost::Click(list, CellPoint(list, row, 0));
    mexor_test::TestHost::Pump();
    ASSERT_EQ(list.GetSelectedItem(), row);
}
}  // namespace shell_site
