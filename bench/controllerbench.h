#pragma once
// What the controller benchmarks share: the program's window on the simulated board, started as
// main() starts it on a fresh data root with the panel simulator on ptys, in an application that
// can run it shown on its own timer (shownloop.h), and the floor the measured calls are set
// against, a main loop pass on the home page.

#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "rununtil.h"
#include "shownloop.h"
#include "sim/panel_simulator.h"
#include "tests/libraryroot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace controller_bench {

inline PanelSimulator *simulator = nullptr;
inline MainWindow *window = nullptr;

/** One main loop pass, its DMX frame taken by the panel simulator outside the time; the time of the
 *  pass alone. */
inline std::chrono::nanoseconds timed_pass()
{
    simulator->readDmxLink();
    simulator->clearDmxFrames();
    const auto start = std::chrono::steady_clock::now();
    window->timer_out0();
    return std::chrono::steady_clock::now() - start;
}

/** The floor: a pass on the home page, as a part of the 10 ms budget, over passes passes. The page
 *  shown before is shown again. */
inline double home_page_pass_ratio(benchmark::IterationCount passes)
{
    const int page = window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex();
    window->show_page(MainWindow::PageHome);
    std::chrono::nanoseconds inPasses{0};
    for (benchmark::IterationCount pass = 0; pass < passes; ++pass)
        inPasses += timed_pass();
    window->show_page(page);
    return double(inPasses.count()) / double(passes) / 10e6;
}

/** Reports passTime (the mean of one measured call or pass) as a part of the 10 ms budget, beside
 *  the floor (home page passes, as many as the benchmark ran) and their ratio. */
inline void report_against_home_floor(benchmark::State &state, std::chrono::nanoseconds spent)
{
    const double budget = double(spent.count()) / double(state.iterations()) / 10e6;
    const double floor = home_page_pass_ratio(state.iterations());
    state.counters["budget_ratio"] = budget;
    state.counters["floor_ratio"] = floor;
    state.counters["ratio"] = budget / floor;
}

/** Clicks the window's button of that name. */
inline void click(const char *button)
{
    window->findChild<QPushButton *>(QLatin1String(button))->click();
}

/** Opens the automatic firing page and runs the event loop until the show it lists has loaded:
 *  the show is read beside the loop, and a later pass takes it. */
inline void open_auto_fire_page()
{
    click("pushButton_main_autofire");
    run_until([] { return !window->show_reload_under_way(); }, 300000);
}

/** Runs a show builder, a program of its own, to write its show into folder (arguments after the
 *  folder); false, with the builder's own words, when it did not. */
inline bool run_show_builder(const QString &builder, const QString &folder, const QStringList &arguments)
{
    QDir().mkpath(folder);
    QProcess process;
    process.start(builder, QStringList{folder} + arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(builder).fileName()), process.readAllStandardError().constData());
        return false;
    }
    return true;
}

/** The sample data root's list script, which the program runs to list the shows, in folder. */
inline bool install_list_script(const QString &folder)
{
    const QString script = folder + QStringLiteral("/readfilename");
    return QFile::copy(QStringLiteral(SOURCE_ROOT "/tools/sample_root/autofire/readfilename"), script)
           && QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

/** The builder's show (arguments after the folder) with the list script, in the data root's show
 *  folder: a prepare_root for with_window. */
inline bool build_show_in_root(const QString &root, const QString &builder, const QStringList &arguments)
{
    const QString folder = QDir(root).filePath(QStringLiteral("autofire"));
    return run_show_builder(builder, folder, arguments) && install_list_script(folder);
}

/** Starts the window (with the simulated firing modules named, hexadecimal and comma-separated,
 *  on the air when modules is given) and runs use with it. prepare_root, when given, fills the
 *  data root before the program starts; false from it ends the run. */
inline int with_window(int argc, char **argv, const char *modules,
                       const std::function<bool(const QString &root)> &prepare_root, const std::function<int()> &use)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("TESSARON_ROOT", root.path().toUtf8());
    if (!install_device_libraries(root.path()))
        return 1;
    init_data_paths();
    TimedApplication app(argc, argv);
    if (prepare_root && !prepare_root(root.path()))
        return 1;

    PanelSimulator sim;
    if (!sim.open())
        return 1;
    simulator = &sim;
    qputenv("TESSARON_STATUS_TTY", sim.panelLinkPath().toLocal8Bit());
    qputenv("TESSARON_DMX_TTY", sim.dmxLinkPath().toLocal8Bit());
    if (modules) {
        qputenv("TESSARON_SIM_MODULES", modules);
        custom_id = 0x0102;   // the simulated modules' customer ID
    }
    system_init();
    MainWindow mainWindow;
    window = &mainWindow;
    return use();
}

/** Starts the window as with_window does and runs the registered benchmarks; prepare_window, when
 *  given, brings the running window to where the benchmarks start, false from it ends the run. */
inline int run(int argc, char **argv, const char *modules = nullptr,
               const std::function<bool(const QString &root)> &prepare_root = {},
               const std::function<bool()> &prepare_window = {})
{
    return with_window(argc, argv, modules, prepare_root, [&] {
        if (prepare_window && !prepare_window())
            return 1;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}

} // namespace controller_bench
