// Relay calls. The transport to the workstation's relay program comes with the
// relay itself; until it is there no relay is ever found, which is the
// documented "no relay running" behaviour: nothing is sent, nothing is shown.
#include "data/Relay.h"

HWND FindRelayWindow() { return nullptr; }

void SendToRelay(void*, const void*, int) {}

void RegisterWithRelay(CWnd*, int) {}

void UnregisterFromRelay(CWnd*) {}

void SendRelayControl() {}

int StartRelay() { return 0; }
