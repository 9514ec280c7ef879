#pragma once
// Port handles. "COMn" and "LPTn" name the devices this workstation's settings
// file maps them to (<root>/devices.ini, section [Ports], e.g. "COM3=/dev/ttyUSB0",
// "LPT1=/dev/usb/lp0"); a value that is not a POSIX path is mapped under the
// root as any Windows path is. Any other name is a mapped path. The last error
// of these calls is the system's error number (errno), and FormatMessage gives
// the system's text for it.
#include "platform/base/String.h"

typedef void* HANDLE;
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_FLAG_OVERLAPPED 0x40000000u

// Time-outs in milliseconds. A write waits at most multiplier x bytes +
// constant; both 0: no limit.
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout = 0;
    DWORD ReadTotalTimeoutMultiplier = 0;
    DWORD ReadTotalTimeoutConstant = 0;
    DWORD WriteTotalTimeoutMultiplier = 0;
    DWORD WriteTotalTimeoutConstant = 0;
};
typedef COMMTIMEOUTS* LPCOMMTIMEOUTS;

// Opens an existing file or device (OPEN_EXISTING only). Share mode 0 opens it
// exclusively: a second open fails, from this process or another, root or not.
HANDLE CreateFile(LPCTSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, void* lpSecurityAttributes,
                  DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL CloseHandle(HANDLE hObject);
// Writes all the bytes, waiting for the device within the handle's time-outs;
// a write that cannot finish in time fails with ETIMEDOUT (the bytes written
// so far in *lpWritten).
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nBytes, DWORD* lpWritten, void* lpOverlapped);
BOOL SetCommTimeouts(HANDLE hFile, const COMMTIMEOUTS* lpTimeouts);
BOOL GetCommTimeouts(HANDLE hFile, COMMTIMEOUTS* lpTimeouts);

DWORD GetLastError();
void SetLastError(DWORD dwError);

#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
// The system's text for an error number, in the user's language as the
// program's locale gives it, cut to fit nSize including the closing NUL;
// FORMAT_MESSAGE_FROM_SYSTEM only. The length written, 0 on failure.
DWORD FormatMessage(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPTSTR lpBuffer,
                    DWORD nSize, void* arguments);

namespace mexor_comm {
// The file a port name ("COM3", "LPT1:", "\\.\COM3") maps to; empty when the
// name is no port or the settings file maps nothing to it.
CString PortDevice(const char* portName);
// The descriptor of an open handle; -1 for none.
int Descriptor(HANDLE h);
}
