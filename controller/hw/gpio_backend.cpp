/*
 * Picks the backend on each call: one a test installed first, then a single /dev/mem mapping on
 * the board, otherwise the simulated board's registers.
 */
#include "hw/gpio_backend.h"

#include "hw/gpio_mem.h"
#include "hw/platform.h"
#include "sim/sim_board.h"

namespace {
GpioBackend *installed = nullptr;
}

GpioBackend &default_gpio_backend()
{
    if (installed)
        return *installed;
    if (on_board()) {
        static GpioMem board;
        return board;
    }
    return SimBoard::instance().gpio();
}

void install_gpio_backend(GpioBackend *backend)
{
    installed = backend;
}
