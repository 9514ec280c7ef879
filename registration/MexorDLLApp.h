#pragma once
// The application object of the MexorDLL library. Its members (own frame,
// bitmap, host session, caches) come with the screens that use them.
#include "platform/afx/WinApp.h"

class CMexorDLLApp : public CWinApp {
public:
    CMexorDLLApp() = default;
    // Start-up of the library, when it has loaded.
    BOOL InitInstance() override;
};
