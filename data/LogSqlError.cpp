#include "LogSqlError.h"

// Until the failure record and the error dialog exist, the user still sees
// what went wrong; the recording fills this in.
BOOL LogSqlError(CString sql, CString message) {
    (void)sql;
    AfxMessageBox(message, MB_OK | MB_ICONERROR);
    return TRUE;
}
