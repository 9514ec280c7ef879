#pragma once
// Inside the links layer: what a port handle holds.
#include "platform/comm/Port.h"
#include <chrono>

namespace mexor_comm {
struct PortHandle {
    static constexpr unsigned kMagic = 0x504F5254;  // "PORT": a live handle
    unsigned magic = kMagic;
    int fd = -1;             // non-blocking; closed with the handle
    bool exclusiveTty = false;  // TIOCEXCL set by this open, cleared at its close
    COMMTIMEOUTS timeouts;
};

// The handle's record; null for anything but a live port handle.
PortHandle* FromHandle(HANDLE h);
// Waits until the descriptor takes more bytes (or reports an error); false
// when the time given runs out first. A null time waits for good.
bool WaitWritable(int fd, const std::chrono::steady_clock::time_point* until);
// A terminal's speed outside the standard table (BOTHER); false when the
// driver does not take it exactly.
bool SetOtherSpeed(int fd, unsigned baud);
// A terminal's output speed in bits per second, whatever way it was set; 0
// for a descriptor that is no terminal.
unsigned LineSpeed(int fd);
}
