// The report workbooks and the outside-CSV conversion, each run the way its menu command runs:
// - "Export Cue Excel" and "Export Build Excel" of a 5,000-cue show on 64 placed devices;
// - "Download Csv(finale 3d)" of a 60-minute outside cue list of 5,000 "Pyro" rows and 1,000 "DMX"
//   rows of 32 channels.
// Each prints its milliseconds, its floor (one write call of as many bytes as it wrote, taken in
// turn with each run), the ratio of the two, and whether it stays under the 3 s it must; each
// figure is the wall time with the processor time of the whole process beside it.

#include "alternated.h"
#include "editorbench.h"
#include "tests/projectshow.h"
#include "tests/testseams.h"

#include "shell/dot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr double limit_Ms = 3000;
constexpr int device_Count = 64;
constexpr int channels = 8;
constexpr int cue_Count = 5000;

/** One write call of bytes bytes into folder. */
Cost floorCost(const QString &folder, qint64 bytes)
{
    const QByteArray same(int(bytes), '\x5A');
    QFile plain(folder + QStringLiteral("/floor.bin"));
    const Cost cost = cost_of([&] {
        if (plain.open(QIODevice::WriteOnly))
            plain.write(same);
        plain.close();
    });
    plain.remove();
    return cost;
}

qint64 fileBytes(const QStringList &paths)
{
    qint64 bytes = 0;
    for (const QString &path : paths)
        bytes += QFileInfo(path).size();
    return bytes;
}

/** Runs the command once per iteration, the files it writes removed first, then its floor; prints
 *  both and sets the counters. */
void measure(benchmark::State &state, const char *what, const QString &folder, const QStringList &written,
             const std::function<void()> &command)
{
    Alternated runs;
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QString &path : written)
            QFile::remove(path);
        const Cost run = cost_of(command);
        state.PauseTiming();
        bytes = fileBytes(written);
        for (const QString &path : written) {
            if (!QFileInfo(path).isFile())
                state.SkipWithError(qPrintable(path + QStringLiteral(" was not written")));
        }
        runs.run([run] { return run; }, [&] { return floorCost(folder, bytes); });
        state.ResumeTiming();
    }
    const Cost command_Cost = runs.action.median();
    std::printf("%s, %lld bytes: %s; %s 3 s\n", what, bytes, runs.text("one write call of as many bytes").constData(),
                command_Cost.wall_ms < limit_Ms ? "under" : "over");
    std::fflush(stdout);
    state.counters["ms"] = command_Cost.wall_ms;
    state.counters["floor_ms"] = runs.floor.median().wall_ms;
    state.counters["ratio"] = command_Cost.wall_ms / runs.floor.median().wall_ms;
    state.counters["bytes"] = double(bytes);
    state.counters["under_3s"] = command_Cost.wall_ms < limit_Ms ? 1 : 0;
}

void fillShow(ProjectShow &show)
{
    Devdata_t type;
    type.channelnum = channels;
    type.safechannel = QVector<int>(channels, 0);
    type.power = QStringLiteral("200W");
    for (int e = 0; e < 4; ++e)
        type.effects.append({QStringLiteral("E%1").arg(e), 1000, QString(), QVector<int>(channels, 40 * e)});
    for (int d = 0; d < device_Count; ++d) {
        type.name = QStringLiteral("Type %1").arg(d % 4);
        type.safechannel[0] = d % 4;  // four types by content
        show.dmx->place_Dev(type, 1 + d * channels);
    }

    const QVector<DmxDev_t *> &devices = show.dmx->dev_List();
    QVector<Cuedata_t *> cues;
    for (int i = 0; i < cue_Count; ++i) {
        auto *cue = new Cuedata_t;
        cue->timecode = i * 720;
        cue->durf = 2000;
        cue->times = 1;
        cue->type = quint8(1 + i % 2);
        if (cue->type == 1) {
            for (int k = 0; k < 4; ++k)
                cue->devices << devices.at((i + k * 16) % device_Count);
        } else {
            cue->pyro.name = QStringLiteral("Comet %1").arg(i % 50);
            cue->pyro.quantity = i % 3;
            for (int k = 0; k < 4; ++k)
                cue->addrs << Addr_t{quint8((i / 16 + k) % 200), quint8(i % 16)};
        }
        cues << cue;
    }
    emit show.addCue->cue_Insert_Noundo_Sig(cues);
}

/** Runs the project dialog's action (5 "Export Cue Excel", 6 "Export Build Excel"), which writes
 *  the report workbook whose name ends in suffix. */
void BM_Export(benchmark::State &state, int action, const char *suffix)
{
    PrintingPresenter presenter;
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("report"));
    ProjectShow show;
    fillShow(show);
    project_Dir = folder.filePath(QStringLiteral("bench.pro"));
    measure(state, action == 5 ? "Export Cue Excel" : "Export Build Excel", folder.path(),
            {folder.filePath(QStringLiteral("report/bench") + QLatin1String(suffix))},
            [&] { show.actions.at(action)->trigger(); });
}
BENCHMARK_CAPTURE(BM_Export, cue_excel, 5, "_cue.xlsx")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Export, build_excel, 6, "_build.xlsx")->Unit(benchmark::kMillisecond)->Iterations(5);

QByteArray outsideCueList()
{
    QByteArray csv = "Device,Name,Time,Address,Duration,Prefire,Position,Angle\r\n";
    QStringList rest;
    for (int k = 0; k < 32; ++k)
        rest << QString::number(k, 16);
    csv += "SAFETY,rest,00:00:00:000," + rest.join(';').toUtf8() + ",0,0,,\r\n";
    const auto timeText = [](qint64 ms) {
        return QStringLiteral("%1:%2:%3:%4").arg(ms / 3600000, 2, 10, QLatin1Char('0'))
            .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0')).arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < 6000; ++i) {
        const qint64 ms = qint64(i) * 3'600'000 / 6000;
        if (i % 6 == 5) {
            QStringList values;
            for (int k = 0; k < 32; ++k)
                values << QString::number((i + k * 7) % 256, 16).toUpper();
            csv += QStringLiteral("DMX,Beam %1,%2,%3,3,0,stage,0\r\n").arg(i % 8).arg(timeText(ms), values.join(';')).toUtf8();
        } else {
            csv += QStringLiteral("Pyro,彗星 %1,%2,%3;%4,1.5,0.3,前排,45\r\n")
                       .arg(i % 40).arg(timeText(ms))
                       .arg(((i % 64) << 4) | (i % 16), 3, 16, QLatin1Char('0'))
                       .arg((((i + 7) % 64) << 4) | ((i + 3) % 16), 3, 16, QLatin1Char('0'))
                       .toUtf8();
        }
    }
    return csv;
}

void BM_ConvertOutsideCsv(benchmark::State &state)
{
    PrintingPresenter presenter;
    FakeFilePicker picker;
    QTemporaryDir folder;
    QFile input(folder.filePath(QStringLiteral("finale.csv")));
    const QByteArray csv = outsideCueList();
    if (!input.open(QIODevice::WriteOnly) || input.write(csv) != csv.size() || !input.flush()) {
        state.SkipWithError("cannot write the outside cue list");
        return;
    }
    input.close();
    picker.answer = input.fileName();
    Dot dot;
    measure(state, "Download Csv(finale 3d)", folder.path(),
            {folder.filePath(QStringLiteral("download/finale.dot2")), folder.filePath(QStringLiteral("download/finale.csv"))},
            [&] { dot.down_Csv_Finale(); });
}
BENCHMARK(BM_ConvertOutsideCsv)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
