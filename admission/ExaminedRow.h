#pragma once
// The row of the examined list that the doctor screen's other pages work on:
// taken with the message and the return to the first page when none is
// selected, and read again once a page has changed what the row shows.
#include "platform/base/AfxBase.h"

class CDoktorForm;

namespace mexor_examined {
// The selected examined row; -1 when none.
int SelectedRow(CDoktorForm& screen);
// The selected examined row; with none, the message, tab 0 and -1.
int RequireRow(CDoktorForm& screen);
// Reads the selected row again with the examined list's statement and the
// extra condition, so that its colour follows; nothing without a selection.
void Reread(CDoktorForm& screen, const CString& extra);
}  // namespace mexor_examined
