#pragma once
// Statement pieces the laboratory definition screens share. Limits, codes,
// units and targets are stored as the user typed them: a typed text always
// goes in as a quoted literal (so a typed "NULL" stays a text), and where a
// column keeps no empty text an empty cell is SQL NULL.
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"

namespace lab_sql {
inline void SetTyped(CExecSql& exec, LPCTSTR column, const CString& text) {
    exec.SetValue(column, SqlText(text), TRUE);
}
inline void SetTypedOrNull(CExecSql& exec, LPCTSTR column, const CString& text) {
    exec.SetValue(column, text.IsEmpty() ? CString("NULL") : SqlText(text), TRUE);
}
// " AND <column> = <id> ", the condition a list's kept query takes for one row.
inline CString AndEquals(const char* column, int id) {
    CString condition;
    condition.Format(" AND %s = %s ", column, SqlInt(id).GetString());
    return condition;
}
}  // namespace lab_sql
