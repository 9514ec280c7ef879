#pragma once
// The desktop's own places and handlers: the user's desktop folder and
// opening a document with the program the desktop gives its kind (xdg-open).
// Paths are cp1254 here and UTF-8 on the disk.
#include "platform/base/String.h"
#include <functional>

namespace mexor_shell {
// The user's desktop folder: XDG_DESKTOP_DIR from the environment or from
// user-dirs.dirs (XDG_CONFIG_HOME, else ~/.config), else ~/Desktop; created
// when missing. Empty when there is no home or the folder cannot be made.
CString DesktopFolder();

// Opens the file as the desktop's "open" does, without waiting for the
// program; FALSE when it could not be started.
BOOL OpenDocument(const char* path);

// Tests: the opener is called instead of starting a program; an empty one
// starts xdg-open again.
void SetOpenerForTest(std::function<BOOL(const CString& path)> opener);
}
