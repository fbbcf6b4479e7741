// Peers on the command port while a show plays, on the real clock: the show the editor builds for
// the cross-program tests (e2e_show_builder) plays on the simulated board, the window's own 10 ms
// loop running it and the panel simulator sending status frames and reading the DMX link, once
// alone (the floor) and once for each of three ways peers press on the port: bytes streamed by one
// peer as fast as the system takes them, volume commands from four peers, fifty connections at
// once. Then the window stays on the automatic firing page, quiet (the floor), and while four peers
// ask for reloads.
//
// Printed for each, beside its floor: the longest time the panel went without a DMX frame, and
// how late each fire command reached its module after its designed time (the first of its copies).
// Goal: the longest gap within 1.5 times the floor's and no fire later than its floor by more
// than one 40 ms slot. tst_link_flood checks what the loop does meanwhile, pass by pass; this
// measures it on the clock.

#include "commandflood.h"
#include "controllerbench.h"
#include "e2e_show.h"

#include "hw/board_clock.h"
#include "link/command_port.h"
#include "show/showtime.h"
#include "sim/sim_board.h"

#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

using namespace controller_bench;

constexpr quint16 arms = 0x0100 | 0x0800, ready = 0x2000, fire = 0x0400;
const QString show_Name = QStringLiteral("e2e");

/** What the panel and the air saw of a stretch of the run. */
struct Seen {
    qint64 longest_Gap_Ms = 0;
    std::vector<qint64> fire_Late_Ms;   ///< in the order of the show's fires
};

quint16 command_Port()
{
    return window->findChild<CommandServer *>()->serverPort();
}

/** Plays the show from READY and FIRE to its end, press() running the event loop while it plays
 *  (or none); what the panel and the air saw. */
Seen play(const std::function<void()> &press)
{
    Air &air = SimBoard::instance().air();
    std::vector<int> heard_Before;
    for (const e2e::Fire &designed : e2e::kFires)
        heard_Before.push_back(air.module(quint8(designed.module))->fires().size());
    simulator->clearDmxFrames();
    simulator->setKeyWord(arms);
    run_until([] { return safe_ch_key_flag; }, 30000);
    simulator->setKeyWord(arms | ready | fire);
    run_until([] { return play_video_flag == 2; }, 30000);
    simulator->setKeyWord(arms);
    // Board time at which the show started: each look gives it plus the time since the last
    // step, the smallest the closest.
    qint64 zero_Ms = std::numeric_limits<qint64>::max();
    qint64 end_Ms = 0;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (play_video_flag != 2)
            return;
        end_Ms = board_clock().nowMs();
        if (show_time().clock() > 0)
            zero_Ms = std::min(zero_Ms, end_Ms - show_time().clock());
    });
    look.start(1);
    if (press)
        press();
    run_until([] { return play_video_flag != 2; }, 60000);
    simulator->setKeyWord(0);

    Seen seen;
    seen.longest_Gap_Ms = longest_dmx_gap(simulator->dmxFrames(), zero_Ms, end_Ms);
    for (size_t i = 0; i < std::size(e2e::kFires); ++i) {
        const e2e::Fire &designed = e2e::kFires[i];
        const QVector<ModuleFire> &heard = air.module(quint8(designed.module))->fires();
        qint64 late = -1;
        for (int j = heard_Before[i]; j < heard.size() && late < 0; ++j)
            if (heard.at(j).channel == designed.channel)
                late = heard.at(j).timeMs - zero_Ms - designed.timeMs;
        seen.fire_Late_Ms.push_back(late);
    }
    return seen;
}

void print(const char *what, const Seen &seen, const Seen &floor)
{
    std::printf("%s: longest DMX gap %lld ms (floor %lld ms, x%.2f); fires late by", what,
                static_cast<long long>(seen.longest_Gap_Ms), static_cast<long long>(floor.longest_Gap_Ms),
                double(seen.longest_Gap_Ms) / double(std::max<qint64>(1, floor.longest_Gap_Ms)));
    for (size_t i = 0; i < seen.fire_Late_Ms.size(); ++i)
        std::printf(" %lld ms (floor %lld)", static_cast<long long>(seen.fire_Late_Ms[i]),
                    static_cast<long long>(floor.fire_Late_Ms[i]));
    std::printf("\n");
    std::fflush(stdout);
}

int press_On_The_Port()
{
    for (const e2e::Fire &designed : e2e::kFires) {
        FiringModule *module = SimBoard::instance().air().module(quint8(designed.module));
        if (!module) {
            std::fprintf(stderr, "module %d is not on the air\n", designed.module);
            return 1;
        }
        module->setRecording(true);
    }
    simulator->watchDmxLink();
    simulator->setStatusPeriodMs(20);
    open_auto_fire_page();
    if (dot_row <= 0) {
        std::fprintf(stderr, "the show was not loaded\n");
        return 1;
    }
    const quint16 port = command_Port();
    const Seen alone = play({});
    print("alone (floor)", alone, alone);
    print("bytes from one peer", play([port] {
              Flood flood(port, 1, {QByteArray(64 * 1024, 'f')}, 0);
              run_until([] { return play_video_flag != 2; }, 60000);
          }),
          alone);
    print("volume from four peers", play([port] {
              Flood flood(port, 4, {QByteArray("\xFA\x20"), QByteArray("\xFA\x32")}, 200);
              run_until([] { return play_video_flag != 2; }, 60000);
          }),
          alone);
    print("fifty connections at once", play([port] {
              std::vector<int> burst;
              for (int i = 0; i < 50; ++i)
                  burst.push_back(connect_to_port(port, false));
              run_until([] { return play_video_flag != 2; }, 60000);
              for (int socket : burst)
                  if (socket >= 0)
                      ::close(socket);
          }),
          alone);

    const qint64 quiet_Ms = board_clock().nowMs();
    run_until([] { return false; }, 3000);
    const qint64 asked_Ms = board_clock().nowMs();
    {
        Flood flood(port, 4, {QByteArray("\xF4\xFF")}, 1000);
        run_until([] { return false; }, 3000);
    }
    const qint64 quiet_Gap_Ms = longest_dmx_gap(simulator->dmxFrames(), quiet_Ms, asked_Ms);
    const qint64 reload_Gap_Ms = longest_dmx_gap(simulator->dmxFrames(), asked_Ms, board_clock().nowMs());
    std::printf("reloads asked by four peers: longest DMX gap %lld ms (floor, quiet before: %lld ms, x%.2f)\n",
                static_cast<long long>(reload_Gap_Ms), static_cast<long long>(quiet_Gap_Ms),
                double(reload_Gap_Ms) / double(std::max<qint64>(1, quiet_Gap_Ms)));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(keep_log_lines);
    return with_window(
        argc, argv, "00,01,02",
        [](const QString &root) { return build_show_in_root(root, QStringLiteral(SHOW_BUILDER), {show_Name}); },
        [] { return press_On_The_Port(); });
}
