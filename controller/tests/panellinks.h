#pragma once
// The panel simulator on the program's two serial links (pty pairs), as the board's panel
// microcontroller talks to it: its status frames carry the panel's keys, the program's DMX frames
// come back on the second link.

#include "app/globals.h"
#include "hw/serial_link.h"
#include "sim/panel_simulator.h"
#include "waitfor.h"

#include <QElapsedTimer>
#include <QThread>

#include <functional>

#include <sys/ioctl.h>
#include <unistd.h>

/** Opens the simulator's ptys and the program's ends of both links; false when one fails. */
inline bool attach_panel(PanelSimulator &panel)
{
    if (!panel.open())
        return false;
    uart_init(&fd_stm32_uart2, panel.panelLinkPath().toLocal8Bit().constData(), 31250);
    uart_init(&fd_stm32_uart3, panel.dmxLinkPath().toLocal8Bit().constData(), 1500000);
    return fd_stm32_uart2 >= 0 && fd_stm32_uart3 >= 0;
}

/** Closes the program's ends of both links. */
inline void detach_panel()
{
    ::close(fd_stm32_uart2);
    ::close(fd_stm32_uart3);
    fd_stm32_uart2 = fd_stm32_uart3 = -1;
}

/** Bytes waiting to be read at the program's end of the link fd. */
inline int link_bytes_waiting(int fd)
{
    int bytes = 0;
    return ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : 0;
}

/** Sends a status frame with keys; true once the whole frame waits at the program's end behind
 *  the frames already waiting there; false when it never came. */
inline bool send_panel_keys(PanelSimulator &panel, u16 keys)
{
    const int before = link_bytes_waiting(fd_stm32_uart2);
    panel.setKeyWord(keys);
    panel.sendStatusFrame();
    // A pty carries it at once on an idle machine; a busy one may take its time.
    QElapsedTimer waited;
    waited.start();
    while (link_bytes_waiting(fd_stm32_uart2) < before + PanelSimulator::kFrameBytes) {
        if (waited.elapsed() > generous_Wait_Ms)
            return false;
        QThread::usleep(500);
    }
    return true;
}

/** Sends a status frame with keys and runs passes of the main loop until the program has taken
 *  them as its key word; true when it has within 500 passes. */
inline bool take_panel_keys(PanelSimulator &panel, u16 keys, const std::function<void()> &pass)
{
    if (!send_panel_keys(panel, keys))
        return false;
    for (int i = 0; i < 500 && key_old != keys; ++i)
        pass();
    return key_old == keys;
}
