#pragma once
// The selected row of the choice screens' report lists: one row at a time,
// selected, focused and scrolled into view.
#include "platform/afx/Controls.h"

inline void SelectListRow(CListCtrl& list, int row) {
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, FALSE);
}

// The first row, with the focus in the list, when the list has rows.
inline void SelectFirstListRow(CListCtrl& list) {
    if (list.GetItemCount() < 1) return;
    SelectListRow(list, 0);
    list.SetFocus();
}
