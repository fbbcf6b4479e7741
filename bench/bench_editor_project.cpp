// What a designer waits for with a large show, through the editor's main window: opening a
// project (Open Project, until the window has drawn the filled timeline), saving it (Save
// Project) and closing the editor ("Don't save exit", until the window is gone), at 1,000,
// 10,000 and 50,000 cues, one every 360 ms, on 64 placed devices of four types. Each prints its
// floor, measured in the same run: a token scan of the project file for opening; for saving, one
// write of the same bytes the way every whole file is written (temporary file, sync, rename), and
// one plain write of them, the ratio to each; closing has the goal of 100 ms.

#include "editorbench.h"
#include "benchclock.h"
#include "showproject.h"
#include "tests/testseams.h"

#include "shell/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr double close_Goal_Ms = 100;
/** One cue every 360 ms. */
constexpr int cue_Spacing_Ms = 360;

using Clock = std::chrono::steady_clock;

/** Every posted event handled and the window painted, as a designer would see it. */
void settle(QWidget *window)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window->repaint();
}

/** The floor of opening: the file read and every XML token visited once. */
qint64 scan_Tokens(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader xml(file.readAll());
    qint64 tokens = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        ++tokens;
    }
    return xml.hasError() ? -1 : tokens;
}

void BM_OpenSaveClose(benchmark::State &state)
{
    const int cue_Count = int(state.range(0));
    PrintingPresenter presenter;
    FakeFilePicker picker;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.pro"));
    show_project::write(path, cue_Count, cue_Count * cue_Spacing_Ms);
    project_Dir.clear();
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();

    double open_Ms = 0, scan_Ms = 0, save_Ms = 0, write_Ms = 0, plain_Ms = 0, close_Ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QPointer<MainWindow> window = new MainWindow;
        window->resize(1600, 900);
        window->show();
        settle(window);
        state.ResumeTiming();

        auto start = Clock::now();
        if (scan_Tokens(path) < 0) {
            state.SkipWithError("scan failed");
            break;
        }
        scan_Ms += ms_since(start);

        picker.answer = path;
        presenter.answer = 0;
        start = Clock::now();
        window->findChild<QAction *>(QStringLiteral("actionOpen_Project"))->trigger();
        settle(window);
        open_Ms += ms_since(start);
        if (window->findChild<AddCue *>()->cue_List.size() != cue_Count) {
            state.SkipWithError("open failed");
            break;
        }

        start = Clock::now();
        if (!write_Once(folder.filePath(QStringLiteral("atomic.bin")), bytes, true)) {
            state.SkipWithError("atomic write failed");
            break;
        }
        write_Ms += ms_since(start);
        start = Clock::now();
        if (!write_Once(folder.filePath(QStringLiteral("plain.bin")), bytes, false)) {
            state.SkipWithError("plain write failed");
            break;
        }
        plain_Ms += ms_since(start);

        start = Clock::now();
        window->findChild<QAction *>(QStringLiteral("actionSave_Project"))->trigger();
        save_Ms += ms_since(start);

        presenter.answer = 1;  // "Don't save exit"
        start = Clock::now();
        if (!window->close()) {
            state.SkipWithError("close refused");
            break;
        }
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        close_Ms += ms_since(start);
        project_Dir.clear();
    }
    const double runs = double(state.iterations());
    open_Ms /= runs, scan_Ms /= runs, save_Ms /= runs, write_Ms /= runs, plain_Ms /= runs, close_Ms /= runs;
    std::printf("%d cues, %.1f MB: open %.1f ms / token scan %.1f ms = %.2f (%.1f us per cue); "
                "save %.1f ms / one atomic write %.1f ms = %.2f (plain write %.1f ms: %.2f); "
                "close %.1f ms / goal %.0f ms = %.2f\n",
                cue_Count, bytes.size() / 1e6, open_Ms, scan_Ms, open_Ms / scan_Ms, 1000 * open_Ms / cue_Count,
                save_Ms, write_Ms, save_Ms / write_Ms, plain_Ms, save_Ms / plain_Ms, close_Ms, close_Goal_Ms,
                close_Ms / close_Goal_Ms);
    std::fflush(stdout);
    state.counters["open_ms"] = open_Ms;
    state.counters["scan_ms"] = scan_Ms;
    state.counters["open_ratio"] = open_Ms / scan_Ms;
    state.counters["save_ms"] = save_Ms;
    state.counters["write_ms"] = write_Ms;
    state.counters["save_ratio"] = save_Ms / write_Ms;
    state.counters["close_ms"] = close_Ms;
}
BENCHMARK(BM_OpenSaveClose)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
