// The cue table of a 60-minute show of 50,000 device cues, pyro cues and notes opened from its
// project file, in the editor's real main window: View, Table, until the table has painted its rows;
// then, with the table in view, a click on a column's title sorts the rows by that column, from time
// order, and a click on "Timecode" puts them back, each until the table has painted its rows, with
// no row selected and with every row selected (Ctrl+A on the timeline). Between the clicks, in the same window, the sort's own
// work alone (the column's text of every row, then a stable sort of the rows by them) and a full
// replot of the timeline (the whole show in view, every mark placed anew), each run taken in turn;
// the goal: that sort plus one replot. Each figure is the wall time with the processor time of the
// whole process beside it; the first sort after the show opened is printed beside the warm medians.

#include "cuewindow.h"

#include "gui/cuetablemodel.h"
#include "gui/mytablewidget.h"

#include <QHeaderView>
#include <numeric>

namespace {

constexpr int cue_Count = 50000;
constexpr int show_Ms = 3'600'000;
constexpr int runs = 9;

/** The sort's own work: the column's text of every row, and the rows ordered by them, stably. */
Cost own_Sort(const CueTableModel *rows, int column)
{
    return cost_of([rows, column] {
        QVector<QString> keys(rows->rowCount());
        for (int row = 0; row < keys.size(); ++row)
            keys[row] = rows->text(row, column);
        QVector<int> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys.at(a) < keys.at(b); });
        benchmark::DoNotOptimize(order.data());
    });
}

void BM_Sort_By_Column(benchmark::State &state)
{
    for (auto _ : state) {
        CueWindow editor;
        editor.open_Show(cue_Count, show_Ms);
        editor.view_Whole_Show();
        auto *table = editor.window.findChild<MyTableWidget *>(QStringLiteral("myTableWidget"));
        QHeaderView *titles = table->horizontalHeader();
        QWidget *rows_Shown = table->viewport();
        // View, Table, until the table has painted its rows; View, Graph, until the timeline has
        // painted again; in turn with the replot.
        EditFigures opens;
        opens.replots_Allowed = 1;
        for (int run = 0; run < runs; ++run) {
            opens.edit.add(editor.painted_On(rows_Shown, [&editor] {
                editor.window.findChild<QAction *>(QStringLiteral("actionTable"))->trigger();
            }));
            opens.records.add(Cost{});
            opens.replots.add(editor.replot_Anew());
            if (run + 1 < runs)
                editor.painted([&editor] { editor.window.findChild<QAction *>(QStringLiteral("actionGraph"))->trigger(); });
        }
        std::printf("View, Table shows %d rows: %s; the first: %.1f ms, CPU %.1f ms\n", cue_Count, opens.text().constData(),
                    opens.edit.first().wall_ms, opens.edit.first().cpu_ms);
        const CueTableModel *rows = table->cue_Model();
        const auto click_Title = [&](int column) {
            return editor.painted_On(rows_Shown, [&] {
                const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2);
                QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
            });
        };
        for (const bool all_Selected : {false, true})
        for (const int column : {1, 4, 6, 11}) {
            if (all_Selected && column == 1)
                editor.painted([&editor] { editor.key(Qt::Key_A, Qt::ControlModifier); });
            // The goal holds one replot, not the 1.2 of an edit on the timeline.
            EditFigures sorts;
            EditFigures back;
            sorts.replots_Allowed = back.replots_Allowed = 1;
            for (int run = 0; run < runs; ++run) {
                sorts.edit.add(click_Title(column));
                if (rows->text(0, column) > rows->text(rows->rowCount() - 1, column))
                    std::fprintf(stderr, "the rows are not in the order of column %d\n", column);
                back.edit.add(click_Title(CueTableModel::time_Column));
                const Cost sort = own_Sort(rows, column);
                const Cost replot = editor.replot_Anew();
                sorts.records.add(sort);
                back.records.add(own_Sort(rows, CueTableModel::time_Column));
                sorts.replots.add(replot);
                back.replots.add(replot);
            }
            const QByteArray title = rows->headerData(column, Qt::Horizontal).toString().toUtf8();
            std::printf("a click on \"%s\" sorts %d rows%s: %s; the first: %.1f ms, CPU %.1f ms\n", title.constData(),
                        cue_Count, all_Selected ? ", every row selected" : "", sorts.text().constData(),
                        sorts.edit.first().wall_ms, sorts.edit.first().cpu_ms);
            std::printf("then a click on \"Timecode\": %s\n", back.text().constData());
            std::fflush(stdout);
        }
    }
}
BENCHMARK(BM_Sort_By_Column)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
