/*
 * Hands the caption, parent and class name to the base screen.
 */
#include "PendingResultForm.h"

CPendingResultForm::CPendingResultForm(LPCTSTR caption, LPCTSTR className, CWnd* pParent)
    : CPendingScreenDlg(caption, pParent, className) {}
