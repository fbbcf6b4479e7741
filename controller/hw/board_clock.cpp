#include "hw/board_clock.h"

#include <QElapsedTimer>

namespace {

class SteadyClock : public BoardClock
{
public:
    SteadyClock() { m_timer.start(); }
    qint64 nowMs() override { return m_timer.elapsed(); }
private:
    QElapsedTimer m_timer;
};

BoardClock *installed = nullptr;

} // namespace

BoardClock &board_clock()
{
    static SteadyClock steady;
    return installed ? *installed : steady;
}

void set_board_clock(BoardClock *clock)
{
    installed = clock;
}
