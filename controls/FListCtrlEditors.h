#pragma once
// Where the report list gets its in-cell editors. The list makes each type
// word's window itself (class, styles, font, rectangle); the editor object
// that owns the window comes from the factory (FListCtrlEdits.h unless a
// test registers another). For a type word without an editor class the list
// makes the plain control of the type word, kept until the next one opens.
#include "platform/base/String.h"

class CWnd;
class CFListCtrl;

// A new editor object, its window not yet made; null for a type word the
// factory does not know (the list then makes the plain control).
typedef CWnd* (*FListEditorFactory)(const char* typeWord, CFListCtrl* list, int row, int col);
// The editor's own start once its window and font are there: param is the
// registration's parameter (choices, SQL or the selection's set-up).
typedef void (*FListEditorInit)(CWnd* editor, const char* typeWord, const CString& param);

// One registration for the whole program; nulls take it back.
void SetFListEditorFactory(FListEditorFactory create, FListEditorInit init);
FListEditorFactory GetFListEditorFactory();
FListEditorInit GetFListEditorInit();
