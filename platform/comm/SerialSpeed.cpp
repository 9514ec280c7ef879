// Line speeds outside the standard table: set and read through the kernel's
// termios2 (BOTHER), whose header cannot share a unit with the C library's
// <termios.h>.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace mexor_comm {
bool SetOtherSpeed(int fd, unsigned baud) {
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    if (ioctl(fd, TCSETS2, &t) != 0) return false;
    // a driver that cannot run at the rate keeps another one
    return ioctl(fd, TCGETS2, &t) == 0 && t.c_ospeed == baud && t.c_ispeed == baud;
}

unsigned LineSpeed(int fd) {
    struct termios2 t;
    return ioctl(fd, TCGETS2, &t) == 0 ? t.c_ospeed : 0;
}
}  // namespace mexor_comm
