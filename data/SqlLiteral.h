#pragma once
// Values written as SQL literals. Every value reaches a statement through
// these: text quoted with each apostrophe doubled, numbers in the C format,
// dates as CONVERT(DATETIME,'mm/dd/yyyy hh:mm:ss',101).
#include "platform/base/AfxBase.h"

class CDateTimeEdit;

CString SqlInt(int value);
CString SqlDouble(double value);
CString SqlMoney(const COleCurrency& value);
CString SqlText(LPCTSTR text);
CString SqlDateTime(const COleDateTime& value);
// The date the edit reads.
CString SqlDateTime(CDateTimeEdit* edit);
CString SqlDayStart(const COleDateTime& value);
CString SqlDayEnd(const COleDateTime& value);
// The start of the database server's current day, the day before and after.
CString SqlToday();
CString SqlYesterday();
CString SqlTomorrow();
