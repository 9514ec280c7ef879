#pragma once
// The application object of the ZEZA library.
#include "platform/afx/WinApp.h"

class CSessionContext;

class CSAHAApp : public CWinApp {
public:
    CSAHAApp() = default;
    // Start-up of the library, when it has loaded: the object becomes the one
    // the exports reach.
    BOOL InitInstance() override;

    // The host's session record, from SetMember "MEXORAPP"; never freed here.
    CSessionContext* m_pSession = nullptr;
};

// Null until the library has started.
CSAHAApp* TheSahaApp();
