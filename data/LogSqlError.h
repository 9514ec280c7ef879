#pragma once
// The one way a failed statement (or a fault the developers want to hear
// about) leaves the data layer: recorded in SQL_HATA_LOGLARI with a picture
// of the screen, then shown in VelkorDll's error dialog.
#include "platform/base/AfxBase.h"

// sql: the statement that failed, or the name of the failing operation.
// Rolling back an open transaction is the caller's decision. Always TRUE.
BOOL LogSqlError(CString sql, CString message);

// Writes the picture of the main (or active) window to ".\TEMP\sceencapture.jpg".
// With no window to take there is no picture, and no file is left behind.
// Always TRUE.
BOOL CaptureScreenToJpeg();
// The capture file as the current platform maps it.
CString ScreenCapturePath();

// Every tab becomes a line break, then runs of five, four, three and two line
// breaks each become one, one left-to-right pass per length.
void TidyErrorText(CString& text);
