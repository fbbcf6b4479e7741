// The super DMX page as an operator runs a full scene on it: the window shown and running on its
// own 10 ms timer, painted, on the super DMX page (opened with its button, reading the scene's
// files) with 256 patched devices and all 128 cue keys
// running endless rows of 16 devices each, in all five patterns, their cycles overlapping, DMX
// output on; the panel peer sends a status frame every 40 ms and reads the DMX frames. Ten minutes
// by default; --minutes=M runs longer (or shorter, to try it out).
//
// The floor, measured in the same run for a tenth of that time (at least 10 s): the home page with
// the same scene loaded and no key running. It prints the passes, the paints and the work of each
// 10 ms period (median, 99th and 99.9th percentile, longest) against the floor, the longest passes
// with what they were doing, and the resident memory over the run (sampled every 10 s).

#include "controllerbench.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"

#include <QPushButton>
#include <cstdio>

namespace {

using namespace controller_bench;

constexpr int kDevices = 256;

void build_scene()
{
    device type;
    type.channelNum = 2;
    type.safe_ch[0] = 2;
    type.safe_ch_value[0] = 9;
    for (int e = 0; e < 2; ++e) {
        dev_effect effect;
        effect.channels = {dev_effect_ch{false, 100 + e, 0}, dev_effect_ch{true, 0, 9}};
        type.effects << effect;
    }
    dev[0] = {type};
    dev_super.clear();
    for (int i = 0; i < kDevices; ++i) {
        device_super patched;
        patched.addr = 1 + 2 * i;
        dev_super << patched;
    }
    cue_clean_all();
    for (int key = 0; key < CUE_KEYS; ++key) {
        cue_table &row = cue[key][0];
        row.enable = true;
        row.dir = key % 5;
        for (int i = 0; i < 16; ++i) {
            row.dev_id << 1 + (2 * key + i) % kDevices;
            row.effect_select << i % 2;
        }
        row.time_t = 100;
        row.time_d = 1000;
        row.time_p = 500;
        row.time_c = 11;
    }
    safe_ch_key_flag = true;
}

/** The scene in the files the super DMX page reads when it opens: the maker library, the
 *  scene's device list and its cue file. */
bool save_scene()
{
    const int scene = current_sys_dev_cue_index;
    return lib_file_process->write_lib_file(DEV_LIB_PATH_KORVAL)
           && lib_file_process->write_sys_file(current_sys_dev_path[scene])
           && lib_file_process->write_cue_file(current_sys_cue_path[scene]);
}

void start_all_keys()
{
    for (int key = 0; key < CUE_KEYS; ++key) {
        cue[key][0].running = true;
        cue[key][0].key_active = true;
        cue[key][0].start_tick = system_tick + 10 * (key % 40);
    }
}

QString pass_note()
{
    int running = 0;
    for (int key = 0; key < CUE_KEYS; ++key)
        running += cue[key][0].running;
    return QStringLiteral("tick %1%2, %3 keys running").arg(system_tick)
        .arg(system_tick % 40 == 0 ? QStringLiteral(" (40 ms step: DMX frame)") : QString())
        .arg(running);
}

void peer_frame()
{
    simulator->readDmxLink();
    simulator->clearDmxFrames();
    simulator->sendStatusFrame();
}


} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(keep_log_lines);
    const double seconds = run_seconds(argc, argv, 600);
    return with_window(argc, argv, nullptr, {}, [seconds] {
        build_scene();
        if (!save_scene()) {
            std::fprintf(stderr, "could not write the scene's files\n");
            return 1;
        }
        TimedApplication &app = *timed_app();
        const ShownRun home = app.run_shown(*window, std::max(10.0, seconds / 10), peer_frame, pass_note);
        window->findChild<QPushButton *>(QStringLiteral("pushButton_main_superdmx"))->click();
        start_all_keys();
        const ShownRun running = app.run_shown(*window, seconds, peer_frame, pass_note);
        print_shown_run("home page, the scene loaded, no key running (floor)", home, home);
        print_shown_run("super DMX page, 128 keys running on 256 devices", running, home);
        return 0;
    });
}
