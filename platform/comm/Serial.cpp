// The serial-port layer on termios: open and set-up, the reader thread, writes
// bounded by the line's speed, and a close that waits for the reader.
//
// Threads: the reader touches the record, the port and its own wake-up
// descriptor; every window call it makes (the receive window's text, the
// owner's repaint, the notify message) runs on the user-interface thread while
// it waits. The connected flag is the one signal from the closer to the
// reader; the wake-up descriptor ends the reader's wait on it.
#include "platform/comm/Serial.h"
#include "platform/comm/PortImpl.h"
#include "platform/afx/WndImpl.h"
#include <algorithm>
#include <cerrno>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {
// The wake-up descriptor's slot once the closer has taken it.
const int kWakeTaken = -2;
const size_t kReceiveLimit = 9999;  // the receive window's text with its closing NUL
const int kChunk = 512;
}  // namespace

struct SerialPortCore {
    std::thread reader;
    // The reader's wake-up descriptor, -1 before it is made and after the
    // reader let it go. Whoever takes it out of the slot closes it.
    std::atomic<int> wake{-1};
    std::atomic<bool> ended{false};
    // Set when a close from the port's own notify handler hands the freeing
    // of the record to the reader, which is waiting for that handler.
    std::atomic<bool> freeOnExit{false};
    // The driver's error counters as last seen (TIOCGICOUNT).
    std::atomic<int> frame{0}, overrun{0}, parity{0}, brk{0}, bufOverrun{0};
    // User-interface thread only.
    bool inNotify = false;  // this port's notify handler is running
    bool closing = false;   // SerialDestroyInfo is under way
};

namespace {
struct Speed {
    int baud;
    speed_t code;
};
const Speed kSpeeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},         {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

int PortFd(const SerialPortInfo* info) { return mexor_comm::Descriptor(info->hPort); }

// Modem lines: a terminal pair has none and refuses the calls, which is no failure.
void SetLine(int fd, int line, bool on) { ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line); }
bool DsrOn(int fd) {
    int lines = 0;
    return ioctl(fd, TIOCMGET, &lines) != 0 || (lines & TIOCM_DSR);
}

// The error flags the driver counted since the last call; 0 where the driver
// keeps no counters (terminal pairs, most USB adapters).
DWORD SerialClearErrors(SerialPortInfo* info) {
    serial_icounter_struct c{};
    if (ioctl(PortFd(info), TIOCGICOUNT, &c) != 0) return 0;
    SerialPortCore* core = info->pCore;
    DWORD flags = 0;
    auto step = [&flags](std::atomic<int>& seen, int now, DWORD flag) {
        if (seen.exchange(now) != now) flags |= flag;
    };
    step(core->bufOverrun, c.buf_overrun, CE_RXOVER);
    step(core->overrun, c.overrun, CE_OVERRUN);
    step(core->parity, c.parity, CE_RXPARITY);
    step(core->frame, c.frame, CE_FRAME);
    step(core->brk, c.brk, CE_BREAK);
    return flags;
}

// The receive window's text grows by the bytes, a NUL byte as '0', up to
// 9,998 characters; what does not fit is lost until the user empties it.
void SerialAppendText(HWND owner, const char* bytes, int length, SerialPortInfo* info) {
    HWND h = info->hReceive;
    if (!h || length <= 0) return;
    // one call on the user-interface thread, so nothing changes the text between the read and the write
    mexor_afx::RunOnUiThread(h, nullptr, [&] {
        std::string text(kReceiveLimit, '\0');
        size_t n = (size_t)std::max(0, ::GetWindowText(h, &text[0], (int)kReceiveLimit));
        for (int i = 0; i < length && n < kReceiveLimit - 1; ++i) text[n++] = bytes[i] ? bytes[i] : '0';
        text.resize(n);
        ::SetWindowText(h, text.c_str());
    });
}

void AppendErrorCode(HWND owner, DWORD code, SerialPortInfo* info) {
    CString s;
    s.Format("<CE-%u>", code);
    SerialAppendText(owner, s, s.GetLength(), info);
}

// Up to maximum of the bytes waiting; 0 when none wait or the read failed.
int SerialRead(HWND owner, char* buffer, int maximum, SerialPortInfo* info) {
    const int fd = PortFd(info);
    SerialClearErrors(info);
    int waiting = 0;
    if (ioctl(fd, FIONREAD, &waiting) != 0) waiting = 0;
    int count = std::min(waiting, maximum);
    if (count <= 0) return 0;
    for (;;) {
        ssize_t n = read(fd, buffer, (size_t)count);
        if (n > 0) return (int)n;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return 0;
        break;
    }
    if (DWORD flags = SerialClearErrors(info)) AppendErrorCode(owner, flags, info);
    return 0;
}

