#pragma once
// The clipboard's plain text (cp1254). The window layer installs the system
// clipboard; a process without it has no clipboard to read or write.
#include "platform/base/String.h"
#include <functional>

namespace mexor_clipboard {
struct Backend {
    std::function<bool(const CString& text)> setText;  // replaces the contents
    std::function<CString()> getText;                  // empty when there is no text
};
void SetBackend(Backend backend);

// Replaces the clipboard's contents with the text; FALSE when there is no clipboard.
BOOL SetText(LPCTSTR text);
CString GetText();
}
