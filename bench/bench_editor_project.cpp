// What a designer waits for with a large show, through the editor's main window: opening a
// project (Open Project, until the window has drawn the filled timeline), saving it (Save
// Project) and closing the editor ("Don't save exit", until the window is gone), at 1,000,
// 10,000 and 50,000 cues, one every 360 ms, on 64 placed devices of four types. Each is taken in
// turn with its floor, in the same run: a token scan of the project file for opening; for saving,
// one write of the same bytes the way every whole file is written (temporary file, sync, rename),
// and one plain write of them; for closing, the same close of a window that opened the same
// project without its cues, and the deletion of the show's records read anew from its file,
// together (goal: at most 2 x that floor, the drawn marks and the table's rows being about as many
// again as the records). Each figure is the wall time with the processor time of the whole process
// beside it.

#include "alternated.h"
#include "editorbench.h"
#include "showproject.h"
#include "tests/testseams.h"

#include "gui/addcue.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr double close_Goal = 2;
/** One cue every 360 ms. */
constexpr int cue_Spacing_Ms = 360;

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

/** A main window shown and settled, as the editor starts. */
MainWindow *shown_Window()
{
    auto *window = new MainWindow;
    window->resize(1600, 900);
    window->show();
    settle(window);
    return window;
}

/** "Don't save exit" on window: the cost until it is gone, and until what it frees beside it (on
 *  the global thread pool) is freed too; false when it refused to close. */
bool close_Window(PrintingPresenter &presenter, QPointer<MainWindow> window, Cost &gone, Cost &freed)
{
    presenter.answer = 1;  // "Don't save exit"
    bool closed = false;
    freed = cost_of([&] {
        gone = cost_of([&] {
            closed = window->close();
            delete window;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        QThreadPool::globalInstance()->waitForDone();
    });
    return closed;
}

Cost operator+(const Cost &a, const Cost &b)
{
    return {a.wall_ms + b.wall_ms, a.cpu_ms + b.cpu_ms};
}

void BM_OpenSaveClose(benchmark::State &state)
{
    const int cue_Count = int(state.range(0));
    PrintingPresenter presenter;
    FakeFilePicker picker;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.pro"));
    show_project::write(path, cue_Count, cue_Count * cue_Spacing_Ms);
    const QString no_Cues = folder.filePath(QStringLiteral("devices.pro"));
    show_project::write(no_Cues, 0, cue_Count * cue_Spacing_Ms);
    project_Dir.clear();
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();

    Alternated open, save, close, close_Freed;
    Costs plain;
    for (auto _ : state) {
        state.PauseTiming();
        QPointer<MainWindow> window = shown_Window();
        state.ResumeTiming();

        bool scanned = false;
        picker.answer = path;
        presenter.answer = 0;
        open.run([&] {
            return cost_of([&] {
                window->findChild<QAction *>(QStringLiteral("actionOpen_Project"))->trigger();
                settle(window);
            });
        }, [&] { return cost_of([&] { scanned = scan_Tokens(path) >= 0; }); });
        if (!scanned || window->findChild<AddCue *>()->cue_List.size() != cue_Count) {
            state.SkipWithError("open failed");
            break;
        }

        bool written = true;
        plain.add(cost_of([&] { written &= write_Once(folder.filePath(QStringLiteral("plain.bin")), bytes, false); }));
        save.run([&] { return cost_of([&] { window->findChild<QAction *>(QStringLiteral("actionSave_Project"))->trigger(); }); },
                 [&] { return cost_of([&] { written &= write_Once(folder.filePath(QStringLiteral("atomic.bin")), bytes, true); }); });
        if (!written) {
            state.SkipWithError("write failed");
            break;
        }

        // The show's records read anew from its file, for the floor of closing: as many, made alike.
        QVector<Cuedata_t *> records;
        QXmlStreamReader xml(bytes);
        const CueShift_t shift{0, 0};
        window->findChild<AddCue *>()->cue_Read_Xml(xml, true, &shift, records);
        Cost closed_Show, closed_Empty, freed_Show, freed_Empty;
        if (!close_Window(presenter, window, closed_Show, freed_Show)) {
            state.SkipWithError("close refused");
            break;
        }
        QPointer<MainWindow> devices_Only = shown_Window();
        picker.answer = no_Cues;
        devices_Only->findChild<QAction *>(QStringLiteral("actionOpen_Project"))->trigger();
        settle(devices_Only);
        if (!close_Window(presenter, devices_Only, closed_Empty, freed_Empty)) {
            state.SkipWithError("close refused");
            break;
        }
        const Cost teardown = cost_of([&records] { qDeleteAll(records); });
        close.action.add(closed_Show);
        close.floor.add(closed_Empty + teardown);
        close_Freed.action.add(freed_Show);
        close_Freed.floor.add(freed_Empty + teardown);
        project_Dir.clear();
    }
    std::printf("%d cues, %.1f MB:\n", cue_Count, bytes.size() / 1e6);
    std::printf("  open: %s (%.1f us per cue)\n", open.text("a token scan of the file").constData(),
                1000 * open.action.median().wall_ms / cue_Count);
    std::printf("  save: %s; a plain write: %s, %s\n", save.text("one atomic write of the same bytes").constData(),
                plain.text().constData(), ratio_Text(save.action.median(), plain.median()).constData());
    std::printf("  close: %s; goal %.0f\n",
                close.text("the close of a window that opened the project without its cues and the deletion of the "
                           "records read anew").constData(),
                close_Goal);
    std::printf("  close until what it frees beside the window is freed too: %s\n",
                close_Freed.text("the same of the window without cues, and the deletion of the records").constData());
    std::fflush(stdout);
    state.counters["open_ms"] = open.action.median().wall_ms;
    state.counters["save_ms"] = save.action.median().wall_ms;
    state.counters["close_ms"] = close.action.median().wall_ms;
    state.counters["close_floor_ms"] = close.floor.median().wall_ms;
}
BENCHMARK(BM_OpenSaveClose)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
