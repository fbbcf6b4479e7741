/*
 * A steady clock starts counting at the first board_clock() call; a test-installed clock replaces
 * it until nullptr is installed again.
 */
#include "hw/board_clock.h"

#include <QElapsedTimer>

namespace {

class SteadyClock : public BoardClock
{
public:
    SteadyClock() { m_timer.start(); }
    qint64 nowUs() override { return m_timer.nsecsElapsed() / 1000; }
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
