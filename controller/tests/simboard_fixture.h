#pragma once
// A fresh simulated board per test, reached through the GPIO calls, with the
// radio-bus and lamp pins set up as at start-up, and a clock the test sets.

#include "app/globals.h"
#include "app/loopjobs.h"
#include "app/startup.h"
#include "hw/board_clock.h"
#include "link/gpio.h"
#include "hw/gpio_backend.h"
#include "show/audio_output.h"
#include "show/showplayer.h"
#include "sim/sim_board.h"
#include "waitfor.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>
#include <initializer_list>
#include <memory>

/** Bytes from a list of values 0-255. */
inline QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

struct SimBoardFixture
{
    std::unique_ptr<SimBoard> board;
    StubClock clock{1000};
    /** Each pass first waits for the show's reads asked beside the loop (await_show_reads()), as on
     *  a board whose reads keep up with passes that these, run as fast as they go, skip over; a
     *  test that plays a show against the board clock sets it. Unset, a pass waits for nothing and
     *  a late block is late. */
    bool reads_keep_up = false;

    void setUp()
    {
        board = std::make_unique<SimBoard>();
        clock.set(1000);
        clock.setStepPerRead(0);
        set_board_clock(&clock);
        install_gpio_backend(&board->gpio());
        // A window made on this board serves its TCP link on loopback at a free port, so that
        // tests running side by side never share one.
        rndis_ip = QStringLiteral("127.0.0.1");
        server_port = 0;
        GPIO_Init();
        // Idle levels of the radio bus and the lamp latch (selects high, clock low).
        for (unsigned pin : {2u, 7u, 6u}) {
            GPIO_ConfigPin(PC, pin, OUTPUT);
            GPIO_SetPin(PC, pin, 1);
        }
        for (unsigned pin : {1u, 3u}) {
            GPIO_ConfigPin(PC, pin, OUTPUT);
            GPIO_SetPin(PC, pin, 0);
        }
        for (unsigned pin : {0u, 8u, 9u})
            GPIO_ConfigPin(PC, pin, INPUT);
    }

    /** Takes the results of the work beside the loop, as passes do, until the block of the show's
     *  slots and the music asked for have arrived; fails when they did not within the bound of a
     *  wait. For a test whose board time does not wait for the reads. */
    static void await_show_reads()
    {
        const auto reading = [] { return loop_jobs().busy(ShowBlockJob) || loop_jobs().busy(MusicReadJob); };
        QElapsedTimer waited;
        waited.start();
        while (reading() && waited.elapsed() < generous_Wait_Ms) {
            QThread::usleep(100);
            loop_jobs().take();
        }
        QVERIFY2(!reading(), "the show's reads asked beside the loop did not arrive");
    }

    /** count main loop passes of window, each 10 ms of board time after the one before;
     *  after_each runs after every pass (a simulator reading the DMX link, say). */
    template <typename Window, typename AfterEach>
    void run_passes(Window &window, int count, AfterEach after_each)
    {
        for (int i = 0; i < count; ++i) {
            if (reads_keep_up)
                await_show_reads();
            clock.advance(10);
            window.timer_out0();
            after_each();
        }
    }
    template <typename Window>
    void run_passes(Window &window, int count)
    {
        run_passes(window, count, [] {});
    }

    /** Passes as run_passes() while busy() holds, the threads beside the loop given a breath
     *  between two; false when it still holds after the bound of a wait. */
    template <typename Window, typename Busy>
    bool run_passes_while(Window &window, Busy busy)
    {
        QElapsedTimer waited;
        waited.start();
        while (busy() && waited.elapsed() < generous_Wait_Ms) {
            QThread::msleep(1);
            run_passes(window, 1);
        }
        return !busy();
    }

    /** A packet of an outside transmitter with the header id, put on the air of band (433 or 868
     *  MHz) now, on the channel the program uses. */
    void putOnAir(int bandMHz, const QByteArray &data, quint16 id)
    {
        AirPacket packet;
        packet.timeMs = clock.nowMs();
        packet.bandMHz = bandMHz;
        packet.carrierHz = channel_carrier_hz(bandMHz, rf22_channel);
        packet.header = bytes({id >> 8, id & 0xFF});
        packet.data = data;
        packet.sender = QStringLiteral("module");
        const PortCBusHold bus;
        board->air().putOnAir(packet);
    }

    /** As putOnAir; true once the band's radio has handed the packet on to the program (within 2 s
     *  of real time). */
    bool putOnAirTaken(int bandMHz, const QByteArray &data, quint16 id)
    {
        putOnAir(bandMHz, data, id);
        Si4432Model &radio = bandMHz == 433 ? board->radio1() : board->radio2();
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            {
                const PortCBusHold bus;
                if (!board->air().hasPending() && !(radio.peek(0x03) & 0x02))
                    return true;
            }
            if (waited.elapsed() > 2000)
                return false;
            QThread::usleep(500);
        }
    }

    void tearDown()
    {
        GPIO_Free();
        install_gpio_backend(nullptr);
        set_board_clock(nullptr);
        board.reset();
    }
};
