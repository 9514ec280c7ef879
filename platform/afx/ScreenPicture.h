#pragma once
// A picture of what the user is looking at, for failure records.
#include "platform/base/AfxBase.h"

// Saves the window the user is looking at (the active modal dialog, else the
// active window, else the shown main window, else the last shown top-level
// window) as a JPEG file. FALSE, with no file written, when no window is shown
// or the picture cannot be taken.
BOOL SaveScreenPictureAsJpeg(LPCTSTR path);
