#pragma once
// This process's link to the workstation's relay program (Selvari): one
// connection, made when a caller looks the relay up. Its reader hands each
// record the relay delivers to the registered window on the user-interface
// thread as WM_COPYDATA (dwData 0, the record); a record for a window that is
// gone, or that this process never registered, is dropped.
#include "platform/afx/Messages.h"

namespace mexor_relay {
// The relay's end of the link, connected now when it is not; null when no
// relay of this user listens. The handle names the link, never a window.
HWND FindRelay();
// One message to the relay, as the system's WM_COPYDATA to it: dwData 0 an
// event record, -1 a registration (the window handle in 8 bytes, then the
// channel), -2 an unregistration (the handle in 8 bytes), -1000 the control
// message. Waits for the relay's acknowledgement at most two seconds,
// serving the user-interface thread's incoming calls meanwhile; FALSE when
// the link is gone, the message is refused or no answer came.
BOOL SendCopyData(HWND relay, const COPYDATASTRUCT& message);
// The relay's process id; 0 when the handle is not the live link.
DWORD RelayProcessId(HWND relay);
// Waits until a relay listens, at most timeoutMs; TRUE when one does.
BOOL WaitForRelay(DWORD timeoutMs);
}  // namespace mexor_relay
