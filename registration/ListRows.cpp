/*
 * Writes one list row to its table as an update or an insert, then refreshes that row in the list.
 */
#include "ListRows.h"
#include "controls/FListCtrl.h"
#include "data/ExecSql.h"

BOOL SaveListRow(CFListCtrl& list, CExecSql& exec, LPCTSTR table, LPCTSTR idColumn, LPCTSTR rowCondition, int row,
                 int id) {
    CString condition;
    if (id > 0) {
        exec.SetWhere(idColumn, id);
        if (!exec.ExecuteUpdate(table)) return FALSE;
        condition.Format(rowCondition, id);
        list.RefreshItem(row, condition);
        return TRUE;
    }
    int newId = 0;
    // An insert that reports success but yields no positive id also counts as failed, since the
    // row couldn't be read back.
    if (!exec.ExecuteAddNew(table, &newId) || newId <= 0) return FALSE;
    if (row < 0) row = list.GetItemCount() - 1;
    condition.Format(rowCondition, newId);
    list.RefreshItem(row, condition);
    list.AddSummaryRow(FALSE, FALSE);
    return TRUE;
}
