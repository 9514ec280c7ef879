#pragma once
// The clipboard as the system's calls reach it: opened by a window, read or
// replaced, closed. A bitmap read from it belongs to the clipboard and lasts
// until the clipboard is opened again.
#include "platform/gdi/Gdi.h"

typedef void* HANDLE;
#define CF_TEXT 1
#define CF_BITMAP 2

BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
// CF_BITMAP: an HBITMAP; null while the clipboard is not open or holds none.
HANDLE GetClipboardData(UINT format);