// The line as it is now differs from the one asked for in its character
// size and parity bit at most.
bool KeptOnlySizeAndParity(int fd, const termios& asked) {
    termios now;
    if (tcgetattr(fd, &now) != 0) return false;
    const tcflag_t kept = CSIZE | PARENB;
    return (now.c_cflag & ~kept) == (asked.c_cflag & ~kept) && now.c_iflag == asked.c_iflag &&
           now.c_oflag == asked.c_oflag && now.c_lflag == asked.c_lflag && now.c_cc[VMIN] == asked.c_cc[VMIN] &&
           now.c_cc[VTIME] == asked.c_cc[VTIME] && now.c_cc[VSTART] == asked.c_cc[VSTART] &&
           now.c_cc[VSTOP] == asked.c_cc[VSTOP];
}

BOOL SerialSetup(SerialPortInfo* info) {
    const int fd = PortFd(info);
    termios t;
    if (tcgetattr(fd, &t) != 0) return FALSE;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (info->byByteSize) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    case 8: t.c_cflag |= CS8; break;
    default: return FALSE;
    }
    switch (info->byParity) {
    case 0: break;
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    case 3: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: t.c_cflag |= PARENB | CMSPAR; break;
    default: return FALSE;
    }
    switch (info->byStopBits) {
    case 0: break;
    case 2: t.c_cflag |= CSTOPB; break;
    default: return FALSE;  // one and a half: no terminal offers it
    }
    // Parity errors are counted by the driver and reported as <CE-%u>; the
    // byte itself comes through unchanged (no INPCK, which would make it NUL).
    if (info->byFlowFlags & SERIAL_FLOW_RTSCTS) t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (info->byFlowFlags & SERIAL_FLOW_XONXOFF) t.c_iflag |= IXON | IXOFF;
    t.c_cc[VSTART] = 17;
    t.c_cc[VSTOP] = 19;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    const DWORD baud = info->dwBaudRate;
    if (baud == 0 || baud > 0x7FFFFFFF) return FALSE;
    const Speed* standard = nullptr;
    for (const Speed& s : kSpeeds)
        if ((DWORD)s.baud == baud) standard = &s;
    speed_t code = standard ? standard->code : B38400;
    cfsetispeed(&t, code);
    cfsetospeed(&t, code);
    // tcsetattr succeeds when any part was taken: the rate must have been.
    // (A line without a wire, a terminal pair, keeps 8 bits and no parity
    // whatever it is told; that is no reason to refuse it. The C library
    // reports such a line as EINVAL with all the rest taken.)
    if (tcsetattr(fd, TCSANOW, &t) != 0 && (errno != EINVAL || !KeptOnlySizeAndParity(fd, t))) return FALSE;
    termios back;
    if (tcgetattr(fd, &back) != 0) return FALSE;
    if (standard ? cfgetospeed(&back) != code : !mexor_comm::SetOtherSpeed(fd, baud)) return FALSE;
    // RTS stays on unless the handshake drives it
    if (!(info->byFlowFlags & SERIAL_FLOW_RTSCTS)) SetLine(fd, TIOCM_RTS, true);
    return TRUE;
}

// The owner's repaint and the notify message, on the user-interface thread.
void Deliver(SerialPortInfo* info) {
    mexor_afx::RunOnUiThread(nullptr, nullptr, [info] {
        if (info->hOwner && ::IsWindow(info->hOwner))
            if (CWnd* w = CWnd::FromHandle(info->hOwner)) w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        if (!info->hNotify || !::IsWindow(info->hNotify)) return;
        SerialPortCore* core = info->pCore;
        core->inNotify = true;
        ::SendMessage(info->hNotify, info->uNotifyMessage, (WPARAM)info->pNotifyObject, 0);
        core->inNotify = false;
    });
}

