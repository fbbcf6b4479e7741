#pragma once
// The panel simulator on the program's two serial links (pty pairs), as the board's panel
// microcontroller talks to it: its status frames carry the panel's keys, the program's DMX frames
// come back on the second link.

#include "app/globals.h"
#include "hw/serial_link.h"
#include "sim/panel_simulator.h"

#include <QThread>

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

/** Sends a status frame with keys; true once the whole frame waits at the program's end (after
 *  at most 200 ms). */
inline bool send_panel_keys(PanelSimulator &panel, u16 keys)
{
    panel.setKeyWord(keys);
    panel.sendStatusFrame();
    for (int i = 0; i < 400; ++i) {
        if (link_bytes_waiting(fd_stm32_uart2) >= PanelSimulator::kFrameBytes)
            return true;
        QThread::usleep(500);
    }
    return false;
}
