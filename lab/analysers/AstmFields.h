#pragma once
// Field n and its component m as GetFieldComponent reads them, with the
// record's last field reachable: ASTM lets a record end without the
// delimiters of its empty trailing fields, so "R|1|^^^GLU|95" holds the
// value 95, and a field the record does not have is empty (never the
// field in front of it).
#include "AstmLink.h"

namespace astm {
inline CString FieldComponentOfRecord(const CString& record, int n, int m) {
    int bars = 0;
    for (char c : record.str()) bars += c == '|';
    if (n > 1 && bars < n - 1) return CString();
    return GetFieldComponent(record + "|", n, m);
}
}  // namespace astm