void ReadLoop(SerialPortInfo* info, int wake) {
    const int fd = PortFd(info);
    bool hungUp = false;
    while (info->bConnected.load()) {
        pollfd p[2] = {{wake, POLLIN, 0}, {fd, POLLIN, 0}};
        int n = poll(p, hungUp ? 1 : 2, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (p[0].revents) {
            eventfd_t v;
            eventfd_read(wake, &v);
            continue;
        }
        if (hungUp || !p[1].revents) continue;
        bool got = false;
        while (info->bConnected.load()) {
            char buffer[kChunk];
            int read = SerialRead(info->hOwner, buffer, kChunk, info);
            if (read == 0) break;
            got = true;
            SerialAppendText(info->hOwner, buffer, read, info);
            Deliver(info);
        }
        // A line that hung up (an adapter pulled, the other end of a terminal
        // pair closed) stays ready for good with nothing to read: from now on
        // only the wake-up ends the wait.
        if (!got && (p[1].revents & (POLLHUP | POLLERR | POLLNVAL))) hungUp = true;
    }
}

void SerialReaderThread(SerialPortInfo* info) {
    SerialPortCore* core = info->pCore;
    info->dwThreadId = (DWORD)gettid();
    int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        MessageBox(nullptr, "Failed to create event for thread!", "TTY Error!", MB_OK | MB_ICONEXCLAMATION);
    } else {
        int none = -1;
        // a close that came first has found no descriptor: nothing to wait for
        const bool published = core->wake.compare_exchange_strong(none, wake);
        if (published) ReadLoop(info, wake);
        // a closer that took it from the slot closes it after the join, unless it handed the record over
        const bool closerHasIt = published && core->wake.exchange(-1) == kWakeTaken && !core->freeOnExit.load();
        if (!closerHasIt) close(wake);
    }
    info->dwThreadId = 0;
    if (core->freeOnExit.load()) {
        core->reader.detach();
        delete core;
        delete info;
        return;
    }
    // the last touch of the record: from here on the closer may free it
    core->ended.store(true);
}

// Waits until the line has sent what is queued for it, within twice the time
// the queue takes at the line's speed and two seconds more: a line held by flow
// control keeps its bytes for ever.
void DrainOutput(int fd, DWORD baud) {
    int queued = 0;
    if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
    const long long bitsPerSecond = std::max<DWORD>(baud, 300);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(2000 + (long long)queued * 10 * 2000 / bitsPerSecond);
    while (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && std::chrono::steady_clock::now() < until)
        poll(nullptr, 0, 10);
}

// Ends the reader and closes the port. TRUE when the reader has the record
// to free: the close came from the port's own notify handler, which the
// reader waits for, so it cannot be joined here.
bool SerialClose(SerialPortInfo* info) {
    SerialPortCore* core = info->pCore;
    info->bConnected = 0;
    int wake = core->wake.exchange(kWakeTaken);
    if (wake >= 0) eventfd_write(wake, 1);
    const bool handOver = core->inNotify;
    if (handOver) {
        core->freeOnExit = true;
    } else {
        // The reader may be waiting for this thread (its text, its notify):
        // those calls run here until it has ended.
        while (!mexor_afx::WaitServingCalls([core] { return core->ended.load(); }, 60000)) {
        }
        if (core->reader.joinable()) core->reader.join();
        if (wake >= 0) close(wake);
        info->hReaderThread = nullptr;
    }
    const int fd = PortFd(info);
    // A write on Windows ends once its bytes are on their way; here they may
    // still be in the terminal's queue (a pseudo-terminal's pass to its other
    // end runs later), which an output flush would throw away. They go out
    // first; only what came in unread is dropped.
    DrainOutput(fd, info->dwBaudRate);
    SetLine(fd, TIOCM_DTR, false);
    tcflush(fd, TCIFLUSH);
    CloseHandle(info->hPort);
    info->hPort = nullptr;
    return handOver;
}

bool WaitForDsr(int fd, const std::chrono::steady_clock::time_point* until) {
    while (!DsrOn(fd)) {
        if (until && std::chrono::steady_clock::now() >= *until) return false;
        poll(nullptr, 0, 10);
    }
    return true;
}
}  // namespace

BOOL SerialCreateInfo(HWND owner, HWND receiveWindow, const SerialPortSettings* settings, SerialPortInfo** out,
                      UINT message, void* wParamObject) {
    if (!out) return FALSE;
    *out = nullptr;
    if (!settings) return FALSE;
    auto* info = new SerialPortInfo;
    info->nComPort = settings->nPort + 1;
    info->dwBaudRate = (DWORD)settings->nBaudRate;
    info->byByteSize = (BYTE)settings->nByteSize;
    info->byFlowFlags = (BYTE)settings->nFlowFlags;
    info->byParity = (BYTE)settings->nParity;
    info->byStopBits = (BYTE)settings->nStopBits;
    info->hOwner = owner;
    info->hNotify = owner;
    info->hReceive = receiveWindow;
    info->uNotifyMessage = message;
    info->pNotifyObject = wParamObject;
    info->pCore = new SerialPortCore;
    *out = info;
    return TRUE;
}

