// Reading a pyro workbook of 5,000 articles and writing it back; reports articles per second.

#include "editorbench.h"
#include "dev/excelbase.h"
#include "dev/pyroxlsx.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int articleCount = 5000;

QVector<Pyrodata_t *> makeLibrary()
{
    QVector<Pyrodata_t *> list{new Pyrodata_t};
    for (int i = 0; i < articleCount; ++i) {
        auto *a = new Pyrodata_t;
        a->art = QStringLiteral("A-%1").arg(i);
        a->name = QStringLiteral("Comet %1, gold").arg(i);
        a->supplier = QStringLiteral("Supplier %1").arg(i % 40);
        a->price1 = QStringLiteral("%1.50").arg(i % 90);
        a->price2 = QString::number(i % 70);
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
    qDeleteAll(library);
    return rows;
}

void readAndWriteBack(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("pyro_KORVAL_bench.xlsx");
    const QString target = dir.filePath("pyro_KORVAL_back.xlsx");
    ExcelBase excel;
    if (!excel.write_Xlsx(source, libraryRows(), false, QString())) {
        state.SkipWithError("cannot write the source workbook");
        return;
    }

    for (auto _ : state) {
        QVariant read;
        QVector<Pyrodata_t *> list{new Pyrodata_t};
        if (!excel.read_Xlsx(source, read) || !pyro_Read_Xlsx(read, list) || list.size() != articleCount + 1) {
            state.SkipWithError("read failed");
            qDeleteAll(list);
            return;
        }
        QVariant back;
        pyro_Xlsx_Rows(back, list);
        const bool written = excel.write_Xlsx(target, back, false, QString());
        qDeleteAll(list);
        if (!written) {
            state.SkipWithError("write failed");
            return;
        }
    }
    state.counters["articles/s"] = benchmark::Counter(articleCount, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

void readOnly(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("pyro_KORVAL_bench.xlsx");
    ExcelBase excel;
    excel.write_Xlsx(source, libraryRows(), false, QString());
    for (auto _ : state) {
        QVariant read;
        excel.read_Xlsx(source, read);
        benchmark::DoNotOptimize(read);
    }
}

void writeOnly(benchmark::State &state)
{
    QTemporaryDir dir;
    ExcelBase excel;
    const QVariant rows = libraryRows();
    for (auto _ : state)
        excel.write_Xlsx(dir.filePath("x.xlsx"), rows, false, QString());
}

BENCHMARK(readAndWriteBack)->Unit(benchmark::kMillisecond);
BENCHMARK(readOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(writeOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
