#pragma once
// What the user typed into the fields of a definition screen.
#include "platform/afx/Dialog.h"

namespace lab_fields {
// The whole number typed into an edit. Anything else gets the framework's
// own message ("Lütfen bir tamsayı girin.") and the focus, and gives false:
// no such text reaches a statement.
inline bool TypedInt(CWnd& dlg, int id, int& value) {
    CDataExchange dx(&dlg, TRUE);
    try {
        DDX_Text(&dx, id, value);
    } catch (const CUserException&) {
        return false;
    }
    return true;
}
inline CString Text(CWnd& dlg, int id) {
    CString text;
    dlg.GetDlgItemText(id, text);
    return text;
}
inline void SetInt(CWnd& dlg, int id, int value) {
    CString text;
    text.Format("%d", value);
    dlg.SetDlgItemText(id, text);
}
}  // namespace lab_fields
