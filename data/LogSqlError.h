#pragma once
// The one way a failed statement (or a fault the developers want to hear
// about) leaves the data layer: recorded and shown to the user.
#include "platform/base/AfxBase.h"

// sql: the statement that failed, or the name of the failing operation.
// Always TRUE.
BOOL LogSqlError(CString sql, CString message);
