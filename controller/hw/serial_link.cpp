/*
 * Opens and configures the serial links to the panel microcontroller, and makes pseudo-terminal
 * pairs that stand in for them on a PC. uart_init puts a descriptor into raw mode and sets the
 * rate: a standard rate goes through termios, any other rate gets 38400 and then a custom divisor.
 * Failed opens are recorded in a list that take_serial_link_failures hands over and empties. The
 * link paths depend on on_board(), so they must be asked for after main has chosen the platform.
 */
#include "hw/serial_link.h"

#include "hw/platform.h"

#include <QDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Filled by uart_init on each failed open and emptied by take_serial_link_failures.
QStringList failures;

QString link_path(const char *boardDevice, const char *variable)
{
    if (on_board())
        return QString::fromLatin1(boardDevice);
    return qEnvironmentVariable(variable);
}

speed_t standard_speed(int rate)
{
    switch (rate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 921600: return B921600;
    case 1000000: return B1000000;
    case 1152000: return B1152000;
    case 1500000: return B1500000;
    case 2000000: return B2000000;
    case 2500000: return B2500000;
    case 3000000: return B3000000;
    case 3500000: return B3500000;
    case 4000000: return B4000000;
    // B0 marks a rate without a termios constant, and uart_init then takes the custom divisor
    // path.
    default: return B0;
    }
}

void apply(int fd, termios *tio, speed_t speed)
{
    cfsetispeed(tio, speed);
    cfsetospeed(tio, speed);
    if (tcsetattr(fd, TCSANOW, tio) != 0)
        qWarning("tcsetattr error");
    // Discards input received before the new settings applied.
    tcflush(fd, TCIFLUSH);
}

// Non-standard rates go through the driver's custom divisor.
int set_custom_rate(int fd, const char *path, int rate)
{
    serial_struct serial{};
    if (ioctl(fd, TIOCGSERIAL, &serial) != 0) {
        // A pty has no UART behind it: the rate does not matter there.
        qWarning("%s: no custom divisor (%s), rate %d passed over", path, strerror(errno), rate);
        return 0;
    }
    // With ASYNC_SPD_CUST the driver uses custom_divisor whenever the termios speed is 38400,
    // which is why uart_init applies B38400 first.
    serial.flags = (serial.flags & ~ASYNC_SPD_MASK) | ASYNC_SPD_CUST;
    // Rounded to the nearest divisor. For a baud_base of 1 500 000 and 31 250 baud it is (1 500
    // 000 + 15 625) / 31 250 = 48, giving exactly 31 250.
    serial.custom_divisor = (serial.baud_base + rate / 2) / rate;
    const int closest = serial.custom_divisor ? serial.baud_base / serial.custom_divisor : 0;
    // The achieved rate must lie within 2 %, which is 30 625 to 31 875 for 31 250 baud. A zero
    // divisor gives 0 and fails too.
    if (closest < rate * 98 / 100 || closest > rate * 102 / 100) {
        qWarning("Cannot set serial port speed to %d. Closest possible is %d", rate, closest);
        return -1;
    }
    if (ioctl(fd, TIOCSSERIAL, &serial) != 0)
        qWarning("%s: setting the custom divisor failed (%s)", path, strerror(errno));
    // Returns the rate actually achieved; a port without a divisor returns 0 above.
    return closest;
}

} // namespace

int uart_init(int *fd, const char *path, int rate)
{
    if (*fd > 0)
        close(*fd);
    *fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (*fd < 0) {
        qWarning("open %s error!", path);
        failures.append(QStringLiteral("open %1 error!").arg(QString::fromLocal8Bit(path)));
        return -1;
    }
    qDebug("open %s ok!", path);
    termios tio{};
    if (tcgetattr(*fd, &tio) != 0)
        qWarning("%s: tcgetattr failed (%s)", path, strerror(errno));
    // Raw I/O: no CR/LF translation, no software flow control, no output post-processing, and no
    // signals, canonical lines or echo.
    tio.c_iflag &= ~tcflag_t(INLCR | IGNCR | ICRNL | IXON | IXOFF);
    tio.c_oflag &= ~tcflag_t(OPOST | ONLCR | OCRNL | ONOCR | ONLRET);
    tio.c_lflag &= ~tcflag_t(ISIG | ICANON | ECHO | ECHOE);
    // VTIME counts tenths of a second.
    tio.c_cc[VTIME] = 10;
    tio.c_cc[VMIN] = 0;
    const speed_t speed = standard_speed(rate);
    if (speed != B0) {
        apply(*fd, &tio, speed);
        return 0;
    }
    apply(*fd, &tio, B38400);
    return set_custom_rate(*fd, path, rate);
}

QStringList take_serial_link_failures()
{
    QStringList taken;
    taken.swap(failures);
    return taken;
}

bool open_pty_pair(PtyPair *pty)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0)
        return false;
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        close(master);
        return false;
    }
    char name[128];
    // name receives the path of the slave end, which callers open as the link.
    if (ptsname_r(master, name, sizeof name) != 0) {
        close(master);
        return false;
    }
    const int slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave < 0) {
        close(master);
        return false;
    }
    // Raw from the start: no echo or line editing before the program sets the link up.
    termios tio{};
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    pty->master = master;
    // Kept open so the slave side always has a holder; close_pty_pair closes it.
    pty->slaveKeeper = slave;
    pty->slavePath = QString::fromLocal8Bit(name);
    return true;
}

// Closes whichever ends are open and resets the pair to -1 descriptors and an empty path, so a
// second call closes nothing.
void close_pty_pair(PtyPair *pty)
{
    if (pty->master >= 0)
        close(pty->master);
    if (pty->slaveKeeper >= 0)
        close(pty->slaveKeeper);
    *pty = PtyPair();
}

QString panel_status_link_path()
{
    return link_path("/dev/ttyS1", "TESSARON_STATUS_TTY");
}

QString panel_dmx_link_path()
{
    return link_path("/dev/ttyS2", "TESSARON_DMX_TTY");
}
