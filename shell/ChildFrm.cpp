/*
 * Discards the requested show command, so every activation maximises the frame.
 */
#include "ChildFrm.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

void CChildFrame::ActivateFrame(int nCmdShow) {
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
}
