// Reading a pyro workbook of 5,000 articles and writing it back, reading alone and writing alone,
// each taken in turn with its floor: the workbook's bytes read plainly once, a write call of as many
// bytes, or both. Each figure is the wall time with the processor time of the whole process beside
// it.

#include "alternated.h"
#include "editorbench.h"
#include "dev/excelbase.h"
#include "dev/pyroxlsx.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times three paths through a generated pyro workbook, each alternated with its floor: reading it,
// turning it into articles and writing it back; reading alone; and writing alone. makeLibrary
// builds the articles and libraryRows turns them into export rows. Each benchmark writes its
// source workbook from those rows once, untimed, before its loop. Each iteration then hands one
// action and one floor to Alternated, and report prints the result after the loop.
constexpr int articleCount = 5000;

QVector<Pyrodata_t *> makeLibrary()
{
    // The list starts with one default article ahead of the generated ones, so it holds
    // articleCount + 1 entries. The read path seeds its list the same way and checks for that
    // count.
    QVector<Pyrodata_t *> list{new Pyrodata_t};
    for (int i = 0; i < articleCount; ++i) {
        auto *a = new Pyrodata_t;
        a->art = QStringLiteral("A-%1").arg(i);
        a->name = QStringLiteral("Comet %1, gold").arg(i);
        a->supplier = QStringLiteral("Supplier %1").arg(i % 40);
        a->price1 = QStringLiteral("%1.50").arg(i % 90);
        a->price2 = QString::number(i % 70);
        // The values cycle so that rows differ: prefire runs from 0 to 2900 in steps of 100, and
        // dura from 1000 to 5999.
        a->prefire = (i % 30) * 100;
        a->dura = 1000 + i % 5000;
        a->height = QString::number(20 + i % 150);
        a->color = QStringLiteral("gold");
        a->type = QStringLiteral("comet");
        a->cal = QString::number(30 + i % 100);
        a->fanshape = QStringLiteral("fan");
        a->f_class = QStringLiteral("1.3G");
        a->weight = QString::number(100 + i);
        a->safe = QString::number(40 + i % 80);
        a->Group = QStringLiteral("G%1").arg(i % 12);
        a->note1 = QStringLiteral("note");
        list.append(a);
    }
    return list;
}

/** The export rows of a library of articleCount articles. */
QVariant libraryRows()
{
    QVector<Pyrodata_t *> library = makeLibrary();
    QVariant rows;
    pyro_Xlsx_Rows(rows, library);
    // The articles are owned here and freed once the rows are built; only the rows are kept.
    qDeleteAll(library);
    return rows;
}

/** The floor of reading path: its bytes read once. */
Cost plainRead(const QString &path)
{
    return cost_of([&path] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            benchmark::DoNotOptimize(file.readAll().size());
    });
}

/** The floor of writing a workbook of bytes bytes: one write call of as many. */
Cost plainWrite(const QString &path, qint64 bytes)
{
    // The buffer is made outside cost_of, so only opening the file and the single write call are
    // timed.
    const QByteArray same(int(bytes), '\x5A');
    return cost_of([&] {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(same);
    });
}

Cost sum(const Cost &a, const Cost &b)
{
    return {a.wall_ms + b.wall_ms, a.cpu_ms + b.cpu_ms};
}

void report(const char *what, const Alternated &runs, const char *floor)
{
    std::printf("%s, %d articles: %s\n", what, articleCount, runs.text(floor).constData());
    std::fflush(stdout);
}

void readAndWriteBack(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("pyro_KORVAL_bench.xlsx");
    const QString target = dir.filePath("pyro_KORVAL_back.xlsx");
    ExcelBase excel;
    // A failed source write skips the whole benchmark, since every iteration reads this file.
    if (!excel.write_Xlsx(source, libraryRows(), false, QString())) {
        state.SkipWithError("cannot write the source workbook");
        return;
    }

    Alternated runs;
    for (auto _ : state) {
        bool done = false;
        runs.run([&] {
            return cost_of([&] {
                QVariant read;
                QVector<Pyrodata_t *> list{new Pyrodata_t};
                // The write-back only happens when the read succeeds, the conversion succeeds and
                // the article count matches. Otherwise done stays false and the benchmark stops
                // after this iteration's floor.
                if (excel.read_Xlsx(source, read) && pyro_Read_Xlsx(read, list) && list.size() == articleCount + 1) {
                    QVariant back;
                    pyro_Xlsx_Rows(back, list);
                    done = excel.write_Xlsx(target, back, false, QString());
                }
                // Freeing the seed and every read article is part of the timed action.
                qDeleteAll(list);
            });
        }, [&] { return sum(plainRead(source), plainWrite(dir.filePath("floor.bin"), QFileInfo(source).size())); });
        if (!done) {
            state.SkipWithError("read or write failed");
            return;
        }
    }
    report("read and written back", runs, "the workbook's bytes read once and as many written in one call");
    // With kIsIterationInvariantRate, articleCount is multiplied by the iterations and divided by
    // the elapsed time, giving articles per second.
    state.counters["articles/s"] = benchmark::Counter(articleCount, benchmark::Counter::kIsIterationInvariantRate);
}

void readOnly(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("pyro_KORVAL_bench.xlsx");
    ExcelBase excel;
    excel.write_Xlsx(source, libraryRows(), false, QString());
    Alternated runs;
    for (auto _ : state) {
        runs.run([&] {
            return cost_of([&] {
                QVariant read;
                excel.read_Xlsx(source, read);
                benchmark::DoNotOptimize(read);
            });
        }, [&] { return plainRead(source); });
    }
    report("read", runs, "the workbook's bytes read once");
}

void writeOnly(benchmark::State &state)
{
    QTemporaryDir dir;
    ExcelBase excel;
    const QVariant rows = libraryRows();
    const QString path = dir.filePath("x.xlsx");
    // This untimed first write exists to learn the file size for the floor; each iteration then
    // overwrites the same path.
    excel.write_Xlsx(path, rows, false, QString());
    const qint64 bytes = QFileInfo(path).size();
    Alternated runs;
    for (auto _ : state) {
        runs.run([&] { return cost_of([&] { excel.write_Xlsx(path, rows, false, QString()); }); },
                 [&] { return plainWrite(dir.filePath("floor.bin"), bytes); });
    }
    report("written", runs, "one write call of as many bytes");
}

} // namespace

// The round trip gets fewer iterations than the single-direction benchmarks.
BENCHMARK(readAndWriteBack)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(readOnly)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(writeOnly)->Unit(benchmark::kMillisecond)->Iterations(9);

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
