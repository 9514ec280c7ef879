#pragma once
// The child frame of the host's templates: always shown maximised.
#include "platform/afx/DocView.h"

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    void ActivateFrame(int nCmdShow = -1) override;
};
