// The MEXOR program: the framework's start of a program, on its application object.
#include "MEXORApp.h"

int main() {
    CWinApp& app = TheMexorApp();
    // A start-up that fails ends the program at once, as the framework does.
    if (!app.InitInstance()) return app.ExitInstance();
    return app.Run();
}
