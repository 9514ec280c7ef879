#pragma once
// The serial-port layer: one RS-232 port (COM1 to COM9, mapped to a terminal
// device by the settings file, see Port.h) opened exclusively and configured
// from a settings record, one reader thread per open port, and writes bounded
// by the line's speed. The reader does not hand bytes over in a buffer: it
// appends them to the text of a receive window and sends the notify window
// its message synchronously, so the code that parses them runs on the
// user-interface thread while the reader waits.
#include "platform/comm/Port.h"
#include "platform/afx/Messages.h"
#include <atomic>

// Flow-control bits of the settings
#define SERIAL_FLOW_DTRDSR 0x01   // DTR raised, output only while DSR is on
#define SERIAL_FLOW_RTSCTS 0x02   // hardware handshake (CRTSCTS)
#define SERIAL_FLOW_XONXOFF 0x04  // XON 17 / XOFF 19 both ways

// Error flags a port's driver counts, as "<CE-%u>" puts them in the received text
#define CE_RXOVER 0x0001
#define CE_OVERRUN 0x0002
#define CE_RXPARITY 0x0004
#define CE_FRAME 0x0008
#define CE_BREAK 0x0010

// The caller's settings, read once by SerialCreateInfo.
struct SerialPortSettings {
    CString strName;      // not read by the layer
    int nPort = 0;        // 0-based: 0 is COM1
    int nBaudRate = 9600;
    int nByteSize = 8;
    int nParity = 0;      // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int nStopBits = 0;    // 0 one, 1 one and a half (no terminal has it), 2 two
    int nFlowFlags = 0;   // SERIAL_FLOW_ bits
};

struct SerialPortCore;

// One open connection, owned by the caller through the pointer that
// SerialCreateInfo fills and SerialDestroyInfo frees. The Windows record's
// handles are pointer-wide here; its two overlapped records are the layer's
// reader state (the core), in their place.
struct SerialPortInfo {
    HANDLE hPort = nullptr;          // null until opened
    int nComPort = 0;                // 1-based
    std::atomic<int> bConnected{0};  // the reader runs while it is set
    int nReserved0 = 0, nReserved1 = 1;
    BYTE byByteSize = 0;
    BYTE byFlowFlags = 0;
    BYTE byParity = 0;
    BYTE byStopBits = 0;
    DWORD dwBaudRate = 0;
    HANDLE hReaderThread = nullptr;  // the reader's pthread_t while it runs
    HWND hOwner = nullptr;           // repainted after every received chunk
    std::atomic<DWORD> dwThreadId{0};  // the reader's kernel thread id while it runs
    SerialPortCore* pCore = nullptr;
    HWND hReceive = nullptr;         // its text is the receive buffer
    HWND hNotify = nullptr;          // none: no message is sent
    UINT uNotifyMessage = 0;
    void* pNotifyObject = nullptr;   // the message's wParam
};

// Fills a new record from the settings (the owner also becomes the notify
// window). FALSE leaves *out null.
BOOL SerialCreateInfo(HWND owner, HWND receiveWindow, const SerialPortSettings* settings, SerialPortInfo** out,
                      UINT message, void* wParamObject);
// Opens "COM<n>", configures it and starts the reader. A port that is not
// mapped, missing or in use, or refuses the settings: FALSE, no message.
BOOL SerialOpen(HWND owner, SerialPortInfo* info);
// Writes on the caller's thread, waiting at most length x (19200 / baud) ms
// (no limit above 19200 baud); FALSE when the port refuses the bytes at once.
BOOL SerialWrite(HWND owner, const char* data, int length, SerialPortInfo* info);
// Closes the connection when it is open (the reader ends first; meanwhile the
// user-interface thread serves the reader's pending calls), frees the record
// and clears *pinfo. FALSE when *pinfo is null.
BOOL SerialDestroyInfo(HWND owner, SerialPortInfo** pinfo);
