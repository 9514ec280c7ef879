#pragma once
// The main program's multiple-document main window, made from resource 128
// (menu, title) with no tool bar and no status bar. Its timer 1 serves the
// unread-message notice.
#include "platform/afx/DocView.h"

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame() = default;
    enum { kMessageTimer = 1, kMessageTimerFirstMs = 600 };

protected:
    // Timer 1: the unread-message notice takes the tick (it comes with the
    // messages); until then the tick does nothing.
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
