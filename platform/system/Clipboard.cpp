#include "platform/system/Clipboard.h"
#include <mutex>

namespace {
std::mutex g_lock;
mexor_clipboard::Backend g_backend;

mexor_clipboard::Backend Current() {
    std::lock_guard<std::mutex> g(g_lock);
    return g_backend;
}
}  // namespace

namespace mexor_clipboard {
void SetBackend(Backend backend) {
    std::lock_guard<std::mutex> g(g_lock);
    g_backend = std::move(backend);
}

BOOL SetText(LPCTSTR text) {
    Backend b = Current();
    return b.setText && b.setText(CString(text ? text : ""));
}

CString GetText() {
    Backend b = Current();
    return b.getText ? b.getText() : CString();
}
}  // namespace mexor_clipboard
