#include "gpio_backend.h"

#include "gpio_mem.h"
#include "platform.h"
#include "sim_board.h"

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
