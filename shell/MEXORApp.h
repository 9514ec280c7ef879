#pragma once
// The application object of the MEXOR program. Its login, main window and
// templates are built in this folder; until they exist it starts and ends.
#include "platform/afx/WinApp.h"

class CMEXORApp : public CWinApp {
public:
    CMEXORApp() = default;
    BOOL InitInstance() override;
};

CMEXORApp& TheMexorApp();