BOOL SerialOpen(HWND owner, SerialPortInfo* info) {
    if (!info) {
        AfxMessageBox("Openda NULL Deger");
        return FALSE;
    }
    CString name;
    name.Format("%s%d", "COM", info->nComPort);
    HANDLE h = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    info->hPort = h;
    // A terminal's queues have the kernel's sizes. What came in before the
    // open is dropped; the output queue holds only bytes of an earlier close
    // still on their way, which are kept.
    tcflush(PortFd(info), TCIFLUSH);
    COMMTIMEOUTS timeouts;
    timeouts.ReadIntervalTimeout = 0xFFFFFFFF;
    timeouts.ReadTotalTimeoutConstant = 1000;
    timeouts.WriteTotalTimeoutMultiplier = info->dwBaudRate ? 19200 / info->dwBaudRate : 0;
    SetCommTimeouts(h, &timeouts);
    if (!SerialSetup(info)) {
        CloseHandle(h);
        info->hPort = nullptr;
        return FALSE;
    }
    // what the driver counted before this connection is not its error
    SerialClearErrors(info);
    info->bConnected = 1;
    try {
        info->pCore->reader = std::thread(SerialReaderThread, info);
    } catch (const std::exception&) {
        info->bConnected = 0;
        CloseHandle(h);
        info->hPort = nullptr;
        return FALSE;
    }
    info->hReaderThread = (HANDLE)info->pCore->reader.native_handle();
    SetLine(PortFd(info), TIOCM_DTR, true);
    return TRUE;
}

BOOL SerialWrite(HWND owner, const char* data, int length, SerialPortInfo* info) {
    if (!info || !info->hPort || !data || length < 0) return FALSE;
    const int fd = PortFd(info);
    COMMTIMEOUTS t;
    GetCommTimeouts(info->hPort, &t);
    const bool bounded = t.WriteTotalTimeoutMultiplier || t.WriteTotalTimeoutConstant;
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds((long long)t.WriteTotalTimeoutMultiplier * length +
                                                 t.WriteTotalTimeoutConstant);
    // DTR/DSR handshake: the device takes bytes only while it shows DSR
    if ((info->byFlowFlags & SERIAL_FLOW_DTRDSR) && !WaitForDsr(fd, bounded ? &until : nullptr)) {
        TRACE("\nProbable Write Timeout: Total of %ld bytes sent", 0L);
        return TRUE;
    }
    ssize_t n;
    do n = write(fd, data, (size_t)length);
    while (n < 0 && errno == EINTR);
    if (n == length) return TRUE;
    if (n < 0 && errno != EAGAIN) {
        if (DWORD flags = SerialClearErrors(info)) AppendErrorCode(owner, flags, info);
        return FALSE;
    }
    // Pending: the rest goes as the line takes it, within the time-out.
    long sent = n > 0 ? (long)n : 0;
    while (sent < length && mexor_comm::WaitWritable(fd, bounded ? &until : nullptr)) {
        n = write(fd, data + sent, (size_t)(length - sent));
        if (n > 0) {
            sent += (long)n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            AppendErrorCode(owner, (DWORD)errno, info);
            if (DWORD flags = SerialClearErrors(info)) AppendErrorCode(owner, flags, info);
            break;
        }
    }
    if (sent == length) TRACE("\n%ld bytes written", sent);
    else TRACE("\nProbable Write Timeout: Total of %ld bytes sent", sent);
    return TRUE;
}

BOOL SerialDestroyInfo(HWND owner, SerialPortInfo** pinfo) {
    if (!pinfo || !*pinfo) return FALSE;
    SerialPortInfo* info = *pinfo;
    *pinfo = nullptr;
    SerialPortCore* core = info->pCore;
    // closed again from a notify handler that the close further up serves: that close frees it
    if (core->closing) return TRUE;
    core->closing = true;
    if (info->bConnected && SerialClose(info)) return TRUE;
    // not connected: a reader that ended on its own is joined here
    if (core->reader.joinable()) core->reader.join();
    delete core;
    delete info;
    return TRUE;
}
