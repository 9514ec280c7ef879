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

class CFListCtrl;
class CExecSql;

// Saves a definition list's row with the values set in exec: a row with an id
// above 0 is updated by it, any other (the new-record row, or none: the list's
// last row then) is inserted, takes the new identity, and a new-record row is
// appended. The row is read again through the list's query with rowCondition
// ("%d" the id); a failed statement leaves the list as it was. FALSE then.
BOOL SaveListRow(CFListCtrl& list, CExecSql& exec, LPCTSTR table, LPCTSTR idColumn, LPCTSTR rowCondition, int row,
                 int id);
