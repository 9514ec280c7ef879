#pragma once
// Text and background colours of one control, as a WM_CTLCOLOR handler gives
// them on Windows; they stay until set again.
#include "platform/afx/Wnd.h"

void SetControlColors(CWnd* control, COLORREF text, COLORREF back);
// The colours the control draws with now; FALSE for no window.
BOOL GetControlColors(CWnd* control, COLORREF& text, COLORREF& back);
