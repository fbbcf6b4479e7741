// The show an operator plays under time code, as the board plays it: the window shown and running
// on its own 10 ms timer, painted, on the automatic firing page with the 60-minute show the editor
// builds (hour_show_builder) and its music, on 64 firing modules, the radios' air time waited for
// as on the board. The panel peer sends a status frame every 40 ms of the real clock, carrying MIDI
// time code (25 fps) that runs with the real clock from the start of the play, so the show plays
// in real time: ten minutes of it by default, the whole hour with --minutes=60 (a shorter run, for
// trying it out, with --minutes=0.5).
//
// Floors measured in the same run, each a tenth of the play's length (at least 10 s): the home
// page, and the automatic firing page with the show loaded and armed but not playing, the same
// status frames arriving. It prints the passes, the paints and the work of each 10 ms period
// (median, 99th and 99.9th percentile, longest) against the loaded floor, the longest passes with
// what they were doing, the resident memory over the play (sampled every 10 s), and the latency
// of every fire command (the board clock when it first reached its module minus the time code's
// start and its designed time) beside its floor: the pass the slot grid alone allows, its slot's 40 ms
// step followed by one command a pass on the three passes between steps.

#include "controllerbench.h"
#include "hourfires.h"
#include "hw/board_clock.h"
#include "sim/sim_board.h"
#include "link/radio_messages.h"

#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace controller_bench;

constexpr u16 pyro_Arm = 0x0100, dmx_Arm = 0x0800;
constexpr u16 module_Id = 0x0102;   // the simulated modules' customer ID
const QString show_Name = QStringLiteral("hour");

/** The panel peer: a status frame with the keys (and the time code, while it runs) every 40 ms;
 *  the DMX frames the program wrote meanwhile are read and dropped. */
class PanelPeer
{
public:
    void set_Keys(u16 keys) { simulator->setKeyWord(keys); }
    /** The time code runs from 0 at the next frame. */
    void start_Time_Code() { m_Code_Start_Ms = -1; m_Running = true; }
    void stop_Time_Code() { m_Running = false; }
    /** The board clock at time code 0; -1 before the first frame. */
    qint64 code_Start_Ms() const { return m_Code_Start_Ms; }
    qint64 code_Ms() const { return m_Running && m_Code_Start_Ms >= 0 ? board_clock().nowMs() - m_Code_Start_Ms : -1; }

    void frame()
    {
        simulator->readDmxLink();
        simulator->clearDmxFrames();
        if (m_Running) {
            if (m_Code_Start_Ms < 0)
                m_Code_Start_Ms = board_clock().nowMs();
            simulator->setTimeCode(PanelTimeCode::midiAt(board_clock().nowMs() - m_Code_Start_Ms, 1));
        } else {
            simulator->setTimeCode({});
        }
        simulator->sendStatusFrame();
    }

private:
    qint64 m_Code_Start_Ms = -1;
    bool m_Running = false;
};

const char *page_Name(int page)
{
    switch (page) {
    case MainWindow::PageHome: return "home";
    case MainWindow::PageAutoFire: return "auto fire";
    case MainWindow::PageSuperDmx: return "super DMX";
    default: return "other page";
    }
}

/** What a pass of the show was doing, as the state stands after it. */
QString pass_Note(const PanelPeer &peer)
{
    const int page = window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex();
    return QStringLiteral("%1 page, %2, tick %3 (%4), time code %5 ms, %6 fire commands queued")
        .arg(QLatin1String(page_Name(page)))
        .arg(play_video_flag == 2 ? QStringLiteral("playing") : QStringLiteral("not playing"))
        .arg(system_tick)
        .arg(system_tick % 40 == 0 ? QStringLiteral("40 ms step: slot, DMX frame") : QStringLiteral("fire or keep-alive"))
        .arg(peer.code_Ms())
        .arg(fire_queue.size());
}

int play_Hour_Show(double play_Seconds)
{
    Air &air = SimBoard::instance().air();
    for (int address = 0; address < hour_Modules; ++address) {
        if (!air.module(quint8(address)))
            air.addModule(quint8(address), module_Id);
        air.module(quint8(address))->setRecording(true);
    }
    const double floor_Seconds = std::max(10.0, play_Seconds / 10);
    PanelPeer peer;
    TimedApplication &app = *timed_app();
    const auto frame = [&peer] { peer.frame(); };
    const auto note = [&peer] { return pass_Note(peer); };

    const ShownRun home = app.run_shown(*window, floor_Seconds, frame, note);
    open_auto_fire_page();
    if (dot_row <= 0 || no_wav_file) {
        std::fprintf(stderr, "the show and its music were not loaded\n");
        return 1;
    }
    peer.set_Keys(pyro_Arm | dmx_Arm);
    click("pushButton_auto_midi");
    const ShownRun loaded = app.run_shown(*window, floor_Seconds, frame, note);
    if (play_video_flag == 2) {
        std::fprintf(stderr, "the show played without time code\n");
        return 1;
    }
    peer.start_Time_Code();
    const ShownRun played = app.run_shown(*window, play_Seconds, frame, note);
    const bool playing = play_video_flag == 2;
    const qint64 played_Ms = peer.code_Ms();
    peer.stop_Time_Code();
    peer.set_Keys(0);
    if (!playing) {
        std::fprintf(stderr, "the show did not play on the time code\n");
        return 1;
    }

    print_shown_run("home page (floor)", home, home);
    print_shown_run("automatic firing page, the hour show loaded and armed, not playing (floor)", loaded, home);
    print_shown_run("automatic firing page, the hour show playing on the real clock", played, loaded);
    std::vector<double> latency, latency_Floor;
    std::vector<Hour_Fire_Key> missing;
    const int designed_Count = hour_Fire_Latency(air, peer.code_Start_Ms(), played_Ms, latency, latency_Floor, missing);
    std::printf("designed fires that never reached their module: %zu%s\n", missing.size(), missing.empty() ? "" : ":");
    for (const Hour_Fire_Key &fire : missing)
        std::printf("  module %d channel %d, designed at %d ms\n", fire.module, fire.channel, fire.ms);
    if (latency.empty()) {
        std::fprintf(stderr, "no fire command reached its module\n");
        return 1;
    }
    const Spread late = spread_of(latency);
    const Spread late_Floor = spread_of(latency_Floor);
    std::printf("fire latency against the designed time, %zu fires reached their modules, %d designed in the "
                "%.1f minutes played: median %.0f ms (floor %.0f), p99 %.0f ms (floor %.0f), max %.0f ms (floor %.0f)\n",
                latency.size(), designed_Count, played_Ms / 60000.0, late.median, late_Floor.median, late.p99,
                late_Floor.p99, late.max, late_Floor.max);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(keep_log_lines);
    const double play_Seconds = run_seconds(argc, argv, 600);
    return with_window(
        argc, argv, "03,80",
        [](const QString &root) { return build_show_in_root(root, QStringLiteral(HOUR_SHOW_BUILDER), {show_Name}); },
        [&] { return play_Hour_Show(play_Seconds); });
}
