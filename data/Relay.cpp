// Relay calls: each one looks the relay up again and hands it one message,
// as the system's WM_COPYDATA to the relay's window. The window layer's link
// carries the message to the workstation's relay program and waits for its
// answer; with no relay nothing is sent, shown or waited for.
#include "data/Relay.h"
#include "data/WindowHelpers.h"
#include "platform/afx/RelayLink.h"
#include "platform/afx/Wnd.h"
#include "platform/system/Paths.h"

#include <cstring>

namespace {
void SendMessageToRelay(ULONG_PTR kind, const void* data, DWORD size) {
    HWND relay = FindRelayWindow();
    if (!relay) return;
    COPYDATASTRUCT message;
    message.dwData = kind;
    message.cbData = size;
    message.lpData = const_cast<void*>(data);
    // the answer is not used
    mexor_relay::SendCopyData(relay, message);
}

// 64-bit: the window handle takes 8 bytes, the channel follows (12 in all).
#pragma pack(push, 4)
struct Registration {
    uint64_t Window;
    int32_t Channel;
};
#pragma pack(pop)
static_assert(sizeof(Registration) == 12, "registration: handle and channel");
}  // namespace

HWND FindRelayWindow() { return mexor_relay::FindRelay(); }

void SendToRelay(void*, const void* record, int size) {
    if (!record || size <= 0) return;
    SendMessageToRelay(0, record, (DWORD)size);
}

void RegisterWithRelay(CWnd* dialog, int channel) {
    HWND window = dialog ? dialog->GetSafeHwnd() : nullptr;
    if (!window) return;
    Registration r{(uint64_t)(uintptr_t)window, channel};
    SendMessageToRelay((ULONG_PTR)-1, &r, sizeof r);
}

void UnregisterFromRelay(CWnd* dialog) {
    HWND window = dialog ? dialog->GetSafeHwnd() : nullptr;
    if (!window) return;
    // 64-bit: the handle no longer fits the length field; it travels as the data
    uint64_t handle = (uint64_t)(uintptr_t)window;
    SendMessageToRelay((ULONG_PTR)-2, &handle, sizeof handle);
}

void SendRelayControl() { SendMessageToRelay((ULONG_PTR)-1000, nullptr, 0); }

int StartRelay() {
    // 64-bit: the relay's process id stands where its window handle was
    if (HWND relay = FindRelayWindow()) {
        DWORD id = mexor_relay::RelayProcessId(relay);
        return id ? (int)id : 1;
    }
    // the program's own folder only, never the current or working folder
    CString program = mexor_paths::ProgramFolder() + "/Selvari";
    if (RunProgram(program, SW_SHOWNORMAL, "") && mexor_relay::WaitForRelay(2000)) return 1;
    AfxMessageBox("Socket Yüklenemedi");
    return 0;
}
